// The pass search step by step on its own instant: coarse and fine steps,
// the rise, peak and set with their texts, a grazing pass, a rise at 00:00
// UTC, the r option's give-up, the search limit, the housekeeping, and the
// countdown and time-left texts.
#include "orbit/pass_prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "orbit/geometry.h"
#include "orbit/propagation.h"
#include "orbit/tle_file.h"
#include "tracking_rig.h"

namespace kiertola::testing {
namespace {

constexpr double kSecond = 1.0 / 86400;

struct StepRecord {
    double day = 0;
    double elevation = 0;
    SearchPhase phase = SearchPhase::Idle;
};

// One search run to its end with the orbit-layer functions alone.
struct Search {
    ElementSet elements;
    StationGeometry station;
    SatelliteConstants constants;
    PassPrediction pp;
    Screen screen;
    MessageRows rows;
    TimeBase time;  // the real instant, which the search must leave alone
    OrbitOrientation orientation;
    std::vector<StepRecord> steps;
    SearchStep last;
    bool prepared = false;  // constants prepared once, as for a satellite kept current

    explicit Search(const ElementsRecord& record, StationGeometry st = DemoStation())
        : elements(ElementSetFromRecord(record)), station(st) {
        rows.Set(1, 2, 3);
        ResetOrbitNumber(orientation);
    }

