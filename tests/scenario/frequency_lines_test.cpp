// The frequency list at satellite starts: AALTOLUE.DTA read once, the
// tracked satellite's frequency lines, the missing file's tones and message,
// and a file too short to hold its 21 records.
#include <gtest/gtest.h>

#include <filesystem>

#include "radio/frequency_list.h"
#include "session.h"

namespace kiertola::testing {
namespace {

// The tests read the same screen rows back: the satellite's name in row 1, its frequency lines or
// the message text in rows 2 and 3.
const MessageRows kMapRows{1, 2, 3};

// Builds the file's bytes as encoded records end to end, with no header, so the length alone tells
// how many there are. Entries not filled in below keep their default values, and a count of 0
// gives an empty file.
std::string ListBytes(std::size_t records) {
    std::vector<FrequencyRecord> entries(records);
    // name, FSK, up-link, down-link, tuning, correction
    if (records > 0) entries[0] = {{}, "ISS", 0, 145.99, 145.8, 145.8, -1.5};
    if (records > 4) {
        entries[2] = {{}, "AO-7", 1, 432.15, 145.975, 0, 0};
        entries[3] = {{}, "SO-50", 0, 145.85, 436.795, 5.0, 0};
        entries[4] = {{}, "UP-ONLY", 0, 1269.5, 0, 0, 0};
    }
    std::string bytes;
    for (const auto& e : entries) {
        const EncodedRecord r = EncodeFrequencyRecord(e);
        bytes.append(r.bytes.begin(), r.bytes.end());
    }
    return bytes;
}

// The list lives as long as the rig, so what one start loads is still there for the next, within a
// run or across runs.
struct ListRig {
    Session s;
    FrequencyList list;
    int Start(const std::vector<std::string>& names) {
        return s.RunWith([&](Platform& p) {
            for (const auto& name : names) StartSatelliteFrequencies(list, p, kMapRows, name);
        });
    }
};

TEST(FrequencyLines, TheTrackedSatellitesFrequenciesFromColumn3) {
    struct Case {
        const char* name;
        const char* row2;
        const char* row3;
        bool control;
    };
    // The rows show how the lines are chosen. A tuning of 0 (AO-7) leaves the down-link line in
    // row 3, and a down-link of 0 as well (UP-ONLY) leaves that row empty. SO-50's tuning of 5.0
    // brings up the tuning line, yet control stays off, so the flag cannot be inferred from the
    // text. FO-29 is not in the list and gets no lines.
    const Case cases[] = {
        // The tuning line is written over the down-link line.
        {"ISS", "  Up-link     145.990 MHz", "  Taajuusohjaus, alkutaajuus  145.8000 MHz  RIT-ohjaus", true},
        {"AO-7", "  Up-link     432.150 MHz", "  Down-link   145.975 MHz   FSK   Ei taajuusohjausta", false},
        {"SO-50", "  Up-link     145.850 MHz", "  Taajuusohjaus, alkutaajuus    5.0000 MHz  RIT-ohjaus",
         false},
        {"UP-ONLY", "  Up-link    1269.500 MHz", "", false},
        {"FO-29", "", "", false},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps the previous satellite's rows and flags out of the checks.
        ListRig t;
        t.s.WriteFile(kFrequencyListFile, ListBytes(kFrequencyEntries));
        ASSERT_EQ(t.Start({c.name}), 0) << c.name;
        EXPECT_TRUE(t.list.loaded);
        EXPECT_EQ(t.s.RowTrimmed(2), c.row2) << c.name;
        EXPECT_EQ(t.s.RowTrimmed(3), c.row3) << c.name;
        EXPECT_EQ(t.list.tracked.FrequencyControl, c.control) << c.name;
        EXPECT_TRUE(t.s.Tones().empty());
    }
}

TEST(FrequencyLines, TheListIsReadOnceAndKeptWhenTheFileGoesAway) {
    ListRig t;
    t.s.WriteFile(kFrequencyListFile, ListBytes(kFrequencyEntries));
    // Both starts share one run, with the file removed between them. A second read would find it
    // missing and sound the tones, so silence and ISS's own values show that the lookup used the
    // list in memory.
    ASSERT_EQ(t.s.RunWith([&](Platform& p) {
        StartSatelliteFrequencies(t.list, p, kMapRows, "AO-7");
        std::filesystem::remove(t.s.Dir() / kFrequencyListFile);
        StartSatelliteFrequencies(t.list, p, kMapRows, "ISS");
    }),
              0);
    EXPECT_TRUE(t.s.Tones().empty());
    EXPECT_NEAR(t.list.tracked.Uplink, 145.99, 1e-6);
    EXPECT_NEAR(t.list.tracked.InitialTuning, 145.8, 1e-6);
    // -1.5 has an exact binary form and can be compared for equality, while 145.99 and 145.8 have
    // none and need a tolerance.
    EXPECT_EQ(t.list.tracked.Correction, -1.5);  // kHz, as stored
    EXPECT_TRUE(t.list.tracked.FrequencyControl);
}

TEST(FrequencyLines, AMissingFileSoundsThreeTonesAndExplainsItselfAtEveryStart) {
    ListRig t;
    ASSERT_EQ(t.Start({"ISS", "AO-7"}), 0);
    EXPECT_FALSE(t.list.loaded);
    EXPECT_EQ(t.list.tracked, SatelliteFrequencies{});
    // Hertz, start and length in microseconds: each tone starts as the one before ends, so the
    // three take 3 x 0.3 = 0.9 s.
    const std::vector<ToneRecord> one = {{200, 0, 300000}, {600, 300000, 300000}, {200, 600000, 300000}};
    ASSERT_EQ(t.s.Tones().size(), 6u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(t.s.Tones()[k], one[k]) << k;
        // The second start: the same tones after the first one's 0.9 s and 5 s.
        const ToneRecord& again = t.s.Tones()[k + 3];
        EXPECT_EQ(again.hertz, one[k].hertz);
        EXPECT_EQ(again.startMicros, one[k].startMicros + 5900000);
        EXPECT_EQ(again.lengthMicros, 300000);
    }
    // The message is wiped once its wait is over, so nothing of it is left when the start returns.
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(t.s.RowTrimmed(row), "") << row;
}

TEST(FrequencyLines, TheMissingFilesMessageStandsForFiveSeconds) {
    ListRig t;
    // The tones take 0.9 s and the message 5 s, so a start returns at 5.9 s. Stopping at 5.8 s
    // catches the text just before it is cleared.
    t.s.RunFor(5.8);
    EXPECT_EQ(t.Start({"AO-7"}), kExitBoundReached);
    EXPECT_EQ(t.s.RowTrimmed(1), "    Satelliitti AO-7");
    EXPECT_EQ(t.s.RowTrimmed(2),
              "    Ei riginohjaustiedostoa ja AALTOLUE.DTA puuttuu. Se olisi avuksi taajuus-");
    EXPECT_EQ(t.s.RowTrimmed(3),
              "    luettelona ja Up/Down-taajuusohjauksessa.  Laadi ohjelmalla AALTOLUE.EXE");
}

TEST(FrequencyLines, AFileOfFewerThan21RecordsEndsWithTheRunTimeReport) {
    // With 20 records ISS is already in the file as entry 0, but the load still fails: the whole
    // list is read before a name is looked up, and a partial last record does not count.
    for (std::size_t records : {std::size_t{0}, std::size_t{20}}) {
        ListRig t;
        std::string bytes = ListBytes(records);
        if (records == 20) bytes += std::string(40, '\0');  // and most of a 21st
        t.s.WriteFile(kFrequencyListFile, bytes);
        EXPECT_EQ(t.Start({"ISS"}), kRuntimeReadPastEnd) << records;
        EXPECT_EQ(t.s.Outcome().runtimeErrorReport, "Runtime error 100 at LoadFrequencyList") << records;
        EXPECT_FALSE(t.list.loaded);
    }
}

}  // namespace
}  // namespace kiertola::testing
