// The card model of --port sim with a Hamlib rotator behind its two axes
// (--rotator): the registers, latches and status bits of interface_card.h,
// where a converter value the control settles on is sent to the rotator in
// degrees, and the comparator and the manual-mode reading see the rotator's
// reported position in converter units. The card's "connected" lines follow
// the rotator's link; its manual lines are never set (a Hamlib rotator has
// no switch the card could read).
//
// A measurement steps an axis converter through up to 256 values about 2 ms
// apart and leaves it where the rotator stands; a command stands for seconds.
// A latched value therefore becomes a command only once it has settled: the
// control has turned to the other axis (it does so after every command and
// after every measurement, never within one), or the value has stood
// unchanged for the settle time. It is sent only when it differs from the
// value sent last for that axis. So no step of a measurement reaches the
// rotator, and the value a measurement ends on holds the rotator where it
// stands, as the card would: a value the comparator reports reached is sent
// as the position the rotator reports (not as the calibration's degrees of
// the value, which may name the same direction a turn away).
//
// The rotator takes azimuth and elevation together: an axis that has had no
// command yet is sent where the rotator reports it. Nothing here waits on
// the rotator: the bridge's thread makes every call.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/fault.h"
#include "platform/hamlib_link.h"
#include "platform/hamlib_rotator.h"
#include "platform/interface_card.h"
#include "platform/port_io.h"
#include "platform/station_links.h"

namespace kiertola {

// How one axis's converter values and the rotator's degrees correspond.
struct AxisScale {
    std::function<double(double)> toDegrees;    // a converter value to send, in degrees
    std::function<double(double)> toConverter;  // a reported position, in converter units
};

struct RotatorScales {
    AxisScale azimuth;
    AxisScale elevation;
};

// How long a latched value stands unchanged before it is sent while the
// control stays on its axis: far above the 2 ms of a measurement's step
// (and the longest a loaded machine holds one up), far below the seconds a
// command stands.
inline constexpr int64_t kSettleMicros = 500'000;

// The azimuth within the rotator's limits: as it is when it lies within
// them, else turned by whole turns into them (the turn that lands nearest to
// where the rotator stands, when it is known and several do); as it is when
// no turn brings it in (the bridge clamps it to the nearer limit).
double AzimuthWithinLimits(double azimuth, const RotatorLimits& limits, std::optional<double> standing);

class HamlibCard final : public PortIo, public DeviceLink, private RotatorDrive {
public:
    // Opens the rotator (its fault when it cannot); `now` is the card's clock
    // in microseconds, read only once the program runs.
    static Result<std::unique_ptr<HamlibCard>> Open(const HamlibDevice& device, RotatorScales scales,
                                                    std::function<int64_t()> now,
                                                    const HamlibTiming& timing = {},
                                                    int64_t settleMicros = kSettleMicros);
    HamlibCard(const HamlibCard&) = delete;
    HamlibCard& operator=(const HamlibCard&) = delete;

    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;
    // The card's latch notes, and "rotator AZ EL" when a command went out.
    std::string TakeNote() override;

    // The device path or HOST:PORT, or the model's name without one.
    std::string Where() const override;
    LinkState Link() const override;

    const InterfaceCard& Card() const { return card_; }
    RotatorReport Report() const { return rotator_->Report(); }

private:
    HamlibCard(std::unique_ptr<HamlibRotator> rotator, std::string device, RotatorScales scales,
               std::function<int64_t()> now, int64_t settleMicros);

    void Drive(int axis, int converterValue) override;
    AxisLines Lines(int axis) override;
    // Sends what has settled.
    void Settle();
    const AxisScale& Scale(int axis) const { return axis == 0 ? scales_.azimuth : scales_.elevation; }

    struct Axis {
        std::optional<int> latched;  // the converter's value, once written
        int64_t since = 0;           // when it was latched, on the card's clock
        bool left = false;           // the control has turned to the other axis since
        std::optional<int> sent;     // the value last sent
        double sentDegrees = 0;      // and the degrees it was sent as
    };

    std::unique_ptr<HamlibRotator> rotator_;
    const std::string device_;
    const RotatorScales scales_;
    const std::function<int64_t()> now_;
    const int64_t settleMicros_;
    std::array<Axis, 2> axes_;
    int selected_ = -1;  // the axis the control register selects; -1 before it is first written
    std::string note_;
    InterfaceCard card_;
};

}  // namespace kiertola
