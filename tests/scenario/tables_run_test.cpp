// F9 in the whole program on the demo station: the table browser opens over
// the tracking, and on the return the map area is what it was, pixel for
// pixel; during a pass search the search goes on where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "data/tables_command.h"
#include "demo_run.h"
#include "map/base_map.h"
#include "orbit/pass_prediction.h"

namespace kiertola::testing {
namespace {

// A table to list, so that the browser asks for a number.
void WriteTable(Session& s) {
    s.WriteTextFile("ISS.LOC",
                    {" UTC    Az    El   Range", "----- *25.11. -----", " 1430   180    10    1500"});
}

const std::string kChoose = "Anna luettavan tiedoston No tai 0 ";

struct Picture {
    int64_t micros = 0;        // the virtual time at the end of the pass
    std::vector<uint8_t> map;  // the whole-map area's pixels
};

std::vector<uint8_t> MapPixels(const Screen& screen) {
    const MapRect area = MapAreaRect(MapArea::WholeMap);
    return screen.GetImage(area.x1, area.y1, area.x2, area.y2).pixels;
}

// The pixels of two whole-map pictures that differ outside a rectangle of the screen.
int PixelsApartOutside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const MapRect& skip) {
    const MapRect area = MapAreaRect(MapArea::WholeMap);
    const int width = area.x2 - area.x1 + 1;
    EXPECT_EQ(a.size(), b.size());
    int apart = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int x = area.x1 + static_cast<int>(i) % width, y = area.y1 + static_cast<int>(i) / width;
        const bool skipped = skip.x1 <= x && x <= skip.x2 && skip.y1 <= y && y <= skip.y2;
        if (a[i] != b[i] && !skipped) ++apart;
    }
    return apart;
}

TEST(TablesRun, AfterF9TheMapAreaIsWhatTrackingWithoutF9Shows) {
    // The ISS high over Helsinki; test mode refreshes the footprint on every
    // pass, so that both runs draw it at the same instants.
    auto run = [](bool f9, std::vector<Picture>& pictures) {
        Session s;
        WriteDemoFiles(s);
        WriteTable(s);
        StartDemoAt(s, "2026-11-25 16:29:00", 1, Antennas::None, 1);
        s.WaitMs(20000);
        // F9: the table read from today's marker, Esc, no new reading.
        if (f9) s.Key("F9").Until(kChoose).Type("1").Key("Enter").Until(" 1430   180").Key("Esc");
        if (f9) s.Until("Uusi lukeminen k/e ? ").Key("e");
        s.WaitMs(5000).Key("F10");
        Program program;
        EXPECT_EQ(RunDemo(s, program,
                          [&](const Program&, const Platform& p, PassEnd end) {
                              if (end == PassEnd::Paced)
                                  pictures.push_back({s.ElapsedMicros(), MapPixels(p.screen)});
                          }),
                  0)
            << s.Dump();
        EXPECT_GT(program.satellite.state.ElevationWhole, 10);
        EXPECT_GT(program.overlay.lastTrackIndex, kTrackBase);  // the pass's track is on the map
    };
    std::vector<Picture> without, with;
    run(false, without);
    run(true, with);  // exit 0: the browser showed the table, and tracking went on to F10
    ASSERT_EQ(with.size(), without.size());
    ASSERT_GT(with.size(), 400u);
    // Every pass alike, the frequency lines of rows 11 and 12 over the map too.
    for (std::size_t k = 0; k < with.size(); ++k) {
        ASSERT_EQ(with[k].micros, without[k].micros) << "pass " << k;
        ASSERT_TRUE(with[k].map == without[k].map) << "pass " << k;
    }
}

