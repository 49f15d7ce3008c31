// The choice of the station, its summary and the continue question.
#include "config/station.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "session.h"

namespace kiertola::testing {
namespace {

struct StationFixture : ::testing::Test {
    Session s;
    Station station;
    std::vector<StationRecord> slots = std::vector<StationRecord>(6);

    int Load(const std::string& mode, bool autoStation = false, FileDateText date = {5, 3, 1994}) {
        s.WriteFile("ZAD.DTA", StationFileBytes(slots));
        return s.RunWith([&](Platform& p) {
            station = LoadStation(p, {mode, mode == "k" || mode == "s" || mode == "e", autoStation}, date);
        });
    }
    void Dump(const std::string& name) { s.Script("dump " + (s.Dir() / name).string()); }
};

TEST_F(StationFixture, AutoStationTakesSlotOneEvenWhenItsNameIsEmpty) {
    slots[0] = {"", 61.5, 23.75, 110};
    slots[1] = {"Oulu", 65.0, 25.5, 15};
    EXPECT_EQ(Load("k", true), 0);  // no list, no question: no key is needed
    EXPECT_EQ(station.StationName, "");
    EXPECT_DOUBLE_EQ(station.LatitudeDeg, 61.5);
    EXPECT_EQ(station.HeightMetres, 110);
    EXPECT_FALSE(s.screen().Shows("Valinta"));
}

TEST_F(StationFixture, ListShowsNamedSlotsAndTheAnswerIsAListedSlotNumber) {
    slots[0] = {"Alfa", 60, 25, 10};
    slots[1] = {"Beta", 61, 25, 10};
    slots[2] = {"C", 62, 25, 10};  // one character: empty
    slots[3] = {"Delta", 63, 25, 10};
    // Not numbers, 0 and 3 (the unlisted empty slot, within the count of three
    // listed) are asked again; 4, the slot number shown for Delta, picks it.
    s.Until("Valinta ? ");
    Dump("list.txt");
    for (const char* answer : {"x", "0", "3", "2.5", "5"}) s.Type(answer).Key("Enter").Until("Valinta ? ");
    s.Type("4").Key("Enter").Until("Jatkan k/e ?").Key("q F10 k");
    EXPECT_EQ(Load(""), 0) << s.Dump();
    const std::string list = s.ReadFile("list.txt");
    EXPECT_NE(list.find("Asemapaikkatiedosto  \"ZAD.DTA\"  sisältää seuraavien vaihtoehtoisten"),
              std::string::npos);
    EXPECT_NE(list.find("asemapaikkojen tiedot:"), std::string::npos);
    EXPECT_EQ(s.screen().Cell(1, 1).ch, ' ');
    EXPECT_DOUBLE_EQ(station.LatitudeDeg, 63);
    EXPECT_EQ(station.StationName, "Delta");
    // Row 11 of the list: "1 Alfa   2 Beta   4 Delta   ".
    std::istringstream rows(list);
    std::string row;
    for (int r = 1; r <= 11; ++r) std::getline(rows, row);
    EXPECT_EQ(row.substr(0, 28), "1 Alfa   2 Beta   4 Delta   ");
    std::getline(rows, row);
    std::getline(rows, row);
    EXPECT_EQ(row.substr(0, 27), "Valitse asemapaikan numero ");
}

TEST_F(StationFixture, SummaryPlacesColoursAndNameCut) {
    slots[0] = {"Fifteen chars!!", -33.8688, -0.5, 45};
    s.Until("Valinta ? ").Type("1").Key("Enter").Until("Jatkan k/e ?");
    Dump("summary.txt");
    s.Key("K");
    EXPECT_EQ(Load(""), 0);
    EXPECT_EQ(station.StationName, "Fifteen chars");
    EXPECT_NEAR(station.Geometry.Longitude, -0.0087267, 1e-7);
    const std::string summary = s.ReadFile("summary.txt");
    std::vector<std::string> rows;
    std::istringstream in(summary);
    for (std::string r; std::getline(in, r);) rows.push_back(r);
    auto trimmed = [&](int row) {
        std::string r = rows[static_cast<std::size_t>(row - 1)];
        while (!r.empty() && r.back() == ' ') r.pop_back();
        return r;
    };
    const std::string indent(19, ' ');
    EXPECT_EQ(trimmed(6), indent + "Asemapaikka: Fifteen chars");
    EXPECT_EQ(trimmed(8), indent + "Leveysaste      -33.8688");
    EXPECT_EQ(trimmed(9), indent + "Pituusaste       -0.5000");
    EXPECT_EQ(trimmed(10), indent + "Korkeus merestä  45 m");
    EXPECT_EQ(trimmed(12), indent + "RADAT.SAT päivitetty 5.3.1994");
    EXPECT_EQ(trimmed(14), indent + "Satelliittien transpondereiden modet");
    EXPECT_EQ(trimmed(15), indent + "tallennetaan ohjelmalla  LIIKENNE.COM");
    EXPECT_EQ(trimmed(16), indent + "Satelliittien  ennakkovalintaohjelma");
    EXPECT_EQ(trimmed(17), indent + "PARIVAL.EXE, jossa 1..25 satelliitti-");
    EXPECT_EQ(trimmed(18), indent + "paria");
    EXPECT_EQ(trimmed(20), indent + "Voit käynnistää myös kirjoittamalla");
    EXPECT_EQ(trimmed(21), indent + "ohjelman nimen jälkeen välin ja ?");
    EXPECT_EQ(trimmed(23), indent + "Jatkan k/e ?");
    // Colours, from the screen left at the end.
    EXPECT_EQ(s.Cell(20, 6).fg, kYellow);
    EXPECT_EQ(s.Cell(33, 6).fg, kLightCyan);  // the name
    EXPECT_EQ(s.Cell(20, 14).fg, kYellow);
    EXPECT_EQ(s.Cell(45, 15).fg, kLightCyan);  // LIIKENNE.COM
    EXPECT_EQ(s.Cell(20, 17).fg, kLightCyan);  // PARIVAL.EXE,
    EXPECT_EQ(s.Cell(33, 17).fg, kYellow);
    EXPECT_EQ(s.Cell(20, 20).fg, kWhite);
}

TEST_F(StationFixture, EndsOnEAndStartModesChooseWhatIsShown) {
    slots[0] = {"Helsinki", 60.1699, 24.9384, 30};
    s.Until("Valinta ? ").Type("1").Key("Enter").Until("Jatkan k/e ?").Key("e");
    EXPECT_EQ(Load(""), 0);
    EXPECT_EQ(s.Outcome().endReason, "the operator ended the program");

    // "k": no summary and no question, but the date and the support-program lines.
    Session k;
    k.WriteFile("ZAD.DTA", StationFileBytes(slots));
    k.Until("Valinta ? ").Type("1").Key("Enter");
    EXPECT_EQ(k.RunWith([&](Platform& p) {
        station = LoadStation(p, {"k", true, false}, {1, 12, 2026});
    }),
              0);
    EXPECT_FALSE(k.screen().Shows("Asemapaikka: "));
    EXPECT_FALSE(k.screen().Shows("Jatkan"));
    EXPECT_TRUE(k.screen().Shows("RADAT.SAT päivitetty 1.12.2026"));
    EXPECT_TRUE(k.screen().Shows("PARIVAL.EXE, jossa 1..25 satelliitti-"));

    // "?": no summary, but the question.
    Session q;
    q.WriteFile("ZAD.DTA", StationFileBytes(slots));
    q.Until("Valinta ? ").Type("1").Key("Enter").Until("Jatkan k/e ?").Key("k");
    EXPECT_EQ(q.RunWith([&](Platform& p) {
        station = LoadStation(p, {"?", false, false}, {1, 12, 2026});
    }),
              0);
    EXPECT_FALSE(q.screen().Shows("Asemapaikka: "));
    EXPECT_EQ(station.StationName, "Helsinki");
}

TEST_F(StationFixture, NoListedSlotEndsWithAMessageInsteadOfAskingForever) {
    slots[0] = {"X", 60, 25, 0};
    EXPECT_EQ(Load(""), 0);
    EXPECT_TRUE(s.screen().Shows("Tiedostossa ZAD.DTA ei ole yhtään asemapaikkaa."));
    EXPECT_EQ(s.Outcome().endReason, "ZAD.DTA lists no station");
}

}  // namespace
}  // namespace kiertola::testing

