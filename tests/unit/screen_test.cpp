#include "platform/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/sound.h"

namespace kiertola {
namespace {

void WriteTextAt(Screen& s, int column, int row, std::string_view text) {
    s.GotoXY(column, row);
    s.Write(text);
}

// Makes no sound and counts the beeps, so a test can tell that a character went to the bell and
// not into a cell.
struct CountingBell : Sound {
    int beeps = 0;
    void Tone(int) override {}
    void NoTone() override {}
    void Beep() override { ++beeps; }
};

// In code page 437 the letter ä is the single code 132, so four characters move the cursor from
// column 10 to 14. RowText returns UTF-8, where ä takes two bytes; hence five bytes are compared,
// from offset 9.
TEST(ScreenText, WritesAtCursorWithColoursAndMovesOn) {
    Screen s;
    s.TextColor(14);
    s.TextBackground(1);
    s.GotoXY(10, 3);
    s.Write(cp437("Hyvä"));
    EXPECT_EQ(s.WhereX(), 14);
    EXPECT_EQ(s.WhereY(), 3);
    EXPECT_EQ(s.RowText(3).substr(9, 5), "Hyvä");
    const TextCell& c = s.Cell(13, 3);
    EXPECT_EQ(c.ch, 132);
    EXPECT_EQ(c.fg, 14);
    EXPECT_EQ(c.bg, 1);
    EXPECT_FALSE(c.blink);
}

TEST(ScreenText, ColourAboveFifteenBlinksWithItsLowFourBits) {
    Screen s;
    s.TextColor(12 + 16);
    s.Write("x");
    EXPECT_EQ(s.Cell(1, 1).fg, 12);
    EXPECT_TRUE(s.Cell(1, 1).blink);
    EXPECT_TRUE(s.HasBlinkingText());
    // A background keeps only its low three bits: 9 - 8 = 1.
    s.TextBackground(9);
    s.Write("y");
    EXPECT_EQ(s.Cell(2, 1).bg, 1);
}

// Text that passes column 80 goes on in column 1 of the next row. On row 25 a line break scrolls
// everything up instead, so the word written there is found on row 24 and the cursor stays on row
// 25.
TEST(ScreenText, LineBreaksWrapAndScroll) {
    Screen s;
    s.GotoXY(79, 1);
    s.Write("abc");
    EXPECT_EQ(s.Cell(80, 1).ch, 'b');
    EXPECT_EQ(s.Cell(1, 2).ch, 'c');
    s.GotoXY(5, 25);
    s.Write("last\r\nnext");
    EXPECT_EQ(s.RowText(24).substr(4, 4), "last");
    EXPECT_EQ(s.RowText(25).substr(0, 4), "next");
    EXPECT_EQ(s.WhereY(), 25);
}

TEST(ScreenText, ClrEolKeepsCursorAndGotoOutsideIsIgnored) {
    Screen s;
    s.Write(std::string(80, 'x'));
    s.GotoXY(10, 1);
    // Clearing starts at the cursor's own cell, so 9 x's are left and not 10.
    s.ClrEol();
    EXPECT_EQ(s.RowText(1), std::string(9, 'x') + std::string(71, ' '));
    EXPECT_EQ(s.WhereX(), 10);
    // Each call has one coordinate just outside 1..80 or 1..25. Such a call leaves the cursor
    // where it was; it is not moved to the nearest edge.
    s.GotoXY(0, 5);
    s.GotoXY(81, 5);
    s.GotoXY(5, 26);
    EXPECT_EQ(s.WhereX(), 10);
    EXPECT_EQ(s.WhereY(), 1);
}

// The bell character takes up no cell, so the b stands directly after the a.
TEST(ScreenText, CharacterSevenBeepsInsteadOfShowing) {
    CountingBell bell;
    Screen s(&bell);
    s.Write("a\ab");
    EXPECT_EQ(bell.beeps, 1);
    EXPECT_EQ(s.RowText(1).substr(0, 3), "ab ");
}

TEST(ScreenText, RenderedTextModeShowsGlyphsAndBlinkPhases) {
    Screen s;
    s.TextColor(15 + 16);
    s.TextBackground(4);
    s.Write(cp437("█"));
    std::vector<uint32_t> on, off;
    s.Render(on, true);
    s.Render(off, false);
    // Text mode renders 80 * 8 by 25 * 16 pixels, which is 400 rows and not the 480 of graphics
    // mode.
    ASSERT_EQ(on.size(), 640u * 400u);
    EXPECT_EQ(on[0], kPalette[15]);  // a full block is all foreground
    EXPECT_EQ(off[0], kPalette[4]);  // hidden while the blink is off
    EXPECT_EQ(on[8], kPalette[0]);   // next cell: black background
}

// The window draws the PC's underline cursor in the colour of the character
// under it; dumps and screenshots (Render) never show it.
TEST(ScreenText, TheCursorIsAnUnderlineInTheCellsColourInTextModeOnly) {
    Screen s;
    s.TextColor(12);
    s.TextBackground(1);
    s.GotoXY(3, 2);
    s.Write(" ");
    // Writing the blank moved the cursor to column 4, so it is put back on the cell under test.
    s.GotoXY(3, 2);
    // Column 3, row 2 begins at pixel x = (3 - 1) * 8 = 16 and y = (2 - 1) * 16 = 16.
    const PixelRect cell{16, 16, 8, 16};
    std::vector<uint8_t> with, without;
    // The two pictures differ only in the last argument, which asks for the cursor. The cell holds
    // a blank, so a pixel of colour 12 can come only from the underline.
    s.RenderIndices(with, cell, true, true);
    s.RenderIndices(without, cell, true, false);
    ASSERT_EQ(with.size(), 8u * 16u);
    for (int line = 0; line < 16; ++line) {
        const bool underline = line == kCursorFirstLine || line == kCursorLastLine;
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(with[static_cast<std::size_t>(line * 8 + x)], underline ? 12 : 1) << line;
            EXPECT_EQ(without[static_cast<std::size_t>(line * 8 + x)], 1) << line;
        }
    }
    // Only the cursor's own cell: the cell to the left has no underline.
    std::vector<uint8_t> left;
    s.RenderIndices(left, {8, 16 + kCursorFirstLine, 8, 1}, true, true);
    EXPECT_EQ(left, std::vector<uint8_t>(8, 0));
    std::vector<uint32_t> rgb;
    s.Render(rgb, true);
    // The full frame is indexed by row * 640 + column. This pixel lies on the cursor's first line,
    // yet it shows the cell's background.
    EXPECT_EQ(rgb[static_cast<std::size_t>((16 + kCursorFirstLine) * 640 + 16)], kPalette[1]);

