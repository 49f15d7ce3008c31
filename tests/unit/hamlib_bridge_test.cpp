// The Hamlib bridges against Hamlib's dummy rotator and radio (model 1) in
// this process, and against rotctld and rigctld started here on free
// loopback ports, reached through Hamlib's network models (2).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hamlib_daemon.h"
#include "platform/hamlib_rig.h"
#include "platform/hamlib_rotator.h"

namespace kiertola {
namespace {

using testing::held_daemon::Ask;
using testing::held_daemon::ConnectTo;
using testing::held_daemon::Daemon;
using testing::held_daemon::FreePort;
using testing::held_daemon::Within;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Short timings, so that a lost link shows and comes back within a test's
// patience; the bounds below follow from them.
constexpr HamlibTiming kQuick{
    .poll = 50ms, .timeout = 300ms, .retry = 0, .firstBackoff = 100ms, .longestBackoff = 400ms};

HamlibDevice Device(int model, std::string device = {}, int speed = 0,
                    std::vector<std::pair<std::string, std::string>> conf = {}) {
    HamlibDevice d;
    d.model = model;
    d.device = std::move(device);
    d.speed = speed;
    d.conf = std::move(conf);
    return d;
}

// The longest that each caller's call took while the check was awaited.
struct CallerTimes {
    std::chrono::nanoseconds longest{0};
    long calls = 0;
};

// Keeps calling (as a tracking loop would) until the check holds or the
// time is up; whether it held.
bool CallUntil(std::chrono::milliseconds limit, CallerTimes& times, const std::function<void()>& call,
               const std::function<bool()>& check) {
    return Within(limit, [&] {
        const auto start = Clock::now();
        call();
        times.longest = std::max(times.longest, Clock::now() - start);
        ++times.calls;
        return check();
    });
}

TEST(HamlibRotatorTest, DummyTurnsToTheWantedPositionWithinItsLimits) {
    auto opened = HamlibRotator::Open(Device(1), kQuick);
    ASSERT_TRUE(opened) << opened.fault().message;
    HamlibRotator& rotator = **opened;
    const RotatorReport first = rotator.Report();
    EXPECT_TRUE(first.connected);
    EXPECT_EQ(first.limits, (RotatorLimits{-180, 450, 0, 90}));

    rotator.SetWanted({20, 10});
    ASSERT_TRUE(Within(20s, [&] {
        const auto p = rotator.Report().position;
        return p && std::abs(p->azimuth - 20) < 0.5 && std::abs(p->elevation - 10) < 0.5;
    })) << "the dummy never reached 20, 10";
    EXPECT_EQ(rotator.Report().commands, 1u);

    // Past its limits: sent at the limits, once however often it is set.
    for (int i = 0; i < 5; ++i) rotator.SetWanted({500, 95});
    ASSERT_TRUE(Within(2s, [&] { return rotator.Report().sent == AzEl{450, 90}; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(rotator.Report().commands, 2u);
}

TEST(HamlibBridgeTest, FaultsNameWhatKeptTheDeviceFromOpening) {
    const int nobody = FreePort();
    const std::string nowhere = "127.0.0.1:" + std::to_string(nobody);
    struct Case {
        HamlibDevice device;
        std::vector<std::string> named;
    };
    const std::vector<Case> cases{
        {Device(98765), {"Hamlib knows no", "model 98765"}},
        {Device(1, {}, 0, {{"bogus", "1"}}), {"model 1 has no setting \"bogus\""}},
        {Device(1, {}, 0, {{"timeout", "abc"}}), {"\"timeout\" cannot be \"abc\""}},
        {Device(2, nowhere), {"cannot open", "model 2", nowhere}},
        {Device(202, "/nonexistent/ttyUSB9", 9600), {"cannot open", "model 202", "/nonexistent/ttyUSB9"}},
    };
    for (const Case& c : cases) {
        const auto rotator = HamlibRotator::Open(c.device, kQuick);
        ASSERT_FALSE(rotator) << c.device.model;
        for (const std::string& part : c.named)
            EXPECT_NE(rotator.fault().message.find(part), std::string::npos) << rotator.fault().message;
        EXPECT_NE(rotator.fault().message.find("rotator"), std::string::npos);
        HamlibDevice rig = c.device;
        if (rig.model == 202) rig.model = 1020;  // a serial radio (FT-817)
        const auto radio = HamlibRig::Open(rig, kQuick);
        ASSERT_FALSE(radio) << rig.model;
        EXPECT_NE(radio.fault().message.find("radio model " + std::to_string(rig.model)), std::string::npos)
            << radio.fault().message;
    }
}

TEST(HamlibRotatorTest, DaemonLostAndBackWhileTheCallerNeverWaits) {
    Daemon daemon("rotctld", FreePort());
    auto opened = HamlibRotator::Open(Device(2, daemon.Address()), kQuick);
    ASSERT_TRUE(opened) << opened.fault().message;
    HamlibRotator& rotator = **opened;
    CallerTimes times;
    double azimuth = 30;
    const auto call = [&] {
        rotator.SetWanted({azimuth, 15});
        (void)rotator.Report();
    };
    // The position reaches the daemon's rotator: read back here and on a
    // connection of its own.
    const auto daemonAt = [&](double az) {
        const auto answer = Ask(daemon.port(), "p", 2);
        return answer.size() == 2 && std::abs(std::stod(answer[0]) - az) < 0.5;
    };
    ASSERT_TRUE(CallUntil(20s, times, call, [&] {
        const auto p = rotator.Report().position;
        return p && std::abs(p->azimuth - 30) < 0.5 && std::abs(p->elevation - 15) < 0.5;
    }));
    EXPECT_TRUE(daemonAt(30));

    daemon.Kill();
    const auto killed = Clock::now();
    ASSERT_TRUE(CallUntil(3s, times, call, [&] { return !rotator.Report().connected; }));
    const auto shown = Clock::now() - killed;
    RecordProperty("lost_shown_ms", std::to_string(shown / 1ms));
    EXPECT_LT(shown, 2s);
    azimuth = 40;  // wanted while the daemon is gone: sent when it is back
    CallUntil(500ms, times, call, [] { return false; });

    daemon.Start();
    ASSERT_TRUE(CallUntil(5s, times, call, [&] { return rotator.Report().connected; }));
    EXPECT_EQ(rotator.Report().reconnects, 1u);
    EXPECT_TRUE(CallUntil(20s, times, call, [&] { return daemonAt(40); }));
    RecordProperty("longest_call_us", std::to_string(times.longest / 1us));
    EXPECT_LT(times.longest, 50ms) << "of " << times.calls << " calls";
}

TEST(HamlibRotatorTest, DaemonThatStopsAnsweringNeverHoldsTheCaller) {
    Daemon daemon("rotctld", FreePort());
    auto opened = HamlibRotator::Open(Device(2, daemon.Address()), kQuick);
    ASSERT_TRUE(opened) << opened.fault().message;
    CallerTimes times;
    HamlibRotator& rotator = **opened;
    double azimuth = 10;
    const auto call = [&] {
        rotator.SetWanted({azimuth, 5});
        (void)rotator.Report();
    };
    // A second rotator, closed while its call waits on the stopped daemon.
    auto second = HamlibRotator::Open(Device(2, daemon.Address()), kQuick);
    ASSERT_TRUE(second) << second.fault().message;
    // Stopped, the daemon's connections stay open and new ones are
    // accepted, but nothing answers.
    daemon.Pause();
    (*second)->SetWanted({12, 5});
    std::this_thread::sleep_for(50ms);
    const auto closingInCall = Clock::now();
    second.value().reset();
    const auto closedInCall = Clock::now() - closingInCall;
    RecordProperty("close_in_call_ms", std::to_string(closedInCall / 1ms));
    EXPECT_LT(closedInCall, 2s);
    azimuth = 11;
    const auto paused = Clock::now();
    ASSERT_TRUE(CallUntil(3s, times, call, [&] { return !rotator.Report().connected; }));
    EXPECT_LT(Clock::now() - paused, 2s);  // one timeout of 300 ms, and the poll
    CallUntil(500ms, times, call, [] { return false; });
    const auto closing = Clock::now();
    opened.value().reset();
    const auto closed = Clock::now() - closing;
    RecordProperty("close_ms", std::to_string(closed / 1ms));
    EXPECT_LT(closed, 2s);  // the call in progress runs out its 300 ms
    EXPECT_LT(times.longest, 50ms) << "of " << times.calls << " calls";
    daemon.Resume();
}

TEST(HamlibRotatorTest, ListenerThatNeverAnswersFailsTheOpenInBoundedTime) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string device = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    const auto start = Clock::now();
    const auto rotator = HamlibRotator::Open(Device(2, device), kQuick);
    const auto took = Clock::now() - start;
    ASSERT_FALSE(rotator);
    EXPECT_NE(rotator.fault().message.find(device), std::string::npos) << rotator.fault().message;
    EXPECT_LT(took, 3s);
    const auto rig = HamlibRig::Open(Device(2, device), kQuick);
    EXPECT_FALSE(rig);
    EXPECT_LT(Clock::now() - start, 6s);
    close(listener);
}

TEST(HamlibRigTest, DummyTakesTheReceiveAndTransmitFrequencies) {
    auto opened = HamlibRig::Open(Device(1), kQuick);
    ASSERT_TRUE(opened) << opened.fault().message;
    HamlibRig& rig = **opened;
    EXPECT_TRUE(rig.Report().split);
    rig.SetFrequencies({145'800'000, 437'800'000});
    ASSERT_TRUE(Within(2s, [&] { return rig.Report().dialSet == 145'800'000.0; }));
    const RigReport report = rig.Report();
    EXPECT_EQ(report.dial, 145'800'000.0);
    EXPECT_EQ(report.sentTransmit, 437'800'000.0);
    EXPECT_EQ(report.commands, 2u);
}

TEST(HamlibRigTest, DaemonDialFollowsTheOtherSideAndComesBack) {
    Daemon daemon("rigctld", FreePort());
    auto opened = HamlibRig::Open(Device(2, daemon.Address()), kQuick);
    ASSERT_TRUE(opened) << opened.fault().message;
    HamlibRig& rig = **opened;
    CallerTimes times;
    const auto call = [&] {
        rig.SetFrequencies({145'800'000, 437'800'000});
        (void)rig.Report();
    };
    ASSERT_TRUE(CallUntil(3s, times, call, [&] { return rig.Report().dialSet == 145'800'000.0; }));
    EXPECT_EQ(rig.Report().dial, 145'800'000.0);
    EXPECT_EQ(daemon.Ask("f", 1), std::vector<std::string>{"145800000"});
    if (rig.Report().split) {
        // The transmit side is sent after the receive side.
        EXPECT_TRUE(Within(2s, [&] { return daemon.Ask("i", 1) == std::vector<std::string>{"437800000"}; }));
    }

    // The dial turned through another connection: read back, while what
    // this side set stays.
    EXPECT_EQ(daemon.Ask("F 145810000", 1), std::vector<std::string>{"RPRT 0"});
    ASSERT_TRUE(CallUntil(2s, times, call, [&] { return rig.Report().dial == 145'810'000.0; }));
    EXPECT_EQ(rig.Report().dialSet, 145'800'000.0);

    daemon.Kill();
    ASSERT_TRUE(CallUntil(3s, times, call, [&] { return !rig.Report().connected; }));
    ASSERT_TRUE(daemon.Start());
    ASSERT_TRUE(CallUntil(5s, times, call, [&] { return rig.Report().connected; }));
    // The new daemon's dummy is sent the frequency again.
    EXPECT_TRUE(Within(2s, [&] { return daemon.Ask("f", 1) == std::vector<std::string>{"145800000"}; }));
    EXPECT_LT(times.longest, 50ms) << "of " << times.calls << " calls";
}

}  // namespace
}  // namespace kiertola

namespace kiertola {
namespace {

// A loopback port before a daemon that closes the first connections it
// takes at once, as rigctld does to one made just as another client
// leaves, and carries the later ones through to the daemon, one at a time.
class DroppingFront {
public:
    DroppingFront(int daemonPort, int drops) : daemonPort_(daemonPort), drops_(drops) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        listen(listener_, 4);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~DroppingFront() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    int Accepted() const { return accepted_; }

private:
    // Waits for the descriptors to be readable, a tenth of a second at a
    // time; false once the front is stopped.
    bool Readable(std::vector<pollfd>& fds) {
        while (!stop_) {
            for (pollfd& f : fds) f.events = POLLIN;
            if (poll(fds.data(), fds.size(), 100) > 0) return true;
        }
        return false;
    }
    void Run() {
        std::vector<pollfd> listening{{listener_, 0, 0}};
        while (Readable(listening)) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (accepted_++ < drops_) {
                close(client);
                continue;
            }
            const int daemon = ConnectTo(daemonPort_);
            std::vector<pollfd> pair{{client, 0, 0}, {daemon, 0, 0}};
            bool open = daemon >= 0;
            while (open && Readable(pair)) {
                for (int from = 0; from < 2 && open; ++from) {
                    if (pair[from].revents == 0) continue;
                    char bytes[4096];
                    const ssize_t got = read(pair[from].fd, bytes, sizeof bytes);
                    open = got > 0 && send(pair[1 - from].fd, bytes, got, MSG_NOSIGNAL) == got;
                }
            }
            close(client);
            if (daemon >= 0) close(daemon);
        }
    }

