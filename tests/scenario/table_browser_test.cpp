// The tracking-table browser of F9 through the headless platform: the list of
// .LOC files, today's entry, the paging keys and their limits, the questions,
// the notices, and the map as the return to tracking finds it.
#include "tables/table_browser.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "data/tool.h"
#include "map/base_map.h"
#include "map/map_file.h"
#include "map/overlays.h"
#include "orbit/elements_file.h"
#include "orbit/geometry.h"
#include "orbit/propagation.h"
#include "session.h"
#include "tables/table_index_file.h"

namespace kiertola::testing {
namespace {

// Drives BrowseTables through a headless Session: a test writes .LOC files with chosen dates,
// queues waits, keys and screen dumps, and then runs the browser against that queue. The script is
// played during the run, so keys have to be queued before Browse and dumps can be read only after
// it. A browser that returns by itself gives 0; one left waiting when the script is finished gives
// kExitScriptUsedUp, with its last screen still there for MatchesScreen. The last two tests
// differ: one calls TablePageHeight directly, the other compares map pixels before and after a
// visit.
constexpr TableDay kToday{5, 3};

// The file's modification time at noon of a local date.
void SetFileDate(const Session& s, const std::string& name, int year, int month, int day) {
    // tm counts years from 1900 and months from 0, so 5.3.2024 becomes 124, 2, 5. Noon keeps the
    // date clear of midnight, and tm_isdst -1 lets mktime decide whether summer time applies.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const utimbuf times{when, when};
    ASSERT_EQ(::utime((s.Dir() / name).c_str(), &times), 0) << name;
}

void WriteTable(Session& s, const std::string& name, const std::vector<std::string>& lines, int year = 2024,
                int month = 3, int day = 5) {
    // The text goes first, since writing it after the date was set would stamp the file with the
    // current time.
    s.WriteTextFile(name, lines);
    SetFileDate(s, name, year, month, day);
}

// LOCSATS.DTA of `records` records with the page number (page height - 3) in record 1.
std::string TableIndexBytes(std::size_t records, int16_t pageHeightLess3) {
    // Only record kPageHeightRecord carries the number, so a file too short to reach it drops the
    // argument: TableIndexBytes(1, 5) holds no 5.
    std::string bytes;
    for (std::size_t k = 0; k < records; ++k) {
        TableIndexRecord r;
        if (k == kPageHeightRecord) r.pageHeightLess3 = pageHeightLess3;
        const EncodedRecord e = EncodeTableIndexRecord(r);
        bytes.append((*e).begin(), (*e).end());
    }
    return bytes;
}

// Line 1 marks today, line 2 is the header, lines 3..30 read "rivi NN".
std::vector<std::string> ThirtyLines() {
    std::vector<std::string> lines = {"--------- * 5. 3.2024 ---------", " UTC       Az   El"};
    for (int k = 3; k <= 30; ++k)
        lines.push_back("rivi " + std::string(k < 10 ? "0" : "") + std::to_string(k));
    return lines;
}

// Trailing blanks are cut and the result is brought to exactly kTextRows rows, so a dump can be
// compared as a whole; rows it lacks count as empty.
std::vector<std::string> DumpRows(const Session& s, const std::string& file) {
    std::istringstream in(s.ReadFile(file));
    std::vector<std::string> rows;
    for (std::string r; std::getline(in, r);) {
        while (!r.empty() && r.back() == ' ') r.pop_back();
        rows.push_back(r);
    }
    rows.resize(kTextRows);
    return rows;
}

// What rows 2..25 of a page show: the lines k..last of ThirtyLines (the header left out).
std::vector<std::string> Body(int first, int last) {
    const std::vector<std::string> lines = ThirtyLines();
    std::vector<std::string> body;
    for (int k = first; k <= last; ++k)
        if (k != 2) body.push_back(lines[static_cast<std::size_t>(k - 1)]);
    return body;
}

struct Browser : ::testing::Test {
    Session s;
    int Browse() {
        return s.RunWith([](Platform& p) { BrowseTables(p, kToday); });
    }
    // Queues the dump as a step of the script, so it records the screen between the keys around
    // it. The file exists only once Browse has run.
    void Dump(const std::string& name) { s.Script("dump " + (s.Dir() / name).string()); }
    std::vector<std::string> Rows(const std::string& name) const { return DumpRows(s, name); }
    void Choose(const std::string& answer) {
        s.Until("Anna luettavan tiedoston No tai 0").Type(answer).Key("Enter");
    }
};

TEST_F(Browser, ListsTablesWithTheirDatesInThreeColumnsAndAsksUntilANumberFits) {
    WriteTable(s, "ISS.LOC", {"x"}, 2024, 3, 5);
    WriteTable(s, "ABCDEFGH.LOC", {"x"}, 2024, 12, 31);  // twelve characters: one space before the date
    WriteTable(s, "OLD.LOC", {"x"}, 2003, 7, 14);        // the year shown as " 3"
    WriteTable(s, "ao-10.loc", {"x"}, 1999, 1, 2);
    s.WriteFile("NOTES.TXT", "not a table");
    Choose("9");    // no such entry
    Choose("x");    // not a number
    Choose("2.5");  // not a whole number
    // Ending the script at the question stops the run with the list still on the screen for the
    // comparison.
    s.Until("Anna luettavan tiedoston No tai 0");
    EXPECT_EQ(Browse(), kExitScriptUsedUp);
    EXPECT_TRUE(s.MatchesScreen("tables-list"));
}

TEST_F(Browser, OpensAtTodaysMarkerWithoutLeadingZeros) {
    std::vector<std::string> lines = {" ISS asemalta Helsinki", " UTC       Az   El",
                                      "------ *05.03.2024 ------"};
    for (int k = 4; k <= 40; ++k)
        lines.push_back(k == 10 ? "------ * 5. 3.2024 ------" : "rivi " + std::to_string(k));
    WriteTable(s, "ISS.LOC", lines);
    Choose("1");
    EXPECT_EQ(Browse(), kExitScriptUsedUp);
    // WindowTop 9: lines 9..31 under the header.
    EXPECT_TRUE(s.MatchesScreen("tables-today"));
}

TEST_F(Browser, PagingThirtyLinesWithPageHeight22) {
    s.WriteFile(kTableIndexFile, TableIndexBytes(2, 19));
    WriteTable(s, "T.LOC", ThirtyLines());
    Choose("1");
    Dump("first.txt");
    s.Key("Up");
    Dump("up.txt");
    s.Key("PgDn");
    Dump("pgdn.txt");
    s.Key("PgUp");
    Dump("pgup.txt");
    // From WindowTop 1 to 8 is seven lines, so at one line a press nine presses leave two that
    // must change nothing.
    for (int k = 0; k < 9; ++k) s.Key("Down");
    EXPECT_EQ(Browse(), kExitScriptUsedUp);

    auto body = [&](const std::string& file) {
        const std::vector<std::string> rows = Rows(file);
        EXPECT_EQ(rows[0], " UTC       Az   El") << file;
        return std::vector<std::string>(rows.begin() + 1, rows.end());
    };
    auto expect = [](std::vector<std::string> shown, std::vector<std::string> kept) {
        shown.insert(shown.end(), kept.begin(), kept.end());
        shown.resize(kTextRows - 1);
        return shown;
    };
    // The marker on line 1: WindowTop 0 shows lines 1..22, and Up changes nothing.
    EXPECT_EQ(body("first.txt"), expect(Body(1, 22), {}));
    EXPECT_EQ(body("up.txt"), body("first.txt"));
    // PgDn from 0: the last line to read is 29, WindowTop 7.
    EXPECT_EQ(body("pgdn.txt"), expect(Body(7, 29), {}));
    // PgUp stops at WindowTop 1; row 24 keeps line 29 of the page before.
    EXPECT_EQ(body("pgup.txt"), expect(Body(1, 23), {"rivi 29"}));
    // Down from 1 stops at WindowTop 8: lines 8..30.
    EXPECT_TRUE(s.MatchesScreen("tables-paged-to-the-end"));
}

// One script goes through both tables. q closes A, x is no answer to the question, and k returns
// to the list. B has a marker for 6.3. but none for 5.3., so it gives the notice; a key then leads
// to the question, and E ends the run with 0.
TEST_F(Browser, EscOtherKeysNoMarkerAndReadingAgain) {
    WriteTable(s, "A.LOC", ThirtyLines());
    WriteTable(s, "B.LOC", {" UTC", "--------- * 6. 3.2024 ---------", "tomorrow"});
    Choose("1");
    s.Until("rivi 03").Key("q").Until("Uusi lukeminen k/e ? ").Key("x").Key("k");  // x asks again
    Choose("2");
    s.Until("Ei taulukkoa 5.3.");
    Dump("no-marker.txt");
    s.Key("Space").Until("Uusi lukeminen k/e ? ");
    Dump("again.txt");
    s.Key("E");
    EXPECT_EQ(Browse(), 0);
    const std::vector<std::string> noMarker = Rows("no-marker.txt");
    EXPECT_EQ(noMarker[1], std::string(9, ' ') + "Ei taulukkoa 5.3.");
    for (std::size_t r = 0; r < noMarker.size(); ++r) EXPECT_EQ(noMarker[r], r == 1 ? noMarker[1] : "") << r;
    // DumpRows has cut the blank that ends the question, hence the shorter text than in the waits.
    EXPECT_EQ(Rows("again.txt")[1], std::string(28, ' ') + "Uusi lukeminen k/e ?");
    for (int r = 1; r <= kTextRows; ++r) EXPECT_EQ(s.RowTrimmed(r), "") << r;  // E: cleared, back to tracking
}

// Each key gets its own Session, so none is tried on a screen left by another. The 0 is reached
// through the question and its E, which come after the table has closed.
TEST(TableBrowserKeys, OneKeyThatDoesNotPageClosesTheTable) {
    for (const char* key : {"q", "Space", "Enter", "F1", "Left", "Home"}) {
        Session s;
        WriteTable(s, "A.LOC", ThirtyLines());
        s.Until("Anna luettavan tiedoston No tai 0").Type("1").Key("Enter");
        s.Until("rivi 03").Key(key).Until("Uusi lukeminen k/e ? ").Key("E");
        EXPECT_EQ(s.RunWith([](Platform& p) { BrowseTables(p, kToday); }), 0) << key << "\n" << s.Dump();
    }
}

TEST_F(Browser, DownAndPgDnFromBeyondTheLastPageShowTheEnd) {
    // The marker on line 26 of 30: the first page shows lines 25..30.
    std::vector<std::string> lines = ThirtyLines();
    std::swap(lines[0], lines[25]);
    WriteTable(s, "T.LOC", lines);
    // Opens the table anew for each key, since the first key already brings the window back from
    // beyond the end.
    auto thenDump = [&](const std::string& key, const std::string& file) {
        Choose("1");
        s.Until("--------- * 5. 3.2024").Key(key);
        Dump(file);
        s.Key("Esc").Until("Uusi lukeminen k/e ? ").Key("k");
    };
    thenDump("Down", "down.txt");
    thenDump("PgDn", "pgdn.txt");
    s.Until("Anna luettavan tiedoston No tai 0");
    EXPECT_EQ(Browse(), kExitScriptUsedUp);
    auto body = [&](int first, int last) {
        std::vector<std::string> shown = {" UTC       Az   El"};
        for (int k = first; k <= last; ++k)
            if (k != 2) shown.push_back(lines[static_cast<std::size_t>(k - 1)]);
        shown.resize(kTextRows);
        return shown;
    };
    EXPECT_EQ(Rows("down.txt"), body(8, 30));  // the last page: WindowTop 8
    EXPECT_EQ(Rows("pgdn.txt"), body(7, 29));  // WindowTop 7, as PgDn gives at the end
}

TEST_F(Browser, EscAsksWhetherToReadAgain) {
    WriteTable(s, "A.LOC", ThirtyLines());
    Choose("1");
    s.Key("Esc").Until("Uusi lukeminen k/e ? ");
    EXPECT_EQ(Browse(), kExitScriptUsedUp);
    EXPECT_TRUE(s.MatchesScreen("tables-read-again"));
}

// No key is queued, so the browser has to leave by itself once the notice has stood for its
// 4000000 microseconds.
TEST_F(Browser, NoTablesIsReportedForFourSeconds) {
    EXPECT_EQ(Browse(), 0);
    EXPECT_TRUE(s.MatchesScreen("tables-none"));
    EXPECT_EQ(s.ElapsedMicros(), 4000000);
    EXPECT_EQ(s.Tones().size(), 1u);  // the bell
}

// The 53 files T00 to T52 are written in falling order, the reverse of their order by name. The
// first fifty by name are T00..T49, which leaves T50, T51 and T52 over.
TEST_F(Browser, MoreThanFiftyTablesListTheFirstFiftyByName) {
    for (int k = 52; k >= 0; --k)
        WriteTable(s, "T" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".LOC", {"x"});
    s.Until("Anna luettavan tiedoston No tai 0");
    EXPECT_EQ(Browse(), kExitScriptUsedUp);
    EXPECT_TRUE(s.MatchesScreen("tables-more-than-fifty"));
}

// A table is present so that the 0 comes from the answer; an empty directory returns 0 as well.
TEST_F(Browser, ReturnsAtZero) {
    WriteTable(s, "A.LOC", ThirtyLines());
    Choose("0");
    EXPECT_EQ(Browse(), 0);
    EXPECT_EQ(s.Passes(), 0);
}

// Taking away the permissions leaves the name in the directory, so the table is still listed and
// can be chosen; the fault appears when it is opened.
TEST_F(Browser, AListedTableThatCannotBeReadIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    WriteTable(s, "A.LOC", ThirtyLines());
    std::filesystem::permissions(s.Dir() / "A.LOC", std::filesystem::perms::none);
    Choose("1");
    s.Until("ei voi lukea");
    Dump("notice.txt");
    s.Key("Space").Until("Uusi lukeminen k/e ? ").Key("E");
    EXPECT_EQ(Browse(), 0);
    EXPECT_EQ(Rows("notice.txt")[1], std::string(9, ' ') + "Tiedostoa A.LOC ei voi lukea");
}

// Without a whole record 1 the height falls back to 22. Otherwise it is the stored number plus 3,
// held between two limits: 40 + 3 = 43 is brought down and -10 + 3 = -7 is raised.
TEST(TablePageHeight, FromRecordOneOfTheIndexHeldToTheScreen) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        int height;
    };
    const Case cases[] = {
        {"no LOCSATS.DTA", std::nullopt, 22},
        {"one record", TableIndexBytes(1, 5), 22},
        {"record 1 cut short", TableIndexBytes(2, 5).substr(0, 30), 22},
        {"5 + 3", TableIndexBytes(2, 5), 8},
        {"more records", TableIndexBytes(4, 10), 13},
        {"more than the screen holds", TableIndexBytes(2, 40), kHighestPageHeight},
        {"below the least PgDn moves by", TableIndexBytes(2, -10), kLowestPageHeight},
    };
    for (const Case& c : cases) {
        Session s;
        if (c.file) s.WriteFile(kTableIndexFile, *c.file);
        EXPECT_EQ(TablePageHeight(Files(s.Dir())), c.height) << c.what;
    }
}

