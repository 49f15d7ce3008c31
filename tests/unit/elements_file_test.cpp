/*
 * Tests the binary form of an elements record and the check of a whole elements file. The record
 * tests encode a set, compare bytes at fixed offsets and decode it again. The check tests go one
 * level up: FileOf lays encoded records end to end in a file image, and Check hands that image to
 * data::kElementsKind and returns the faults it adds. An empty fault list means an acceptable
 * file, and a fault names the record, the field and the exact message. No file on disk is touched.
 */
#include "orbit/elements_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/kinds.h"

namespace kiertola {
namespace {

// The axis of 1000 km lies inside the Earth, which does no harm in the layout tests. The check
// tests start from Named, which clears it.
ElementsRecord Ao10() {
    ElementsRecord r;
    r.Name = "AO-10";
    r.EpochYear = 94;
    r.EpochDay = 360.0;
    r.Inclination = 27.2815;
    r.Node = 312.7662;
    r.Eccentricity = 0.6040576;
    r.Perigee = 321.443;
    r.MeanAnomalyAtEpoch = 7.8646;
    r.MeanMotion = 2.05871336;
    r.Decay = -0.00000387;
    r.EpochOrbit = 28390;
    r.SemiMajorAxis = 1000.0;
    return r;
}

// A set the tracker can use: its SemiMajorAxis is completed from MeanMotion.
ElementsRecord Named(std::string name) {
    ElementsRecord r = Ao10();
    r.Name = std::move(name);
    r.SemiMajorAxis = 0;
    return r;
}

// For records that can be encoded; a name that must be refused goes to EncodeElementsRecord
// directly. ASSERT_TRUE cannot stand here, because it needs a function that returns void.
std::vector<uint8_t> Encoded(const ElementsRecord& r) {
    const EncodedRecord e = EncodeElementsRecord(r);
    EXPECT_TRUE(e.ok()) << e.fault().message;
    return e.value();
}

// There is no bounds check: offset + count must not pass the end of bytes.
std::vector<uint8_t> At(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t count) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + count)};
}

// These bytes come from the encoder itself, so comparing with them proves where a field sits, not
// how a real is written. The literal bytes for 360.0 and 1000.0 pin the format.
std::vector<uint8_t> F48(double value) {
    const Float48Encoding e = EncodeFloat48(value);
    return {e.value().begin(), e.value().end()};
}

TEST(ElementsRecord, FieldsSitAtTheirOffsets) {
    const ElementsRecord r = Ao10();
    const std::vector<uint8_t> bytes = Encoded(r);
    ASSERT_EQ(bytes.size(), kElementsRecordSize);
    // The name field takes 16 bytes: a length byte, then room for 15 characters.
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 6), "AO-10");
    EXPECT_EQ(At(bytes, 6, 10), std::vector<uint8_t>(10, 0));    // unused name bytes are zero
    EXPECT_EQ(At(bytes, 16, 2), (std::vector<uint8_t>{94, 0}));  // EpochYear, little-endian
    // The first byte is the exponent with a bias of 129 and the last holds the top fraction bits:
    // 0x89 gives 2^8, 0x34 gives 1 + 52/128, and 256 * 1.40625 = 360.
    EXPECT_EQ(At(bytes, 18, 6), (std::vector<uint8_t>{0x89, 0, 0, 0, 0, 0x34}));  // EpochDay 360.0
    EXPECT_EQ(At(bytes, 72, 6), (std::vector<uint8_t>{0x8A, 0, 0, 0, 0, 0x7A}));  // SemiMajorAxis 1000.0
    const std::pair<std::size_t, double> reals[] = {
        {24, r.Inclination},        {30, r.Node},       {36, r.Eccentricity}, {42, r.Perigee},
        {48, r.MeanAnomalyAtEpoch}, {54, r.MeanMotion}, {60, r.Decay},        {66, r.EpochOrbit},
    };
    for (const auto& [offset, value] : reals)
        EXPECT_EQ(At(bytes, offset, 6), F48(value)) << "offset " << offset;

    const ElementsRecord back = DecodeElementsRecord(bytes);
    EXPECT_EQ(back.Name, r.Name);
    EXPECT_EQ(back.EpochYear, 94);
    // The reals come back as their nearest Float48, so within 2^-40 of the value.
    for (const auto& [field, value] : {std::pair{back.Inclination, r.Inclination},
                                       {back.Decay, r.Decay},
                                       {back.MeanMotion, r.MeanMotion},
                                       {back.EpochOrbit, r.EpochOrbit}})
        EXPECT_NEAR(field, value, std::abs(value) * 1e-12);
    // Rounding happens just once: a decoded real is exactly a Float48 value, so encoding it again
    // must give the same bytes.
    EXPECT_EQ(Encoded(back), bytes);
}

