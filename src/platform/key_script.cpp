/*
 * Turns the text of a key script into a flat list of steps and plays that list in order. Parsing
 * looks up the first word of a line in a table and hands the rest to a reader, which gives back
 * steps or a fault. The player keeps an index to the next step: Peek runs what is due and stops at
 * a key, an unfinished wait or a text not yet shown, and Take moves past the key. WaitEnds and
 * HeldBy describe the step where the last Peek stopped, so call Peek first.
 */
#include "platform/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/sim_card.h"

namespace kiertola {

namespace {

// The casts matter because isspace is undefined for negative values other than EOF, which the
// bytes of UTF-8 letters can be where char is signed. The result points into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The argument of type/until: "quoted" with \" and \\, or the trimmed rest of the line.
Result<std::string> TextArgument(std::string_view rest) {
    rest = Trim(rest);
    if (rest.empty()) return Fault("text expected");
    if (rest.front() != '"') return std::string(rest);
    std::string out;
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
        // A backslash takes the next character whatever it is, so an escaped quote does not end
        // the text: "a\"b" gives a"b, and \n gives a plain n.
        if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
        out.push_back(rest[i]);
    }
    if (i >= rest.size()) return Fault("closing quote missing");
    if (!Trim(rest.substr(i + 1)).empty()) return Fault("text after the closing quote");
    return out;
}

// The steps of one line: `step` comes with the line's number and the verb's
// kind, and a reader gives it filled in, once or more.
using Steps = std::vector<ScriptStep>;

Result<Steps> KeySteps(std::string_view, std::string_view rest, ScriptStep step) {
    std::string_view names = Trim(rest);
    if (names.empty()) return Fault("key name expected");
    Steps steps;
    while (!names.empty()) {
        const std::size_t sp = names.find_first_of(" \t");
        const std::string_view name = names.substr(0, sp);
        names = sp == std::string_view::npos ? std::string_view{} : Trim(names.substr(sp));
        // Names are tried before single characters. The length is tested after conversion: ä is
        // two bytes in UTF-8 but one in code page 437, so it counts as one key.
        if (auto k = KeyByName(name)) {
            step.key = *k;
        } else if (auto c = Utf8ToCp437(name); c && c->size() == 1) {
            step.key = KeyPress::Char(static_cast<uint8_t>((*c)[0]));
        } else {
            return Fault("unknown key name \"" + std::string(name) + "\"");
        }
        steps.push_back(step);
    }
    return steps;
}

Result<Steps> TypeSteps(std::string_view, std::string_view rest, ScriptStep step) {
    const auto text = TextArgument(rest);
    if (!text) return text.fault();
    const auto bytes = Utf8ToCp437(*text);
    if (!bytes) return Fault("text has a character outside code page 437");
    Steps steps;
    for (char c : *bytes) {
        step.key = KeyPress::Char(static_cast<uint8_t>(c));
        steps.push_back(step);
    }
    return steps;
}

Result<Steps> WaitStep(std::string_view, std::string_view rest, ScriptStep step) {
    const std::string_view n = Trim(rest);
    int64_t ms = 0;
    const auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), ms);
    // The whole argument must be used up, so "500ms" and "1.5" are refused, and from_chars takes
    // no plus sign. The upper limit also keeps Peek's conversion in range: 1e12 ms is 1e15
    // microseconds, which fits int64_t.
    if (n.empty() || ec != std::errc{} || p != n.data() + n.size() || ms < 0 || ms > kMaxWaitMilliseconds)
        return Fault("wait needs milliseconds, a whole number from 0 to " +
                     std::to_string(kMaxWaitMilliseconds) + ": \"" + std::string(n) + "\"");
    step.milliseconds = ms;
    return Steps{step};
}

Result<Steps> UntilStep(std::string_view, std::string_view rest, ScriptStep step) {
    auto text = TextArgument(rest);
    if (!text) return text.fault();
    step.text = std::move(*text);
    return Steps{step};
}

Result<Steps> FileStep(std::string_view verb, std::string_view rest, ScriptStep step) {
    const std::string_view path = Trim(rest);
    if (path.empty()) return Fault(std::string(verb) + " needs a file name");
    step.text = std::string(path);
    return Steps{step};
}

Result<Steps> SimStep(std::string_view, std::string_view rest, ScriptStep step) {
    // Parsed here only so that a wrong command is a fault of its line before any step is played;
    // the step keeps the text, which Peek hands on later.
    const auto command = ParseSimCommand(Trim(rest), false);
    if (!command) return command.fault();
    step.text = std::string(Trim(rest));
    return Steps{step};
}

struct Verb {
    std::string_view name;
    ScriptStep::Kind kind;
    Result<Steps> (*read)(std::string_view verb, std::string_view rest, ScriptStep step);
};