    s.EnterGraphics();
    s.GotoXY(3, 2);
    // The cursor is asked for again, but in graphics mode the cell stays all 0.
    s.RenderIndices(with, cell, true, true);
    EXPECT_EQ(with, std::vector<uint8_t>(8 * 16, 0));
}

TEST(ScreenGraphics, TextOverGraphicsFillsItsWholeCellBlackAroundTheGlyph) {
    Screen s;
    s.EnterGraphics();
    s.SetBkColor(1);
    s.ClearDevice();
    s.TextColor(14);
    s.TextBackground(3);  // the background colour does not apply over graphics
    s.GotoXY(2, 2);
    s.Write("A");
    int glyph = 0, black = 0;
    for (int y = 16; y < 32; ++y)
        for (int x = 8; x < 16; ++x) {
            // The highest bit of a font row is the leftmost pixel: x = 8 tests 0x80 and x = 15
            // tests 0x01. The cell at column 2, row 2 covers pixels 8..15 across and 16..31 down.
            const bool set = kFont8x16['A'][y - 16] & (0x80 >> (x - 8));
            EXPECT_EQ(s.GetPixel(x, y), set ? 14 : 0) << x << "," << y;
            (set ? glyph : black)++;
        }
    // An empty or solid glyph would satisfy the loop without showing that both colours are drawn,
    // so a fair number of each is required.
    EXPECT_GT(glyph, 10);
    EXPECT_GT(black, 10);
    // Neighbouring cells are untouched.
    EXPECT_EQ(s.GetPixel(7, 20), 1);
    EXPECT_EQ(s.GetPixel(16, 20), 1);
    EXPECT_EQ(s.GetPixel(10, 15), 1);
    EXPECT_EQ(s.GetPixel(10, 32), 1);
    EXPECT_EQ(s.Cell(2, 2).ch, 'A');
}

// The window redraws only the bands of 16 pixel rows changed since its last
// frame: every drawing operation marks the bands it touched, and only those.
TEST(ScreenGraphics, EachChangeMarksTheBandsItDrewOn) {
    Screen s;
    s.EnterGraphics();
    // Lists the bands whose version is above the one noted before a drawing. The version has to be
    // taken anew after each drawing, or earlier changes would be listed again.
    const auto changedSince = [&](uint64_t version) {
        std::vector<int> bands;
        for (int b = 0; b < kGraphicsHeight / 16; ++b)
            if (s.BandVersion(b) > version) bands.push_back(b);
        return bands;
    };
    uint64_t v = s.Version();
    s.PutPixel(5, 100, 3);
    // Pixel row 100 lies in band 100 / 16 = 6, counted from 0.
    EXPECT_EQ(changedSince(v), std::vector<int>{6});
    v = s.Version();
    s.SetColor(14);
    s.Line(0, 30, 600, 50);  // rows 30..50: bands 1..3
    EXPECT_EQ(changedSince(v), (std::vector<int>{1, 2, 3}));
    v = s.Version();
    // Text row 25 covers pixel rows 384..399, and 384 / 16 = 24.
    s.GotoXY(10, 25);
    s.Write("x");  // text over graphics: the cell's band, row 25
    EXPECT_EQ(changedSince(v), std::vector<int>{24});
    v = s.Version();
    s.PutPixel(-1, 479, 3);  // off the screen: nothing
    EXPECT_EQ(changedSince(v), std::vector<int>{});
    // Clearing marks all 480 / 16 = 30 bands, including those nothing had been drawn on.
    s.ClearDevice();
    EXPECT_EQ(changedSince(v).size(), 30u);
}

TEST(ScreenGraphics, PixelReadBackIsExactForAllSixteenColours) {
    Screen s;
    s.EnterGraphics();
    for (int c = 0; c < 16; ++c) {
        s.PutPixel(100 + c, 200, c);
        // The second set of pixels runs up the last column from the bottom right corner, so the
        // edge of the screen is covered too.
        s.PutPixel(639, 479 - c, c);
    }
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(s.GetPixel(100 + c, 200), c);
        EXPECT_EQ(s.GetPixel(639, 479 - c), c);
    }
    std::vector<uint32_t> rgb;
    s.Render(rgb, true);
    EXPECT_EQ(rgb.size(), 640u * 480u);
    EXPECT_EQ(rgb[200 * 640 + 114], kPalette[14]);
}

