/*
 * Runs the port-card functions against fake printer-port registers and checks the values, order
 * and timing of what they write. The plain fixture passes FakePort directly, and its tests look at
 * the final registers or the recorded accesses. The trace fixture puts a TracePort around the same
 * FakePort and stamps each access from the headless front end's virtual clock, so waits compare
 * exactly. Tests play the card's answers by replacing FakePort's status function.
 */
#include "antenna/port_card.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/headless.h"

namespace kiertola {
namespace {

// A port whose status lines a test sets; records every access.
struct FakePort : PortIo {
    uint8_t data = 0, control = 0xF0;  // the upper control bits must be kept
    // A function rather than a byte, so that the answer can depend on the data register at the
    // moment of the read.
    std::function<uint8_t()> status = [] { return uint8_t{0}; };
    std::vector<PortAccess> accesses;
    uint16_t base = 0x378;
    uint8_t In(uint16_t address) override {
        // An address other than base + 1 and base + 2 reads as the data register, so base has to
        // match the port the card was set up for.
        const uint8_t v = address == base + 1 ? status() : address == base + 2 ? control : data;
        accesses.push_back({0, false, address, v, {}});
        return v;
    }
    void Out(uint16_t address, uint8_t value) override {
        accesses.push_back({0, true, address, value, {}});
        if (address == base) data = value;
        if (address == base + 2) control = value;
    }
    int Writes() const {
        int n = 0;
        for (const auto& a : accesses) n += a.write;
        return n;
    }
};

struct PortCardFixture : ::testing::Test {
    Screen screen;
    HeadlessFrontEnd front{screen, {}};
    FakePort port;
    Files files{"."};
    Platform p{screen, front, files, port};
    PortCard card;
};

TEST_F(PortCardFixture, PortNumberOneIs378AndAnyOtherIs278) {
    for (auto [number, base] : {std::pair{1, 0x378}, {0, 0x278}, {2, 0x278}, {3, 0x278}}) {
        // The fake has to sit at the expected base before the initialisation writes to it;
        // otherwise those writes change none of its registers.
        port.base = static_cast<uint16_t>(base);
        port.accesses.clear();
        InitPortCard(card, p, number);
        EXPECT_EQ(card.PortBase, base) << number;
        for (const auto& a : port.accesses) EXPECT_TRUE(a.address >= base && a.address <= base + 2) << number;
        EXPECT_EQ(port.data, 0) << number;  // the receiver converter is set to 0
    }
}

TEST_F(PortCardFixture, AxisWritesSelectTheAxisAndLeaveTheStrobeLow) {
    InitPortCard(card, p, 1);
    WriteAxisConverter(card, p, kAzimuthAxis, 200);
    EXPECT_EQ(port.data, 200);
    EXPECT_EQ(port.control & 0x08, 0x08);
    EXPECT_EQ(port.control & 0x01, 0);
    EXPECT_EQ(port.control & 0xF0, 0xF0);
    // The strobe was high in between, for 1 ms.
    bool strobed = false;
    // Control has ended at 0xF8 again, so the pulse has to be looked for in the recorded writes:
    // 0x37A is the control register, 0x378 + 2.
    for (const auto& a : port.accesses) strobed |= a.write && a.address == 0x37A && (a.value & 0x01);
    EXPECT_TRUE(strobed);
    WriteAxisConverter(card, p, kElevationAxis, 17);
    EXPECT_EQ(port.control & 0x08, 0);
    EXPECT_EQ(card.SelectedAxis, kElevationAxis);
}

TEST_F(PortCardFixture, MeasurementStopsAtTheComparatorOrRunsToTheTop) {
    InitPortCard(card, p, 1);
    SelectAxis(card, p, kAzimuthAxis);
    // Value 0 is also a valid answer, found on the first step, so it is responded that tells
    // whether the comparator reacted.
    port.status = [] { return uint8_t{0x10}; };  // at value at once
    EXPECT_EQ(MeasureAxis(card, p).value, 0);
    EXPECT_TRUE(MeasureAxis(card, p).responded);
    // The comparator line follows the converter: steps 0 to 136 read 0, step 137 reads 0x10 and
    // ends the measurement.
    port.status = [this] { return static_cast<uint8_t>(port.data >= 137 ? 0x10 : 0); };
    const Measurement m = MeasureAxis(card, p);
    EXPECT_TRUE(m.responded);
    EXPECT_EQ(m.value, 137);
    EXPECT_EQ(port.data, 137);  // the converter stays where the axis stands
    port.status = [] { return uint8_t{0}; };
    const Measurement none = MeasureAxis(card, p);
    EXPECT_FALSE(none.responded);
    EXPECT_EQ(port.data, 255);
}

TEST_F(PortCardFixture, ManualAxisIsNotTouchedByAMeasurement) {
    InitPortCard(card, p, 1);
    port.status = [] { return uint8_t{0x08}; };
    const int writes = port.Writes();
    EXPECT_FALSE(MeasureAxis(card, p).responded);
    EXPECT_EQ(port.Writes(), writes);
    EXPECT_TRUE(AxisManual(card, p));
    port.status = [] { return uint8_t{0x80}; };
    EXPECT_TRUE(AxisConnected(card, p));
    EXPECT_FALSE(AxisAtValue(card, p));
}

TEST_F(PortCardFixture, LatchSequencesKeepTheAxisSelection) {
    InitPortCard(card, p, 1);
    SelectAxis(card, p, kAzimuthAxis);
    const uint8_t before = port.control;
    // The transmitter sequence writes 0x02 and 0x00 over the whole control register, axis bit and
    // upper bits included, so the value read at its start has to be written back.
    WriteTransmitterConverter(card, p, 96);
    EXPECT_EQ(port.control, before);  // put back exactly
    EXPECT_EQ(port.data, 96);
    WriteReceiverConverter(card, p, 128);
    EXPECT_EQ(port.data, 128);
    EXPECT_EQ(port.control & 0x08, 0x08);  // the azimuth stays selected
    EXPECT_EQ(port.control & 0x07, 0);     // trigger lines idle
    SelectAxis(card, p, kElevationAxis);
    WriteReceiverConverter(card, p, 1);
    EXPECT_EQ(port.control & 0x08, 0);
}

// The register sequences as the port sees them, with the virtual time of
// each access in microseconds: the waits are their stated lengths.
struct PortCardTrace : PortCardFixture {
    TracePort trace{port, [this] { return front.ElapsedMicros(); }};
    // Tests have to pass traced, since accesses through p reach the fake without being recorded in
    // trace.
    Platform traced{screen, front, files, trace};
    // The accesses from index `from` on, as trace lines.
    std::vector<std::string> Lines(std::size_t from = 0) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < trace.Accesses().size(); ++i)
            out.push_back(FormatPortAccess(trace.Accesses()[i]));
        return out;
    }
    using Lines_ = std::vector<std::string>;
};

