// Key scripts: keys for a run without a keyboard (tests, demos, headless).
//
// One command per line; blank lines and lines starting with '#' are ignored.
//   key NAME [NAME ...]   press keys: F1..F10, Up, Down, Left, Right, PgUp, PgDn,
//                         Home, End, Ins, Del, Esc, Enter, Backspace, Tab, Space,
//                         or a single character (a, K, ä, 7)
//   type TEXT             type the characters of TEXT; "TEXT" in double quotes
//                         keeps leading and trailing spaces (\" and \\ inside)
//   wait MS               let MS milliseconds pass before the next key (0 .. kMaxWaitMilliseconds)
//   until TEXT            hold the next key until the screen shows TEXT (quotes as for type)
//   screenshot FILE.png   write what the screen shows now
//   dump FILE             write the text grid now, as UTF-8
//   sim COMMAND           a command to the simulated card now (platform/sim_card.h):
//                         "sim az stall", "sim el manual 40", "sim card absent"
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"
#include "platform/keyboard.h"

namespace kiertola {

class Screen;

struct ScriptStep {
    enum class Kind { Key, Wait, Until, Screenshot, Dump, Sim };
    Kind kind = Kind::Key;
    KeyPress key;
    int64_t milliseconds = 0;
    std::string text;  // Until: UTF-8 text to look for; Screenshot, Dump: file path; Sim: the command
    int line = 0;
};

struct KeyScript {
    std::vector<ScriptStep> steps;
    // Takes the sim commands when the player reaches them: the simulated card
    // of the run. Without it they do nothing.
    std::function<void(const std::string& command)> sim;
    bool HasSimCommands() const;
};

inline constexpr int64_t kMaxWaitMilliseconds = 1'000'000'000'000;  // a thousand million seconds
inline constexpr std::uintmax_t kMaxKeyScriptBytes = 1 << 20;

// The script, or the fault of its first faulty line (the fault's line and message).
Result<KeyScript> ParseKeyScript(std::string_view text);

// Reads and parses a key script file, a regular file of at most
// kMaxKeyScriptBytes; the fault's message names the file (and the line).
Result<KeyScript> ReadKeyScriptFile(const std::string& path);

// Plays a script against a clock (microseconds) and a screen. Both front ends use it.
class ScriptPlayer {
public:
    struct Outputs {
        std::function<void(const std::string& path)> screenshot;
        std::function<void(const std::string& path)> dump;
    };

    ScriptPlayer() = default;
    ScriptPlayer(KeyScript script, Outputs outputs);

    // Runs the steps that are due at nowMicros and returns the key that is
    // available now, if any, without taking it.
    std::optional<KeyPress> Peek(int64_t nowMicros, const Screen& screen);
    void Take();  // takes the key Peek returned

    bool Finished() const { return next_ >= script_.steps.size(); }
    // When the script is held by a wait: the instant it ends.
    std::optional<int64_t> WaitEnds() const;
    // When the script is held by an until: that step.
    const ScriptStep* HeldBy() const;

private:
    KeyScript script_;
    Outputs outputs_;
    std::size_t next_ = 0;
    std::optional<int64_t> waitEnd_;
};

}  // namespace kiertola