// The PC's sixteen colours: bits 0, 1 and 2 of the number are blue, green
// and red at two thirds of full, bit 3 adds a third to every channel; colour
// 6 is brown, its green at one third.
TEST(ScreenGraphics, ThePaletteIsThePcsSixteenColours) {
    for (int c = 0; c < 16; ++c) {
        const uint32_t bright = (c & 8) ? 0x55 : 0;
        const auto channel = [&](int bit) { return ((c & bit) ? 0xAAu : 0u) + bright; };
        uint32_t green = channel(2);
        if (c == 6) green = 0x55;
        EXPECT_EQ(kPalette[static_cast<std::size_t>(c)], channel(4) << 16 | green << 8 | channel(1)) << c;
    }
    EXPECT_EQ(kPalette[14], 0xFFFF55u);  // yellow, the status text
    EXPECT_EQ(kPalette[12], 0xFF5555u);  // light red, the key bar
    EXPECT_EQ(kPalette[1], 0x0000AAu);   // the sea
}

TEST(ScreenGraphics, SaveAndRestorePutsBackExactlyWhatWasThere) {
    Screen s;
    s.EnterGraphics();
    // A step to the right changes the colour by 7 and a step down by 3, modulo 16. Neighbours
    // therefore differ, and an image put back one pixel off would be noticed.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) s.PutPixel(x, y, (x * 7 + y * 3) % 16);
    const auto before = s.Framebuffer();
    // Both corners belong to the image, so each side is 312 - 300 + 1 = 13 pixels. The size is one
    // byte per pixel, 169, plus 4.
    const Image saved = s.GetImage(300, 200, 312, 212);
    EXPECT_EQ(saved.width, 13);
    EXPECT_EQ(saved.height, 13);
    EXPECT_EQ(Screen::ImageSize(300, 200, 312, 212), 4u + 169u);
    s.SetColor(15);
    s.SetFillColor(12);
    // Centre 306, 206 with radius 6 reaches from 300 to 312 and from 200 to 212, just the square
    // that was saved.
    s.FillDisc(306, 206, 6);
    EXPECT_NE(s.Framebuffer(), before);
    s.PutImage(300, 200, saved);
    EXPECT_EQ(s.Framebuffer(), before);
}

