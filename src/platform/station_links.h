// The station's devices beside the interface card: a rotator and a radio
// reached through Hamlib. The program sees of them only what is here: whether
// each link is up (for its message lines), and the radio's tuning. The
// rotator itself stands behind the card's axes (interface_card.h), so that
// the antenna control drives it as it drives the card.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kiertola {

struct LinkState {
    bool up = false;
    uint64_t reconnects = 0;  // connections made again after a lost link
    bool operator==(const LinkState&) const = default;
};

class DeviceLink {
public:
    virtual ~DeviceLink() = default;
    // Where the device is, for the message lines: the device path or
    // HOST:PORT, or the model's name when neither was given; printable ASCII.
    virtual std::string Where() const = 0;
    virtual LinkState Link() const = 0;
};

struct RadioReading {
    bool split = false;               // the radio takes a transmit frequency on a second VFO
    std::optional<double> dialHz;     // the receive frequency last read back
    std::optional<double> dialSetHz;  // what the program had set when it was read
};

class RadioLink : public DeviceLink {
public:
    // The frequencies to tune, in Hz: the receive side, and the transmit side
    // when given and the radio has a second VFO. Never waits on the radio.
    virtual void Tune(double receiveHz, std::optional<double> transmitHz) = 0;
    virtual RadioReading Read() const = 0;
};

}  // namespace kiertola