TEST(TablesRun, F9DuringAPassSearchLeavesTheSearchToGoOnWhereItWas) {
    // At 14:00 UTC the ISS is below the horizon: the search for its next pass
    // starts with the tracking. F9 comes at its second step (the step after
    // "QRX !" is first shown); the browser holds the program for a second.
    struct Run {
        std::vector<int64_t> stepMicros;  // the virtual time at each search step
        std::vector<Picture> pictures;    // after the search
        PassPrediction passes;
        int lastTrackIndex = 0;
    };
    auto run = [](bool f9) {
        Run r;
        Session s;
        WriteDemoFiles(s);
        WriteTable(s);
        StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::None);
        s.Until("QRX !");
        if (f9) s.Key("F9").Until(kChoose).WaitMs(1000).Type("0").Key("Enter");
        s.WaitMs(3000).Key("F10");
        Program program;
        EXPECT_EQ(RunDemo(s, program,
                          [&](const Program&, const Platform& p, PassEnd end) {
                              if (end == PassEnd::SearchStep)
                                  r.stepMicros.push_back(s.ElapsedMicros());
                              else
                                  r.pictures.push_back({s.ElapsedMicros(), MapPixels(p.screen)});
                          }),
                  0)
            << s.Dump();
        r.passes = program.passes;
        r.lastTrackIndex = program.overlay.lastTrackIndex;
        return r;
    };
    const Run without = run(false), with = run(true);
    ASSERT_GT(without.stepMicros.size(), 10u);
    EXPECT_EQ(with.stepMicros.size(), without.stepMicros.size());
    // The second the browser took passed between the first and the second step.
    ASSERT_GE(with.stepMicros.size(), 2u);
    EXPECT_EQ(with.stepMicros[1] - with.stepMicros[0], 1000000);
    EXPECT_EQ(with.stepMicros.back(), with.stepMicros[1]);
    // The same pass found, the same track drawn.
    EXPECT_TRUE(with.passes.LosFound);
    EXPECT_EQ(with.passes.AosText, without.passes.AosText);
    EXPECT_EQ(with.passes.PeakText, without.passes.PeakText);
    EXPECT_EQ(with.passes.LosText, without.passes.LosText);
    EXPECT_EQ(with.passes.Steps, without.passes.Steps);
    EXPECT_EQ(with.lastTrackIndex, without.lastTrackIndex);
    EXPECT_GT(with.lastTrackIndex, kTrackBase + 10);
    // The first pass after the search shows the map of the run without F9,
    // but for the UTC time of row 12 (columns 36..45), a second later.
    ASSERT_FALSE(with.pictures.empty());
    ASSERT_FALSE(without.pictures.empty());
    EXPECT_EQ(with.pictures.front().micros - without.pictures.front().micros, 1000000);
    EXPECT_EQ(PixelsApartOutside(with.pictures.front().map, without.pictures.front().map,
                                 {(36 - 1) * 8, (12 - 1) * 16, 45 * 8 - 1, 12 * 16 - 1}),
              0);
}

TEST(TablesRun, OverTheLocalMidnightF9OpensAtThePcsNewDate) {
    // The demo's PC clock runs two hours ahead of UTC. Tables of QO-100 (a
    // line a minute: it never sets) made by kiertola-data from the day of its
    // elements, and the tracker started a minute before the next local
    // midnight, at 21:59 UTC.
    Session s;
    WriteDemoFiles(s);
    data::TablesOptions o;
    o.dir = s.Dir();
    o.days = 3;
    o.from = "2026-11-25";
    o.select = {"QO-100"};
    const data::TablesResult made = data::MakeTables(o, {2026, 11, 25, 0, 0, 0, 0});
    ASSERT_TRUE(made.ok());
    s.WriteFile("QO-100.LOC", made.files.at("QO-100.LOC"));
    StartDemoAt(s, "2026-11-26 23:59:00", 1, Antennas::None);
    auto f9 = [&](const std::string& dump) {
        s.Key("F9").Until(kChoose).Type("1").Key("Enter").Until(".2026");
        s.Script("dump " + (s.Dir() / dump).string());
        s.Key("Esc").Until("Uusi lukeminen k/e ? ").Key("e");
    };
    s.WaitMs(10000);
    f9("before.txt");  // 23:59:10 local
    s.WaitMs(90000);
    f9("after.txt");  // 00:00:40 local, 22:00:40 UTC: the UTC date is still the 26th
    s.WaitMs(1000).Key("F10");
    Program program;
    ASSERT_EQ(RunDemo(s, program), 0) << s.Dump();
    // Rows 2..5: the line above the marker, the marker, the blank line and
    // the first line of the day, which begins at the local midnight.
    auto rows = [&](const std::string& dump) {
        std::ifstream in(s.Dir() / dump);
        std::vector<std::string> r;
        for (std::string line; std::getline(in, line) && r.size() < 5;) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            r.push_back(line);
        }
        r.resize(5);
        return std::vector<std::string>{r[1].substr(0, 9), r[2].substr(0, 44), r[3], r[4].substr(0, 9)};
    };
    const std::string dashes(26, '-');
    EXPECT_EQ(rows("before.txt"),
              (std::vector<std::string>{" 21:59:00", dashes + " *26.11.2026 UTC+2", "", " 22:00:00"}));
    EXPECT_EQ(rows("after.txt"),
              (std::vector<std::string>{" 21:59:00", dashes + " *27.11.2026 UTC+2", "", " 22:00:00"}));
}

}  // namespace
}  // namespace kiertola::testing