// The text grid holds only what the picture shows: a restored image or a
// cleared screen takes the characters whose glyphs it wiped; a restore that
// leaves a glyph's pixels as they were keeps its character.
TEST(ScreenGraphics, TextWipedByARestoreOrAClearLeavesTheGrid) {
    const auto trimmed = [](const Screen& s, int row) {
        std::string text = s.RowText(row);
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    Screen s;
    s.EnterGraphics();
    s.SetBkColor(1);
    s.ClearDevice();
    const Image map = s.GetImage(0, 48, 620, 204);  // rows 4..12 whole, row 13 down to its pixel row 204
    const Image strip =
        s.GetImage(416, 160, 616, 176);  // row 11 at columns 53..78 and the top line of row 12
    s.TextColor(14);
    WriteTextAt(s, 5, 9, " 1.  0.01 hh.mm  10 min");
    WriteTextAt(s, 53, 11, " Frit= 175.4    kHz");
    WriteTextAt(s, 53, 12, " Fset= 145.6274 MHz");
    WriteTextAt(s, 5, 13, " 2. AO-10 ");
    WriteTextAt(s, 13, 15, " Suunta: Ohjaus valmis");
    ASSERT_EQ(kFont8x16['F'][0], 0);  // the strip's line of row 12 holds no glyph pixel
    s.PutImage(416, 160, strip);
    EXPECT_EQ(trimmed(s, 11), "");
    EXPECT_EQ(trimmed(s, 12), std::string(52, ' ') + " Fset= 145.6274 MHz");
    s.PutImage(0, 48, map);
    for (int row : {9, 12, 13}) EXPECT_EQ(trimmed(s, row), "") << row;
    EXPECT_EQ(trimmed(s, 15), std::string(12, ' ') + " Suunta: Ohjaus valmis");
    EXPECT_EQ(s.Cell(13, 13).ch, ' ');
    // A shorter name written after the restore is all the row shows.
    WriteTextAt(s, 5, 13, " 1. ISS ");
    EXPECT_EQ(trimmed(s, 13), "     1. ISS");
    s.ClearDevice();
    EXPECT_EQ(ShownText(s), "");
}

TEST(ScreenGraphics, DrawingOutsideTheScreenIsClipped) {
    Screen s;
    s.EnterGraphics();
    s.SetColor(14);
    s.Line(-1000, -50, 2000, 500);
    s.Line(-5, 10, -5, 400);  // wholly outside
    s.PutPixel(-1, 0, 3);
    s.PutPixel(640, 0, 3);
    s.PutPixel(0, 480, 3);
    s.SetColor(15);
    s.SetFillColor(2);
    s.FillDisc(-2, -2, 6);
    // The centre is at (-2, -2). Pixel (0, 0) is about 2.8 away and shows the filling; (4, 0) is
    // about 6.3 away and belongs to the rim.
    EXPECT_EQ(s.GetPixel(0, 0), 2);  // the part of the disc inside the screen is drawn
    EXPECT_EQ(s.GetPixel(4, 0), 15);
    s.FillDisc(639, 479, 6);
    s.OutTextXY(636, 476, "XYZ");
    // The image keeps its full 21 x 21 size although only 10 columns and 10 rows of it lie on the
    // screen.
    const Image corner = s.GetImage(630, 470, 650, 490);  // outside reads as 0
    EXPECT_EQ(corner.width, 21);
    EXPECT_EQ(corner.pixels.back(), 0);
    s.PutImage(-5, -5, corner);
    s.PutImage(635, 475, corner);
    EXPECT_EQ(s.GetPixel(-1, 0), 0);
    EXPECT_EQ(s.GetPixel(700, 700), 0);
    // An image put at a negative position is cut off, not moved: with its corner at (-5, -5),
    // screen pixel (5, 5) shows the image's column 10 of row 10, and each row is 21 long.
    EXPECT_EQ(s.GetPixel(5, 5), corner.pixels[10 * 21 + 10]);
}

TEST(ScreenGraphics, FilledDiscHasItsRimInTheDrawingColour) {
    Screen s;
    s.EnterGraphics();
    s.SetColor(15);
    s.SetFillColor(12);
    s.FillDisc(100, 100, 4);
    EXPECT_EQ(s.GetPixel(100, 100), 12);
    for (auto [x, y] : {std::pair{104, 100}, {96, 100}, {100, 104}, {100, 96}})
        EXPECT_EQ(s.GetPixel(x, y), 15);
    EXPECT_EQ(s.GetPixel(105, 100), 0);
    // Four pixels away both across and down is about 5.7 from the centre, outside the radius of 4,
    // so a filled square would fail here.
    EXPECT_EQ(s.GetPixel(104, 104), 0);
}

TEST(ScreenGraphics, LinesIncludeBothEnds) {
    Screen s;
    s.EnterGraphics();
    s.SetColor(9);
    s.Line(10, 10, 20, 15);
    EXPECT_EQ(s.GetPixel(10, 10), 9);
    EXPECT_EQ(s.GetPixel(20, 15), 9);
    int count = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) count += s.GetPixel(x, y) == 9;
    // The line is wider than it is high, so it has one pixel in each column from 10 to 20, which
    // makes 11.
    EXPECT_EQ(count, 11);
}

