/*
 * Turns sim command text into SimCommands and plays an interface card with two moving rotator
 * axes. SimCard takes a command at once or holds it until its moment, then passes it to the card
 * or to SimRotators. No timer runs: after construction, each port access, command or axis query
 * first applies the scheduled commands that have come due, and the axes are worked out from the
 * last instant reached to the present one. An axis must be advanced before its state changes, so
 * that time already past counts under the old settings.
 */
#include "platform/sim_card.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kiertola {

namespace {

// The words are views into text and are valid no longer than it is. Runs of blanks, and blanks at
// either end, give no empty words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The whole word must be one finite number: "4x" fails because from_chars stops before its end,
// "+4" because from_chars takes no plus sign, "inf" at the isfinite test.
std::optional<double> Number(std::string_view word) {
    double v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

struct Verb {
    std::string_view name;
    SimCommand::Kind kind;
    enum { None, Required, Optional } value;
};
constexpr Verb kAxisVerbs[] = {
    {"at", SimCommand::Kind::At, Verb::Required},
    {"speed", SimCommand::Kind::Speed, Verb::Required},
    {"manual", SimCommand::Kind::Manual, Verb::Optional},
    {"auto", SimCommand::Kind::Auto, Verb::None},
    {"disconnect", SimCommand::Kind::Disconnect, Verb::None},
    {"connect", SimCommand::Kind::Connect, Verb::None},
    {"stall", SimCommand::Kind::Stall, Verb::None},
    {"free", SimCommand::Kind::Free, Verb::None},
};

}  // namespace

Result<SimCommand> ParseSimCommand(std::string_view text, bool momentAllowed) {
    std::vector<std::string_view> words = Words(text);
    const auto refuse = [&](const std::string& why) {
        return Fault("\"" + std::string(text) + "\": " + why);
    };
    SimCommand command;
    // The moment comes off first, so that the word counts below see the bare command: "el stall
    // @2.5" leaves two words and atSeconds 2.5. A lone "@" is refused, since no digits follow.
    if (!words.empty() && words.back().starts_with('@')) {
        if (!momentAllowed) return refuse("a moment (@SECONDS) is given by the script's place here");
        const auto at = Number(words.back().substr(1));
        if (!at || *at < 0) return refuse("the moment must be seconds after the start, @SECONDS");
        command.atSeconds = *at;
        words.pop_back();
    }
    if (words.empty()) return refuse("a sim command expected (az|el ..., card absent|present, window U)");

    std::optional<double> value;
    // A missing word passes and leaves value empty, as "az manual" needs, so a caller that
    // requires a number must check the word count before calling. A word after the number fails:
    // "az manual 40 5" is refused.
    const auto valueOf = [&](std::size_t index) -> bool {
        if (words.size() <= index) return true;
        value = Number(words[index]);
        return value.has_value() && words.size() == index + 1;
    };
    if (words[0] == "window") {
        command.kind = SimCommand::Kind::Window;
        if (words.size() != 2 || !valueOf(1) || *value < 0)
            return refuse("window takes one number of converter units, 0 or more");
        command.value = value;
        return command;
    }
    if (words[0] == "card") {
        if (words.size() == 2 && words[1] == "absent")
            command.kind = SimCommand::Kind::CardAbsent;
        else if (words.size() == 2 && words[1] == "present")
            command.kind = SimCommand::Kind::CardPresent;
        else
            return refuse("card absent or card present");
        return command;
    }
    if (words[0] != "az" && words[0] != "el")
        return refuse("unknown sim command; az|el ..., card absent|present or window U");
    command.axis = words[0] == "az" ? 0 : 1;
    if (words.size() < 2) return refuse("what the axis does is missing");
    const auto verb = std::find_if(std::begin(kAxisVerbs), std::end(kAxisVerbs),
                                   [&](const Verb& v) { return v.name == words[1]; });
    if (verb == std::end(kAxisVerbs))
        return refuse("unknown axis command; at, speed, manual, auto, disconnect, connect, stall, free");
    command.kind = verb->kind;
    const bool fits = verb->value == Verb::None       ? words.size() == 2
                      : verb->value == Verb::Required ? words.size() == 3 && valueOf(2)
                                                      : valueOf(2);
    if (!fits) {
        if (verb->value == Verb::None) return refuse(std::string(verb->name) + " takes no value");
        return refuse(std::string(verb->name) + " takes a number of converter units");
    }
    command.value = value;
    // Speed is a rate and has no upper limit, so 300 passes here. The next test can read value
    // unchecked because the table makes a number obligatory for speed.
    if (value && (*value < 0 || *value > 255) && command.kind != SimCommand::Kind::Speed)
        return refuse("a position is 0..255 converter units");
    if (command.kind == SimCommand::Kind::Speed && *value <= 0)
        return refuse("the speed must be above 0 units per second");
    return command;
}

// --- rotators ---------------------------------------------------------------------

SimRotators::SimRotators(std::function<int64_t()> now) : now_(std::move(now)) {
    // With target equal to position the gap is zero, so an axis rests until one of the two is
    // changed.
    axes_[0].position = axes_[0].target = 128;
    axes_[0].speed = 4;
    axes_[1].position = axes_[1].target = 20;
    axes_[1].speed = 5;
}

// Moves an axis by speed times elapsed time and lands on the target instead of passing it. At 4
// units per second from 128 toward 130, a quarter second gives 129; a full second allows 4 units
// for a gap of 2 and gives exactly 130. An instant no later than the last one changes nothing.
void SimRotators::AdvanceTo(int64_t micros) {
    if (!last_) last_ = micros;
    if (micros <= *last_) return;
    const double seconds = static_cast<double>(micros - *last_) / 1e6;
    // The instant is kept even while the axes are not driven; otherwise the card's return would
    // make up the whole absence in one jump.
    last_ = micros;
    if (!driven_) return;
    for (SimAxis& a : axes_) {
        if (!a.connected || a.manual || a.stalled) continue;
        const double step = a.speed * seconds;
        const double gap = a.target - a.position;
        a.position = std::fabs(gap) <= step ? a.target : a.position + std::copysign(step, gap);
    }
}

void SimRotators::Drive(int axis, int converterValue) {
    // Time up to now is run toward the old target before the new one replaces it.
    AdvanceTo(now_());
    SimAxis& a = Mutable(axis);
    a.target = converterValue;
    a.latched = true;
}

AxisLines SimRotators::Lines(int axis) {
    AdvanceTo(now_());
    const SimAxis& a = Axis(axis);
    return {a.position, a.connected, a.manual};
}

void SimRotators::Apply(const SimCommand& c) {
    SimAxis& a = Mutable(c.axis);
    switch (c.kind) {
        case SimCommand::Kind::At:
            a.position = *c.value;
            // Until the converter is first written the target follows, so the axis stays where it
            // was put. After that the target stands, and a free axis runs back to it.
            if (!a.latched) a.target = a.position;
            break;
        case SimCommand::Kind::Speed:
            a.speed = *c.value;
            break;
        case SimCommand::Kind::Manual:
            a.manual = true;
            // The target is left alone, so after "auto" the axis can run from the hand position
            // back to it.
            if (c.value) a.position = *c.value;
            break;
        case SimCommand::Kind::Auto:
            a.manual = false;
            break;
        case SimCommand::Kind::Disconnect:
            a.connected = false;
            break;
        case SimCommand::Kind::Connect:
            a.connected = true;
            break;
        case SimCommand::Kind::Stall:
            a.stalled = true;
            break;
        case SimCommand::Kind::Free:
            a.stalled = false;
            break;
        default:
            break;
    }
}

// --- the card ---------------------------------------------------------------------

SimCard::SimCard(std::function<int64_t()> now, const std::vector<SimCommand>& commands)
    : now_(now), rotators_(now), card_(rotators_) {
    // Commands can act here because the members are already built. card_ is constructed from
    // rotators_, so rotators_ must stay declared before it.
    for (const SimCommand& c : commands) {
        if (c.atSeconds)
            scheduled_.push_back(c);
        else
            Take(c);
    }
    // The stable sort keeps commands of the same moment in the order they were given.
    std::stable_sort(scheduled_.begin(), scheduled_.end(),
                     [](const SimCommand& a, const SimCommand& b) { return *a.atSeconds < *b.atSeconds; });
}

// Each due command is taken at its own moment, not at the time of the call. With a stall set for 2
// s and the clock at 5 s, the axes are run to 2 s and then stalled, so they do not gain three
// seconds of travel.
void SimCard::ApplyDue() {
    if (scheduled_.empty()) return;
    const int64_t now = now_();
    std::size_t due = 0;
    for (; due < scheduled_.size(); ++due) {
        const auto at = static_cast<int64_t>(std::llround(*scheduled_[due].atSeconds * 1e6));
        if (at > now) break;
        rotators_.AdvanceTo(at);
        Take(scheduled_[due]);
    }
    scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<std::ptrdiff_t>(due));
}

