// A radio through Hamlib: any model Hamlib drives, over a serial line or
// through a rigctld daemon on the network (model 2, device HOST:PORT). The
// caller sets the receive frequency and, for a radio with a second VFO, the
// transmit frequency, and reads the last dial frequency read back; neither
// waits on the radio. The device's thread sends a frequency only when it
// changed, reads the dial at the poll rate, and reconnects a lost link with
// a back-off. The transmit frequency goes to VFO B with split on, when the
// radio has VFO B and split as Hamlib reports them; otherwise it is not sent.
// The bridge is the program's RadioLink.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/fault.h"
#include "platform/hamlib_link.h"
#include "platform/station_links.h"

struct s_rig;

namespace kiertola {

struct RigFrequencies {
    double receive = 0;              // Hz
    std::optional<double> transmit;  // Hz, on VFO B; none: the receive side alone
    bool operator==(const RigFrequencies&) const = default;
};

struct RigReport {
    bool connected = false;
    bool split = false;                  // the radio takes a transmit frequency on VFO B
    std::optional<double> dial;          // the last receive frequency read back, Hz
    std::optional<double> dialSet;       // the receive frequency the radio had taken when the dial was read
    std::optional<double> sentReceive;   // the last receive frequency sent
    std::optional<double> sentTransmit;  // the last transmit frequency sent
    uint64_t commands = 0;               // frequencies sent since the start
    uint64_t reconnects = 0;             // connections made again after a lost link
};

class HamlibRig : public RadioLink {
public:
    // Opens the radio and starts its thread; the fault names the model,
    // the device or the setting that kept it from opening.
    static Result<std::unique_ptr<HamlibRig>> Open(const HamlibDevice& device,
                                                   const HamlibTiming& timing = {});
    // Closes the radio after the call in progress (bounded by its timeout).
    ~HamlibRig() override;
    HamlibRig(const HamlibRig&) = delete;
    HamlibRig& operator=(const HamlibRig&) = delete;

    void SetFrequencies(RigFrequencies wanted);
    RigReport Report() const;

    // The program's view: SetFrequencies and Report in its terms.
    void Tune(double receiveHz, std::optional<double> transmitHz) override;
    RadioReading Read() const override;
    std::string Where() const override;
    LinkState Link() const override;

private:
    HamlibRig(HamlibDevice device, const HamlibTiming& timing);
    Result<void> Connect();
    bool Step(bool poll);
    void Disconnect();

    const HamlibDevice device_;
    const HamlibTiming timing_;
    s_rig* rig_ = nullptr;         // the radio's thread's own
    bool splitOn_ = false;         // the radio's thread's own: split turned on in this connection
    std::optional<double> taken_;  // the radio's thread's own: the receive frequency the radio took

    mutable std::mutex mutex_;
    std::string modelName_;  // Hamlib's name of the model, once connected
    std::optional<RigFrequencies> wanted_;
    RigReport report_;

    HamlibThread thread_;  // last: joined before the members above go
};

}  // namespace kiertola