TEST(ScreenGraphics, GraphicsTextSetsOnlyGlyphPixels) {
    Screen s;
    s.EnterGraphics();
    s.SetBkColor(1);
    s.ClearDevice();
    s.SetColor(14);
    s.MoveTo(16, 16);
    s.OutText("I");
    // No position is given: the second letter starts where the first one ended, 8 pixels to the
    // right. The check below therefore uses x % 8 to compare both with the same glyph.
    s.OutText("I");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool set = kFont8x8['I'][y] & (0x80 >> (x % 8));
            // Pixels outside the glyph keep the background 1, whereas Write fills the rest of its
            // cell with black.
            EXPECT_EQ(s.GetPixel(16 + x, 16 + y), set ? 14 : 1);
        }
}

// A text cell written again over graphics is drawn only when its character,
// colours or pixels have changed since: whatever drew over it, the rewrite
// shows the cell exactly as the first write did.
TEST(ScreenGraphics, TextWrittenAgainIsRedrawnWhereDrawingChangedItsCell) {
    const auto writeA = [](Screen& s) {
        s.TextColor(14);
        s.GotoXY(3, 4);  // pixels 16..23 x 48..63
        s.Write("A");
    };
    // Each drawing reaches into the cell but need not stay inside it: the two 8x8 letters span
    // columns 14..29 and rows 52..59, and the image starts at row 60 and runs past the cell's last
    // row, 63.
    const std::vector<std::pair<const char*, std::function<void(Screen&)>>> drawings = {
        {"pixel", [](Screen& s) { s.PutPixel(17, 50, 9); }},
        {"line", [](Screen& s) { s.Line(0, 55, 639, 55); }},
        {"disc", [](Screen& s) { s.FillDisc(20, 56, 3); }},
        {"8x8 text", [](Screen& s) { s.OutTextXY(14, 52, "WW"); }},
        {"image",
         [](Screen& s) {
             s.PutImage(18, 60, Image{4, 8, std::vector<uint8_t>(32, 5)});
         }},
        {"clear",
         [](Screen& s) {
             s.SetBkColor(1);
             s.ClearDevice();
         }},
    };
    for (const auto& [name, draw] : drawings) {
        Screen s;
        s.EnterGraphics();
        writeA(s);
        const std::vector<uint8_t> shown = s.Framebuffer();
        // Colour 12 differs from the 14 of the letter, so the drawings that use the drawing colour
        // leave pixels the rewrite has to replace.
        s.SetColor(12);
        draw(s);
        // The version is noted after the drawing, so it can rise further only if the second write
        // really drew.
        const uint64_t drawn = s.Version();
        writeA(s);
        EXPECT_GT(s.Version(), drawn) << name;
        for (int y = 48; y < 64; ++y)
            for (int x = 16; x < 24; ++x)
                ASSERT_EQ(s.GetPixel(x, y), shown[static_cast<std::size_t>(y * 640 + x)])
                    << name << " " << x << "," << y;
    }
}

