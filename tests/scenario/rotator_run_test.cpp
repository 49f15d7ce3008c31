// The whole program on the demo station with a Hamlib rotator behind the
// card (--rotator 2): rotctld, started here on a free loopback port, whose
// rotator is a second rotctld's dummy, so that the daemon the program talks
// to can be lost and come back while the rotator stays where it stood, as a
// station's rotator does when its daemon goes. The run follows the real
// clock through the demo ISS pass of 14:27-14:37 UTC, from near its highest
// point (19° at 14:32, 16:32 on the station's clock): the dummy turns to the
// pass, then the daemon is lost for a while, killed or stopped, and comes
// back. Hamlib's dummy turns 6° a second on both axes, faster than the demo's
// supervision asks (a whole turn of azimuth in 90 s, 90° of elevation in
// 45 s), so every movement is within its allowance.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/message_rows.h"
#include "demo_run.h"
#include "hamlib_daemons.h"
#include "session.h"

namespace kiertola::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kPassRate = 20;  // the program's own pace
// How long the daemon stays away: enough passes to tell the pace within 5%.
constexpr auto kGone = 15s;

enum class Outage { Killed, Stopped };

// What the run saw, for the assertions and the figures.
struct Watch {
    std::string failure;  // why the run was ended early, if it was
    Clock::time_point lost, shownLost, back, shownBack;
    int64_t passesGone = 0;
    double goneSeconds = 0;
    bool overdue = false;
    double longestMovement = 0;  // seconds from a movement's start to its end
    uint64_t commandsBeforeLoss = 0;
    bool followed = false;  // the dummy stood at the satellite before the loss
    // Row 23's lines of the loss and of the return, as they stood.
    std::string lostLine, backLine;
};

bool Shows(const Session& s, int column, const std::string& text) {
    return s.TextAt(column, 15, static_cast<int>(Cp437Length(text))) == text;
}
bool BothReady(const Session& s) {
    return Shows(s, 13, " Suunta: Ohjaus valmis") && Shows(s, 48, "Korkeus: Ohjaus valmis");
}
bool BothNotConnected(const Session& s) {
    return Shows(s, 13, " Suunta: Ei ohjausta") && Shows(s, 48, "Korkeus: Ei ohjausta");
}

class RotatorRun : public ::testing::Test {
protected:
    Daemon inner{"rotctld", FreePort()};  // the rotator: Hamlib's dummy
    Daemon outer{"rotctld", FreePort(), 2, inner.Address()};

    // The dummy's own position, asked of the rotator daemon.
    std::optional<AzEl> DummyAt() {
        const auto answer = Ask(inner.port(), "p", 2);
        if (answer.size() != 2) return std::nullopt;
        return AzEl{std::stod(answer[0]), std::stod(answer[1])};
    }

