// What the Hamlib rotator and radio bridges share: how a device is named (a
// Hamlib model number, a device path or HOST:PORT, a speed and KEY=VALUE
// settings, as Hamlib's rotctl and rigctl take them), the timing of their
// links, and the thread on which every Hamlib call of one device runs.
//
// The caller's side never waits on Hamlib: it hands over what it wants and
// reads what was last reported, each under a lock that the device's thread
// holds only to copy values, never during a call. Every call is bounded by
// the port's timeout and retries set here (unless the settings give their
// own), so closing a bridge joins its thread within one call's bound.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fault.h"

namespace kiertola {

struct HamlibDevice {
    int model = 0;       // Hamlib's model number: 1 the dummy, 2 the network daemon
    std::string device;  // a device path or HOST:PORT; empty: the model's own default
    int speed = 0;       // serial line speed in baud; 0: the model's own default
    std::vector<std::pair<std::string, std::string>> conf;  // KEY=VALUE settings, in order
    // Hamlib's own debug output, a level of rig_set_debug: 0 none (the
    // default), 1 bugs, 2 errors, 3 warnings, 4 verbose, 5 trace. Hamlib
    // keeps one level for the whole process: the last device opened sets it.
    int debug = 0;
};

struct HamlibTiming {
    // How often the device's state is read while nothing else is sent.
    std::chrono::milliseconds poll{200};
    // The port's answer timeout and retries, unless the settings give
    // "timeout" or "retry": together they bound every call.
    std::chrono::milliseconds timeout{1000};
    int retry = 1;
    // The wait before reconnecting a lost link, doubled after each failed
    // attempt up to the longest.
    std::chrono::milliseconds firstBackoff{500};
    std::chrono::milliseconds longestBackoff{4000};
};

// Sets Hamlib's debug level (clamped to 0..5).
void SetHamlibDebug(int level);

// The text of a Hamlib error code (a call's negative result).
std::string HamlibErrorText(int code);

// True for an error of the link (timed out, I/O, protocol), after which the
// device is closed and reconnected; false for a refused or unavailable
// request, after which the link stays.
bool IsHamlibLinkError(int code);

// Whether an open that failed with the code is worth another try at once:
// a link refused or dropped, not a device that does not answer. rigctld and
// rotctld 4.5 close a parting client's socket more than once, so a
// connection they accept just then can be closed under its new client.
bool HamlibOpenWorthRetrying(int code);
inline constexpr int kHamlibOpenAttempts = 3;
inline constexpr std::chrono::milliseconds kHamlibOpenPause{100};

// Where a device is, for the program's lines: its device path or HOST:PORT,
// or the model's name when neither was given, as printable ASCII (any other
// byte shown as "?").
std::string HamlibWhere(const HamlibDevice& device, const std::string& modelName);

// The settings that the bridges apply before their own: the timeout and
// retries of the timing, and the pairs as given. A key given twice keeps
// its last value.
std::vector<std::pair<std::string, std::string>> HamlibSettings(const HamlibDevice& device,
                                                                const HamlibTiming& timing);

// The thread of one device. Its steps run on it alone: connect (a fault
// says why not), step (one round: sending what changed and, when poll is
// true, reading the device; false: the link is lost) and disconnect (of a
// connected device). A step runs at each poll and, between polls, at each
// wake.
class HamlibThread {
public:
    struct Steps {
        std::function<Result<void>()> connect;
        std::function<bool(bool poll)> step;
        std::function<void()> disconnect;
    };

    explicit HamlibThread(HamlibTiming timing) : timing_(timing) {}
    ~HamlibThread() { Stop(); }
    HamlibThread(const HamlibThread&) = delete;
    HamlibThread& operator=(const HamlibThread&) = delete;

    // Starts the thread and waits for its first connection: its fault, when
    // it failed (the thread has then ended).
    Result<void> Start(Steps steps);
    // Ends the thread after the call it is in, and joins it.
    void Stop();
    // Runs the next step now rather than at the next poll.
    void Wake();

    bool LinkUp() const;
    // Connections made again after a lost link.
    uint64_t Reconnects() const;

private:
    void Run(Steps steps);
    // Waits until the time, the stop or (when wakeable) a wake; false on
    // the stop.
    bool WaitUntil(std::chrono::steady_clock::time_point until, bool wakeable);

    const HamlibTiming timing_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool woken_ = false;
    bool linkUp_ = false;
    uint64_t reconnects_ = 0;
    bool started_ = false;  // the first connection was tried
    Result<void> first_;
    std::thread thread_;
};

}  // namespace kiertola
