/*
 * Draws a notice naming the file and the program to use, then leaves by exception, never returning
 * to the caller.
 */
#include "core/missing_file.h"

#include <string>

#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

void ReportMissingFile(Platform& p, std::string_view fileName, std::string_view programName,
                       ReportMode mode) {
    Screen& s = p.screen;
    // Comes before any drawing, since the positions below are text cells.
    if (mode == ReportMode::LeaveGraphics) s.TextMode();
    s.ClrScr();
    s.TextColor(kLightRed);
    s.GotoXY(10, 12);
    s.Write(std::string(cp437("\aTiedosto ")) + std::string(fileName) +
            std::string(cp437(" puuttuu tai on virheellinen")));
    s.WriteLn();
    s.TextColor(kYellow);
    s.WriteLn();
    s.Write(std::string(cp437("         Käytä ohjelmaa ")) + std::string(programName));
    s.GotoXY(79, 24);
    // This throw is what keeps the header's [[noreturn]] promise.
    throw ProgramExit{0, std::string(fileName) + " missing"};
}

}  // namespace kiertola
