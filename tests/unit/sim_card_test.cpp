#include "platform/sim_card.h"

#include <gtest/gtest.h>

#include "antenna/port_card.h"
#include "platform/headless/headless.h"

namespace kiertola {
namespace {

TEST(SimCommand, ParsesTheCommandsAndRefusesTheRest) {
    struct Good {
        const char* text;
        SimCommand::Kind kind;
        int axis;
        std::optional<double> value, at;
    };
    const Good good[] = {
        {"az at 100", SimCommand::Kind::At, 0, 100, {}},
        {"el speed 2.5", SimCommand::Kind::Speed, 1, 2.5, {}},
        {"  el   manual  ", SimCommand::Kind::Manual, 1, {}, {}},
        {"az manual 40", SimCommand::Kind::Manual, 0, 40, {}},
        {"az auto", SimCommand::Kind::Auto, 0, {}, {}},
        {"el disconnect", SimCommand::Kind::Disconnect, 1, {}, {}},
        {"el connect @0", SimCommand::Kind::Connect, 1, {}, 0},
        {"az stall @12.5", SimCommand::Kind::Stall, 0, {}, 12.5},
        {"az free", SimCommand::Kind::Free, 0, {}, {}},
        {"card absent", SimCommand::Kind::CardAbsent, 0, {}, {}},
        {"card present @3", SimCommand::Kind::CardPresent, 0, {}, 3},
        {"window 0", SimCommand::Kind::Window, 0, 0, {}},
    };
    for (const Good& g : good) {
        const auto parsed = ParseSimCommand(g.text, true);
        ASSERT_TRUE(parsed.ok()) << g.text << ": " << parsed.fault().message;
        const SimCommand& c = *parsed;
        EXPECT_EQ(c.kind, g.kind) << g.text;
        EXPECT_EQ(c.axis, g.axis) << g.text;
        EXPECT_EQ(c.value, g.value) << g.text;
        EXPECT_EQ(c.atSeconds, g.at) << g.text;
    }
    for (const char* bad : {"", "az", "az fly", "xy stall", "az at", "az at 256", "az at -1", "az at x",
                            "az at 1 2", "az stall 3", "el speed 0", "window -1", "window", "card",
                            "card gone", "az stall @", "az stall @-1", "az at nan", "az at inf"}) {
        EXPECT_FALSE(ParseSimCommand(bad, true).ok()) << bad;
    }
    // The key script gives the moment by the line's place.
    EXPECT_FALSE(ParseSimCommand("az stall @1", false).ok());
}

// The simulated card driven by the port-card module on the virtual clock.
struct SimCardTest : ::testing::Test {
    Screen screen;
    HeadlessFrontEnd front{screen, {}};
    Files files{"."};
    std::unique_ptr<SimCard> sim;
    std::unique_ptr<TracePort> trace;
    std::unique_ptr<Platform> p;
    PortCard card;