    Watch Run(Outage outage) {
        Watch w;
        Session s;
        WriteDemoFiles(s);
        HamlibDevice device;
        device.model = 2;
        device.device = outer.Address();
        s.Rotator(device).PassRate(kPassRate).RunFor(150);
        StartDemoAt(s, "2026-11-25 16:32:00", 1, Antennas::Card);
        Program program;
        enum { Following, Gone, Returning, Done } phase = Following;
        std::optional<Clock::time_point> ready, movementStart;
        int64_t passesAtLoss = 0, passes = 0;
        const auto start = Clock::now();
        RunDemo(s, program, [&](const Program& pr, const Platform& p, PassEnd end) {
            if (end != PassEnd::Paced) return;
            const auto now = Clock::now();
            ++passes;
            const SupervisionState& sup = pr.supervision;
            if (sup.AzState > kMoving || sup.ElState > kMoving) w.overdue = true;
            const bool moving = sup.AzState == kMoving || sup.ElState == kMoving;
            if (moving && !movementStart) movementStart = now;
            if (!moving && movementStart) {
                w.longestMovement =
                    std::max(w.longestMovement, std::chrono::duration<double>(now - *movementStart).count());
                movementStart.reset();
            }
            const auto endRun = [&](std::string why) {
                w.failure = std::move(why);
                throw ProgramExit{0, "the test ended the run"};
            };
            if (now - start > 120s) endRun("the run took too long in phase " + std::to_string(phase));
            switch (phase) {
                case Following:
                    if (!BothReady(s)) {
                        ready.reset();
                        return;
                    }
                    if (!ready) ready = now;
                    // A few commands followed; lost while neither axis moves,
                    // so that no movement is left to run out its allowance.
                    if (now - *ready < 5s || moving) return;
                    if (const auto at = DummyAt()) {
                        const auto& sat = pr.satellite.state;
                        const double az = std::remainder(at->azimuth - sat.AzimuthWhole, 360.0);
                        // The threshold of 2.5°, a converter unit of 1.5° and the whole degrees.
                        w.followed = std::fabs(az) < 4 && std::fabs(at->elevation - sat.ElevationWhole) < 4;
                    }
                    w.commandsBeforeLoss = s.RotatorCard()->Report().commands;
                    outage == Outage::Killed ? outer.Kill() : outer.Pause();
                    w.lost = Clock::now();
                    passesAtLoss = passes;
                    phase = Gone;
                    return;
                case Gone:
                    if (BothNotConnected(s) && w.shownLost == Clock::time_point{}) w.shownLost = now;
                    if (w.lostLine.empty() && !s.RowTrimmed(kDeviceLineRow).empty())
                        w.lostLine = s.RowTrimmed(kDeviceLineRow);
                    if (now - w.lost < kGone) return;
                    w.passesGone = passes - passesAtLoss;
                    w.goneSeconds = std::chrono::duration<double>(now - w.lost).count();
                    if (w.shownLost == Clock::time_point{}) endRun("the loss never showed");
                    outage == Outage::Killed ? outer.Start() : outer.Resume();
                    w.back = Clock::now();
                    phase = Returning;
                    return;
                case Returning:
                    if (!p.rotator->Link().up || !BothReady(s)) return;
                    if (w.shownBack == Clock::time_point{}) w.shownBack = now;
                    if (now - w.shownBack < 3s) return;
                    w.backLine = s.RowTrimmed(kDeviceLineRow);
                    phase = Done;
                    throw ProgramExit{0, "the test has seen the rotator back"};
                case Done:
                    return;
            }
        });
        EXPECT_EQ(phase, Done) << w.failure << "\n" << s.Dump();
        // Every alarm of the supervision is a tone of 300, 600, 800 or 1200 Hz.
        for (const ToneRecord& t : s.Tones())
            EXPECT_TRUE(t.hertz != 300 && t.hertz != 600 && t.hertz != 800 && t.hertz != 1200)
                << t.hertz << " Hz at " << t.startMicros / 1000 << " ms";
        return w;
    }

    void Report(const Watch& w) {
        const auto ms = [](Clock::duration d) { return std::to_string(d / 1ms); };
        RecordProperty("commands_before_loss", std::to_string(w.commandsBeforeLoss));
        RecordProperty("lost_shown_ms", ms(w.shownLost - w.lost));
        RecordProperty("back_shown_ms", ms(w.shownBack - w.back));
        RecordProperty("passes_gone", std::to_string(w.passesGone));
        RecordProperty("passes_per_second_gone",
                       std::to_string(static_cast<double>(w.passesGone) / w.goneSeconds));
        RecordProperty("longest_movement_ms", std::to_string(std::lround(w.longestMovement * 1000)));
    }

    // What both kinds of loss show: the rotator followed the pass within its
    // allowances, the loss shows as both axes not connected, the loop keeps
    // its pace all the while, and the rotator is steered again once it is back.
    void ExpectAsTheCardWould(const Watch& w, Clock::duration longestToShow) {
        EXPECT_TRUE(w.followed) << "the dummy did not stand at the satellite";
        EXPECT_GT(w.commandsBeforeLoss, 1u);
        EXPECT_FALSE(w.overdue) << "an axis ran out its allowance";
        EXPECT_LT(w.shownLost - w.lost, longestToShow);
        const double pace = static_cast<double>(w.passesGone) / w.goneSeconds;
        EXPECT_NEAR(pace, kPassRate, kPassRate * 0.05)
            << w.passesGone << " passes in " << w.goneSeconds << " s";
        EXPECT_LT(w.shownBack - w.back, 20s);
        // The loss and the return each told once on row 23.
        EXPECT_EQ(w.lostLine,
                  "Kääntäjä " + outer.Address() + " ei vastaa: yhteys katkesi, yhdistetään uudelleen");
        EXPECT_EQ(w.backLine, "Kääntäjä " + outer.Address() + ": yhteys palasi");
    }
};

TEST_F(RotatorRun, DaemonKilledMidPassShowsNotConnectedAndComesBack) {
    ASSERT_FALSE(HasFatalFailure());
    const Watch w = Run(Outage::Killed);
    Report(w);
    // The connection closes with the daemon: the next reading fails at once.
    ExpectAsTheCardWould(w, 3s);
}

TEST_F(RotatorRun, DaemonThatStopsAnsweringNeverHoldsTheLoop) {
    ASSERT_FALSE(HasFatalFailure());
    const Watch w = Run(Outage::Stopped);
    Report(w);
    // The connection stays open and nothing answers: the reading in
    // progress runs out its timeout of 1 s and its one retry.
    ExpectAsTheCardWould(w, 6s);
}

}  // namespace
}  // namespace kiertola::testing
