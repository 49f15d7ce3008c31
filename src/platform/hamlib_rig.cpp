/*
 * Drives a radio through Hamlib from a thread of its own, while callers only exchange copied
 * values with it. SetFrequencies stores the wanted pair and wakes the thread; Step compares it
 * with what was sent last, sends the differences and, on a poll, reads the dial back. Connect
 * clears the record of what was sent, so the next Step sends the wanted pair anew. mutex_ guards
 * wanted_, report_ and modelName_, while rig_, splitOn_ and taken_ belong to the thread and need
 * no lock.
 */
#include "platform/hamlib_rig.h"

#include <hamlib/rig.h>

#include <thread>

namespace kiertola {

HamlibRig::HamlibRig(HamlibDevice device, const HamlibTiming& timing)
    : device_(std::move(device)), timing_(timing), thread_(timing) {}

Result<std::unique_ptr<HamlibRig>> HamlibRig::Open(const HamlibDevice& device, const HamlibTiming& timing) {
    std::unique_ptr<HamlibRig> rig(new HamlibRig(device, timing));
    // The steps capture the object's heap address, which stays the same when the unique_ptr is
    // moved to the caller.
    HamlibRig* r = rig.get();
    SetHamlibDebug(device.debug);
    if (auto started = r->thread_.Start({[r] { return r->Connect(); },
                                         [r](bool poll) { return r->Step(poll); }, [r] { r->Disconnect(); }});
        !started)
        return started.fault();
    return rig;
}

HamlibRig::~HamlibRig() {
    thread_.Stop();
}

void HamlibRig::SetFrequencies(RigFrequencies wanted) {
    {
        std::lock_guard lock(mutex_);
        // An unchanged pair returns without a wake, so a caller may repeat its frequencies as
        // often as it likes.
        if (wanted_ == wanted) return;
        wanted_ = wanted;
    }
    thread_.Wake();
}

void HamlibRig::Tune(double receiveHz, std::optional<double> transmitHz) {
    SetFrequencies({receiveHz, transmitHz});
}

RadioReading HamlibRig::Read() const {
    const RigReport report = Report();
    return {report.split, report.dial, report.dialSet};
}

std::string HamlibRig::Where() const {
    std::lock_guard lock(mutex_);
    return HamlibWhere(device_, modelName_);
}

LinkState HamlibRig::Link() const {
    return {thread_.LinkUp(), thread_.Reconnects()};
}

RigReport HamlibRig::Report() const {
    // LinkUp and Reconnects take the thread's own mutex inside this one. That order cannot
    // deadlock, because HamlibThread runs its steps with its mutex released.
    std::lock_guard lock(mutex_);
    RigReport report = report_;
    report.connected = thread_.LinkUp();
    report.reconnects = thread_.Reconnects();
    return report;
}

Result<void> HamlibRig::Connect() {
    const std::string model = "radio model " + std::to_string(device_.model);
    rig_ = rig_init(device_.model);
    if (rig_ == nullptr) return Fault("Hamlib knows no " + model);
    // Frees the handle on each failure after rig_init, since Run does not call Disconnect for a
    // connect that failed.
    const auto fail = [this](std::string message) -> Result<void> {
        rig_cleanup(rig_);
        rig_ = nullptr;
        return Fault(std::move(message));
    };
    std::vector<std::pair<std::string, std::string>> settings = HamlibSettings(device_, timing_);
    // The path goes first, so a rig_pathname among the device's own pairs is applied after it.
    if (!device_.device.empty()) settings.insert(settings.begin(), {"rig_pathname", device_.device});
    for (const auto& [key, value] : settings) {
        const token_t token = rig_token_lookup(rig_, key.c_str());
        if (token == RIG_CONF_END) return fail(model + " has no setting " + ShownText(key));
        if (rig_set_conf(rig_, token, value.c_str()) != RIG_OK)
            return fail(model + ": the setting " + ShownText(key) + " cannot be " + ShownText(value));
    }
    // Written after the settings, so a given speed overrides a serial speed set there; 0 leaves
    // the rate as it is.
    if (device_.speed > 0) rig_->state.rigport.parm.serial.rate = device_.speed;
    int r = rig_open(rig_);
    // The open above counts as the first attempt, so there are at most three opens with 100 ms
    // between them.
    for (int attempt = 1; attempt < kHamlibOpenAttempts && HamlibOpenWorthRetrying(r); ++attempt) {
        std::this_thread::sleep_for(kHamlibOpenPause);
        r = rig_open(rig_);
    }
    if (r != RIG_OK) {
        const std::string where = device_.device.empty() ? "" : " at " + ShownText(device_.device);
        return fail("cannot open the " + model + " (" + rig_->caps->model_name + ")" + where + ": " +
                    HamlibErrorText(r));
    }
    // The dial is read from the radio, not from Hamlib's cache of what this
    // side set, so that a turn of the dial shows at the next poll.
    rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
    // What the radio accepted on an earlier connection no longer counts: split is turned on again
    // before the next transmit frequency.
    splitOn_ = false;
    taken_.reset();
    const bool split = rig_->caps->set_split_vfo != nullptr && rig_->caps->set_split_freq != nullptr &&
                       (rig_->state.vfo_list & RIG_VFO_B) != 0;
    std::lock_guard lock(mutex_);
    modelName_ = rig_->caps->model_name;
    report_.split = split;
    // A new connection is sent the wanted frequencies again.
    report_.sentReceive.reset();
    report_.sentTransmit.reset();
    return {};
}

bool HamlibRig::Step(bool poll) {
    std::optional<double> receive;
    std::optional<double> transmit;
    bool split = false;
    {
        // The values to send are copied out under the lock and sent after it is released, so a
        // slow radio does not hold up SetFrequencies or Report.
        std::lock_guard lock(mutex_);
        split = report_.split;
        if (wanted_) {
            // An empty sentReceive differs from any frequency, so the first Step after a
            // connection sends.
            if (report_.sentReceive != wanted_->receive) receive = wanted_->receive;
            if (split && wanted_->transmit && report_.sentTransmit != wanted_->transmit)
                transmit = wanted_->transmit;
        }
    }
    if (receive) {
        const int r = rig_set_freq(rig_, RIG_VFO_CURR, *receive);
        // Returning before sentReceive is updated loses nothing, as Connect resets it and the
        // frequency is sent on the new connection.
        if (IsHamlibLinkError(r)) return false;
        // A frequency the radio refused is not sent again, nor taken as set.
        taken_ = r == RIG_OK ? receive : std::nullopt;
        std::lock_guard lock(mutex_);
        report_.sentReceive = receive;
        ++report_.commands;
    }
    if (transmit) {
        // Receive on VFO A, transmit on VFO B. Hamlib 4.5's rig_set_split_freq
        // on the current VFO sets VFO A on some models (the dummy), and
        // rig_set_freq on VFO B the current VFO through a daemon: the
        // transmit VFO is named.
        int r = splitOn_ ? RIG_OK : rig_set_split_vfo(rig_, RIG_VFO_A, RIG_SPLIT_ON, RIG_VFO_B);
        // Split has to be on before the transmit VFO is tuned. splitOn_ then spares the split
        // command for later frequencies on this connection.
        if (r == RIG_OK) {
            splitOn_ = true;
            r = rig_set_split_freq(rig_, RIG_VFO_TX, *transmit);
        }
        if (IsHamlibLinkError(r)) return false;
        std::lock_guard lock(mutex_);
        if (r == RIG_OK) {
            report_.sentTransmit = transmit;
            ++report_.commands;
        } else {
            // This stays in force until Connect works out split again, so a refusal is not
            // repeated at each step.
            report_.split = false;  // refused: the receive side alone from now on
        }
    }
    if (!poll) return true;
    freq_t dial = 0;
    const int r = rig_get_freq(rig_, RIG_VFO_CURR, &dial);
    if (IsHamlibLinkError(r)) return false;
    // A refused read leaves the last dial and dialSet in place.
    if (r == RIG_OK) {
        std::lock_guard lock(mutex_);
        report_.dial = dial;
        // Stored under the same lock as the dial, so a reader gets a matching pair. If the radio
        // took 145900000 Hz and the dial reads 145901000, the two differ by 1000 Hz that this side
        // did not set.
        report_.dialSet = taken_;
    }
    return true;
}

void HamlibRig::Disconnect() {
    // The order matters: cleanup frees the handle that close still needs.
    rig_close(rig_);
    rig_cleanup(rig_);
    rig_ = nullptr;
}

}  // namespace kiertola
