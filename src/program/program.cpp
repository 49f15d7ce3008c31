/*
 * Runs start-up and tracking, or the demonstration screens, and turns a thrown end into a
 * RunOutcome. Code further down can end the run from any depth by throwing ProgramExit or
 * RuntimeError.
 */
#include "program/program.h"

#include "program/demonstration.h"
#include "program/startup.h"
#include "program/tracking.h"

namespace kiertola {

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
        RunTracking(program, platform);
    } catch (const ProgramExit& e) {
        return {e.code, {}, e.reason};
    } catch (const RuntimeError& e) {
        const std::string report = RuntimeErrorText(e);
        // Graphics mode is left first so that the report is written on the text screen.
        if (platform.screen.mode() == Screen::Mode::Graphics) platform.screen.TextMode();
        platform.screen.WriteLn();
        platform.screen.Write(report);
        return {e.number, report, {}};
    }
}

}  // namespace kiertola