TEST_F(PortCardTrace, AxisWriteStrobesForOneMillisecond) {
    // Without InitPortCard the card uses its default base, here 0x378. The value must be on the
    // data lines before bit 0 rises (0xF8 to 0xF9).
    WriteAxisConverter(card, traced, kAzimuthAxis, 0x5A);
    EXPECT_EQ(Lines(),
              (Lines_{"0.000000 in  0x37A 0xF0", "0.000000 out 0x37A 0xF8", "0.000000 out 0x378 0x5A",
                      "0.000000 in  0x37A 0xF8", "0.000000 out 0x37A 0xF9", "0.001000 out 0x37A 0xF8"}));
}

TEST_F(PortCardTrace, ReceiverAndTransmitterLatchSequences) {
    port.control = 0xF8;  // azimuth selected, the upper bits set
    WriteReceiverConverter(card, traced, 0x80);
    EXPECT_EQ(Lines(),
              (Lines_{"0.000000 in  0x37A 0xF8", "0.000000 out 0x37A 0xF8", "0.000000 out 0x378 0x80",
                      "0.000000 in  0x37A 0xF8", "0.000000 out 0x37A 0xFC", "0.001000 out 0x37A 0xF8"}));
    const std::size_t receiver = trace.Accesses().size();
    WriteTransmitterConverter(card, traced, 0x60);
    // Here the data follows the raised line (0x02) and has to stand until that line drops 5 ms
    // later.
    EXPECT_EQ(Lines(receiver),
              (Lines_{"0.001000 in  0x37A 0xF8", "0.001000 out 0x37A 0x02", "0.001000 out 0x378 0x60",
                      "0.006000 out 0x37A 0x00", "0.006000 out 0x37A 0xF8"}));
}

TEST_F(PortCardTrace, MeasurementAnsweringAtOnceNeverOrManual) {
    SelectAxis(card, traced, kElevationAxis);
    const std::size_t selected = trace.Accesses().size();
    port.status = [] { return uint8_t{0x10}; };
    EXPECT_EQ(MeasureAxis(card, traced).value, 0);
    // The first status read checks for manual mode. Then the value 0 is written like any axis
    // value, with 1 ms of strobe and 1 ms of settling before the comparator is read.
    EXPECT_EQ(Lines(selected),
              (Lines_{"0.000000 in  0x379 0x10", "0.000000 in  0x37A 0xF0", "0.000000 out 0x37A 0xF0",
                      "0.000000 out 0x378 0x00", "0.000000 in  0x37A 0xF0", "0.000000 out 0x37A 0xF1",
                      "0.001000 out 0x37A 0xF0", "0.002000 in  0x379 0x10"}));

    // Never: 256 steps of 1 ms strobe and 1 ms settling, the converter left at 255.
    port.status = [] { return uint8_t{0}; };
    const int64_t start = front.ElapsedMicros();
    const Measurement never = MeasureAxis(card, traced);
    EXPECT_FALSE(never.responded);
    EXPECT_EQ(front.ElapsedMicros() - start, 256 * 2000);
    // The first measurement took 2 ms and this one 256 × 2 ms, which makes 0.514 s.
    EXPECT_EQ(FormatPortAccess(trace.Accesses().back()), "0.514000 in  0x379 0x00");
    EXPECT_EQ(port.data, 255);

    // Manual: one status read and nothing written.
    port.status = [] { return uint8_t{0x08}; };
    const std::size_t before = trace.Accesses().size();
    EXPECT_FALSE(MeasureAxis(card, traced).responded);
    ASSERT_EQ(trace.Accesses().size(), before + 1);
    EXPECT_EQ(FormatPortAccess(trace.Accesses().back()), "0.514000 in  0x379 0x08");
}

}  // namespace
}  // namespace kiertola
