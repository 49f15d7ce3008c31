// The station's radio through Hamlib in the whole program on the demo
// station: the dummy radio (model 1) in this process and rigctld's dummy on
// a loopback port, tuned at every receiver update of the demo ISS pass,
// held to an independent range rate; the operator's dial turned on the
// daemon; and a daemon that stops answering while the loop runs on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/number_format.h"
#include "demo_run.h"
#include "doppler_reference.h"
#include "hamlib_daemon.h"
#include "platform/hamlib_rig.h"
#include "radio/doppler.h"

namespace kiertola::testing {
namespace {

using held_daemon::Daemon;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The demo's ISS: down-link 145.8 MHz, up-link 145.99 MHz, frequency control on.
constexpr double kIssDownlinkHz = 145.8e6, kIssUplinkHz = 145.99e6;
constexpr double kLightKmh = 1.08e9;

// A brisk poll, so that each update's frequency is read back at once.
constexpr HamlibTiming kBrisk{
    .poll = 20ms, .timeout = 300ms, .retry = 0, .firstBackoff = 100ms, .longestBackoff = 400ms};

HamlibDevice Model(int model, std::string device = {}) {
    HamlibDevice d;
    d.model = model;
    d.device = std::move(device);
    return d;
}

// What the ground hears of the down-link, and what it sends so that the
// satellite hears the up-link, at the independent range rate (km/s) of the
// instant: a falling range raises what is heard.
double HeardDownlinkHz(double rangeRate) {
    return kIssDownlinkHz * (1 - rangeRate * 3600 / kLightKmh);
}
double SentUplinkHz(double rangeRate) {
    return kIssUplinkHz / (1 - rangeRate * 3600 / kLightKmh);
}

// Whether the radio has taken the receive frequency asked and read its dial
// back since, within the time.
bool Taken(const RadioLink& radio, double askedHz, std::chrono::milliseconds limit) {
    return Within(limit, [&] {
        const RadioReading r = radio.Read();
        return r.dialSetHz == askedHz && r.dialHz.has_value();
    });
}

// The demo from just before the ISS rises over Helsinki (14:27 UTC, setting
// ten minutes later), without antenna control.
void StartAtTheIssPass(Session& s, double seconds) {
    WriteDemoFiles(s);
    StartDemoAt(s, "2026-11-25 16:26:40", 1, Antennas::None);
    s.RunFor(seconds);
}

// One receiver update as the loop left it: the instant halfway between its
// samples, the receive frequency, the frequency asked of the radio and row 12.
struct Update {
    double midDay = 0;
    double frxHz = 0;
    double askedHz = 0;
    std::string row12;
};

// Calls atUpdate after every receiver update of the run.
AfterPassOn OnUpdates(Session& s,
                      const std::function<void(const Program&, Platform&, const Update&)>& atUpdate) {
    auto sampled = std::make_shared<double>(0);
    return [&s, atUpdate, sampled](const Program& pr, Platform& p, PassEnd) {
        const ReceiverControl& rx = pr.receiver;
        if (*sampled != 0 && rx.TimePrev != *sampled && rx.Radio.AskedHz)
            atUpdate(pr, p,
                     {329 + (*sampled + rx.TimePrev) / 48, rx.Frx * 1e6, *rx.Radio.AskedHz,
                      s.Row(12).substr(52, 24)});
        *sampled = rx.TimePrev;
    };
}

TEST(RadioLinkRun, TheDummyRadioIsOnTheReceiveFrequencyAfterEveryUpdateOfTheIssPass) {
    const std::vector<RateRow> reference = ReadRates();
    ASSERT_FALSE(reference.empty());
    auto opened = HamlibRig::Open(Model(1), kBrisk);
    ASSERT_TRUE(opened) << opened.fault().message;
    HamlibRig& rig = **opened;
    Session s;
    StartAtTheIssPass(s, 650);
    Program program;
    int updates = 0, compared = 0;
    ASSERT_EQ(RunDemo(s, program, &rig,
                      OnUpdates(s,
                                [&](const Program&, Platform&, const Update& u) {
                                    ++updates;
                                    ASSERT_TRUE(Taken(rig, u.askedHz, 5s)) << "update " << updates;
                                    const RigReport r = rig.Report();
                                    // The dummy's dial, read back, is the receive frequency.
                                    EXPECT_NEAR(*r.dial, u.frxHz, 0.01) << "update " << updates;
                                    EXPECT_EQ(u.askedHz, u.frxHz);
                                    // The row shows the dial frequency for the RIT, as without the radio.
                                    EXPECT_EQ(u.row12, " Fset= 145.6274 MHz     ");
                                    if (u.midDay < reference.front().day || u.midDay > reference.back().day)
                                        return;
                                    const double rate = ReferenceRate(reference, u.midDay);
                                    EXPECT_NEAR(*r.dial, HeardDownlinkHz(rate), 100) << "day " << u.midDay;
                                    // The dummy has VFO B: the up-link, sent lower while the
                                    // satellite closes and higher as it recedes.
                                    ASSERT_TRUE(r.sentTransmit.has_value());
                                    EXPECT_NEAR(*r.sentTransmit, SentUplinkHz(rate), 100)
                                        << "day " << u.midDay;
                                    ++compared;
                                })),
              kExitBoundReached);
    EXPECT_GT(compared, 90);  // ten minutes, an update every 5.4 s
    RecordProperty("updates", updates);
}

TEST(RadioLinkRun, ADialTurnedOnTheDaemonIsTheOperatorsTuningFromThenOn) {
    const std::vector<RateRow> reference = ReadRates();
    ASSERT_FALSE(reference.empty());
    Daemon daemon("rigctld", FreePort());
    auto opened = HamlibRig::Open(Model(2, daemon.Address()), kBrisk);
    ASSERT_TRUE(opened) << opened.fault().message;
    HamlibRig& rig = **opened;
    ASSERT_TRUE(rig.Read().split);
    Session s;
    StartAtTheIssPass(s, 200);
    Program program;
    // At the 8th update the operator turns the dial 2.5 kHz up, on another
    // connection to the daemon, and waits until the radio's dial read shows it.
    constexpr int kTurnAt = 8;
    int updates = 0, after = 0;
    std::optional<double> offset;  // the operator's tuning from the receive frequency
    const auto daemonHz = [&](const std::string& query) {
        const std::vector<std::string> answer = daemon.Ask(query, 1);
        return answer.size() == 1 ? std::stod(answer[0]) : -1.0;
    };
    ASSERT_EQ(
        RunDemo(
            s, program, &rig,
            OnUpdates(s,
                      [&](const Program&, Platform&, const Update& u) {
                          ++updates;
                          ASSERT_TRUE(Taken(rig, u.askedHz, 5s)) << "update " << updates;
                          const double rate = ReferenceRate(reference, u.midDay);
                          // The daemon's dummy keeps whole hertz.
                          EXPECT_NEAR(daemonHz("f"), u.frxHz + offset.value_or(0), 1) << "update " << updates;
                          // The up-link on VFO B, whatever the operator does with the receive side.
                          if (u.midDay >= reference.front().day && u.midDay <= reference.back().day) {
                              EXPECT_NEAR(daemonHz("i"), SentUplinkHz(rate), 100) << "day " << u.midDay;
                          }
                          if (!offset) {
                              EXPECT_EQ(u.row12, " Fset= 145.6274 MHz     ");
                          } else {
                              ++after;
                              EXPECT_EQ(u.row12, " Fvir= " + FormatFixed((u.frxHz + *offset) / 1e6, 8, 4) +
                                                     " MHz     ");
                          }
                          if (updates != kTurnAt) return;
                          const double turned = std::round(u.frxHz + 2500);
                          ASSERT_EQ(daemon.Ask("F " + FormatWhole(turned, 0), 1),
                                    std::vector<std::string>{"RPRT 0"});
                          ASSERT_TRUE(Within(5s, [&] { return rig.Read().dialHz == turned; }));
                          offset = turned - u.frxHz;
                      })),
        kExitBoundReached);
    EXPECT_GT(after, 20);
    // The operator's 2.5 kHz, kept through the pass.
    EXPECT_NEAR(program.receiver.Radio.OperatorOffsetHz, 2500, 0.5);
}

TEST(RadioLinkRun, ADaemonThatStopsAnsweringNeverHoldsTheLoop) {
    Daemon daemon("rigctld", FreePort());
    // Hamlib's own timing: a call to the stopped daemon waits a second, twice.
    auto opened = HamlibRig::Open(Model(2, daemon.Address()));
    ASSERT_TRUE(opened) << opened.fault().message;
    HamlibRig& rig = **opened;
    Session s;
    StartAtTheIssPass(s, 3000);
    Program program;
    enum class Phase { Before, Stopped, Back } phase = Phase::Before;
    int updates = 0;
    Clock::time_point stopped{}, lastPass{};
    std::chrono::nanoseconds longest{0};
    long passes = 0;
    std::optional<std::chrono::nanoseconds> shownLost;
    const AfterPassOn atUpdates = OnUpdates(s, [&](const Program&, Platform&, const Update& u) {
        ++updates;
        if (phase == Phase::Before) {
            ASSERT_TRUE(Taken(rig, u.askedHz, 5s)) << "update " << updates;
            if (updates < 3) return;
            daemon.Pause();
            phase = Phase::Stopped;
            stopped = lastPass = Clock::now();
            return;
        }
        if (phase == Phase::Stopped) {
            // At least four seconds, and until the link shows lost.
            if (Clock::now() - stopped < 4s || (!shownLost && Clock::now() - stopped < 20s)) return;
            daemon.Resume();
            phase = Phase::Back;
            return;
        }
        // Back: the radio is tuned again once the link is.
        ASSERT_TRUE(Taken(rig, u.askedHz, 30s)) << "after the daemon went on";
        EXPECT_NEAR(std::stod(daemon.Ask("f", 1).at(0)), u.askedHz, 1);  // kept in whole hertz
        throw ProgramExit{0, "done"};
    });
    EXPECT_EQ(RunDemo(s, program, &rig,
                      [&](const Program& pr, Platform& p, PassEnd end) {
                          if (phase == Phase::Stopped) {
                              const auto now = Clock::now();
                              longest = std::max(longest, now - lastPass);
                              ++passes;
                              if (!shownLost && !rig.Link().up) shownLost = now - stopped;
                              // The virtual clock runs far ahead of the daemon's
                              // calls: held back to some 1000 passes a second.
                              std::this_thread::sleep_for(1ms);
                              lastPass = Clock::now();
                          }
                          atUpdates(pr, p, end);
                      }),
              0)
        << s.Dump();
    ASSERT_EQ(phase, Phase::Back);
    EXPECT_TRUE(shownLost.has_value());
    RecordProperty("passes_while_stopped", std::to_string(passes));
    RecordProperty("longest_pass_us", std::to_string(longest / 1us));
    if (shownLost) RecordProperty("lost_shown_ms", std::to_string(*shownLost / 1ms));
    // A call to the stopped daemon takes a second or more: no pass waited on one.
    EXPECT_LT(longest, 500ms) << "of " << passes << " passes";
}

}  // namespace
}  // namespace kiertola::testing
