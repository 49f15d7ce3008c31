// The interface card on the printer port, as the port sees it: the data and
// control registers, the two axis converters latched by STROBE (control bit
// 0) for the axis that SELECT IN (bit 3: set azimuth, clear elevation)
// chooses, the receiver latch taken by INIT (bit 2) going high and the
// transmitter latch taken by AUTOFEED (bit 1) going low again, and the status
// register of the selected axis: connected (bit 7), comparator at value (bit
// 4), manual (bit 3). Register values are taken and given as the PC's
// registers hold them; nothing is inverted here.
//
// The card does not know what stands behind its axes: a RotatorDrive follows
// the converter values and reports where each axis stands and how its
// switches are set. The simulator drives it with rotator physics; a bridge to
// a real rotator would report the rotator's own position.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/port_io.h"

namespace kiertola {

struct AxisLines {
    double position = 0;  // the axis position voltage, in converter units
    bool connected = true;
    bool manual = false;
};

class RotatorDrive {
public:
    virtual ~RotatorDrive() = default;
    // The axis converter has latched a new value; while the axis is connected
    // and not manual, the card drives the axis toward it.
    virtual void Drive(int axis, int converterValue) = 0;
    virtual AxisLines Lines(int axis) = 0;  // now
};

inline constexpr uint8_t kStatusConnected = 0x80, kStatusAtValue = 0x10, kStatusManual = 0x08;
inline constexpr uint8_t kControlStrobe = 0x01, kControlAutofeed = 0x02, kControlInit = 0x04,
                         kControlSelectAzimuth = 0x08;
// Status lines the card leaves unconnected read high (BUSY would read low).
inline constexpr uint8_t kStatusUnusedLines = 0x67;

class InterfaceCard : public PortIo {
public:
    explicit InterfaceCard(RotatorDrive& drive) : drive_(drive) {}

    // The card answers at both printer-port addresses, 0x378.. and 0x278..,
    // so that it works with either port number of the configuration.
    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;
    std::string TakeNote() override;

    // Half the width of the comparator window, in converter units: the
    // comparator reports the axis at its value while |converter - position| <= window.
    void SetWindow(double window) { window_ = window; }
    double Window() const { return window_; }
    // An absent card: the port's registers still read back, the status lines
    // float (0x7F, as with no card) and nothing is latched.
    void SetPresent(bool present) { present_ = present; }
    bool Present() const { return present_; }

    int AxisConverter(int axis) const { return axisConverter_[axis == 0 ? 0 : 1]; }
    int ReceiverValue() const { return receiver_; }        // -1 until latched
    int TransmitterValue() const { return transmitter_; }  // -1 until latched
    int ReceiverLatches() const { return receiverLatches_; }
    int TransmitterLatches() const { return transmitterLatches_; }

private:
    RotatorDrive& drive_;
    uint8_t data_ = 0;
    uint8_t control_ = 0;
    std::array<int, 2> axisConverter_{0, 0};
    int receiver_ = -1, transmitter_ = -1;
    int receiverLatches_ = 0, transmitterLatches_ = 0;
    double window_ = 0.5;
    bool present_ = true;
    std::string note_;
};

}  // namespace kiertola
