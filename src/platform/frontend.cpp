/*
 * Tells a program that ended by itself with new text on the screen from a run ended through
 * EndRun, by a flag and the screen's version.
 */
#include "platform/frontend.h"

#include "platform/platform.h"
#include "platform/screen.h"

namespace kiertola {

bool FrontEnd::EndedWithReport(const Screen& screen) const {
    return !endedHere_ && screen.Version() != versionAtKey_ && !ShownText(screen).empty();
}

void FrontEnd::NoteKeyTaken(const Screen& screen) {
    versionAtKey_ = screen.Version();
}

void FrontEnd::EndRun(int exitCode, std::string reason) {
    endedHere_ = true;
    throw ProgramExit{exitCode, std::move(reason)};
}

}  // namespace kiertola