namespace kiertola::testing {
namespace {

TEST_F(StationFixture, CoordinatesNoStationCanHaveAreAFaultyFile) {
    // Latitude beyond the pole (and at the top of the stored range), longitude
    // beyond the date line, a height far above any station: the faulty ZAD.DTA report.
    const StationRecord faulty[] = {
        {"Pole", 95, 25, 10},
        {"East", 60, 1.34e9, 10},
        {"Huge", 1.7e38, 25, 10},
        {"Space", 60, 25, 1e30},
    };
    for (const StationRecord& r : faulty) {
        Session one;
        std::vector<StationRecord> six(6);
        six[0] = r;
        one.WriteFile("ZAD.DTA", StationFileBytes(six));
        one.Until("Valinta ? ").Type("1").Key("Enter");
        EXPECT_EQ(one.RunWith([&](Platform& p) {
            station = LoadStation(p, {"", false, false}, {1, 1, 2026});
        }),
                  0)
            << r.Name;
        EXPECT_TRUE(one.screen().Shows("ZAD.DTA")) << one.Dump();
        EXPECT_TRUE(one.screen().Shows("ZAD.COM")) << r.Name;
    }
    // A whole file of 0xFF bytes: every slot is unreadable as a station.
    Session ff;
    ff.WriteFile("ZAD.DTA", std::string(6 * kStationRecordSize, '\xFF'));
    EXPECT_EQ(ff.RunWith([&](Platform& p) { station = LoadStation(p, {"", false, true}, {1, 1, 2026}); }), 0);
    EXPECT_TRUE(ff.screen().Shows("ZAD.COM")) << ff.Dump();
}

TEST_F(StationFixture, TheHeightIsShownFromTheStoredMetres) {
    // Half a metre rounds away from zero; kilometres and back would lose it.
    slots[0] = {"Mast", 60, 25, 500.5};
    s.Until("Valinta ? ").Type("1").Key("Enter").Until("Jatkan k/e ?").Key("k");
    EXPECT_EQ(Load(""), 0);
    EXPECT_TRUE(s.screen().Shows("Korkeus merestä 501 m")) << s.Dump();
}

}  // namespace
}  // namespace kiertola::testing

namespace kiertola::testing {
namespace {

TEST_F(StationFixture, ControlBytesInANameShowAsGlyphs) {
    // A bell, a carriage return and a line feed in a stored name do not ring,
    // move the cursor or break the list: they stand as their CP437 glyphs.
    slots[0] = {std::string("Al\a\r\nfa"), 60, 25, 10};
    slots[1] = {"Beta", 61, 25, 10};
    s.Until("Valinta ? ");
    Dump("list.txt");
    s.Type("2").Key("Enter").Until("Jatkan k/e ?").Key("k");
    EXPECT_EQ(Load(""), 0);
    const std::string list = s.ReadFile("list.txt");
    EXPECT_NE(list.find("1 Al•♪◙fa   2 Beta"), std::string::npos) << list;
    EXPECT_TRUE(s.Tones().empty());
}

}  // namespace
}  // namespace kiertola::testing
