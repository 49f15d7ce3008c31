/*
 * Runs one device's Hamlib calls on a thread of its own and keeps the link up, with helpers for
 * error codes, settings and display names. Start launches Run and blocks until the first connect
 * has ended. Run then waits and steps in turn, and goes over to reconnecting once a step reports
 * the link lost. The flags shared with callers are guarded by mutex_, which is not held while a
 * connect, step or disconnect runs.
 */
#include "platform/hamlib_link.h"

#include <hamlib/rig.h>
#include <signal.h>

#include <algorithm>

namespace kiertola {

void SetHamlibDebug(int level) {
    rig_set_debug(static_cast<rig_debug_level_e>(std::clamp(level, 0, 5)));
}

std::string HamlibErrorText(int code) {
    const char* text = rigerror2(code < 0 ? code : -code);
    std::string shown = text != nullptr ? text : "error " + std::to_string(code);
    // Hamlib's texts end in a newline, which would show escaped in a message.
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
    return shown;
}

bool IsHamlibLinkError(int code) {
    // Either sign of a code is accepted, so a raw call result and its positive form are judged
    // alike.
    const int errcode = code < 0 ? -code : code;
    return errcode != RIG_OK && !RIG_IS_SOFT_ERRCODE(errcode);
}

bool HamlibOpenWorthRetrying(int code) {
    const int errcode = code < 0 ? -code : code;
    // A timeout is left out because another try could cost the full timeout again.
    return IsHamlibLinkError(code) && errcode != RIG_ETIMEOUT;
}

std::string HamlibWhere(const HamlibDevice& device, const std::string& modelName) {
    std::string where = device.device.empty() ? modelName : device.device;
    for (char& c : where)
        if (c < 0x20 || c > 0x7e) c = '?';
    return where;
}

std::vector<std::pair<std::string, std::string>> HamlibSettings(const HamlibDevice& device,
                                                                const HamlibTiming& timing) {
    std::vector<std::pair<std::string, std::string>> settings{
        {"timeout", std::to_string(timing.timeout.count())}, {"retry", std::to_string(timing.retry)}};
    for (const auto& pair : device.conf) {
        // A given pair replaces the default in place: with the default timing and conf retry=3,
        // the result is timeout=1000, retry=3.
        const auto same = std::find_if(settings.begin(), settings.end(),
                                       [&](const auto& s) { return s.first == pair.first; });
        if (same != settings.end())
            same->second = pair.second;
        else
            settings.push_back(pair);
    }
    return settings;
}

Result<void> HamlibThread::Start(Steps steps) {
    thread_ = std::thread([this, steps = std::move(steps)] { Run(steps); });
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return started_; });
    const Result<void> first = first_;
    // Stop takes mutex_ itself, so holding it here would deadlock.
    lock.unlock();
    if (!first) Stop();
    return first;
}

void HamlibThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The joinable test lets Stop be called again, as happens when an owner's destructor and then
    // this class's destructor both call it.
    if (thread_.joinable()) thread_.join();
}

void HamlibThread::Wake() {
    {
        std::lock_guard lock(mutex_);
        // The flag outlasts the notification, so a wake that arrives during a step cuts the next
        // wait short. Several such wakes merge into one step.
        woken_ = true;
    }
    wake_.notify_all();
}

bool HamlibThread::LinkUp() const {
    std::lock_guard lock(mutex_);
    return linkUp_;
}

uint64_t HamlibThread::Reconnects() const {
    std::lock_guard lock(mutex_);
    return reconnects_;
}

bool HamlibThread::WaitUntil(std::chrono::steady_clock::time_point until, bool wakeable) {
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, until, [&] { return stop_ || (wakeable && woken_); });
    // A wait that is not wakeable leaves the flag set, so a wake during an outage still counts
    // after the reconnection.
    if (wakeable) woken_ = false;
    return !stop_;
}

void HamlibThread::Run(Steps steps) {
    // A write to a daemon that has gone raises SIGPIPE in the writing
    // thread: held back here, the write fails with EPIPE instead, and the
    // link is taken as lost.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    Result<void> first = steps.connect();
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        first_ = first;
        linkUp_ = first.ok();
    }
    wake_.notify_all();
    if (!first) return;

    using Clock = std::chrono::steady_clock;
    bool connected = true;
    std::chrono::milliseconds backoff = timing_.firstBackoff;
    auto next = Clock::now();
    while (WaitUntil(next, connected)) {
        const auto now = Clock::now();
        if (connected) {
            // A wake before the poll is due gives a step without reading and leaves next alone, so
            // frequent wakes do not put the poll off.
            const bool poll = now >= next;
            if (poll) next = now + timing_.poll;
            if (steps.step(poll)) continue;
            steps.disconnect();
            connected = false;
            backoff = timing_.firstBackoff;
            std::lock_guard lock(mutex_);
            linkUp_ = false;
        } else if (steps.connect()) {
            connected = true;
            std::lock_guard lock(mutex_);
            linkUp_ = true;
            ++reconnects_;
            next = Clock::now();
            continue;
        } else {
            // With the default timing the waits after a loss are 500, 1000, 2000, 4000 and again
            // 4000 ms.
            backoff = std::min(backoff * 2, timing_.longestBackoff);
        }
        next = Clock::now() + backoff;
    }
    if (connected) steps.disconnect();
}

}  // namespace kiertola
