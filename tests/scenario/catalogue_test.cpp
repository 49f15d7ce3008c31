// The catalogue of RADAT.SAT and the loading of one satellite's elements.
#include "orbit/catalogue.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "session.h"

namespace kiertola::testing {
namespace {

// Builds elements records in memory and checks how satellites are listed from their slots and how
// one slot is loaded into an ElementsState. Slots and Sat make the records, which go either
// straight to CatalogueOf or, through LoadFixture::Write, into RADAT.SAT in a Session's directory.
// LoadFixture::Load then runs LoadElements inside that session, so Write has to come first. The
// state lasts from one Load to the next within a test, and several assertions depend on what an
// earlier load left there.
std::vector<ElementsRecord> Slots(std::initializer_list<std::pair<int, ElementsRecord>> named,
                                  std::size_t count = 49) {
    std::vector<ElementsRecord> slots(count);
    for (const auto& [k, r] : named) slots[static_cast<std::size_t>(k)] = r;
    return slots;
}

// The axis overwrites whatever the fixture's satellite has. Its default 0 stands for "not given",
// so a loader has to work the axis out from the mean motion.
ElementsRecord Sat(const std::string& name, double meanMotion = 15.0, double axis = 0) {
    ElementsRecord r = StationFiles::Satellite(name, meanMotion);
    r.SemiMajorAxis = axis;
    return r;
}

TEST(Catalogue, GapsShortNamesAndLongNames) {
    ElementsRecord one = Sat("X");
    // Slot 1 holds a one-character name and is passed over like the empty slots. The numbers count
    // listed satellites, not slots: FO-29 lies in slot 3 and is listed as number 2.
    const auto slots = Slots({{0, Sat("AO-7")}, {1, one}, {3, Sat("FO-29")}, {7, Sat("PHASE 3B (AO-10)")}});
    const SatelliteCatalogue c = CatalogueOf(slots);
    ASSERT_EQ(c.CatalogueCount, 3);
    EXPECT_EQ(c.Entries[0].name, "AO-7");
    EXPECT_EQ(c.Entries[1].name, "FO-29");
    EXPECT_EQ(c.Entries[2].name, "PHASE 3B (AO-");  // listed cut to 13
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.Entries[static_cast<std::size_t>(k)].number, k + 1);
    EXPECT_EQ(c.ListFirst, 1);
    EXPECT_EQ(c.ListLast, 3);
    std::vector<ElementsRecord> many(49);
    for (int k = 0; k < 20; ++k) many[static_cast<std::size_t>(k)] = Sat("S" + std::to_string(k));
    EXPECT_EQ(CatalogueOf(many).ListLast, 8);
}

struct LoadFixture : ::testing::Test {
    Session s;
    ElementsState state;
    // Nothing clears this between calls of Load, so it gathers the outcomes of the whole test in
    // order.
    std::vector<ElementsLoad> results;