    const int daemonPort_, drops_;
    int listener_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

TEST(HamlibRigTest, AnOpenThatTheDaemonDropsAtOnceIsTriedAgain) {
    Daemon daemon("rigctld", FreePort());
    // Dropped once or twice: the third connection holds, and serves.
    for (const int drops : {1, 2}) {
        SCOPED_TRACE(drops);
        DroppingFront front(daemon.port(), drops);
        auto opened = HamlibRig::Open(Device(2, front.Address()), kQuick);
        ASSERT_TRUE(opened) << opened.fault().message;
        EXPECT_EQ(front.Accepted(), drops + 1);
        (*opened)->SetFrequencies({145'820'000 + 1000.0 * drops, std::nullopt});
        EXPECT_TRUE(Within(3s, [&] { return (*opened)->Report().dialSet == 145'820'000 + 1000.0 * drops; }));
        EXPECT_EQ(daemon.Ask("f", 1), std::vector<std::string>{std::to_string(145'820'000 + 1000 * drops)});
    }
    // Dropped three times: the radio is not opened, and the fault names the device.
    DroppingFront front(daemon.port(), 3);
    const auto failed = HamlibRig::Open(Device(2, front.Address()), kQuick);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.fault().message.find(front.Address()), std::string::npos) << failed.fault().message;
    EXPECT_EQ(front.Accepted(), 3);
}

}  // namespace
}  // namespace kiertola
