// The transponder mode schedule on the top row through the whole program:
// the labels at the rise of the demo's ISS pass and the mode line changing
// with the orbit phase or the time during the pass, from a LIIKENNE.DTA of
// seven records written in the tracker's record layout.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "demo_run.h"
#include "orbit/transponder_file.h"

namespace kiertola::testing {
namespace {

// The ISS rises over Helsinki at 14:27 UTC, close after its perigee.
constexpr double kNovember25 = 329;  // the day number of 25 November 00:00 UTC

struct TopRow {
    double utcHours = 0;
    int phase = 0;
    int elevation = 0;
    std::string text;
};

// The demo's files with LIIKENNE.DTA replaced by these records (the rest of
// the seven empty), and the top row after every pass from before the rise.
std::vector<TopRow> TopRowsThroughThePass(const std::vector<ScheduleRecord>& records) {
    Session s;
    WriteDemoFiles(s);
    std::string bytes;
    for (std::size_t k = 0; k < 7; ++k) {
        const EncodedRecord e = EncodeScheduleRecord(k < records.size() ? records[k] : ScheduleRecord{});
        EXPECT_TRUE(e.ok());
        bytes.append((*e).begin(), (*e).end());
    }
    s.WriteFile("LIIKENNE.DTA", bytes);
    StartDemoAt(s, "2026-11-25 16:25:30", 1, Antennas::None);
    s.RunFor(600);
    Program program;
    std::vector<TopRow> rows;
    EXPECT_EQ(RunDemo(s, program,
                      [&](const Program& pr, const Platform&, PassEnd end) {
                          if (end != PassEnd::Paced) return;
                          const SatelliteState& st = pr.satellite.state;
                          rows.push_back({pr.satellite.time.UtcHours, static_cast<int>(st.OrbitPhase),
                                          static_cast<int>(st.ElevationWhole), s.Row(1)});
                      }),
              kExitBoundReached);
    return rows;
}

ScheduleRecord Record(const std::string& kind, int count) {
    ScheduleRecord r;
    r.SatelliteName = "ISS";
    r.Kind = kind;
    (kind == "phase" ? r.PhaseCount : r.PeriodCount) = static_cast<int16_t>(count);
    return r;
}

// Checks the rise: below the horizon row 1 carries no label; from the first
// pass at or above 0° on, `label` stands at its start.
void ExpectLabelFromTheRise(const std::vector<TopRow>& rows, const std::string& label) {
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.front().elevation, 0);
    bool up = false;
    for (const TopRow& r : rows) {
        up = up || r.elevation >= 0;
        if (up)
            ASSERT_EQ(r.text.substr(0, label.size()), label) << r.utcHours;
        else
            ASSERT_EQ(r.text.find(label), std::string::npos) << r.utcHours;
    }
    EXPECT_TRUE(up);
}

TEST(ScheduleRun, ThePhaseModeChangesWithTheOrbitPhaseThroughPerigee) {
    // Two records for the ISS: the later one counts. Its first entry, with a
    // one-letter name, runs through perigee.
    ScheduleRecord earlier = Record("phase", 1);
    earlier.PhaseName[0] = "X";
    earlier.PhaseEnd[0] = 255;
    ScheduleRecord later = Record("phase", 3);
    later.PhaseName = {"B", "L", "U"};
    later.PhaseStart = {250, 11, 21};
    later.PhaseEnd = {10, 20, 249};
    const std::vector<TopRow> rows = TopRowsThroughThePass({earlier, ScheduleRecord{}, later});
    ExpectLabelFromTheRise(rows, "Modealue  250-PERIGEE-249");
    std::set<std::string> seen;
    for (const TopRow& r : rows) {
        if (r.elevation < 0) continue;
        const std::string expected = r.phase >= 250 || r.phase <= 10 ? "B  250- 10"
                                     : r.phase <= 20                 ? "L   11- 20"
                                                                     : "U   21-249";
        ASSERT_EQ(r.text.substr(30, 15), "Mode " + expected) << "phase " << r.phase;
        seen.insert(expected);
    }
    EXPECT_EQ(seen.size(), 3u);  // the pass sees all three entries
}

TEST(ScheduleRun, TheTimeScheduleShowsTheRunningPeriodAndNoneBetween) {
    // 14:00-14:29 A and 14:31-15:00 D on 25 November; nothing from 14:29 to 14:31.
    ScheduleRecord r = Record("time", 2);
    r.PeriodStart[0] = kNovember25 + 14.0 / 24;
    r.PeriodEnd[0] = kNovember25 + (14 + 29.0 / 60) / 24;
    r.PeriodStart[1] = kNovember25 + (14 + 31.0 / 60) / 24;
    r.PeriodEnd[1] = kNovember25 + 15.0 / 24;
    r.PeriodMark[0] = "A";
    r.PeriodMark[1] = "D";
    const std::vector<TopRow> rows = TopRowsThroughThePass({r});
    ExpectLabelFromTheRise(rows, "Transp. aikarajat");
    std::set<std::string> seen;
    for (const TopRow& row : rows) {
        if (row.elevation < 0) continue;
        const double minutes = (row.utcHours - 14) * 60;
        // Keep clear of the boundary minutes, where the pass and its clock reading differ.
        if (std::fabs(minutes - 29) < 0.05 || std::fabs(minutes - 31) < 0.05) continue;
        const std::string expected = minutes < 29   ? "25.11. UTC 1400A25.11. UTC 1429"
                                     : minutes < 31 ? std::string(31, ' ')
                                                    : "25.11. UTC 1431D25.11. UTC 1500";
        ASSERT_EQ(row.text.substr(18, 32), expected + " ") << minutes;
        seen.insert(expected);
    }
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace kiertola::testing
