/*
 * Tests the two forms of the world map, 8-byte binary runs and lines of text, and the range check
 * that stands between them. Encoding, decoding and parsing accept runs that lie off the map;
 * CheckMapRun is what tells whether a run is on it, so callers must ask it separately. The tests
 * go from one run to a whole binary file, then to the text form, and end with the demo map read
 * and written back.
 */
#include "map/map_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kiertola {
namespace {

// A view, not a copy: the string must outlive it. A temporary passed in lasts until the end of the
// full expression, long enough for the decoding call.
std::span<const uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string ReadDemoLandRuns() {
    std::ifstream in(std::string(KIERTOLA_SOURCE_DIR) + "/demo/land-runs.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MapFile, RunFieldsAreFourInt16s) {
    // 0x0102 shows the byte order, 02 01, and -3 the sign, FD FF. A column of -3 is off the map,
    // yet it encodes and decodes unchanged.
    const MapRun run{0x0102, 100, -3, 608};
    const EncodedRecord r = EncodeMapRun(run);
    ASSERT_TRUE(r.ok()) << r.fault().message;
    EXPECT_EQ(r.value(), (std::vector<uint8_t>{0x02, 0x01, 100, 0, 0xFD, 0xFF, 0x60, 0x02}));
    const MapRun back = DecodeMapRun(r.value());
    EXPECT_EQ(back.unused, 0x0102);
    EXPECT_EQ(back.row, 100);
    EXPECT_EQ(back.first, -3);
    EXPECT_EQ(back.last, 608);
}

TEST(MapFile, WholeRecordsOnlyAreRuns) {
    const std::vector<MapRun> runs = {{0, 24, 124, 128}, {0, 176, 32, 608}};
    const std::string file = EncodeMapFile(runs);
    ASSERT_EQ(file.size(), 16u);
    // 16 + 3 bytes: the two whole runs are decoded and the remainder is dropped without an error.
    const auto back = DecodeMapFile(AsBytes(file + "abc"));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].row, 176);
    EXPECT_EQ(back[1].last, 608);
    EXPECT_TRUE(DecodeMapFile({}).empty());
    EXPECT_EQ(EncodeMapFile({}), "");
}

TEST(MapFile, RunFaults) {
    struct Case {
        MapRun run;
        const char* field;  // nullptr: sound
    };
    // Takes each limit from both sides: rows 24 and 176 pass, 23 and 177 fail, and so with columns
    // 32 and 608. A run of one column is sound; one that ends before it begins is blamed on last.
    const Case cases[] = {
        {{0, 24, 32, 608}, nullptr}, {{0, 176, 320, 320}, nullptr}, {{0, 23, 40, 50}, "row"},
        {{0, 177, 40, 50}, "row"},   {{0, 100, 31, 50}, "first"},   {{0, 100, 40, 609}, "last"},
        {{0, 100, 50, 49}, "last"},
    };
    for (const auto& c : cases) {
        const Result<void> f = CheckMapRun(c.run);
        if (!c.field) {
            EXPECT_TRUE(f) << c.run.row << " " << c.run.first << " " << c.run.last << ": "
                           << f.fault().message;
        } else {
            ASSERT_FALSE(f) << c.run.row << " " << c.run.first << " " << c.run.last;
            EXPECT_EQ(f.fault().field, c.field);
        }
    }
    EXPECT_NE(CheckMapRun({0, 100, 20, 50}).fault().message.find("a map run outside 32..608"),
              std::string::npos);
}

TEST(LandRunsText, ReadsRunsAndSkipsBlankAndCommentLines) {
    // Covers CR LF, a tab, double blanks and a last line with no line end.
    const LandRuns r = ParseLandRuns("# world\n24 124 128\r\n\n   \n100\t372  374\n176 32 608");
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].message;
    ASSERT_EQ(r.runs.size(), 3u);
    // Runs and lines go in step: lines[k] is where runs[k] was read, with skipped lines counted.
    EXPECT_EQ(r.lines, (std::vector<int>{2, 5, 6}));
    EXPECT_EQ(r.runs[1].row, 100);
    EXPECT_EQ(r.runs[1].first, 372);
    EXPECT_EQ(r.runs[1].last, 374);
    EXPECT_EQ(r.runs[2].last, 608);
}

TEST(LandRunsText, BadLinesAreErrorsWithTheirLineNumbers) {
    const LandRuns r = ParseLandRuns("24 124 128\n24 124\n24 12x 128\n24 124 128 1\n24 40000 1\n30 40 50\n");
    ASSERT_EQ(r.errors.size(), 4u);
    EXPECT_EQ(r.errors[0].line, 2);
    EXPECT_EQ(r.errors[1].line, 3);
    EXPECT_NE(r.errors[1].message.find("12x"), std::string::npos);
    EXPECT_EQ(r.errors[2].line, 4);
    EXPECT_EQ(r.errors[3].line, 5);
    EXPECT_EQ(r.runs.size(), 2u);
}

TEST(LandRunsText, TheDemoMapReadsAndFormatsBackByteForByte) {
    const std::string text = ReadDemoLandRuns();
    ASSERT_FALSE(text.empty());
    const LandRuns r = ParseLandRuns(text);
    ASSERT_TRUE(r.errors.empty());
    EXPECT_EQ(r.runs.size(), 1232u);
    for (std::size_t k = 0; k < r.runs.size(); ++k)
        EXPECT_TRUE(CheckMapRun(r.runs[k])) << "line " << r.lines[k];
    // FormatLandRuns gets only the runs, so a comment or extra blank added to the demo file would
    // break this.
    EXPECT_EQ(FormatLandRuns(r.runs), text);
}

}  // namespace
}  // namespace kiertola