TEST(ElementsRecord, NameIsItsLengthOnly) {
    std::vector<uint8_t> bytes = Encoded(Ao10());
    bytes[0] = 2;  // "AO" with "-10" left behind as stale bytes
    EXPECT_EQ(DecodeElementsRecord(bytes).Name, "AO");
    EXPECT_FALSE(IsEmptySlot(DecodeElementsRecord(bytes)));
    // A name needs at least two characters for its slot to count as used; the other fields still
    // hold a full set here.
    bytes[0] = 1;
    EXPECT_TRUE(IsEmptySlot(DecodeElementsRecord(bytes)));

    // A record cut short reads as zeros past its end.
    const ElementsRecord cut = DecodeElementsRecord(std::span(bytes.data(), 30));
    // The 30 bytes end after Inclination, so EpochDay at 18..23 survives whole, while Eccentricity
    // at 36 and SemiMajorAxis at 72 lie past the cut.
    EXPECT_EQ(cut.EpochDay, 360.0);
    EXPECT_EQ(cut.Eccentricity, 0.0);
    EXPECT_EQ(cut.SemiMajorAxis, 0.0);
}

TEST(ElementsRecord, NameHoldsFifteenCharacters) {
    ElementsRecord r = Ao10();
    r.Name = "ABCDEFGHIJKLMNO";
    EXPECT_EQ(DecodeElementsRecord(Encoded(r)).Name, r.Name);
    // A sixteenth character makes the encoding fail; the name is not silently shortened.
    r.Name += "P";
    EXPECT_FALSE(EncodeElementsRecord(r).ok());
}

// ---- check -------------------------------------------------------------------------

std::string FileOf(const std::vector<ElementsRecord>& slots, std::size_t records = kElementsSlots) {
    // Zero bytes decode as a name of length 0, so slots not filled below are empty ones. The
    // records argument sets the file's length by itself, and slots beyond it are dropped.
    std::string bytes(records * kElementsRecordSize, '\0');
    for (std::size_t i = 0; i < slots.size() && i < records; ++i) {
        const std::vector<uint8_t> one = Encoded(slots[i]);
        std::copy(one.begin(), one.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(i * kElementsRecordSize));
    }
    return bytes;
}

data::Faults Check(const std::string& bytes) {
    data::Faults problems;
    data::kElementsKind.Check(bytes, problems);
    return problems;
}

TEST(CheckElements, GoodFileHasNoProblems) {
    ElementsRecord geo = Ao10();
    geo.Name = "GEO";
    geo.MeanMotion = 0;
    // With 0 here the axis decides: 42164 km completes to about 1.003 revolutions a day.
    geo.SemiMajorAxis = 42164;  // MeanMotion is completed from it
    ElementsRecord empty;       // gaps are empty slots
    EXPECT_TRUE(Check(FileOf({Named("AO-10"), empty, geo})).empty());
}

// One way to spoil a usable record, with the field and the exact message that the single resulting
// fault must carry.
struct ValueCase {
    const char* label;
    std::function<void(ElementsRecord&)> spoil;
    const char* field;
    const char* what;
};

TEST(CheckElements, ValuesTheTrackerCannotUse) {
    const ValueCase cases[] = {
        {"e = 1", [](auto& r) { r.Eccentricity = 1.0; }, "Eccentricity", "1 is outside 0 <= x < 1"},
        {"e < 0", [](auto& r) { r.Eccentricity = -0.1; }, "Eccentricity", "-0.1 is outside 0 <= x < 1"},
        {"nothing to complete from",
         [](auto& r) {
             // Two fields are at fault but one problem is expected, filed under MeanMotion.
             r.MeanMotion = 0;
             r.SemiMajorAxis = 0;
         },
         "MeanMotion", "MeanMotion 0 and SemiMajorAxis 0: cannot be completed"},
        {"just below both limits",
         [](auto& r) {
             // A mean motion below 0.1 counts as not given, so 0.09 does not rescue the set; 0.1
             // itself passes in the edge record below.
             r.MeanMotion = 0.09;
             r.SemiMajorAxis = 999;
         },
         "MeanMotion", "MeanMotion 0.09 and SemiMajorAxis 999: cannot be completed"},
        {"year 100", [](auto& r) { r.EpochYear = 100; }, "EpochYear", "100 is outside 0..99"},
        {"year -1", [](auto& r) { r.EpochYear = -1; }, "EpochYear", "-1 is outside 0..99"},
        {"day 0.5", [](auto& r) { r.EpochDay = 0.5; }, "EpochDay", "0.5 is outside 1 <= x < 367"},
        {"day 367", [](auto& r) { r.EpochDay = 367; }, "EpochDay", "367 is outside 1 <= x < 367"},
        {"inclination 180.5", [](auto& r) { r.Inclination = 180.5; }, "Inclination",
         "180.5 is outside 0..180"},
        {"14 characters", [](auto& r) { r.Name = "OSCAR 7 (AO-7)"; }, "name",
         "\"OSCAR 7 (AO-7)\" has 14 characters: the catalogue lists 13 and the tracker cannot load it"},
        {"a bell in the name", [](auto& r) { r.Name = "AO\a10"; }, "name",
         "\"AO\\x0710\" holds a control character: the screen would act on it instead of showing a name"},
        {"node -1", [](auto& r) { r.Node = -1; }, "Node", "-1 is outside 0..360"},
        {"mean motion 99999999999", [](auto& r) { r.MeanMotion = 99999999999; }, "MeanMotion",
         "99999999999 is outside 0..20: a satellite goes round at most some 17 times a day"},
        {"an orbit inside the Earth", [](auto& r) { r.SemiMajorAxis = 5000; }, "SemiMajorAxis",
         "5000 km lies inside the Earth"},
        {"revolution 1e7", [](auto& r) { r.EpochOrbit = 1e7; }, "EpochOrbit",
         "10000000 is outside 0..999999: the tracker shows it in 6 places"},
    };
    for (const auto& c : cases) {
        ElementsRecord r = Named("AO-10");
        c.spoil(r);
        // A good record stands first, so the expected record number 1 shows that the spoiled one
        // is blamed and that counting starts from 0.
        const auto problems = Check(FileOf({Named("ISS"), r}));
        // Exactly one fault: a bad value must not be reported again through the orbit size
        // completed from it. The test has to stop here otherwise, since problems[0] is read next.
        ASSERT_EQ(problems.size(), 1u) << c.label;
        EXPECT_EQ(problems[0].file, "RADAT.SAT");
        EXPECT_EQ(problems[0].record, 1) << c.label;
        EXPECT_EQ(problems[0].field, c.field) << c.label;
        EXPECT_EQ(problems[0].message, c.what) << c.label;
    }
    // Limits that are allowed.
    ElementsRecord edge = Named("AO-10");
    edge.Inclination = 180;
    edge.EpochDay = 1;
    edge.Eccentricity = 0;
    edge.MeanMotion = 0.1;
    edge.SemiMajorAxis = 0;
    EXPECT_TRUE(Check(FileOf({edge})).empty());
}