    // slot: whose results the search writes; giveUp: pair mode with the r option.
    Search& Run(double startDay, int slot = 0, bool giveUp = false) {
        time = TimeAt(startDay);
        if (!prepared) constants = PrepareSatellite(elements, startDay, station, {});
        pp.SearchRequested = true;
        EXPECT_TRUE(SearchStarts(pp, -1));
        StartSearch(pp, time, orientation, screen, rows);
        const SearchContext c{elements, constants, station, slot, {slot == 0, slot == 1}, giveUp};
        steps.clear();
        for (int k = 0; k < 100000; ++k) {
            const double day = pp.SearchTime.CurrentDay;
            const SearchPhase phase = PhaseOf(pp);
            last = PassSearchStep(pp, c, screen, rows);
            steps.push_back({day, pp.SearchSatellite.Elevation, phase});
            if (last.outcome != StepOutcome::Step || last.endTrack) break;
        }
        return *this;
    }
    const PassSlot& slot(int k = 0) const { return pp.Slots[static_cast<std::size_t>(k)]; }
    double Period() const { return 1 / elements.MeanMotion; }
};

// The clock texts the display shows at an instant of 2026.
std::string ClockAt(double day) {
    const TimeBase t = TimeAt(day);
    return " UTC " + t.ClockHHMMText + " " + t.ClockDateText;
}

double ElevationAt(const Search& s, double day) {
    OrbitOrientation o;
    ResetOrbitNumber(o);
    return SatelliteAt(s.elements, s.constants, o, s.station, day).Elevation;
}

// Late on 25 November 2026 the ISS is below the horizon of Helsinki; its
// next pass comes after midnight.
constexpr double kLateEvening = 329.9;

TEST(PassSearch, BelowTheHorizonStepsCoarseThenFineToTheRisePeakAndSet) {
    Search s(DemoRecord("ISS (ZARYA)"));
    const TimeBase before = TimeAt(kLateEvening);
    s.Run(kLateEvening);
    ASSERT_EQ(s.last.outcome, StepOutcome::Step);
    ASSERT_TRUE(s.last.endTrack);
    EXPECT_EQ(PhaseOf(s.pp), SearchPhase::Complete);

    // In the AOS phase a step is 1% of the period below -3 degrees and 0.2%
    // above; in the LOS phase always 0.2%; the peak step does not move.
    int coarse = 0, fine = 0;
    for (std::size_t k = 0; k + 1 < s.steps.size(); ++k) {
        const StepRecord& r = s.steps[k];
        const double step = s.steps[k + 1].day - r.day;
        if (r.phase == SearchPhase::AosPhase && s.steps[k + 1].phase == SearchPhase::LosPhase) {
            EXPECT_EQ(step, 0) << k;
            continue;
        }
        const bool isCoarse = r.phase == SearchPhase::AosPhase && r.elevation <= kFineBelow;
        EXPECT_NEAR(step, (isCoarse ? 0.01 : 0.002) * s.Period(), 1e-12) << k;
        (isCoarse ? coarse : fine)++;
    }
    EXPECT_GT(coarse, 50);
    EXPECT_GT(fine, 20);

    // The rise is the first instant above -0.3 degrees, the set the first at
    // or below -0.1 after the peak, both with the predicted clock and date.
    const PassSlot& slot = s.slot();
    std::size_t rise = 0;
    while (s.steps[rise].elevation <= kAosThreshold) ++rise;
    ASSERT_GT(rise, 0u);
    EXPECT_EQ(slot.AosDay, s.steps[rise].day);
    EXPECT_GT(slot.AosDay, 330.0);  // after midnight: the date is the next day's
    EXPECT_EQ(s.pp.AosText, "AOS:" + ClockAt(slot.AosDay));
    EXPECT_EQ(s.pp.AosText.substr(14), "26.11.");
    EXPECT_EQ(slot.AosClock, TimeAt(slot.AosDay).ClockHHMM);
    EXPECT_EQ(slot.LosDay, s.steps.back().day);
    EXPECT_LE(s.steps.back().elevation, kLosThreshold);
    EXPECT_GT(s.steps[s.steps.size() - 2].elevation, kLosThreshold);
    EXPECT_EQ(s.pp.LosText, "LOS:" + ClockAt(slot.LosDay));

    double highest = -90, peakDay = 0;
    for (const StepRecord& r : s.steps)
        if (r.elevation > highest) highest = r.elevation, peakDay = r.day;
    EXPECT_EQ(slot.PassPeak, highest);
    EXPECT_GT(highest, 0);
    // Made at the first step after the peak, which is one fine step later.
    EXPECT_EQ(s.pp.PeakText, "El--> " + FormatWhole(highest, 2) + ClockAt(peakDay + 0.002 * s.Period()));
    EXPECT_EQ(slot.QsoMinutesText, FormatWhole((slot.LosDay - slot.AosDay) * 1440, 3));

    // The real instant and its clock were never moved.
    EXPECT_EQ(s.time.CurrentDay, before.CurrentDay);
    EXPECT_EQ(s.time.ClockDayBase, before.ClockDayBase);
    EXPECT_EQ(s.time.ClockDateText, before.ClockDateText);
    EXPECT_FALSE(s.orientation.Valid);
    EXPECT_GT(s.pp.Steps, 100);
}

TEST(PassSearch, StartWritesQrxAndClearsTheMessageRows) {
    Search s(DemoRecord("ISS (ZARYA)"));
    for (int row = 1; row <= 3; ++row) {
        s.screen.GotoXY(1, row);
        s.screen.Write(std::string(80, 'x').substr(0, row == 1 ? 80 : 79));
    }
    s.pp.SearchRequested = true;
    EXPECT_FALSE(SearchStarts(s.pp, 0));  // only below the horizon
    StartSearch(s.pp, TimeAt(kLateEvening), s.orientation, s.screen, s.rows);
    EXPECT_EQ(s.screen.RowText(1), std::string(37, ' ') + "QRX !" + std::string(38, ' '));
    EXPECT_EQ(s.screen.RowText(2), std::string(80, ' '));
    EXPECT_EQ(s.screen.RowText(3), std::string(80, ' '));
    EXPECT_EQ(PhaseOf(s.pp), SearchPhase::AosPhase);
    EXPECT_FALSE(s.pp.SearchRequested);
    EXPECT_EQ(s.pp.SearchStart, kLateEvening);
}

// The ISS moved in time by whole fractions of a day: the epoch later by
// `days` and the node turned by the Earth's rotation in that time give the
// same passes over the station, `days` later.
ElementsRecord IssLaterBy(double days) {
    ElementsRecord r = DemoRecord("ISS (ZARYA)");
    r.EpochDay += days;
    r.Node = std::fmod(r.Node + days * 1.0027379093 * 360, 360);
    return r;
}

TEST(PassSearch, RiseAt0000UtcIsFoundAndKeepsItsPassLength) {
    Search first(DemoRecord("ISS (ZARYA)"));
    first.Run(kLateEvening);
    const double rise = first.slot().AosDay;
    // 10 s after the next midnight, where the display clock reads 0000 (the
    // search instant may be held at midnight while the clock rolls early, so
    // the rise may come a fine step later).
    const double shift = std::ceil(rise) + 10 * kSecond - rise;
    Search s(IssLaterBy(shift));
    s.Run(kLateEvening + shift);
    const PassSlot& slot = s.slot();
    ASSERT_NEAR(slot.AosDay, std::ceil(rise) + 10 * kSecond, 0.002 * s.Period());
    EXPECT_EQ(slot.AosClock, 0);
    EXPECT_EQ(s.pp.AosText.substr(0, 13), "AOS: UTC 0000");
    EXPECT_TRUE(RiseFound(slot));
    EXPECT_EQ(slot.QsoMinutesText, first.slot().QsoMinutesText);
    // The countdown line still shows the pass length.
    EXPECT_EQ(CountdownLine(s.pp, 0, slot.AosDay - 0.5 / 24),
              " 1.  0.30 hh.mm " + slot.QsoMinutesText + " min ");
}

TEST(PassSearch, GrazingPassGivesNoRiseToTheNextPass) {
    // From 70.5 N the ISS passes at 329.54 with its highest elevation between
    // -0.3 and 0 degrees; the next revolution brings a pass above 1 degree.
    const StationGeometry north = MakeStationGeometry(70.5, 24.9384, 0.030);
    Search s(DemoRecord("ISS (ZARYA)"), north);
    s.constants = PrepareSatellite(s.elements, 329.5, north, {});
    double grazing = -90, next = -90;
    for (double d = 329.5; d < 329.58; d += 5 * kSecond) grazing = std::max(grazing, ElevationAt(s, d));
    for (double d = 329.58; d < 329.64; d += 5 * kSecond) next = std::max(next, ElevationAt(s, d));
    ASSERT_GT(grazing, kAosThreshold);
    ASSERT_LT(grazing, 0);
    ASSERT_GT(next, 1);

    s.Run(329.5);
    const PassSlot& slot = s.slot();
    EXPECT_GT(slot.AosDay, 329.58);  // the rise of the pass that reaches the horizon
    EXPECT_NEAR(slot.PassPeak, next, 0.05);
    EXPECT_GT(ElevationAt(s, slot.AosDay), kAosThreshold);
    EXPECT_LE(ElevationAt(s, slot.AosDay - 0.002 * s.Period()), kAosThreshold);
    EXPECT_LT(std::stod(slot.QsoMinutesText), 15);
    EXPECT_EQ(s.pp.AosText, "AOS:" + ClockAt(slot.AosDay));
}

TEST(PassSearch, ROptionGivesUpOnlyWhileNoRiseIsRecorded) {
    // The ISS's first pass of 25 November after hours without one: a search
    // started a period and two minutes before its rise finds no rise in a
    // period; one started a period less two minutes before it records the
    // rise within the period, and its peak and set after it.
    Search plain(DemoRecord("ISS (ZARYA)"));
    plain.Run(329.2);
    const double rise = plain.slot().AosDay;
    const double period = plain.Period();

    Search cut(DemoRecord("ISS (ZARYA)"));
    cut.Run(rise - period - 2.0 / 1440, 1, true);
    EXPECT_EQ(cut.last.outcome, StepOutcome::GaveUp);
    EXPECT_TRUE(cut.last.endTrack);
    EXPECT_NEAR(cut.slot(1).AosDay, rise - 2.0 / 1440, 1e-9);  // where it stopped
    EXPECT_EQ(cut.slot(1).AosClock, kClockCutShort);
    EXPECT_EQ(PhaseOf(cut.pp), SearchPhase::Idle);
    EXPECT_FALSE(cut.pp.SearchRequested);

    Search late(DemoRecord("ISS (ZARYA)"));
    late.Run(rise - period + 2.0 / 1440, 1, true);
    EXPECT_EQ(late.last.outcome, StepOutcome::Step);
    EXPECT_EQ(PhaseOf(late.pp), SearchPhase::Complete);
    EXPECT_NEAR(late.slot(1).AosDay, rise, 0.002 * period);
    EXPECT_GT(late.slot(1).LosDay, late.pp.SearchStart + period);
    EXPECT_NE(late.slot(1).AosClock, kClockCutShort);
}

TEST(PassSearch, LimitEndsASearchThatNeverRisesOrNeverSets) {
    const ElementsRecord geo = DemoRecord("ES'HAIL 2");
    const std::string beyond = " yli 10 vrk";
    {
        // Up for Helsinki: the rise is now (the forced start), the set never comes.
        Search up(geo);
        up.Run(330.0);
        EXPECT_EQ(PhaseOf(up.pp), SearchPhase::Complete);
        EXPECT_TRUE(up.last.endTrack);
        EXPECT_EQ(up.slot().AosDay, 330.0);
        EXPECT_NE(up.slot().AosClock, kClockCutShort);
        EXPECT_EQ(up.pp.LosText, "LOS:" + beyond + "     ");
        EXPECT_EQ(up.slot().LosDay, 330.0 + kSearchLimitDays);
        EXPECT_EQ(up.slot().QsoMinutesText, "----");
        EXPECT_TRUE(up.slot().LosBeyondLimit);
        EXPECT_LE(up.pp.SearchTime.CurrentDay, 330.0 + kSearchLimitDays + 0.01);
    }
    {
        // Below it for a station in the other hemisphere, half a turn away.
        Search down(geo, MakeStationGeometry(-60.0, -155.0, 0));
        down.Run(330.0);
        EXPECT_EQ(PhaseOf(down.pp), SearchPhase::Complete);
        EXPECT_EQ(down.slot().AosDay, 330.0 + kSearchLimitDays);
        EXPECT_EQ(down.slot().AosClock, kClockCutShort);
        EXPECT_EQ(down.pp.AosText, "AOS:" + beyond + "     ");
        EXPECT_EQ(down.pp.PeakText, "El-->" + beyond + "        ");
        EXPECT_EQ(down.pp.LosText, "LOS:" + beyond + "     ");
        EXPECT_TRUE(down.slot().LosBeyondLimit);
        EXPECT_LT(down.pp.Steps, 1100);  // coarse steps of 0.01 day
        EXPECT_EQ(CountdownLine(down.pp, 0, 330.0), " 1. 240.00 hh.mm  El < 0 ");
    }
    {
        // A low orbit over the equator never rises for a station near the pole.
        ElementsRecord equatorial = DemoRecord("ISS (ZARYA)");
        equatorial.Inclination = 5;
        Search polar(equatorial, MakeStationGeometry(85.0, 24.9, 0));
        polar.Run(330.0);
        EXPECT_EQ(polar.slot().AosClock, kClockCutShort);
        EXPECT_EQ(polar.slot().AosDay, 330.0 + kSearchLimitDays);
    }
    {
        // A set found by a later search is the slot's own again.
        Search later(DemoRecord("ISS (ZARYA)"));
        later.pp.Slots[0].LosBeyondLimit = true;
        later.Run(330.0);
        EXPECT_LT(later.slot().LosDay, 330.0 + 1);
        EXPECT_FALSE(later.slot().LosBeyondLimit);
    }
}

TEST(PassSearch, HousekeepingSwitchesTheROptionOffAndForcesTheStart) {
    struct Case {
        const char* what;
        double aos1, clock1, aos2, clock2;
        bool pair, forced;
        double elevationWhole;
        bool rOff;
        double elevationAfter, aos2After;
        bool forcedAfter;
    };
    const Case cases[] = {
        {"rises 0.0006 day apart", 330.1, 1200, 330.1006, 1201, true, false, -5, true, -5, 330.1006, false},
        {"rises 0.0008 day apart", 330.1, 1200, 330.1008, 1201, true, false, -5, false, -5, 330.1008, false},
        {"both cut short", 330.1, -1, 330.3, -1, true, false, -5, true, -5, 330.3, false},
        {"one cut short", 330.1, -1, 330.3, 1500, true, false, -5, false, -5, 330.3, false},
        {"no pair: slot 2 held at 2.0", 330.1, 1200, 1.0, 0, false, false, -5, false, -5, 2.0, false},
        {"slot 2 not yet searched", 330.1, 1200, 1.0, 0, true, true, 12, false, -0.1, 1.0, false},
        {"forced start while up", 330.1, 1200, 330.3, 1500, true, true, 12, false, -0.1, 330.3, false},
        {"forced start waits below", 330.1, 1200, 330.3, 1500, true, true, -2, false, -2, 330.3, true},
    };
    for (const Case& c : cases) {
        PassPrediction pp;
        pp.Slots[0].AosDay = c.aos1;
        pp.Slots[0].AosClock = c.clock1;
        pp.Slots[1].AosDay = c.aos2;
        pp.Slots[1].AosClock = c.clock2;
        pp.ForcedStart = c.forced;
        const Housekeeping h = PassHousekeeping(pp, c.pair, c.elevationWhole);
        EXPECT_EQ(h.rOptionOff, c.rOff) << c.what;
        EXPECT_EQ(h.elevationWhole, c.elevationAfter) << c.what;
        EXPECT_EQ(pp.Slots[1].AosDay, c.aos2After) << c.what;
        EXPECT_EQ(pp.ForcedStart, c.forcedAfter) << c.what;
    }
}

TEST(PassSearch, CountdownTexts) {
    const double now = 330.25;
    const double minute = 1.0 / 1440;
    struct Case {
        double t;
        const char* text;
    };
    const Case cases[] = {
        {now + (2 * 60 + 59 + 50.0 / 60) * minute, " 3.00 hh.mm "},  // 2.99722 + 0.0083 = 3.00552
        {now + 83 * minute, " 1.23 hh.mm "},
        {now + 0.5 * minute, " 0.00 hh.mm "},
        {now, " 0.00 hh.mm "},
        {now + 100 * 60 * minute, "100.00 hh.mm "},
        {now - minute, " -- --              "},
    };
    for (const Case& c : cases) EXPECT_EQ(CountdownText(c.t, now), c.text) << c.text;

    PassPrediction pp;
    pp.Slots[0] = {now + 83 * minute, 1429, now + 95.4 * minute, 40, FormatWhole(12.4, 3)};
    pp.Slots[1] = {now + 30 * minute, kClockCutShort, 0, 0, " 99"};
    EXPECT_EQ(CountdownLine(pp, 0, now), " 1.  1.23 hh.mm  12 min ");
    EXPECT_EQ(CountdownLine(pp, 1, now), " 2.  0.30 hh.mm  El < 0 ");
    EXPECT_EQ(CountdownLine(pp, 0, now + 84 * minute), " 1.  -- --              ");
    pp.Slots[0].AosDay = kAosInPass;
    EXPECT_EQ(CountdownLine(pp, 0, now), " 1.  -- --              ");
}

TEST(PassSearch, PassLinesRiseRequestAndTimeLeft) {
    PassPrediction pp;
    Screen s;
    MessageRows rows;
    rows.Set(1, 2, 3);
    pp.AosText = "AOS: UTC 1234 26.11.";
    pp.PeakText = "El--> 45 UTC 1240 26.11.";
    pp.LosText = "LOS: UTC 1246 26.11.";
    WritePassLines(s, pp, 0);  // up: nothing
    EXPECT_EQ(s.RowText(1), std::string(80, ' '));
    WritePassLines(s, pp, -1);
    EXPECT_EQ(s.RowText(1), pp.AosText + std::string(6, ' ') + pp.PeakText + std::string(8, ' ') +
                                pp.LosText + std::string(2, ' '));

    // Each rise requests exactly one search, for after the set.
    EXPECT_FALSE(BeginPassLines(pp, s, rows, -1));
    EXPECT_TRUE(BeginPassLines(pp, s, rows, 0));
    EXPECT_EQ(s.RowText(1), std::string(80, ' '));
    EXPECT_TRUE(pp.PassLinesShown && pp.SearchRequested);
    EXPECT_FALSE(BeginPassLines(pp, s, rows, 5));

    pp.Slots[1].LosDay = 330.0 + 7.6 / 1440;
    EXPECT_EQ(QsoRemainingText(pp, 1, 3, 330.0), std::string(12, ' '));  // no search has found its set
    pp.LosFound = true;
    EXPECT_EQ(QsoRemainingText(pp, 1, 3, 330.0), "QSO    8 min");
    EXPECT_EQ(QsoRemainingText(pp, 1, 3, 330.01), "QSO    0 min");
    EXPECT_EQ(QsoRemainingText(pp, 1, -1, 330.0), std::string(12, ' '));
}

// The minutes left keep the field's 12 characters: a set more than 9999
// minutes ahead in days, and one beyond the search limit as that limit,
// however long the satellite has stayed up since.
TEST(PassSearch, TimeLeftInThePassKeepsItsWidth) {
    struct Case {
        double los;
        bool beyondLimit;
        double now;
        const char* text;
    };
    const double limit = 330.0 + kSearchLimitDays;
    const Case cases[] = {
        {330.0 + 7.6 / 1440, false, 330.0, "QSO    8 min"},
        {330.0 + 9999.4 / 1440, false, 330.0, "QSO 9999 min"},
        {330.0 + 9999.6 / 1440, false, 330.0, "QSO  6.9 vrk"},
        {330.0 + 14000.0 / 1440, false, 330.0, "QSO  9.7 vrk"},
        {limit, false, 330.0, "QSO 10.0 vrk"},  // a set found at the limit itself
        {limit, true, 330.0, "QSO  >10 vrk"},
        {limit, true, 333.5, "QSO  >10 vrk"},
        {limit, true, 345.0, "QSO  >10 vrk"},  // the limit has passed, the satellite is still up
    };
    for (const Case& c : cases) {
        PassPrediction pp;
        pp.LosFound = true;
        pp.Slots[0].LosDay = c.los;
        pp.Slots[0].LosBeyondLimit = c.beyondLimit;
        EXPECT_EQ(QsoRemainingText(pp, 0, 20, c.now), c.text) << c.los << " " << c.now;
    }
}

TEST(PassSearch, RiseFoundAndDayShiftKeepTheMarkers) {
    const PassSlot found{330.5, 0, 330.51, 20, " 14"};
    EXPECT_TRUE(RiseFound(found));
    EXPECT_FALSE(RiseFound({330.5, kClockCutShort, 0, 0, ""}));
    EXPECT_FALSE(RiseFound({kAosNotYetKnown, 1200, 0, 0, ""}));
    EXPECT_FALSE(RiseFound({kAosNoPair, 1200, 0, 0, ""}));

    PassPrediction pp;
    pp.Slots[0] = {370.25, 600, 370.26, 10, " 14"};
    pp.Slots[1] = {kAosNotYetKnown, 0, 0, 0, ""};
    pp.SearchStart = 369.9;
    ShiftPassDays(pp, -365);
    EXPECT_NEAR(pp.Slots[0].AosDay, 5.25, 1e-9);
    EXPECT_NEAR(pp.Slots[0].LosDay, 5.26, 1e-9);
    EXPECT_EQ(pp.Slots[1].AosDay, kAosNotYetKnown);
    EXPECT_EQ(pp.Slots[1].LosDay, 0);
    EXPECT_NEAR(pp.SearchStart, 4.9, 1e-9);
    for (double marker : {kAosInPass, kAosNoPair}) {
        pp.Slots[1].AosDay = marker;
        ShiftPassDays(pp, 366);
        EXPECT_EQ(pp.Slots[1].AosDay, marker);
    }
}

// --- against an independent model -------------------------------------------------

struct ReferencePass {
    double aos = 0, peakDay = 0, peak = 0, los = 0;
};

// tests/data/reference/passes.csv, written by tools/reference/make_pass_reference.py.
std::map<std::string, std::vector<ReferencePass>> ReadReferencePasses() {
    std::ifstream in(std::string(KIERTOLA_SOURCE_DIR) + "/tests/data/reference/passes.csv");
    EXPECT_TRUE(in.good());
    std::map<std::string, std::vector<ReferencePass>> passes;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        // The name may hold anything but commas are counted from the end.
        double v[4];
        for (int k = 3; k >= 0; --k) {
            const std::size_t comma = line.rfind(',');
            v[k] = std::stod(line.substr(comma + 1));
            line.resize(comma);
        }
        passes[line].push_back({v[0], v[1], v[2], v[3]});
    }
    return passes;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The searches of the tracking loop over two days from each low orbit's
// epoch, one after the other as the loop starts them (when the satellite is
// below the horizon after its set), against SGP4's crossings of the same
// thresholds, with the pass lengths shown.
TEST(PassReference, SearchesFindTheRisePeakAndSetOfEveryLowOrbitPass) {
    const auto reference = ReadReferencePasses();
    ASSERT_EQ(reference.size(), 7u);
    std::vector<double> aosMiss, losMiss;
    double worstPeak = 0;
    int wholeMinutePasses = 0;
    for (const TwoLineElements& set : DemoTle()) {
        if (!reference.count(set.Name)) continue;
        SCOPED_TRACE(set.Name);
        Search s(ToElementsRecord(set));
        const double epoch = s.elements.EpochDay, end = epoch + 2;
        s.constants = PrepareSatellite(s.elements, epoch, s.station, {});
        s.prepared = true;
        std::vector<PassSlot> ours;
        for (double day = epoch; day < end;) {
            OrbitOrientation o;
            ResetOrbitNumber(o);
            while (SatelliteAt(s.elements, s.constants, o, s.station, day).ElevationWhole >= 0)
                day += 10 * kSecond;
            s.Run(day);
            ASSERT_EQ(PhaseOf(s.pp), SearchPhase::Complete);
            if (s.slot().LosDay < end && s.slot().AosDay > day) ours.push_back(s.slot());
            day = s.slot().LosDay;
        }
        const std::vector<ReferencePass>& theirs = reference.at(set.Name);
        for (const ReferencePass& r : theirs) {
            const auto match = std::find_if(ours.begin(), ours.end(), [&](const PassSlot& p) {
                return std::fabs(p.AosDay - r.aos) < 0.005;
            });
            ASSERT_NE(match, ours.end()) << "no pass found at " << r.aos;
            const double aos = (match->AosDay - r.aos) * 86400, los = (match->LosDay - r.los) * 86400;
            EXPECT_LT(std::fabs(aos), 60) << r.aos;
            EXPECT_LT(std::fabs(los), 60) << r.aos;
            EXPECT_LT(std::fabs(match->PassPeak - r.peak), 1.0) << r.aos;
            // The pass length shown, in whole minutes: where the reference's
            // length lies within 0.15 minute of a whole number the model's
            // few seconds cannot move it, and that number is shown (a pass of
            // 20.9 minutes shows 21).
            const double minutes = (r.los - r.aos) * 1440, whole = std::round(minutes);
            if (std::fabs(minutes - whole) < 0.15) {
                EXPECT_EQ(match->QsoMinutesText, FormatWhole(whole, 3)) << r.aos << ": " << minutes << " min";
                ++wholeMinutePasses;
            }
            aosMiss.push_back(std::fabs(aos));
            losMiss.push_back(std::fabs(los));
            worstPeak = std::max(worstPeak, std::fabs(match->PassPeak - r.peak));
        }
        // and no pass of ours that the reference does not have
        EXPECT_EQ(ours.size(), theirs.size());
    }
    ASSERT_EQ(aosMiss.size(), 128u);
    EXPECT_EQ(wholeMinutePasses, 50);
    EXPECT_LT(Median(aosMiss), 20);
    EXPECT_LT(Median(losMiss), 20);
    std::cout << std::fixed << std::setprecision(1) << aosMiss.size() << " passes: AOS median "
              << Median(aosMiss) << " s worst " << *std::max_element(aosMiss.begin(), aosMiss.end())
              << " s, LOS median " << Median(losMiss) << " s worst "
              << *std::max_element(losMiss.begin(), losMiss.end()) << " s, highest elevation worst "
              << std::setprecision(2) << worstPeak << " degrees\n"
              << std::defaultfloat;
}

// Under SGP4 the search follows Skyfield's SGP4 itself: each of its passes
// starts a quarter of an hour before the rise, and the search finds the
// rise and the set where its own steps first cross the thresholds (late by
// at most one step: the coarse 1% of the period below -3 degrees, the fine
// 0.2% after), and a highest elevation at most a step's worth below (near
// a degree on a pass straight overhead). What the two frames leave (some
// thousandths of a degree: Skyfield's UT1 and its WGS-84 station) moves a
// slow set by a few seconds.
TEST(PassReference, UnderSgp4TheSearchesMeetSkyfieldsPassesToTheirOwnSteps) {
    const auto reference = ReadReferencePasses();
    std::vector<double> aosLate, losLate;
    double worstPeak = 0;
    for (const TwoLineElements& set : DemoTle()) {
        const auto theirs = reference.find(set.Name);
        if (theirs == reference.end()) continue;
        SCOPED_TRACE(set.Name);
        const ElementsRecord record = ToElementsRecord(set);
        Search s(record);
        s.constants = PrepareSatellite(s.elements, s.elements.EpochDay, s.station, {});
        std::vector<TleFileEntry> lines = EmptyTleEntries();
        lines[0] = TleEntryOf(record.Name, set.Line1, set.Line2);
        s.constants.Sgp4 = Sgp4ForSlot(record, lines, 0).model;
        ASSERT_TRUE(s.constants.Sgp4.has_value());
        s.prepared = true;
        const double period = s.Period();
        for (const ReferencePass& r : theirs->second) {
            s.Run(r.aos - 0.25 / 24);
            ASSERT_EQ(PhaseOf(s.pp), SearchPhase::Complete) << r.aos;
            const double aos = (s.slot().AosDay - r.aos) / kSecond, los = (s.slot().LosDay - r.los) / kSecond;
            const double frames = 5;  // seconds
            EXPECT_GE(aos, -frames) << r.aos;
            EXPECT_LE(aos, kCoarseStep * period / kSecond + frames) << r.aos;
            EXPECT_GE(los, -frames) << r.aos;
            EXPECT_LE(los, kFineStep * period / kSecond + frames) << r.aos;
            EXPECT_LE(s.slot().PassPeak, r.peak + 0.02) << r.aos;
            EXPECT_GE(s.slot().PassPeak, r.peak - 1) << r.aos;
            aosLate.push_back(aos);
            losLate.push_back(los);
            worstPeak = std::max(worstPeak, r.peak - s.slot().PassPeak);
        }
    }
    ASSERT_EQ(aosLate.size(), 128u);
    std::cout << std::fixed << std::setprecision(1) << "SGP4: " << aosLate.size()
              << " passes: AOS late by median " << Median(aosLate) << " s, "
              << *std::min_element(aosLate.begin(), aosLate.end()) << ".."
              << *std::max_element(aosLate.begin(), aosLate.end()) << " s, LOS late by median "
              << Median(losLate) << " s, " << *std::min_element(losLate.begin(), losLate.end()) << ".."
              << *std::max_element(losLate.begin(), losLate.end())
              << " s, highest elevation below by at most " << std::setprecision(3) << worstPeak
              << " degrees\n"
              << std::defaultfloat;
}

}  // namespace
}  // namespace kiertola::testing