// type gives the same kind of step as key, one for each character, so the player does not tell
// them apart.
constexpr Verb kVerbs[] = {
    {"key", ScriptStep::Kind::Key, KeySteps},
    {"type", ScriptStep::Kind::Key, TypeSteps},
    {"wait", ScriptStep::Kind::Wait, WaitStep},
    {"until", ScriptStep::Kind::Until, UntilStep},
    {"screenshot", ScriptStep::Kind::Screenshot, FileStep},
    {"dump", ScriptStep::Kind::Dump, FileStep},
    {"sim", ScriptStep::Kind::Sim, SimStep},
};

}  // namespace

Result<KeyScript> ParseKeyScript(std::string_view text) {
    KeyScript script;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        // Only a '#' at the start of the line makes a comment; in "key a # b" it is a key like the
        // others.
        if (trimmed.empty() || trimmed.front() == '#') continue;

        const std::size_t space = trimmed.find_first_of(" \t");
        const std::string_view name = trimmed.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view{} : trimmed.substr(space);
        const auto verb =
            std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const Verb& v) { return v.name == name; });
        SourceFault fault;
        fault.line = lineNumber;
        if (verb == std::end(kVerbs)) {
            fault.message = "unknown command \"" + std::string(name) + "\"";
            return fault;
        }
        ScriptStep step;
        step.kind = verb->kind;
        step.line = lineNumber;
        const Result<Steps> read = verb->read(name, rest, step);
        if (!read) {
            fault.message = read.fault().message;
            return fault;
        }
        script.steps.insert(script.steps.end(), read->begin(), read->end());
    }
    return script;
}

Result<KeyScript> ReadKeyScriptFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return Fault("cannot read the key script " + path);
    // Checked before the file is opened, since opening a named pipe can block until something
    // writes to it.
    if (!std::filesystem::is_regular_file(status))
        return Fault("the key script " + path + " is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fault("cannot read the key script " + path);
    // One byte more than the limit is asked for, so a file of 1,048,576 bytes passes and a longer
    // one is noticed without reading it all.
    std::string text(kMaxKeyScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, so only badbit stands for a read
    // error.
    if (in.bad()) return Fault("cannot read the key script " + path);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxKeyScriptBytes)
        return Fault("the key script " + path + " is larger than " + std::to_string(kMaxKeyScriptBytes) +
                     " bytes");
    auto script = ParseKeyScript(text);
    if (!script)
        return Fault("key script " + path + " line " + std::to_string(script.fault().line) + ": " +
                     script.fault().message);
    return script;
}

bool KeyScript::HasSimCommands() const {
    for (const ScriptStep& step : steps)
        if (step.kind == ScriptStep::Kind::Sim) return true;
    return false;
}

ScriptPlayer::ScriptPlayer(KeyScript script, Outputs outputs)
    : script_(std::move(script)), outputs_(std::move(outputs)) {}

std::optional<KeyPress> ScriptPlayer::Peek(int64_t nowMicros, const Screen& screen) {
    while (next_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[next_];
        switch (step.kind) {
            case ScriptStep::Kind::Key:
                return step.key;
            case ScriptStep::Kind::Wait:
                // The wait starts at the first Peek that reaches it, not when the key before it
                // was taken: first seen at 2,000,000, a wait of 500 ms ends at 2,500,000, and a
                // Peek at that very instant goes past it.
                if (!waitEnd_) waitEnd_ = nowMicros + step.milliseconds * 1000;
                if (nowMicros < *waitEnd_) return std::nullopt;
                // Left set, this end would be taken for that of the next wait, which would then
                // pass at once.
                waitEnd_.reset();
                break;
            case ScriptStep::Kind::Until:
                if (!screen.Shows(step.text)) return std::nullopt;
                break;
            case ScriptStep::Kind::Screenshot:
                if (outputs_.screenshot) outputs_.screenshot(step.text);
                break;
            case ScriptStep::Kind::Dump:
                if (outputs_.dump) outputs_.dump(step.text);
                break;
            case ScriptStep::Kind::Sim:
                if (script_.sim) script_.sim(step.text);
                break;
        }
        ++next_;
    }
    return std::nullopt;
}

void ScriptPlayer::Take() {
    // Any other step stays where it is, since moving past it here would skip its wait, its output
    // or its sim command.
    if (next_ < script_.steps.size() && script_.steps[next_].kind == ScriptStep::Kind::Key) ++next_;
}

std::optional<int64_t> ScriptPlayer::WaitEnds() const {
    if (next_ < script_.steps.size() && script_.steps[next_].kind == ScriptStep::Kind::Wait) return waitEnd_;
    return std::nullopt;
}

const ScriptStep* ScriptPlayer::HeldBy() const {
    // The pointer goes into the player's own script, so it must not be used after the player is
    // gone or assigned anew.
    if (next_ < script_.steps.size() && script_.steps[next_].kind == ScriptStep::Kind::Until)
        return &script_.steps[next_];
    return nullptr;
}

}  // namespace kiertola
