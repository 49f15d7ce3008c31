// The PC speaker: a tone on or off.
#pragma once

namespace kiertola {

class Sound {
public:
    virtual ~Sound() = default;
    virtual void Tone(int hertz) = 0;  // starts (or changes) the tone
    virtual void NoTone() = 0;
    // Character 7 written to the screen: a short beep that does not hold the program.
    virtual void Beep() = 0;
};

inline constexpr int kBeepHertz = 800;
inline constexpr int kBeepMilliseconds = 60;

}  // namespace kiertola
