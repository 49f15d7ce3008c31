// The pass search as the tracking loop runs it on the demo station: the
// steps through future times, the texts it leaves, the instant it gives
// back, the keys during a search and the satellites that never rise or set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "map/base_map.h"
#include "orbit/element_set.h"
#include "orbit/pass_prediction.h"
#include "orbit/propagation.h"
#include "pass_scenarios.h"
#include "tracking_rig.h"

namespace kiertola::testing {
namespace {

// "hhmm dd.mm." of a day number of 2026 (1 January 00:00 UTC = 1.0), the
// minutes rounded as the display clock rounds them.
std::string ClockTextsOfDay(double day) {
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double minutesOfDay = std::floor((day - std::floor(day)) * 1440 + 0.51);
    int dayOfYear = static_cast<int>(std::floor(day));
    if (minutesOfDay >= 1440) {
        minutesOfDay -= 1440;
        ++dayOfYear;
    }
    int month = 0;
    while (dayOfYear > kMonthDays[month]) dayOfYear -= kMonthDays[month++];
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d %02d.%02d.", static_cast<int>(minutesOfDay) / 60,
                  static_cast<int>(minutesOfDay) % 60, dayOfYear, month + 1);
    return text;
}

// The base map's pixel under (x, y), from the whole-map image saved after drawing.
int BaseMapPixel(const MapState& map, int x, int y) {
    const MapRect r = MapAreaRect(MapArea::WholeMap);
    const Image& image = map.areas[static_cast<std::size_t>(MapArea::WholeMap)];
    return image.pixels[static_cast<std::size_t>((y - r.y1) * image.width + (x - r.x1))];
}

// One step of a search as the loop saw it: the elevation the step computed
// and the search instant it moved on to.
struct SeenStep {
    double elevation = 0, nextDay = 0, realDay = 0;
    SearchPhase phase = SearchPhase::Idle;
    std::string row1;
};

TEST(PassSearchScenario, BelowTheHorizonTheSearchStepsCoarseThenFineDrawsTheTrackAndGivesTheInstantBack) {
    // The ISS at 14:00 UTC on 25 November is far below the horizon of Helsinki.
    Session s;
    WriteDemoFiles(s);
    AnswerStartUp(s, {{1}});
    Program program;
    std::vector<SeenStep> steps;
    double searchStart = 0;
    bool searched = false;
    std::string row1AfterSearch;
    RunWatched(s, program, [&](const Program& pr, PassEnd end) {
        const PassPrediction& pp = pr.passes;
        if (end == PassEnd::SearchStep) {
            if (steps.empty()) searchStart = pp.SearchStart;
            steps.push_back({pp.SearchSatellite.Elevation, pp.SearchTime.CurrentDay,
                             pr.satellite.time.CurrentDay, PhaseOf(pp), s.Row(1)});
            searched = true;
        } else if (searched && pp.SearchIdle) {
            row1AfterSearch = s.Row(1);
            throw StopRun{};
        }
    });
    ASSERT_GT(steps.size(), 50u);
    const PassPrediction& pp = program.passes;
    const PassSlot& slot = pp.Slots[0];
    const double period = 1 / program.satellite.elements.set.MeanMotion;

    // Each step in the rise phase is 1 % of the period while the satellite is
    // below -3 degrees and 0.2 % above; the peak step moves nothing.
    int coarse = 0, fine = 0;
    double before = searchStart;
    for (const SeenStep& step : steps) {
        // The real instant stands still while the search runs, and "QRX !"
        // shows until the set clears it.
        EXPECT_EQ(step.realDay, searchStart);
        EXPECT_EQ(step.row1.substr(37, 5), step.phase == SearchPhase::Complete ? "     " : "QRX !");
        const double taken = (step.nextDay - before) / period;
        before = step.nextDay;
        if (taken == 0) continue;
        if (step.phase == SearchPhase::AosPhase && step.elevation < -3) {
            EXPECT_NEAR(taken, 0.01, 1e-9) << step.elevation;
            ++coarse;
            EXPECT_EQ(fine, 0) << "a coarse step after the fine ones";
        } else {
            EXPECT_NEAR(taken, 0.002, 1e-9) << step.elevation;
            ++fine;
        }
    }
    EXPECT_GT(coarse, 10);
    EXPECT_GT(fine, 10);

    // The rise, peak and set it found, in order, with their clock and date.
    EXPECT_GT(slot.AosDay, searchStart);
    EXPECT_LT(slot.AosDay, searchStart + 1);
    EXPECT_GT(slot.LosDay, slot.AosDay);
    EXPECT_GT(slot.AosClock, 0);
    EXPECT_GE(slot.PassPeak, 0);
    EXPECT_EQ(pp.AosText, "AOS: UTC " + ClockTextsOfDay(slot.AosDay));
    EXPECT_EQ(pp.LosText, "LOS: UTC " + ClockTextsOfDay(slot.LosDay));
    EXPECT_EQ(pp.PeakText.substr(0, 6), "El--> ");
    EXPECT_EQ(slot.QsoMinutesText, FormatWhole((slot.LosDay - slot.AosDay) * 1440, 3));
    EXPECT_EQ(row1AfterSearch.substr(0, pp.AosText.size()), pp.AosText);
    EXPECT_EQ(row1AfterSearch.substr(26, pp.PeakText.size()), pp.PeakText);
    EXPECT_EQ(row1AfterSearch.substr(58, pp.LosText.size()), pp.LosText);

    // Back at the real instant: the clock of the pass after the search is
    // the start's, a pass later.
    const TimeBase& t = program.satellite.time;
    EXPECT_NEAR(t.CurrentDay, searchStart, 1.0 / 86400);
    EXPECT_EQ(s.TextAt(36, 12, 7), " 14.00.");
    EXPECT_EQ(t.ClockDateText, "25.11.");

    // The track: one point per step that lay on the map, drawn in the
    // opposite colour of the base map under it (but where the close fine
    // steps fall on a pixel twice).
    const OverlayState& o = program.overlay;
    EXPECT_GT(o.lastTrackIndex, kTrackBase + 50);
    int drawn = 0;
    for (int k = kTrackBase + 1; k <= o.lastTrackIndex; ++k) {
        const auto i = static_cast<std::size_t>(k);
        drawn += s.screen().GetPixel(o.pointX[i], o.pointY[i]) !=
                 BaseMapPixel(program.map, o.pointX[i], o.pointY[i]);
    }
    EXPECT_GT(drawn, (o.lastTrackIndex - kTrackBase) * 3 / 4);
}

// The footprint points that show on the screen: the pixel is no longer the base map's.
int FootprintPointsShown(const Session& s, const Program& program) {
    const OverlayState& o = program.overlay;
    int shown = 0;
    for (int k = 1; k <= o.footprintCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        shown += s.screen().GetPixel(o.footprintX[i], o.footprintY[i]) !=
                 BaseMapPixel(program.map, o.footprintX[i], o.footprintY[i]);
    }
    return shown;
}

TEST(PassSearchScenario, ThePassTheSearchFoundIsFollowedWithItsFootprintTrackAndTexts) {
    // The search at the start runs below the horizon; at the rise that it
    // predicted the loop follows the pass: no second search, the footprint
    // circle drawn round the marker on every pass, the predicted track and
    // rise text kept.
    Session s;
    WriteDemoFiles(s);
    AnswerStartUp(s, {{1}});
    Program program;
    int upPasses = 0, searchStepsWhileUp = 0, passesWithoutFootprint = 0, trackAtRise = 0;
    std::string aosTextAtRise;
    RunWatched(s, program, [&](const Program& pr, PassEnd end) {
        if (pr.satellite.state.ElevationWhole < 0 && upPasses == 0) return;
        if (end == PassEnd::SearchStep) {
            ++searchStepsWhileUp;
            return;
        }
        if (upPasses++ == 0) {
            trackAtRise = pr.overlay.lastTrackIndex;
            aosTextAtRise = pr.passes.AosText;
        }
        const int count = pr.overlay.footprintCount;
        if (count < 60 || FootprintPointsShown(s, pr) < count * 9 / 10) ++passesWithoutFootprint;
        if (upPasses == 1200) throw StopRun{};
    });
    ASSERT_EQ(upPasses, 1200);
    EXPECT_EQ(searchStepsWhileUp, 0);
    EXPECT_EQ(passesWithoutFootprint, 0);
    EXPECT_GT(trackAtRise, kTrackBase + 50);
    EXPECT_EQ(program.overlay.lastTrackIndex, trackAtRise);
    EXPECT_EQ(program.passes.AosText, aosTextAtRise);
    EXPECT_TRUE(program.passes.LosFound);
    EXPECT_EQ(s.TextAt(18, 3, 4), "QSO ");
}

TEST(PassSearchScenario, AChangeWhileTheSatelliteIsUpStartsTheSearchAtOnce) {
    // 14:29 UTC: the ISS is in its pass over Helsinki (rise 14:27, set 14:37).
    Session s;
    WriteDemoFiles(s);
    AnswerStartUp(s, {{1}, 0, "2026-11-25 16:29:00"});
    Program program;
    double searchStart = 0, elevationAtStart = 0;
    int paced = 0;
    RunWatched(s, program, [&](const Program& pr, PassEnd end) {
        if (end == PassEnd::SearchStep && searchStart == 0) {
            searchStart = pr.passes.SearchStart;
            elevationAtStart = pr.satellite.state.Elevation;
        }
        if (end == PassEnd::Paced && searchStart > 0 && ++paced == 40) throw StopRun{};
    });
    ASSERT_GT(searchStart, 0);
    EXPECT_GT(elevationAtStart, 0.5);
    const PassSlot& slot = program.passes.Slots[0];
    // The rise is the instant of the change; the peak and set follow the pass.
    EXPECT_EQ(slot.AosDay, searchStart);
    EXPECT_EQ(program.passes.AosText, "AOS: UTC " + ClockTextsOfDay(searchStart));
    EXPECT_EQ(program.passes.AosText.substr(0, 13), "AOS: UTC 1429");
    EXPECT_GT(slot.LosDay, searchStart + 5.0 / 1440);
    EXPECT_LT(slot.LosDay, searchStart + 12.0 / 1440);
    EXPECT_GT(slot.PassPeak, program.satellite.state.Elevation);
    EXPECT_FALSE(program.passes.ForcedStart);
    // The pass is followed: the minutes to the set, the next search asked
    // for after it, the next-satellite file written.
    const double now = program.satellite.time.CurrentDay;
    EXPECT_EQ(s.TextAt(18, 3, 12), "QSO " + FormatWhole((slot.LosDay - now) * 1440, 4) + " min");
    EXPECT_TRUE(program.passes.PassLinesShown);
    EXPECT_TRUE(program.passes.SearchRequested);
    EXPECT_TRUE(s.FileExists("ISS.NXT"));
}

TEST(PassSearchScenario, F10DuringASearchIsLostAndASecondOneAfterItEnds) {
    Session s;
    WriteDemoFiles(s);
    AnswerStartUp(s, {{1}});
    s.Until("QRX !").Key("F10").Until("AOS: UTC").Key("F10");
    Program program;
    int searchSteps = 0, pacedAfterSearch = 0;
    const int code = RunWatched(s, program, [&](const Program& pr, PassEnd end) {
        if (end == PassEnd::SearchStep) ++searchSteps;
        if (end == PassEnd::Paced && pr.passes.LosFound) ++pacedAfterSearch;
    });
    EXPECT_EQ(code, 0);
    // The first F10 came while the search ran, which went on to its end.
    EXPECT_GT(searchSteps, 50);
    EXPECT_TRUE(program.passes.LosFound);
    EXPECT_GT(program.passes.Slots[0].LosDay, program.passes.Slots[0].AosDay);
    // The first pass after it shows the rise text; the second F10, read on
    // the pass after that, ends the program within that pass (a first F10
    // kept for after the search would have ended the first one).
    EXPECT_EQ(pacedAfterSearch, 1);
    // The second one ended the program as F10 does.
    EXPECT_EQ(s.screen().mode(), Screen::Mode::Text);
    EXPECT_EQ(s.RowTrimmed(1), "");
}

// The demo's geostationary satellite (number 7) followed until its first
// search has ended and a few passes after.
struct LimitedRun {
    int searchSteps = 0;
    double searchStart = 0;
};
LimitedRun RunGeostationary(Session& s, Program& program) {
    AnswerStartUp(s, {{7}});
    LimitedRun run;
    int paced = 0;
    RunWatched(s, program, [&](const Program& pr, PassEnd end) {
        if (end == PassEnd::SearchStep && run.searchSteps++ == 0) run.searchStart = pr.passes.SearchStart;
        if (end == PassEnd::Paced && run.searchSteps > 0 && ++paced == 20) throw StopRun{};
    });
    return run;
}

TEST(PassSearchScenario, TheSearchLimitEndsASearchForASatelliteThatNeverSets) {
    // QO-100 stands 22 degrees above Helsinki: the forced start records the
    // rise at once and the set phase runs to the ten-day limit.
    Session s;
    WriteDemoFiles(s);
    Program program;
    const LimitedRun run = RunGeostationary(s, program);
    const PassPrediction& pp = program.passes;
    const PassSlot& slot = pp.Slots[0];
    EXPECT_GT(program.satellite.state.ElevationWhole, 10);
    EXPECT_EQ(slot.AosDay, run.searchStart);
    EXPECT_NE(slot.AosClock, kClockCutShort);
    EXPECT_NEAR(slot.LosDay, run.searchStart + kSearchLimitDays, 1e-9);
    EXPECT_EQ(pp.LosText.substr(0, 15), "LOS: yli 10 vrk");
    EXPECT_EQ(slot.QsoMinutesText, "----");
    // Back at the real instant, tracking with the limit in the minutes field.
    EXPECT_NEAR(program.satellite.time.CurrentDay, run.searchStart, 2.0 / 86400);
    EXPECT_EQ(s.TextAt(36, 12, 7), " 14.00.");
    EXPECT_TRUE(s.FileExists("QO-100.NXT"));
    EXPECT_EQ(s.TextAt(18, 3, 12), "QSO  >10 vrk");
    // One search only: the pass lines of the rise asked for the next one,
    // which waits for a set.
    EXPECT_LT(run.searchSteps, 6000);
    EXPECT_TRUE(pp.SearchIdle);
}

TEST(PassSearchScenario, ASatelliteThatNeverSetsShowsTheSearchLimitInTheMinutesField) {
    // QO-100 above Helsinki for eleven days, 50 seconds a pass: the field of
    // row 3 keeps its 12 characters and the blanks before the date, right
    // after the search, when fewer than 9999 minutes are left to the limit,
    // and after the limit has passed.
    Session s;
    WriteDemoFiles(s);
    AnswerStartUp(s, {{7}});
    s.PassRate(0.02).RunFor(12 * 86400.0);
    Program program;
    double start = 0;
    std::vector<std::pair<double, std::string>> seen;
    const double looks[] = {0.01, 3.5, 10.5};
    RunWatched(s, program, [&](const Program& pr, PassEnd end) {
        if (end != PassEnd::Paced || !pr.passes.LosFound) return;
        const double now = pr.satellite.time.CurrentDay;
        if (start == 0) start = now;
        if (seen.size() < std::size(looks) && now - start >= looks[seen.size()])
            seen.push_back({now - start, s.TextAt(18, 3, 14)});
        if (seen.size() == std::size(looks)) throw StopRun{};
    });
    ASSERT_EQ(seen.size(), std::size(looks));
    EXPECT_GT(program.satellite.state.ElevationWhole, 10);
    for (const auto& [after, field] : seen) EXPECT_EQ(field, "QSO  >10 vrk  ") << after << " days on";
}

TEST(PassSearchScenario, TheSearchLimitEndsASearchForASatelliteThatNeverRises) {
    // From a station at 35 S, 155 W, QO-100 (26 E) lies far below the horizon.
    Session s;
    WriteDemoFilesWith(s, "latitude = 60.1699\nlongitude = 24.9384", "latitude = -35\nlongitude = -155");
    Program program;
    const LimitedRun run = RunGeostationary(s, program);
    const PassPrediction& pp = program.passes;
    const PassSlot& slot = pp.Slots[0];
    EXPECT_LT(program.satellite.state.ElevationWhole, -30);
    EXPECT_EQ(slot.AosClock, kClockCutShort);
    EXPECT_NEAR(slot.AosDay, run.searchStart + kSearchLimitDays, 1e-9);
    EXPECT_EQ(pp.AosText.substr(0, 15), "AOS: yli 10 vrk");
    EXPECT_EQ(pp.PeakText.substr(0, 16), "El--> yli 10 vrk");
    EXPECT_EQ(pp.LosText.substr(0, 15), "LOS: yli 10 vrk");
    EXPECT_EQ(s.Row(1).substr(0, 15), "AOS: yli 10 vrk");
    // The countdown reads to the limit with " El < 0 ", at the real instant.
    EXPECT_NEAR(program.satellite.time.CurrentDay, run.searchStart, 2.0 / 86400);
    EXPECT_EQ(s.TextAt(5, 9, 4), " 1. ");
    EXPECT_EQ(s.TextAt(9, 9, 12), "240.00 hh.mm");
    EXPECT_EQ(s.TextAt(22, 9, 8), " El < 0 ");
    // Coarse steps of 1 % of its period all the way: it never comes near -3 degrees.
    EXPECT_NEAR(run.searchSteps, kSearchLimitDays * program.satellite.elements.set.MeanMotion / 0.01, 3);
    EXPECT_TRUE(pp.SearchIdle);
}

// The demo's local clock on 25 November 2026, `seconds` after 16:00:00.
std::string ClockAfterFour(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-11-25 %02d:%02d:%02d", 16 + seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// SO-50 (number 9) from `clock`: after its first search, each pass's row 9
// and the rise ahead of the instant the pass wrote it with, until `until`
// passes have run.
struct CountdownSeen {
    double ahead = 0;  // days from the instant of the pass to the rise
    std::string row9;
};
std::vector<CountdownSeen> WatchCountdown(const std::string& clock, int passes) {
    Session s;
    WriteDemoFiles(s);
    AnswerStartUp(s, {{9}, 0, clock});
    Program program;
    std::vector<CountdownSeen> seen;
    double dayOfPass = 0;  // the instant the status of the next pass is written for
    RunWatched(s, program, [&](const Program& pr, PassEnd end) {
        if (end == PassEnd::Paced && pr.passes.LosFound) {
            seen.push_back({pr.passes.Slots[0].AosDay - dayOfPass, s.Row(9)});
            if (static_cast<int>(seen.size()) == passes) throw StopRun{};
        }
        dayOfPass = pr.satellite.time.CurrentDay;
    });
    return seen;
}

TEST(PassSearchScenario, TheCountdownForARiseTwoHoursFiftyNineMinutesFiftySecondsAheadReadsThreeHours) {
    // A first run finds how far SO-50's rise lies after the search; a second
    // starts the clock so that it lies about three hours and half a minute
    // ahead, and its passes count down through 2 h 59 min 50 s.
    const std::vector<CountdownSeen> first = WatchCountdown(ClockAfterFour(0), 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_GT(first[0].ahead, 3.1 / 24);
    const int shift = static_cast<int>(std::lround(first[0].ahead * 86400 - (3 * 3600 + 30)));
    const std::vector<CountdownSeen> seen = WatchCountdown(ClockAfterFour(shift), 1400);
    ASSERT_GT(seen.front().ahead * 86400, 10790 + 5);
    const double target = (2 * 3600 + 59 * 60 + 50) / 86400.0;
    const auto at =
        std::find_if(seen.begin(), seen.end(), [&](const CountdownSeen& c) { return c.ahead <= target; });
    ASSERT_NE(at, seen.end());
    EXPECT_NEAR(at->ahead * 86400, 10790, 1.0);  // the clock is read in whole seconds
    // Rounded up by half a minute's 0.0083 h: 3.00, not 2.59.
    EXPECT_EQ(at->row9.substr(4, 16), " 1.  3.00 hh.mm ");
    // Half a minute earlier in the count it is 2.59.
    const auto later = std::find_if(seen.begin(), seen.end(),
                                    [&](const CountdownSeen& c) { return c.ahead * 86400 <= 10790 - 21; });
    ASSERT_NE(later, seen.end());
    EXPECT_EQ(later->row9.substr(4, 16), " 1.  2.59 hh.mm ");
}

// The highest elevation of a set between two day numbers, at 1 s steps, from
// a station at Helsinki's latitude.
double HighestElevation(const ElementsRecord& record, double longitude, double from, double to) {
    const ElementSet set = ElementSetFromRecord(record);
    const StationGeometry station = MakeStationGeometry(60.1699, longitude, 0.030);
    const SatelliteConstants constants = PrepareSatellite(set, from, station, AttitudeState{});
    OrbitOrientation orientation;
    ResetOrbitNumber(orientation);
    double highest = -90;
    for (double day = from; day <= to; day += 1.0 / 86400)
        highest = std::max(highest, SatelliteAt(set, constants, orientation, station, day).Elevation);
    return highest;
}

TEST(PassSearchScenario, AGrazingPassKeepsNoRiseThePassThatReachesTheHorizonGivesAll) {
    // The station moved along Helsinki's parallel until SO-50's 17:14 UTC
    // pass (3 degrees high at Helsinki) only grazes its horizon, peaking at
    // -0.15 degrees; its other passes still rise.
    const double from = 329.705, to = 329.725;
    const ElementsRecord so50 = DemoRecord("SAUDISAT 1C (SO-50)");
    const double helsinki = 24.9384;
    const double away =
        HighestElevation(so50, helsinki + 1, from, to) < HighestElevation(so50, helsinki, from, to) ? 1 : -1;
    double low = helsinki, high = helsinki + 15 * away;
    while (std::fabs(high - low) > 1e-5) {
        const double mid = (low + high) / 2;
        (HighestElevation(so50, mid, from, to) > -0.15 ? low : high) = mid;
    }
    char longitude[40];
    std::snprintf(longitude, sizeof longitude, "longitude = %.5f", low);
    const double peak = HighestElevation(so50, low, from, to);
    ASSERT_GT(peak, -0.2);
    ASSERT_LT(peak, -0.1);

    Session s;
    WriteDemoFilesWith(s, "longitude = 24.9384", longitude);
    AnswerStartUp(s, {{9}});
    Program program;
    bool riseInGrazingPass = false, searched = false;
    RunWatched(s, program, [&](const Program& pr, PassEnd end) {
        const double aos = pr.passes.Slots[0].AosDay;
        if (end == PassEnd::SearchStep) {
            searched = true;
            riseInGrazingPass = riseInGrazingPass || (aos > from && aos < to);
        } else if (searched && pr.passes.SearchIdle) {
            throw StopRun{};
        }
    });
    const PassSlot& slot = program.passes.Slots[0];
    // The grazing pass's rise was recorded, then dropped when it sank back.
    EXPECT_TRUE(riseInGrazingPass);
    // Rise, peak, set and length are all the next pass's, a revolution later.
    EXPECT_GT(slot.AosDay, to + 0.05);
    EXPECT_GE(slot.PassPeak, 0);
    EXPECT_GT(slot.LosDay, slot.AosDay);
    EXPECT_LT((slot.LosDay - slot.AosDay) * 1440, 15);
    EXPECT_EQ(slot.QsoMinutesText, FormatWhole((slot.LosDay - slot.AosDay) * 1440, 3));
    EXPECT_EQ(program.passes.AosText, "AOS: UTC " + ClockTextsOfDay(slot.AosDay));
    EXPECT_NEAR(slot.PassPeak, HighestElevation(so50, low, slot.AosDay, slot.LosDay), 0.3);
}

}  // namespace
}  // namespace kiertola::testing
