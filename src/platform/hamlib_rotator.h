// A rotator through Hamlib: any model Hamlib drives, over a serial line or
// through a rotctld daemon on the network (model 2, device HOST:PORT). The
// caller sets the wanted azimuth and elevation and reads the last reported
// position; neither waits on the rotator. The device's thread sends a wanted
// position only when it changed (clamped to the rotator's own limits), reads
// the position at the poll rate, and reconnects a lost link with a back-off.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/fault.h"
#include "platform/hamlib_link.h"

struct s_rot;

namespace kiertola {

struct RotatorLimits {
    double minAzimuth = 0;
    double maxAzimuth = 360;
    double minElevation = 0;
    double maxElevation = 90;
    bool operator==(const RotatorLimits&) const = default;
};

struct AzEl {
    double azimuth = 0;
    double elevation = 0;
    bool operator==(const AzEl&) const = default;
};

// A position within the limits.
AzEl ClampToLimits(AzEl position, const RotatorLimits& limits);

struct RotatorReport {
    bool connected = false;
    RotatorLimits limits;          // as the rotator reported them when it connected
    std::optional<AzEl> position;  // the last position read; none before the first
    std::optional<AzEl> sent;      // the last position sent, clamped
    uint64_t commands = 0;         // positions sent since the start
    uint64_t reconnects = 0;       // connections made again after a lost link
};

class HamlibRotator {
public:
    // Opens the rotator and starts its thread; the fault names the model,
    // the device or the setting that kept it from opening.
    static Result<std::unique_ptr<HamlibRotator>> Open(const HamlibDevice& device,
                                                       const HamlibTiming& timing = {});
    // Closes the rotator after the call in progress (bounded by its timeout).
    ~HamlibRotator();
    HamlibRotator(const HamlibRotator&) = delete;
    HamlibRotator& operator=(const HamlibRotator&) = delete;

    // The position to turn to; sent by the rotator's thread when it differs
    // from the last one sent.
    void SetWanted(AzEl wanted);
    RotatorReport Report() const;
    // Hamlib's name of the model ("Dummy", "NET rotctl"), printable ASCII.
    const std::string& ModelName() const { return modelName_; }

private:
    HamlibRotator(HamlibDevice device, const HamlibTiming& timing);
    Result<void> Connect();
    bool Step(bool poll);
    void Disconnect();

    const HamlibDevice device_;
    const HamlibTiming timing_;
    std::string modelName_;
    s_rot* rot_ = nullptr;  // the rotator's thread's own

    mutable std::mutex mutex_;
    std::optional<AzEl> wanted_;
    RotatorReport report_;

    HamlibThread thread_;  // last: joined before the members above go
};

}  // namespace kiertola
