// A front end gives the program its keyboard, speaker and clock and shows the
// screen model: sdl (a window) or headless (scripts, virtual clock, dumps).
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/sound.h"

namespace kiertola {

class Screen;

class FrontEnd : public Keyboard, public Sound, public Clock {
public:
    // End of a tracking-loop pass: present a frame if one is due, then wait
    // for the next slot of the pass rate.
    virtual void EndOfPass() = 0;
    // Microseconds since the front end started, on its own clock (virtual in headless).
    virtual int64_t ElapsedMicros() = 0;
    // The program has ended with this exit code: last frame, dumps and
    // screenshots. False when an output could not be written (each failure is
    // told on standard error, as are those of the key script's outputs).
    virtual bool Finish(int exitCode) = 0;
    // The window keeps showing the screen until a key is pressed or the
    // window is closed, as a console keeps the last text of a program.
    virtual void HoldScreen() {}

    // The program ended by itself with text written after the last key it
    // read (a missing file, the adapter refusal, a run-time error): not at a
    // bound of the front end, the end of a key script or the window's closing.
    bool EndedWithReport(const Screen& screen) const;

protected:
    void NoteKeyTaken(const Screen& screen);
    // Ends the run from inside the front end.
    [[noreturn]] void EndRun(int exitCode, std::string reason);

private:
    uint64_t versionAtKey_ = 0;
    bool endedHere_ = false;
};

}  // namespace kiertola
