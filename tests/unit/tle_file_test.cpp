// RADAT.TLE, the slots' TLE lines beside RADAT.SAT: its layout, how an
// entry stands to its slot's record, and SGP4's model for a slot; and
// RATAMALL.TXT, the orbit model a station keeps.
#include "orbit/tle_file.h"

#include <gtest/gtest.h>

#include "orbit/orbit_model_file.h"
#include "platform/files.h"
#include "tracking_rig.h"

namespace kiertola {
namespace {

// The slot's record as the data tool stores the set, under a name.
ElementsRecord RecordOf(const TwoLineElements& set, const std::string& name) {
    ElementsRecord r = ToElementsRecord(set);
    r.Name = name;
    return r;
}

// The set with a field changed, its lines written again.
TwoLineElements Changed(TwoLineElements set, void (*change)(TwoLineElements&)) {
    change(set);
    return testing::WithLinesWritten(set);
}

TEST(TleFile, SlotNIsLines3NPlus1To3NPlus3AndATleReaderTakesTheFile) {
    const TwoLineElements iss = testing::DemoSet("ISS (ZARYA)"), ao7 = testing::DemoSet("OSCAR 7 (AO-7)");
    std::vector<TleFileEntry> entries = EmptyTleEntries();
    entries[0] = TleEntryOf("ISS", iss.Line1, iss.Line2);
    entries[48] = TleEntryOf("AO-7", ao7.Line1, ao7.Line2);
    const std::string text = TleFileText(entries);
    const std::vector<std::string> lines = SplitTextLines(text);
    ASSERT_EQ(lines.size(), 147u);
    EXPECT_EQ(text.substr(0, 5), "ISS\r\n");
    EXPECT_EQ(lines[1], iss.Line1);
    EXPECT_EQ(lines[3], "");  // slot 1 is empty
    EXPECT_EQ(lines[144], "AO-7");
    EXPECT_EQ(lines[146], ao7.Line2);
    EXPECT_EQ(TleFileEntries(lines), entries);
    // Any TLE reader that passes over empty lines reads the two sets.
    const TleParse parse = ParseTle(text, "RADAT.TLE");
    EXPECT_TRUE(parse.faults.empty());
    ASSERT_EQ(parse.sets.size(), 2u);
    EXPECT_EQ(parse.sets[1].Name, "AO-7");
    EXPECT_EQ(parse.sets[1].NameLine, 145);
    // A file cut short has no lines for the slots it lacks; lines past 147 are not read.
    std::vector<std::string> longer(lines.begin(), lines.begin() + 3);
    EXPECT_EQ(TleFileEntries(longer)[0], entries[0]);
    EXPECT_TRUE(TleFileEntries(longer)[48].Empty());
    longer = lines;
    longer.insert(longer.end(), {"X", iss.Line1, iss.Line2});
    EXPECT_EQ(TleFileEntries(longer), entries);
}

TEST(TleFile, AnEntryIsTheSlotsOnlyWhenItsLinesGiveTheStoredRecord) {
    const TwoLineElements iss = testing::DemoSet("ISS (ZARYA)");
    const ElementsRecord slot = RecordOf(iss, "ISS");
    const TwoLineElements later = Changed(iss, [](TwoLineElements& s) { s.EpochDay += 1; });
    const TwoLineElements tilted = Changed(iss, [](TwoLineElements& s) { s.Inclination += 0.01; });
    std::string badChecksum = iss.Line1;
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    struct Case {
        const char* what;
        TleFileEntry entry;
        TleAgreement agreement;
        int faultLine = 0;  // of a faulty entry, slot 3's lines being 10..12
    };
    const Case cases[] = {
        {"its own lines", TleEntryOf("ISS", iss.Line1, iss.Line2), TleAgreement::Same},
        {"no lines", {}, TleAgreement::NoLines},
        {"under another name", TleEntryOf("ZARYA", iss.Line1, iss.Line2), TleAgreement::OtherSatellite},
        {"a set a day later", TleEntryOf("ISS", later.Line1, later.Line2), TleAgreement::OtherEpoch},
        {"the epoch's set, another inclination", TleEntryOf("ISS", tilted.Line1, tilted.Line2),
         TleAgreement::OtherSet},
        {"a line 1 whose checksum fails", TleEntryOf("ISS", badChecksum, iss.Line2), TleAgreement::Faulty,
         11},
        {"no line 2", TleEntryOf("ISS", iss.Line1, ""), TleAgreement::Faulty, 12},
        {"element lines without a name", TleEntryOf("", iss.Line1, iss.Line2), TleAgreement::Faulty, 10},
    };
    for (const Case& c : cases) {
        const SlotLines read = CompareSlotLines(slot, c.entry, 3);
        EXPECT_EQ(read.agreement, c.agreement) << c.what;
        if (c.faultLine == 0) {
            EXPECT_TRUE(read.faults.empty()) << c.what;
            continue;
        }
        ASSERT_FALSE(read.faults.empty()) << c.what;
        EXPECT_EQ(read.faults[0].file, "RADAT.TLE") << c.what;
        EXPECT_EQ(read.faults[0].line, c.faultLine) << c.what << ": " << FormatFault(read.faults[0]);
    }
    // An empty slot with lines: another satellite's.
    EXPECT_EQ(CompareSlotLines({}, TleEntryOf("ISS", iss.Line1, iss.Line2), 3).agreement,
              TleAgreement::OtherSatellite);
}

TEST(TleFile, Sgp4TakesASlotWhoseLinesAgreeAndARunnableSet) {
    const TwoLineElements iss = testing::DemoSet("ISS (ZARYA)");
    const ElementsRecord slot = RecordOf(iss, "ISS");
    std::vector<TleFileEntry> entries = EmptyTleEntries();
    entries[2] = TleEntryOf("ISS", iss.Line1, iss.Line2);

    const Sgp4Choice taken = Sgp4ForSlot(slot, entries, 2);
    ASSERT_TRUE(taken.model.has_value());
    EXPECT_EQ(taken.why, Sgp4Unavailable::None);
    EXPECT_EQ(taken.model->Elements.CatalogueNumber, 25544);
    EXPECT_DOUBLE_EQ(taken.model->Elements.BStar, 0.10559e-3);  // what RADAT.SAT has no room for

    EXPECT_EQ(Sgp4ForSlot(slot, std::nullopt, 2).why, Sgp4Unavailable::NoTleFile);
    EXPECT_EQ(Sgp4ForSlot(slot, entries, 3).why, Sgp4Unavailable::NoLines);
    EXPECT_EQ(Sgp4ForSlot(RecordOf(iss, "ISS2"), entries, 2).why, Sgp4Unavailable::OtherSatellite);

    // A set the model cannot run: a mean motion that puts it inside the Earth.
    const TwoLineElements inside = Changed(iss, [](TwoLineElements& s) { s.MeanMotion = 17.5; });
    entries[2] = TleEntryOf("ISS", inside.Line1, inside.Line2);
    const Sgp4Choice refused = Sgp4ForSlot(RecordOf(inside, "ISS"), entries, 2);
    EXPECT_FALSE(refused.model.has_value());
    EXPECT_EQ(refused.why, Sgp4Unavailable::ModelError);
    EXPECT_NE(refused.error, Sgp4Error::None);
}

TEST(OrbitModelFile, OneLineNamesTheModel) {
    EXPECT_EQ(JoinTextLines(OrbitModelFileLines(OrbitModel::Sgp4)), "sgp4\r\n");
    struct Case {
        std::vector<std::string> lines;
        std::optional<OrbitModel> model;
        const char* fault;
    };
    const Case cases[] = {
        {{"sgp4"}, OrbitModel::Sgp4, ""},
        {{"  SGP4 ", "", ""}, OrbitModel::Sgp4, ""},
        {{"builtin"}, OrbitModel::BuiltIn, ""},
        {{},
         std::nullopt,
         "RATAMALL.TXT: holds no orbit model on its first line: give \"builtin\" or \"sgp4\""},
        {{"sgp5"}, std::nullopt, "RATAMALL.TXT:1: \"sgp5\" is no orbit model: give \"builtin\" or \"sgp4\""},
        {{"sgp4", "builtin"},
         std::nullopt,
         "RATAMALL.TXT:2: the file holds one line, the orbit model; this is a second"},
    };
    for (const Case& c : cases) {
        const Result<OrbitModel> model = OrbitModelOfFile(c.lines);
        if (c.model) {
            ASSERT_TRUE(model) << FormatFault(model.fault());
            EXPECT_EQ(*model, *c.model);
        } else {
            ASSERT_FALSE(model);
            EXPECT_EQ(FormatFault(model.fault()), c.fault);
        }
    }
    // --orbit over the file, the file over the built-in model.
    const std::vector<std::string> sgp4{"sgp4"}, faulty{"sgp5"};
    EXPECT_EQ(ChooseOrbitModel(OrbitModel::BuiltIn, sgp4).model, OrbitModel::BuiltIn);
    EXPECT_EQ(ChooseOrbitModel(std::nullopt, sgp4).model, OrbitModel::Sgp4);
    EXPECT_EQ(ChooseOrbitModel(std::nullopt, std::nullopt).model, OrbitModel::BuiltIn);
    const OrbitModelChoice unknown = ChooseOrbitModel(std::nullopt, faulty);
    EXPECT_EQ(unknown.model, OrbitModel::BuiltIn);
    EXPECT_TRUE(unknown.stationFileFault.has_value());
    EXPECT_FALSE(ChooseOrbitModel(OrbitModel::Sgp4, faulty).stationFileFault.has_value());
}

}  // namespace
}  // namespace kiertola
