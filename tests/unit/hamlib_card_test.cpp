// The card model with Hamlib's dummy rotator (model 1, in this process)
// behind its axes, driven through the port card's own operations on the
// headless front end's virtual clock: what reaches the rotator of a
// measurement's sweep and of a command, and what the comparator sees of the
// rotator's position. The calibration is the worked example: azimuth 180°
// at converter 10, 0.6 units a degree; elevation 0° at 20, 2 units a degree.
#include "platform/hamlib_card.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "antenna/port_card.h"
#include "antenna/rotator_card.h"
#include "antenna_rig.h"
#include "hamlib_daemons.h"
#include "platform/headless/headless.h"

namespace kiertola {
namespace {

using namespace std::chrono_literals;
using testing::ExampleCalibration;
using testing::Within;

constexpr HamlibTiming kQuick{
    .poll = 50ms, .timeout = 300ms, .retry = 0, .firstBackoff = 100ms, .longestBackoff = 400ms};

TEST(AzimuthWithinLimits, TurnsOnlyWhatLiesOutsideTheRotatorsRange) {
    const RotatorLimits overlap{-180, 450, 0, 90};  // Hamlib's dummy
    const RotatorLimits southStop{-180, 180, 0, 90};
    const RotatorLimits oneTurn{0, 360, 0, 90};
    struct Case {
        const char* what;
        double azimuth;
        RotatorLimits limits;
        std::optional<double> standing;
        double sent;
    };
    const Case cases[] = {
        {"within: as it is, though a turn would be nearer", 350, overlap, 0.0, 350},
        {"270 on a rotator from -180 to 180 is -90", 270, southStop, std::nullopt, -90},
        {"-15 on a rotator from 0 to 360 is 345", -15, oneTurn, 10.0, 345},
        {"500 on the dummy: 140, the one turn in", 500, overlap, 400.0, 140},
        {"-350 on a rotator from 0 to 720, standing at 400: 370, not 10", -350, {0, 720, 0, 90}, 400.0, 370},
        {"-350 there, standing at 50: 10", -350, {0, 720, 0, 90}, 50.0, 10},
        {"no turn brings it in: as it is, for the bridge to clamp", 200, {0, 90, 0, 90}, std::nullopt, 200},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AzimuthWithinLimits(c.azimuth, c.limits, c.standing), c.sent) << c.what;
}

// The card on the dummy, driven through the port card on the virtual
// clock, and every access kept with its notes.
struct DummyCard : ::testing::Test {
    Screen screen;
    HeadlessFrontEnd front{screen, HeadlessSettings{}};
    Files files{std::filesystem::temp_directory_path()};
    std::unique_ptr<HamlibCard> card;
    std::unique_ptr<TracePort> trace;
    std::unique_ptr<Platform> p;
    PortCard pc;

    void SetUp() override {
        HamlibDevice dummy;
        dummy.model = 1;
        auto opened = HamlibCard::Open(
            dummy, CalibrationScales(ExampleCalibration()), [this] { return front.ElapsedMicros(); }, kQuick);
        ASSERT_TRUE(opened) << opened.fault().message;
        card = std::move(*opened);
        trace = std::make_unique<TracePort>(*card, [this] { return front.ElapsedMicros(); });
        p = std::make_unique<Platform>(Platform{screen, front, files, *trace});
        // The dummy starts at 0, 0; the comparator needs its first reading.
        ASSERT_TRUE(Within(5s, [&] { return card->Report().position.has_value(); }));
        InitPortCard(pc, *p, 1);
    }