TEST(CheckElements, NamesTheTrackerCannotTellApart) {
    // Faults come in record order, and a clash is charged to the later record. Record 3 has
    // exactly 13 characters and is fine alone; record 5 has 15, of which the first 13 match, so it
    // gets two faults.
    const auto problems = Check(FileOf({
        Named("ISS"), Named("A"), Named("ISS"),                              // 1: empty; 2: same name
        Named("FUNCUBE-1 (AO"), ElementsRecord{}, Named("FUNCUBE-1 (AO-7"),  // alike in 13 characters
    }));
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].record, 1);
    EXPECT_EQ(problems[0].message, "name of one character: the slot counts as empty");
    EXPECT_EQ(problems[1].record, 2);
    EXPECT_EQ(problems[1].message,
              "\"ISS\" is also the name of record 0: the tracker always loads the later one");
    EXPECT_EQ(problems[2].record, 5);  // too long, and listed alike
    EXPECT_EQ(problems[3].record, 5);
    EXPECT_EQ(problems[3].message,
              "\"FUNCUBE-1 (AO-7\" and record 3's \"FUNCUBE-1 (AO\" are listed alike as \"FUNCUBE-1 (AO\"");
    for (const auto& p : problems) EXPECT_EQ(p.field, "name");

    std::string bytes = FileOf({Named("ISS")});
    // Patched in after encoding, since the encoder refuses such a name. Sixteen characters would
    // run on into the first byte of EpochYear.
    bytes[0] = 16;  // a length byte no writer makes
    const auto over = Check(bytes);
    // Further faults may follow from the damaged name, so just the first one is compared.
    ASSERT_FALSE(over.empty());
    EXPECT_EQ(over[0].message, "byte 0: the length byte 16 is above the field's 15 characters");
}

TEST(CheckElements, FileOfOtherThan49Records) {
    const auto fewer = Check(FileOf({Named("ISS")}, 48));
    ASSERT_EQ(fewer.size(), 1u);
    // A fault of the file as a whole carries -1 in place of a record number.
    EXPECT_EQ(fewer[0].record, -1);
    EXPECT_EQ(fewer[0].message,
              "48 records: the tracker reads 49, and records 48..48 are missing (they count as empty)");

    // 49 records of 78 bytes make 3822, and the 10 added bytes give the 3832 of the message.
    const auto partial = Check(FileOf({Named("ISS")}) + std::string(10, '\0'));
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].message,
              "3832 bytes: the last 10 are a partial record, which the tracker cannot read");

    EXPECT_EQ(Check(FileOf({Named("ISS")}, 50)).size(), 1u);
    // The slots past the 49th are not the tracker's: their values are not checked.
    std::string extra = FileOf({Named("ISS")}, 50);
    // A one-character name is a fault within the first 49 slots. Placed in the fiftieth it must
    // leave the count at 1, the fault for the file's size.
    const auto bad = Encoded(Named("X"));
    std::copy(bad.begin(), bad.end(), extra.begin() + 49 * kElementsRecordSize);
    EXPECT_EQ(Check(extra).size(), 1u);
}

}  // namespace
}  // namespace kiertola