void SimCard::Apply(const SimCommand& c) {
    ApplyDue();
    rotators_.AdvanceTo(now_());
    Take(c);
}

// The caller brings the rotators to the right instant first; only the constructor calls this
// before their clock is set.
void SimCard::Take(const SimCommand& c) {
    switch (c.kind) {
        case SimCommand::Kind::CardAbsent:
        case SimCommand::Kind::CardPresent:
            card_.SetPresent(c.kind == SimCommand::Kind::CardPresent);
            rotators_.SetDriven(card_.Present());
            break;
        case SimCommand::Kind::Window:
            card_.SetWindow(*c.value);
            break;
        default:
            rotators_.Apply(c);
    }
}

// The text may carry no moment. One that does not parse changes nothing and is not reported.
void SimCard::Apply(std::string_view command) {
    if (const auto parsed = ParseSimCommand(command, false)) Apply(*parsed);
}

SimAxis SimCard::Axis(int axis) {
    ApplyDue();
    rotators_.AdvanceTo(now_());
    return rotators_.Axis(axis);
}

uint8_t SimCard::In(uint16_t address) {
    ApplyDue();
    return card_.In(address);
}

void SimCard::Out(uint16_t address, uint8_t value) {
    ApplyDue();
    card_.Out(address, value);
}

}  // namespace kiertola