    void SetUp() override { Make({}); }
    void Make(const std::vector<std::string>& commands) {
        std::vector<SimCommand> parsed;
        for (const auto& c : commands) parsed.push_back(ParseSimCommand(c, true).value());
        sim = std::make_unique<SimCard>([this] { return front.ElapsedMicros(); }, parsed);
        trace = std::make_unique<TracePort>(*sim, [this] { return front.ElapsedMicros(); });
        p = std::make_unique<Platform>(Platform{screen, front, files, *trace});
    }
    SimAxis Axis(int axis) { return sim->Axis(axis); }
    uint8_t Status(int axis) {
        SelectAxis(card, *p, axis);
        return p->port.In(0x379);
    }
};

TEST_F(SimCardTest, StrobeLatchesTheSelectedAxisAndTheAxisRunsToIt) {
    WriteAxisConverter(card, *p, kAzimuthAxis, 148);
    EXPECT_EQ(sim->Card().AxisConverter(0), 148);
    EXPECT_EQ(sim->Card().AxisConverter(1), 0);
    EXPECT_EQ(Axis(0).target, 148);
    EXPECT_EQ(Axis(1).target, 20);  // the elevation stands still
    // 4 units a second: 20 units in 5 s.
    EXPECT_EQ(Status(kAzimuthAxis), kStatusUnusedLines | kStatusConnected);
    front.Wait(2500);
    EXPECT_NEAR(Axis(0).position, 138, 0.01);  // from the strobe, 1 ms before the write ended
    EXPECT_EQ(Status(kAzimuthAxis) & kStatusAtValue, 0);
    front.Wait(2500);
    EXPECT_EQ(Status(kAzimuthAxis), kStatusUnusedLines | kStatusConnected | kStatusAtValue);
    front.Wait(5000);
    EXPECT_EQ(Axis(0).position, 148);  // stops there

    // The status lines follow the selected axis: the elevation's converter
    // (0) is far from its position (20).
    EXPECT_EQ(Status(kElevationAxis) & kStatusAtValue, 0);
    WriteAxisConverter(card, *p, kElevationAxis, 20);
    EXPECT_EQ(Status(kElevationAxis) & kStatusAtValue, kStatusAtValue);
}

// The card reads only the pins: a pulse on the wrong line latches nothing.
TEST_F(SimCardTest, OnlyTheRightTriggerLinesLatch) {
    p->port.Out(0x378, 99);
    p->port.Out(0x37A, 0x08 | 0x02);  // AUTOFEED instead of STROBE
    p->port.Out(0x37A, 0x08);         // ... and back: that is the transmitter's latch
    EXPECT_EQ(sim->Card().AxisConverter(0), 0);
    EXPECT_EQ(sim->Card().TransmitterValue(), 99);
    p->port.Out(0x37A, 0x08 | 0x01);  // STROBE held high: one latch, at its rising edge
    p->port.Out(0x378, 7);
    p->port.Out(0x37A, 0x08 | 0x01);
    EXPECT_EQ(sim->Card().AxisConverter(0), 99);
    EXPECT_EQ(sim->Card().ReceiverValue(), -1);
}

TEST_F(SimCardTest, ReceiverAndTransmitterLatchesAreReadableAndTraced) {
    InitPortCard(card, *p, 1);  // the receiver converter to 0
    EXPECT_EQ(sim->Card().ReceiverValue(), 0);
    WriteReceiverConverter(card, *p, 0x80);
    WriteTransmitterConverter(card, *p, 0x60);
    EXPECT_EQ(sim->Card().ReceiverValue(), 0x80);
    EXPECT_EQ(sim->Card().TransmitterValue(), 0x60);
    EXPECT_EQ(sim->Card().ReceiverLatches(), 2);
    EXPECT_EQ(sim->Card().TransmitterLatches(), 1);
    std::vector<std::string> notes;
    for (const auto& a : trace->Accesses())
        if (!a.note.empty()) notes.push_back(FormatPortAccess(a));
    EXPECT_EQ(notes,
              (std::vector<std::string>{"0.000000 out 0x37A 0x04 rx=0x00", "0.001000 out 0x37A 0x04 rx=0x80",
                                        "0.007000 out 0x37A 0x00 tx=0x60"}));
    // The same card answers at the second port's addresses.
    InitPortCard(card, *p, 2);
    WriteAxisConverter(card, *p, kElevationAxis, 33);
    EXPECT_EQ(sim->Card().AxisConverter(1), 33);
}

// The card drives the rotator toward each step of a measurement: at 4 units
// a second it runs a unit down in the half second the steps take. A slow
// rotator is found where it stood.
TEST_F(SimCardTest, MeasurementFindsTheAxisAndHoldsItThere) {
    Make({"az at 137"});
    SelectAxis(card, *p, kAzimuthAxis);
    EXPECT_EQ(MeasureAxis(card, *p).value, 136);
    front.Wait(10000);
    EXPECT_NEAR(Axis(0).position, 136, 0.5);

    Make({"az at 137", "az speed 0.1"});
    SelectAxis(card, *p, kAzimuthAxis);
    const Measurement m = MeasureAxis(card, *p);
    EXPECT_TRUE(m.responded);
    EXPECT_EQ(m.value, 137);
    front.Wait(10000);
    EXPECT_NEAR(Axis(0).position, 137, 0.5);

    // A comparator window of 2 answers two steps early; the card then holds
    // the rotator two units below where it stood.
    Make({"az at 137", "az speed 0.1", "window 2"});
    SelectAxis(card, *p, kAzimuthAxis);
    EXPECT_EQ(MeasureAxis(card, *p).value, 135);
    front.Wait(30000);
    EXPECT_EQ(Axis(0).position, 135);
}

TEST_F(SimCardTest, ManualDisconnectedAndStalledAxesDoNotFollowTheConverter) {
    struct Case {
        const char* command;
        uint8_t status;  // of the azimuth, at value or not aside
    };
    const Case cases[] = {
        {"az manual", kStatusUnusedLines | kStatusConnected | kStatusManual},
        {"az disconnect", kStatusUnusedLines},
        {"az stall", kStatusUnusedLines | kStatusConnected},
    };
    for (const Case& c : cases) {
        Make({c.command});
        WriteAxisConverter(card, *p, kAzimuthAxis, 200);
        front.Wait(5000);
        EXPECT_EQ(Axis(0).position, 128) << c.command;
        EXPECT_EQ(Status(kAzimuthAxis), c.status) << c.command;
        EXPECT_EQ(Axis(1).position, 20) << c.command;
    }
    // Manual: measured at once as no answer, nothing written.
    Make({"az manual 60"});
    SelectAxis(card, *p, kAzimuthAxis);
    EXPECT_FALSE(MeasureAxis(card, *p).responded);
    EXPECT_EQ(Axis(0).position, 60);  // turned by hand
}

// Commands with a moment act at that many seconds of the run.
TEST_F(SimCardTest, AStallAtItsMomentAndFreedAgain) {
    Make({"az stall @1", "az free @3"});
    WriteAxisConverter(card, *p, kAzimuthAxis, 200);
    front.Wait(2000);
    EXPECT_NEAR(Axis(0).position, 128 + 4 * 1, 1e-9);
    front.Wait(3000);
    EXPECT_NEAR(Axis(0).position, 128 + 4 * (1 + 2), 0.01);
}

TEST_F(SimCardTest, AnAbsentCardFloatsAndLatchesNothing) {
    Make({"card absent"});
    EXPECT_EQ(Status(kAzimuthAxis), NonePort::kFloatingStatus);
    WriteAxisConverter(card, *p, kAzimuthAxis, 200);
    WriteReceiverConverter(card, *p, 5);
    EXPECT_EQ(sim->Card().AxisConverter(0), 0);
    EXPECT_EQ(sim->Card().ReceiverValue(), -1);
    EXPECT_EQ(p->port.In(0x378), 5);  // the port's own registers still read back
    sim->Apply("card present");
    WriteAxisConverter(card, *p, kAzimuthAxis, 200);
    front.Wait(1000);
    EXPECT_NEAR(Axis(0).position, 132, 0.01);
}

}  // namespace
}  // namespace kiertola