// Drawing that leaves every pixel and cell as it was shows nothing new, so a
// window has nothing to present; a real change still counts.
TEST(ScreenGraphics, DrawingOverItselfIsNoChange) {
    Screen s;
    s.EnterGraphics();
    s.SetColor(14);
    s.SetFillColor(3);
    // Each entry must set its own position, because it is run twice and has to land on the same
    // pixels. The image entry puts back what it has just read from the screen, so even its first
    // run changes nothing.
    const std::vector<std::pair<const char*, std::function<void(Screen&)>>> drawings = {
        {"text",
         [](Screen& t) {
             t.GotoXY(10, 2);
             t.Write("Kierros 59677");
         }},
        {"8x8 text", [](Screen& t) { t.OutTextXY(96, 300, "F10=EXIT"); }},
        {"line", [](Screen& t) { t.Line(5, 5, 300, 90); }},
        {"pixel", [](Screen& t) { t.PutPixel(600, 470, 14); }},
        {"disc", [](Screen& t) { t.FillDisc(200, 200, 5); }},
        {"image", [](Screen& t) { t.PutImage(190, 190, t.GetImage(190, 190, 210, 210)); }},
    };
    for (const auto& [name, draw] : drawings) {
        draw(s);
        // The first run may change the screen, so the version is noted only after it. The text
        // entry also moves the cursor on its second run, which must not count as a change here.
        const uint64_t once = s.Version();
        draw(s);
        EXPECT_EQ(s.Version(), once) << name;
    }
    const uint64_t before = s.Version();
    s.GotoXY(10, 2);
    // Only the last digit differs from the text already there. The 13 characters start in column
    // 10, so that digit stands in column 22.
    s.Write("Kierros 59678");
    EXPECT_GT(s.Version(), before);
    EXPECT_GT(s.BandVersion(1), before);  // row 2: pixel rows 16..31
    EXPECT_EQ(s.Cell(22, 2).ch, '8');
}

}  // namespace
}  // namespace kiertola