    void Write(const std::vector<ElementsRecord>& slots) {
        s.WriteFile("RADAT.SAT", ElementsFileBytes(slots));
    }
    // Returns the result of the session's run, not of the loads: it is 0 even when sets are
    // refused. Look in results for each load's outcome.
    int Load(std::vector<std::string> names) {
        return s.RunWith([&](Platform& p) {
            for (const auto& n : names) results.push_back(LoadElements(p, state, n, MessageRows{}));
        });
    }
};

TEST_F(LoadFixture, TheLaterOfTwoEqualNamesWinsAndAnUnknownNameReloadsTheSlot) {
    Write(Slots({{2, Sat("DUP", 14.0)}, {5, Sat("DUP", 13.0)}, {9, Sat("OTHER", 12.0)}}));
    ASSERT_EQ(Load({"DUP"}), 0);
    EXPECT_EQ(state.rememberedSlot, 5);
    EXPECT_DOUBLE_EQ(state.set.MeanMotion, 13.0);
    ASSERT_EQ(Load({"NOBODY", "1-DUP"}), 0);
    EXPECT_EQ(state.rememberedSlot, 5);
    EXPECT_DOUBLE_EQ(state.set.MeanMotion, 13.0);
}

TEST_F(LoadFixture, A14CharacterNameIsNeverFound) {
    Write(Slots({{0, Sat("AO-7", 12.5)}, {1, Sat("FOURTEEN CHARS", 14.0)}}));
    ASSERT_EQ(Load({"AO-7", "FOURTEEN CHARS"}), 0);
    // The catalogue lists "FOURTEEN CHAR"; loading that finds nothing and the previous set stays.
    ASSERT_EQ(Load({"FOURTEEN CHAR"}), 0);
    EXPECT_EQ(state.rememberedSlot, 1);  // the whole 14-character name matched
    // AO-7 is loaded first to make a miss visible: had the 13 characters matched slot 1, the slot
    // would be 1 and the mean motion 14.0, not 0 and 12.5.
    ASSERT_EQ(Load({"AO-7", "FOURTEEN CHAR"}), 0);
    EXPECT_EQ(state.rememberedSlot, 0);
    EXPECT_DOUBLE_EQ(state.set.MeanMotion, 12.5);
}

TEST_F(LoadFixture, OrbitSizeIsCompletedEitherWay) {
    // A 0 marks the value left out, and Kepler's third law gives it from the other: 14 revolutions
    // a day need an axis of about 7272 km, and 26000 km gives about 2.07 revolutions a day.
    Write(Slots({{0, Sat("LEO", 14.0, 0)}, {1, Sat("HIGH", 0, 26000)}, {2, Sat("BOTH", 14.0, 26000)}}));
    ASSERT_EQ(Load({"LEO"}), 0);
    EXPECT_NEAR(state.set.SemiMajorAxis, 7272, 1);
    ASSERT_EQ(Load({"HIGH"}), 0);
    EXPECT_NEAR(state.set.MeanMotion, 2.07, 0.01);
    ASSERT_EQ(Load({"BOTH"}), 0);  // both given: both kept although they disagree
    EXPECT_DOUBLE_EQ(state.set.MeanMotion, 14.0);
    EXPECT_DOUBLE_EQ(state.set.SemiMajorAxis, 26000);
}

TEST_F(LoadFixture, LeapYearsAndAnglesInRadians) {
    ElementsRecord y92 = Sat("Y92"), y93 = Sat("Y93");
    y92.EpochYear = 92;
    y93.EpochYear = 93;
    y93.Inclination = 57.295779;
    Write(Slots({{0, y92}, {1, y93}}));
    ASSERT_EQ(Load({"Y92"}), 0);
    EXPECT_EQ(state.set.EpochYearDays, 366);
    ASSERT_EQ(Load({"Y93"}), 0);
    EXPECT_EQ(state.set.EpochYearDays, 365);
    EXPECT_NEAR(state.set.Inclination, 1.0, 1e-9);
}

TEST_F(LoadFixture, UnusableSlotsAreRefusedWithAMessageNamingTheSatellite) {
    // An eccentricity of 1.2 is no closed orbit, and with both mean motion and axis 0 there is
    // nothing to work the size out from.
    ElementsRecord open = Sat("HYPERBOLA"), none = Sat("NOSIZE", 0, 0);
    open.Eccentricity = 1.2;
    Write(Slots({{0, Sat("GOOD")}, {1, open}, {2, none}}));
    s.Until("HYPERBOLA: ratatiedot hylätty").Script("dump " + (s.Dir() / "e.txt").string());
    ASSERT_EQ(Load({"GOOD", "HYPERBOLA", "NOSIZE"}), 0);
    EXPECT_EQ(results, (std::vector<ElementsLoad>{ElementsLoad::Loaded, ElementsLoad::Refused,
                                                  ElementsLoad::Refused}));
    EXPECT_DOUBLE_EQ(state.set.MeanMotion, 15.0);  // the good set stays current
    EXPECT_NEAR(state.set.Eccentricity, 0.001, 1e-12);
}

TEST_F(LoadFixture, ShortFileSlotsAreEmptyAndAGoneFileIsReported) {
    // Three slots are written instead of 49, so the file ends long before the last slot.
    Write(Slots({{0, Sat("ONLY")}}, 3));
    ASSERT_EQ(Load({"ONLY"}), 0);
    std::filesystem::remove(s.Dir() / "RADAT.SAT");
    s.Key("Space");
    EXPECT_EQ(Load({"ONLY"}), 0);
    // The 46 is the length of the whole message in characters.
    EXPECT_EQ(s.TextAt(10, 12, 46), "Tiedosto RADAT.SAT puuttuu tai on virheellinen");
    EXPECT_TRUE(s.screen().Shows("         Käytä ohjelmaa RATAVIE.COM"));
}

TEST(EpochLine, NameDateAndTwoSecondPause) {
    Session s;
    ElementsRecord r = Sat("AO-10");
    r.EpochYear = 94;
    r.EpochDay = 64.5;  // 5 March 1994
    s.WriteFile("RADAT.SAT", ElementsFileBytes(Slots({{0, r}})));
    ElementsState state;
    MessageRows rows;
    rows.Set(1, 2, 3);
    std::string shown;
    s.RunWith([&](Platform& p) {
        ASSERT_EQ(LoadElements(p, state, "AO-10", rows), ElementsLoad::Loaded);
        p.screen.GotoXY(1, 2);
        p.screen.Write("row two");
        // Stop inside the pause to see the line.
        const int64_t before = s.ElapsedMicros();
        ShowEpochLine(p, rows, "AO-10", state.set);
        // The comparison is exact, so the pause has to advance the session's clock by two seconds
        // and nothing more.
        EXPECT_EQ(s.ElapsedMicros() - before, 2000000);
        shown = p.screen.RowText(1);
    });
    EXPECT_EQ(shown, std::string(80, ' '));  // cleared after the pause
    EXPECT_EQ(s.Row(2), std::string(80, ' '));
    EXPECT_EQ(EpochLineText("AO-10", state.set), "AO-10  Ratatiedot 05.03.94");
}

}  // namespace
}  // namespace kiertola::testing
