// The simulated interface card (--port sim): the card of interface_card.h with
// two simulated rotator axes behind it, moving on the platform clock (virtual
// in headless runs). Each axis runs toward its converter value at its speed
// and stops there; an axis in manual mode, disconnected, stalled, or with the
// card absent does not move. Faults and settings are sim commands, given on
// the command line (--sim, optionally "@SECONDS" after the start) or by the
// key script's "sim" lines at their moment:
//
//   az|el at U          put the axis at U converter units (0..255)
//   az|el speed U       converter units per second (default az 4, el 5)
//   az|el manual [U]    switch the axis to manual mode, turned by hand to U
//   az|el auto          back to automatic mode
//   az|el disconnect    the axis control is not connected to the card
//   az|el connect
//   az|el stall         the axis stops moving where it stands
//   az|el free          it moves again
//   card absent         no card on the port (the status lines float)
//   card present
//   window U            half-width of the comparator window (default 0.5)
//
// At the start the azimuth stands at 128 and the elevation at 20, at rest
// until their converters are first written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"
#include "platform/interface_card.h"

namespace kiertola {

struct SimCommand {
    enum class Kind {
        At,
        Speed,
        Manual,
        Auto,
        Disconnect,
        Connect,
        Stall,
        Free,
        CardAbsent,
        CardPresent,
        Window
    };
    Kind kind = Kind::At;
    int axis = 0;                     // 0 azimuth, 1 elevation
    std::optional<double> value;      // units: At, Speed, Window; Manual's hand position
    std::optional<double> atSeconds;  // command line: seconds after the start of the run
};

// Parses one sim command; "@SECONDS" at the end only when momentAllowed.
// Gives the command or what is wrong with it.
Result<SimCommand> ParseSimCommand(std::string_view text, bool momentAllowed);

struct SimAxis {
    double position = 0;   // converter units
    double target = 0;     // the converter value the card drives toward
    double speed = 0;      // converter units per second
    bool latched = false;  // the converter has been written
    bool connected = true;
    bool manual = false;
    bool stalled = false;
};

// Rotator physics behind the card; the clock gives microseconds.
class SimRotators : public RotatorDrive {
public:
    explicit SimRotators(std::function<int64_t()> now);
    void Drive(int axis, int converterValue) override;
    AxisLines Lines(int axis) override;

    // Moves the axes on to the instant (microseconds); the first call only sets the clock.
    void AdvanceTo(int64_t micros);
    void Apply(const SimCommand& command);             // an axis command, at the instant reached
    void SetDriven(bool driven) { driven_ = driven; }  // false while the card is absent
    const SimAxis& Axis(int axis) const { return axes_[axis == 0 ? 0 : 1]; }

private:
    SimAxis& Mutable(int axis) { return axes_[axis == 0 ? 0 : 1]; }
    std::function<int64_t()> now_;
    std::optional<int64_t> last_;
    std::array<SimAxis, 2> axes_;
    bool driven_ = true;
};

class SimCard : public PortIo {
public:
    // Commands with a moment wait for it; the others take effect at once.
    SimCard(std::function<int64_t()> now, const std::vector<SimCommand>& commands = {});
    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;
    std::string TakeNote() override { return card_.TakeNote(); }

    void Apply(const SimCommand& command);
    // A command of the key script, checked when the script was read.
    void Apply(std::string_view command);

    const InterfaceCard& Card() const { return card_; }
    // An axis as it stands now on the clock.
    SimAxis Axis(int axis);

private:
    void ApplyDue();
    void Take(const SimCommand& command);  // at the instant the rotators have reached
    std::function<int64_t()> now_;
    SimRotators rotators_;
    InterfaceCard card_;
    std::vector<SimCommand> scheduled_;  // in the order of their moments
};

}  // namespace kiertola
