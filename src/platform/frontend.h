// A front end gives the program its keyboard, speaker and clock and shows the
// screen model: sdl (a window) or headless (scripts, virtual clock, dumps).
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/sound.h"

namespace kiertola {

class FrontEnd : public Keyboard, public Sound, public Clock {
public:
    // End of a tracking-loop pass: present a frame if one is due, then wait
    // for the next slot of the pass rate.
    virtual void EndOfPass() = 0;
    // Microseconds since the front end started, on its own clock (virtual in headless).
    virtual int64_t ElapsedMicros() = 0;
    // The program has ended with this exit code: last frame, dumps and screenshots.
    virtual void Finish(int exitCode) = 0;
};

}  // namespace kiertola