TEST(TableBrowserReturn, TheMapAreaIsAsItWasBeforeF9) {
    const auto setupPath = std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml";
    const data::BuildResult demo = data::BuildFromSetupFile(setupPath);
    ASSERT_TRUE(demo.ok());
    Session s;
    s.WriteFile(kMapFile, demo.files.at(kMapFile));
    WriteTable(s, "A.LOC", ThirtyLines());
    s.Until("Anna luettavan tiedoston No tai 0").Type("1").Key("Enter").Key("PgDn Down Esc E");

    const StationGeometry helsinki = MakeStationGeometry(60.1699, 24.9384, 0.03);
    const std::string elements = demo.files.at("RADAT.SAT");
    // The first kElementsRecordSize bytes are record 0, here the ISS. The span views the string's
    // own bytes, so elements has to outlive the decoding.
    const ElementSet iss = ElementSetFromRecord(DecodeElementsRecord(
        std::span(reinterpret_cast<const uint8_t*>(elements.data()), kElementsRecordSize)));
    MapState map;
    OverlayState o;
    SetMapGeometry(map, 24.9384);
    const MapRect area = MapAreaRect(MapArea::WholeMap);
    Image before, after;
    ASSERT_EQ(s.RunWith([&](Platform& p) {
        Screen& screen = p.screen;
        DrawBaseMap(map, p, 2);
        DrawStationMarker(o, map, screen, helsinki);
        // A coming pass's track, as the pass search draws it.
        const double start = iss.EpochDay + 0.5;
        const SatelliteConstants constants = PrepareSatellite(iss, start, helsinki, AttitudeState{});
        OrbitOrientation orientation;
        BeginTrack(o, map, screen);
        // 0.03 day is 43.2 minutes and 0.0005 day is 43.2 seconds, so about 60 points go in
        // between BeginTrack and EndTrack.
        for (double t = 0; t < 0.03; t += 0.0005) {
            const SatelliteState sat = SatelliteAt(iss, constants, orientation, helsinki, start + t);
            AddTrackPoint(o, map, screen, sat.SatEarthFixed, Length(sat.SatEarthFixed), true);
        }
        EndTrack(o);
        before = screen.GetImage(area.x1, area.y1, area.x2, area.y2);
        // F9 as the tracking loop runs it.
        LeaveOverlaysForTables(o, map, screen);
        // The overlays are left while the screen is still in graphics, and taken up again only
        // after EnterGraphics; text mode lies wholly between those two calls.
        screen.TextMode();
        BrowseTables(p, kToday);
        screen.EnterGraphics();
        ReturnOverlaysFromTables(o, map, screen, helsinki);
        after = screen.GetImage(area.x1, area.y1, area.x2, area.y2);
    }),
              0);
    // Guards against a hollow match: without a track on the map the two pictures could agree with
    // little to restore.
    EXPECT_GT(o.lastTrackIndex, kTrackBase + 20);
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    EXPECT_TRUE(before.pixels == after.pixels);
}

}  // namespace
}  // namespace kiertola::testing
