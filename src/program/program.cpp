#include "program/program.h"

#include "core/text_out.h"
#include "platform/cp437.h"
#include "program/demonstration.h"
#include "program/startup.h"

namespace kiertola {

namespace {

// Until the satellite selection takes over after the start-up, the catalogue
// is shown and the program ends at a key.
void ShowCatalogue(const Program& program, Platform& p) {
    Screen& s = p.screen;
    s.ClrScr();
    WriteAt(s, 1, program.rows.row1, 14, cp437("RADAT.SAT: satelliitit"));
    for (const auto& entry : program.catalogue.entries) {
        const int k = entry.number - 1;
        const int column = 1 + (k / 17) * 20, row = program.rows.row2 + k % 17;
        s.TextColor(14);
        WriteAt(s, column, row, std::to_string(entry.number) + " ");
        WriteIn(s, 11, entry.name);
    }
    s.TextColor(14);
    s.GotoXY(79, 24);
    WaitForAnyKey(p.keyboard());
}

}  // namespace

std::string RuntimeErrorText(const RuntimeError& e) {
    return "Runtime error " + std::to_string(e.number) + " at " + e.where;
}

RunOutcome RunKiertola(Platform& platform, const std::vector<std::string>& parameters, bool demoScreens) {
    Program program;
    try {
        if (demoScreens) {
            DemonstrationScreens(platform);
            return {0, {}, {}};
        }
        StartUp(program, platform, parameters);
        ShowCatalogue(program, platform);
        return {0, {}, {}};
    } catch (const ProgramExit& e) {
        return {e.code, {}, e.reason};
    } catch (const RuntimeError& e) {
        const std::string report = RuntimeErrorText(e);
        if (platform.screen.mode() == Screen::Mode::Graphics) platform.screen.TextMode();
        platform.screen.WriteLn();
        platform.screen.Write(report);
        return {e.number, report, {}};
    }
}

}  // namespace kiertola