    // The rotator commands the card has made, with the virtual time of the
    // access that made each.
    struct Sent {
        int64_t micros;
        std::string note;
    };
    std::vector<Sent> Commands() const {
        std::vector<Sent> out;
        for (const PortAccess& a : trace->Accesses())
            if (const auto at = a.note.find("rotator "); at != std::string::npos)
                out.push_back({a.micros, a.note.substr(at)});
        return out;
    }
    // Reads the selected axis's comparator as the control does once a pass,
    // until it answers (the dummy turns 6 degrees a second, in real time).
    bool ReachedWithin(std::chrono::milliseconds limit) {
        return Within(limit, [&] {
            p->Wait(50);
            return AxisAtValue(pc, *p);
        });
    }
    bool DummyAt(double azimuth, double elevation) const {
        const auto at = card->Report().position;
        return at && std::fabs(at->azimuth - azimuth) < 0.01 && std::fabs(at->elevation - elevation) < 0.01;
    }
};

TEST_F(DummyCard, MeasurementsHoldTheRotatorWhereItStandsAndNoStepReachesIt) {
    EXPECT_EQ(card->Where(), "Dummy");
    EXPECT_TRUE(card->Link().up);
    SelectAxis(pc, *p, kAzimuthAxis);
    EXPECT_TRUE(AxisConnected(pc, *p));
    EXPECT_FALSE(AxisManual(pc, *p));
    // 0° of azimuth is 180° on from the low end: 10 + 108 = 118; 0° of
    // elevation is 20. Each sweep steps through every value below.
    const Measurement az = MeasureAxis(pc, *p);
    EXPECT_TRUE(az.responded);
    EXPECT_EQ(az.value, 118);
    SelectAxis(pc, *p, kElevationAxis);
    const Measurement el = MeasureAxis(pc, *p);
    EXPECT_EQ(el.value, 20);
    SelectAxis(pc, *p, kAzimuthAxis);
    // Each sweep's end value, sent as the control turned to the other axis:
    // both hold the dummy where it stands. 118 is 360° by the calibration,
    // which the dummy (-180..450) would take as a whole turn.
    const std::vector<Sent> sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    for (const Sent& s : sent) EXPECT_EQ(s.note, "rotator 0.0 0.0");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(card->Report().commands, 1u);  // the second was the same position
    EXPECT_TRUE(DummyAt(0, 0));
}

TEST_F(DummyCard, SettledValuesTurnTheRotatorAndAMeasurementThereSendsNothing) {
    // 121 is 5° on from 118; the elevation, never written, stays where the
    // dummy reports it. Sent when the control turns to the elevation.
    WriteAxisConverter(pc, *p, kAzimuthAxis, 121);
    EXPECT_TRUE(Commands().empty());
    SelectAxis(pc, *p, kElevationAxis);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands().back().note, "rotator 5.0 0.0");
    SelectAxis(pc, *p, kAzimuthAxis);
    EXPECT_FALSE(AxisAtValue(pc, *p));
    EXPECT_TRUE(ReachedWithin(5s));

    // A value the control stays on is sent by the comparator's readings
    // alone, once it has stood the settle time: 30 is 5° of elevation.
    const int64_t written = front.ElapsedMicros();
    WriteAxisConverter(pc, *p, kElevationAxis, 30);
    ASSERT_TRUE(ReachedWithin(10s));
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands().back().note, "rotator 5.0 5.0");
    EXPECT_GE(Commands().back().micros - written, kSettleMicros);
    EXPECT_LT(Commands().back().micros - written, kSettleMicros + 100'000);  // two readings later at most
    EXPECT_TRUE(Within(5s, [&] { return DummyAt(5, 5); }));

    // Sweeps that end where the commands stand: nothing more is sent.
    SelectAxis(pc, *p, kAzimuthAxis);
    EXPECT_EQ(MeasureAxis(pc, *p).value, 121);
    SelectAxis(pc, *p, kElevationAxis);
    EXPECT_EQ(MeasureAxis(pc, *p).value, 30);
    SelectAxis(pc, *p, kAzimuthAxis);
    p->Wait(1000);
    EXPECT_FALSE(AxisManual(pc, *p));  // a reading, a second after the sweep
    EXPECT_EQ(Commands().size(), 2u);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(card->Report().commands, 2u);
    EXPECT_TRUE(DummyAt(5, 5));
}

}  // namespace
}  // namespace kiertola
