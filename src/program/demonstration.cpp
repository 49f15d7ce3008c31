/*
 * Draws two fixed test pages through the platform's screen, one in text mode and one in graphics
 * mode, each held until a key is pressed, and leaves the screen in text mode.
 */
#include "program/demonstration.h"

#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

void DemonstrationScreens(Platform& p) {
    Screen& s = p.screen;
    s.TextMode();
    s.TextColor(kYellow);
    s.GotoXY(30, 2);
    s.Write(cp437("K I E R T O L A"));
    s.TextColor(kLightGray);
    s.GotoXY(12, 4);
    s.Write(cp437("Satelliittiseuranta ja aseman ohjaus - näytön esittely"));
    for (int c = 0; c < 16; ++c) {
        s.GotoXY(8 + c * 4, 7);
        s.TextColor(c);
        // The black sample gets a light gray background, since on black it could not be seen.
        s.TextBackground(c == kBlack ? kLightGray : kBlack);
        s.Write(cp437("██"));
    }
    s.TextBackground(kBlack);
    s.TextColor(kLightCyan);
    s.GotoXY(10, 10);
    s.Write(cp437("ä ö Ä Ö  ═══ ║ ╔╗╚╝ ░▒▓ ° ± ² · √ ∞ α ß π Σ"));
    s.TextColor(kLightRed + kBlink);
    s.GotoXY(30, 13);
    s.Write(cp437("Vilkkuva teksti"));
    s.TextColor(kWhite);
    s.TextBackground(kBlue);
    s.GotoXY(20, 16);
    s.Write(cp437(" Sininen tausta, valkoinen teksti "));
    // The background colour stays set until changed, so the blue must be taken back before the
    // prompt.
    s.TextBackground(kBlack);
    s.TextColor(kYellow);
    s.GotoXY(22, 22);
    s.Write(cp437("Paina jotain näppäintä: grafiikkatila"));
    WaitForAnyKey(p.keyboard());

    s.EnterGraphics();
    s.SetColor(kBlue);
    // The area is filled with 400 lines, rows 40 to 439. The white frame lies on its outermost
    // pixels and so has to be drawn afterwards.
    for (int y = 40; y < 440; ++y) s.Line(32, y, 607, y);
    s.SetColor(kWhite);
    s.Line(32, 40, 607, 40);
    s.Line(607, 40, 607, 439);
    s.Line(607, 439, 32, 439);
    s.Line(32, 439, 32, 40);
    s.SetColor(kLightCyan);
    s.Line(32, 240, 607, 240);
    // Position, colours and radius all come from i: disc 4 is centred at x 346, y 200 with radius
    // 6. The remainders start the outline colours over at the eighth disc and the fill colours at
    // the sixth.
    for (int i = 0; i < 8; ++i) {
        s.SetColor(kLightBlue + i % 7);
        s.SetFillColor(kGreen + i % 5);
        s.FillDisc(90 + i * 64, 160 + (i % 3) * 40, i % 2 ? 6 : 4);
    }
    s.SetColor(kYellow);
    s.OutTextXY(48, 420, cp437("8 x 8 -fontti grafiikassa: äöÄÖ 0123456789"));
    // From here the text calls are used in graphics mode, with positions in character cells
    // instead of pixels.
    s.TextColor(kYellow);
    s.GotoXY(3, 1);
    s.Write(cp437("Grafiikkatila 640 x 480, 16 väriä: teksti 8 x 16 -soluissa kartan päällä"));
    s.GotoXY(3, 25);
    s.Write(cp437("Paina jotain näppäintä lopettaaksesi"));
    WaitForAnyKey(p.keyboard());
    s.TextMode();
}

}  // namespace kiertola
