/*
 * Drives a rotator through Hamlib from a thread of its own, while callers only exchange copied
 * values with it. SetWanted stores a position and wakes the thread; Step clamps it to the limits
 * read at connection, sends it if it differs from the last one sent and, on a poll, reads the
 * position back. Connect clears the last sent position, so a reconnected rotator is sent the
 * wanted one again. mutex_ guards wanted_ and report_; rot_ is used by the thread's steps alone.
 */
#include "platform/hamlib_rotator.h"

#include <hamlib/rotator.h>

#include <algorithm>

namespace kiertola {

// Each axis is cut off at its limit, with no turn by 360 degrees: azimuth 370 within 0 to 360
// becomes 360, not 10. The lower limit must not exceed the upper, as std::clamp requires.
AzEl ClampToLimits(AzEl position, const RotatorLimits& limits) {
    return {std::clamp(position.azimuth, limits.minAzimuth, limits.maxAzimuth),
            std::clamp(position.elevation, limits.minElevation, limits.maxElevation)};
}

HamlibRotator::HamlibRotator(HamlibDevice device, const HamlibTiming& timing)
    : device_(std::move(device)), timing_(timing), thread_(timing) {}

Result<std::unique_ptr<HamlibRotator>> HamlibRotator::Open(const HamlibDevice& device,
                                                           const HamlibTiming& timing) {
    std::unique_ptr<HamlibRotator> rotator(new HamlibRotator(device, timing));
    HamlibRotator* r = rotator.get();
    SetHamlibDebug(device.debug);
    if (auto started = r->thread_.Start({[r] { return r->Connect(); },
                                         [r](bool poll) { return r->Step(poll); }, [r] { r->Disconnect(); }});
        !started)
        return started.fault();
    // Filled in after the thread has started, without the lock: the steps do not touch modelName_,
    // and the caller does not have the object yet. Bytes outside printable ASCII are dropped.
    if (const rot_caps* caps = rot_get_caps(device.model); caps != nullptr && caps->model_name != nullptr)
        for (const char* c = caps->model_name; *c != '\0'; ++c)
            if (*c >= 0x20 && *c < 0x7F) r->modelName_ += *c;
    return rotator;
}

HamlibRotator::~HamlibRotator() {
    thread_.Stop();
}

void HamlibRotator::SetWanted(AzEl wanted) {
    {
        std::lock_guard lock(mutex_);
        // Repeating the same position neither wakes the thread nor sends anything.
        if (wanted_ == wanted) return;
        wanted_ = wanted;
    }
    thread_.Wake();
}

RotatorReport HamlibRotator::Report() const {
    // The thread's mutex is taken inside this one by LinkUp and Reconnects. The reverse order does
    // not occur, since the steps run with the thread's mutex released.
    std::lock_guard lock(mutex_);
    RotatorReport report = report_;
    report.connected = thread_.LinkUp();
    report.reconnects = thread_.Reconnects();
    return report;
}

Result<void> HamlibRotator::Connect() {
    const std::string model = "rotator model " + std::to_string(device_.model);
    rot_ = rot_init(device_.model);
    if (rot_ == nullptr) return Fault("Hamlib knows no " + model);
    // Frees the handle on each failure after rot_init, as Disconnect runs only for a device that
    // connected.
    const auto fail = [this](std::string message) -> Result<void> {
        rot_cleanup(rot_);
        rot_ = nullptr;
        return Fault(std::move(message));
    };
    std::vector<std::pair<std::string, std::string>> settings = HamlibSettings(device_, timing_);
    if (!device_.device.empty()) settings.insert(settings.begin(), {"rot_pathname", device_.device});
    for (const auto& [key, value] : settings) {
        const token_t token = rot_token_lookup(rot_, key.c_str());
        if (token == RIG_CONF_END) return fail(model + " has no setting " + ShownText(key));
        if (rot_set_conf(rot_, token, value.c_str()) != RIG_OK)
            return fail(model + ": the setting " + ShownText(key) + " cannot be " + ShownText(value));
    }
    // Applied after the settings, so a given speed wins over one set there.
    if (device_.speed > 0) rot_->state.rotport.parm.serial.rate = device_.speed;
    if (const int r = rot_open(rot_); r != RIG_OK) {
        const std::string where = device_.device.empty() ? "" : " at " + ShownText(device_.device);
        return fail("cannot open the " + model + " (" + rot_->caps->model_name + ")" + where + ": " +
                    HamlibErrorText(r));
    }
    const RotatorLimits limits{rot_->state.min_az, rot_->state.max_az, rot_->state.min_el,
                               rot_->state.max_el};
    // Locked only now, so Report does not wait while the device is being opened.
    std::lock_guard lock(mutex_);
    report_.limits = limits;
    report_.sent.reset();  // a new connection is sent the wanted position again
    return {};
}

bool HamlibRotator::Step(bool poll) {
    std::optional<AzEl> send;
    {
        std::lock_guard lock(mutex_);
        if (wanted_) {
            const AzEl clamped = ClampToLimits(*wanted_, report_.limits);
            // The clamped position is compared, not the wanted one: with a limit of 360, going
            // from 370 to 380 sends nothing new.
            if (report_.sent != clamped) send = clamped;
        }
    }
    if (send) {
        const int r = rot_set_position(rot_, static_cast<azimuth_t>(send->azimuth),
                                       static_cast<elevation_t>(send->elevation));
        // The position is not noted as sent when the link fails, and goes out again after the
        // reconnection.
        if (IsHamlibLinkError(r)) return false;
        std::lock_guard lock(mutex_);
        // A position the rotator refuses is noted as sent too, so it is not repeated at each step;
        // a different clamped position or a new connection sends again.
        report_.sent = send;
        ++report_.commands;
    }
    if (!poll) return true;
    azimuth_t azimuth = 0;
    elevation_t elevation = 0;
    const int r = rot_get_position(rot_, &azimuth, &elevation);
    if (IsHamlibLinkError(r)) return false;
    // If the rotator refuses the read, the last known position stays in the report.
    if (r == RIG_OK) {
        std::lock_guard lock(mutex_);
        report_.position = AzEl{azimuth, elevation};
    }
    return true;
}

void HamlibRotator::Disconnect() {
    // Close comes before cleanup, which frees the handle. The next Connect makes a new one.
    rot_close(rot_);
    rot_cleanup(rot_);
    rot_ = nullptr;
}

}  // namespace kiertola
