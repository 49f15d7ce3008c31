/*
 * Checks what reaches the transmitter's converter when a satellite is tracked. Each test writes
 * the transmitter file into a session of its own, or leaves it out, runs the sending against a
 * platform with a recorded port, and reads the latched values back from that record.
 * SendTransmitterData is tried alone on many files. TransmitterDataStep, which sends when the
 * satellite changes, keeps its state in the TransmitterControl handed to each call, so the order
 * of the steps within a test matters.
 */
#include "radio/transmitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_latches.h"
#include "session.h"
#include "watching_front.h"

namespace kiertola {
namespace {

using testing::LatchesOf;
using testing::Session;

TEST(Transmitter, TheLinesOfTheSatelliteAreSentInTurn) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* satellite;
        // In the order of the writes; empty when nothing may be latched.
        std::vector<int> latched;
        int dataNumber;  // after the call, from 9 before it
    };
    const Case cases[] = {
        {"a name with a space matched without it", {"AB12          12"}, "AB 12", {12}, 12},
        {"the low eight bits of 300", {"AB12          300"}, "AB12", {44}, 44},
        {"a data field that is not a number sends 0", {"AB12          x1"}, "AB12", {0}, 0},
        {"right-aligned in columns 16..18", {"AO-10           17"}, "AO-10", {17}, 17},
        {"left-aligned from column 15", {"AO-10         17"}, "AO-10", {17}, 17},
        {"no matching line leaves the converter alone",
         {"AO-10           17", "", "FO-29           40"},
         "RS-44",
         {},
         9},
        {"small letters in the stored name", {"AO-7             5"}, "ao-7", {5}, 5},
        {"small letters in the file", {"ao-7             5"}, "AO-7", {5}, 5},
        {"AB-1 does not take AB-12's line", {"AB-12          12", "AB-1           11"}, "AB-1", {11}, 11},
        {"nor AB-12 AB-1's", {"AB-1           11"}, "AB-12", {}, 9},
        {"a blank inside the name field", {"AB 12          7"}, "AB12", {7}, 7},
        {"every matching line in turn, the last stays",
         {"FO-29            3", "AO-10  1", "FO-29            4"},
         "FO-29",
         {3, 4},
         4},
    };
    for (const Case& c : cases) {
        Session s;
        s.WriteTextFile(kTransmitterFile, c.lines);
        TransmitterControl tx;
        // A value that no line sends, so that the case without a match shows the number left as it
        // was.
        tx.DataNumber = 9;
        PortCard card;
        s.RunWith([&](Platform& p) { SendTransmitterData(tx, card, p, MessageRows{}, c.satellite); });
        EXPECT_EQ(LatchesOf(s.PortTrace()).transmitter, c.latched) << c.what;
        EXPECT_EQ(tx.DataNumber, c.dataNumber) << c.what;
        // A file without a matching line is not a missing file.
        EXPECT_FALSE(tx.FileMissing) << c.what;
    }
}

TEST(Transmitter, SentAtEveryChangeOfTheTrackedSatelliteFromTheFileAsItIsThen) {
    Session s;
    s.WriteTextFile(kTransmitterFile, {"AO-10           17", "FO-29           40"});
    TransmitterControl tx;
    PortCard card;
    s.RunWith([&](Platform& p) {
        const MessageRows rows;
        TransmitterDataStep(tx, card, p, rows, "AO-10");
        TransmitterDataStep(tx, card, p, rows, "AO-10");  // the same satellite: nothing
        // Both numbers change while AO-10 is tracked, so the 41 and 18 expected below can come
        // only from reading the file again at the change of satellite.
        s.WriteTextFile(kTransmitterFile, {"AO-10           18", "FO-29           41"});
        TransmitterDataStep(tx, card, p, rows, "FO-29");
        TransmitterDataStep(tx, card, p, rows, "AO-10");
    });
    EXPECT_EQ(LatchesOf(s.PortTrace()).transmitter, (std::vector<int>{17, 41, 18}));
    EXPECT_EQ(tx.TxDataName, "AO-10");
}

TEST(Transmitter, AMissingFileIsSaidOncePerRun) {
    Session s;
    testing::WatchedPlatform w(s.Dir());
    TransmitterControl tx;
    // Not 0 beforehand, so that the reset to 0 by the missing file shows.
    tx.DataNumber = 17;
    PortCard card;
    const MessageRows rows;  // 5, 7 and 18
    TransmitterDataStep(tx, card, w.p, rows, "AO-10");
    EXPECT_TRUE(tx.FileMissing);
    EXPECT_EQ(tx.DataNumber, 0);
    // One wait means the notice was shown once; its picture is kept from that moment, since the
    // rows are blank again when the step returns.
    ASSERT_EQ(w.front.seenAtWaits.size(), 1u);
    auto row = [&](int r) { return testing::DumpRow(w.front.seenAtWaits[0], r); };
    EXPECT_EQ(row(5), "TX-OHJAUKSESSA TARVITTAVA TIEDOSTO TXTAAJ.TXT PUUTTUU !");
    EXPECT_EQ(row(7), "Tiedostossa on kullakin rivillä seuraavalla tavalla sijoitetut tiedot:");
    EXPECT_EQ(row(18), "Merkit 1..13 = satelliitin nimi  Merkit 15..18 = Tx-datanumero");
    EXPECT_EQ(w.front.ElapsedMicros(), 5'000'000);
    EXPECT_EQ(w.front.Tones().size(), 2u);  // the two bells
    for (int r : {5, 7, 18}) EXPECT_EQ(w.screen.RowText(r), std::string(80, ' ')) << r;
    // Later changes do not look for the file again.
    TransmitterDataStep(tx, card, w.p, rows, "FO-29");
    EXPECT_EQ(w.front.seenAtWaits.size(), 1u);
    // No number is latched for either satellite.
    EXPECT_TRUE(LatchesOf(w.port.Accesses()).transmitter.empty());
}

}  // namespace
}  // namespace kiertola
