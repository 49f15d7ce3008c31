// kiertola-data's station-hardware kinds: calibration, RIT table, transmitter
// data, table index and world map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "antenna/calibration_file.h"
#include "data/kinds.h"
#include "fixtures.h"
#include "kind_build.h"
#include "map/map_file.h"

namespace kiertola::data {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs as they stand, which the byte comparisons below depend on. A path
// that can't be opened gives an empty string, not an exception.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Gives each test a new directory of its own to hold the set-up's path and the files that a set-up
// names. Builds return their output in memory as a Built, so what lands on disk is what the tests
// put there as input.
class HardwareKinds : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the serial number
        // keeps apart the tests within one process. Dropping either would let two tests share a
        // directory.
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("kiertola-hardware-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        // Process ids are used again by the system, so a directory left by an earlier run could
        // carry the same name. Clearing it first stops stale input from reaching this test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code remove_all reports failure instead of throwing, so a directory that
        // can't be removed doesn't fail a test that has passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Creates missing parent directories first, since ofstream makes none. The stream is a
    // temporary, so the file is flushed and closed by the end of the statement and a build on the
    // next line reads it whole.
    void Put(const fs::path& path, const std::string& bytes) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    Built Build(const FileKind& kind, const std::string& toml, const fs::path& setupPath) const {
        return BuildKind(kind, toml, setupPath);
    }
    // The set-up text is passed in directly; its path serves to name the file in errors and to
    // find files given by relative names. A runs file put in dir_ is therefore found by its bare
    // name.
    Built Build(const FileKind& kind, const std::string& toml) const { return Build(kind, toml, Setup()); }
    fs::path Setup() const { return dir_ / "station.toml"; }
    // Must run before any build whose set-up says runs = "land-runs.txt", because that name is
    // looked up beside the set-up.
    void PutDemoMap() const {
        Put(dir_ / "land-runs.txt", ReadFile(fs::path(KIERTOLA_SOURCE_DIR) / "demo/land-runs.txt"));
    }

    fs::path dir_;
};

// ---- build -> dump -> build ---------------------------------------------------------

struct Kind {
    // Names the case in failure traces and also its subdirectory for the second build, so it must
    // differ between entries.
    const char* section;
    // The key under which the built bytes are found in Built::files.
    const char* file;
    const FileKind& fileKind;
    const char* toml;
};

// One sound set-up for each kind. They mix whole and real numbers, include optional keys such as
// unused_0 and records, and reach limits such as data = 255, so that a value lost or changed by
// Dump shows up as different bytes. A new entry must build without errors and give exactly one
// file.
const Kind kKinds[] = {
    {"azimuth_calibration", "SUUNTINA.DTA", kAzimuthCalibrationKind,
     "[azimuth_calibration]\nlow = 10\nhigh = 250.0\nunits_per_degree = 0.6\nazimuth_at_low = 180\n"
     "margin = 3\nunused_0 = 7\nunused_26 = 1.5\n"},
    {"elevation_calibration", "SUUNTINE.DTA", kElevationCalibrationKind,
     "[elevation_calibration]\ncontrol_from = 5.5\nmax_elevation = 90\nzero = 20\nunits_per_degree = 2.1\n"},
    {"rit", "ARVOT.TXT", kRitTableKind,
     "[rit]\nrows = [[99.95, 1.25], [99.5, 1.3125], [99, 1.4], [98.0, 1.5]]\n"},
    {"transmitter", "TXTAAJ.TXT", kTransmitterKind,
     "[[transmitter.satellite]]\nname = \"AO-1\"\ndata = 5\n"
     "[[transmitter.satellite]]\nname = \"AO-10\"\ndata = 17\n"
     "[[transmitter.satellite]]\nname = \"RS44\"\ndata = 255\n"},
    {"tables", "LOCSATS.DTA", kTableIndexKind, "[tables]\npage_height = 20\nrecords = 3\n"},
    {"map", "KARPISTE.DTA", kMapKind, "[map]\nruns = \"land-runs.txt\"\n"},
};

// Compares the bytes of two builds and not the set-up texts, since a dump may word the same values
// differently, for instance 250.0 and 250. An ASSERT that fails for one kind ends the whole test,
// so the kinds after it are not tried.
TEST_F(HardwareKinds, BuildDumpBuildGivesTheSameBytesAndCheckFindsNothing) {
    PutDemoMap();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.section);
        const Built first = Build(kind.fileKind, kind.toml);
        ASSERT_TRUE(first.errors.empty()) << first.AllErrors();
        ASSERT_EQ(first.files.size(), 1u);
        const std::string& bytes = first.files.at(kind.file);

        Faults problems;
        // The output of a sound build must also pass the checker, which ties the builder's limits
        // to the checker's.
        kind.fileKind.Check(bytes, problems);
        EXPECT_TRUE(problems.empty()) << Listed(problems);

        // Dump returns the set-up text and puts any file which that text refers to in this set,
        // through ctx. The map kind uses it for land-runs.txt.
        FileSet sideFiles;
        DumpContext ctx{sideFiles};
        const std::string dumped = kind.fileKind.Dump(bytes, ctx);
        // The second build gets a directory of its own. If it shared dir_, the map would find the
        // original land-runs.txt there and pass even if Dump had lost its side file.
        const fs::path again = dir_ / "dumped" / kind.section / "station.toml";
        for (const auto& [name, text] : sideFiles) Put(again.parent_path() / name, text);
        Put(again, dumped);
        const Built second = Build(kind.fileKind, dumped, again);
        ASSERT_TRUE(second.errors.empty()) << dumped << second.AllErrors();
        // Checked before at() is called, so that a missing file is a test failure that shows the
        // dumped text and not an exception.
        ASSERT_EQ(second.files.count(kind.file), 1u) << dumped;
        EXPECT_EQ(second.files.at(kind.file), bytes) << dumped;
    }
}

TEST_F(HardwareKinds, TheDemoMapDumpsBackToItsLandRunsText) {
    PutDemoMap();
    const Built b = Build(kMapKind, "[map]\nruns = \"land-runs.txt\"\n");
    ASSERT_TRUE(b.errors.empty()) << b.AllErrors();
    // Each run takes 8 bytes, four 16-bit numbers, so the demo's 1232 runs make 9856 bytes.
    EXPECT_EQ(b.files.at("KARPISTE.DTA").size(), 1232u * 8);
    FileSet side;
    DumpContext ctx{side};
    kMapKind.Dump(b.files.at("KARPISTE.DTA"), ctx);
    EXPECT_EQ(side.at("land-runs.txt"), ReadFile(dir_ / "land-runs.txt"));
}

// Pins the exact output of each kind it builds, which a round trip can't do: a builder and a
// dumper that share the same mistake would still agree with each other.
TEST_F(HardwareKinds, BuiltBytesAndTexts) {
    const Built az = Build(kAzimuthCalibrationKind,
                           "[azimuth_calibration]\nlow = 0.5\nhigh = 250\nunits_per_degree = 0.6\n"
                           "azimuth_at_low = 180\nmargin = 0.1\n");
    ASSERT_TRUE(az.errors.empty()) << az.AllErrors();
    const std::string& a = az.files.at("SUUNTINA.DTA");
    // A 2-byte whole number followed by six 6-byte reals: 2 + 6 * 6 = 38. The keys unused_0 and
    // unused_26 carry the offsets of their fields, and margin is the last real, at byte 32.
    ASSERT_EQ(a.size(), 38u);
    // Bytes 0 and 1 are the omitted unused_0, written as zero. Bytes 2 to 7 are low = 0.5: the
    // exponent byte comes first with a bias of 129, so 0x80 gives 2^(128 - 129) = 0.5 with an
    // empty mantissa. The explicit length is needed because the literal begins with a NUL.
    EXPECT_EQ(a.substr(0, 8), std::string("\0\0\x80\0\0\0\0\0", 8));
    // margin = 0.1 has no exact binary form, so this pins the rounding too. 0x7D is 125, which
    // gives 2^(125 - 129) = 0.0625, and the mantissa stands for 1.6. The lowest mantissa byte is
    // rounded up to CD where plain cutting would leave CC.
    EXPECT_EQ(a.substr(32, 6), "\x7D\xCD\xCC\xCC\xCC\x4C");

    const Built tables = Build(kTableIndexKind, "[tables]\npage_height = 22\n");
    ASSERT_TRUE(tables.errors.empty()) << tables.AllErrors();
    // With no records key the file has two records of 22 bytes. The page height stands at byte 18
    // of the second one and is stored less 3, so 22 becomes 19; every other byte is zero.
    std::string expected(44, '\0');
    expected[22 + 18] = 19;
    EXPECT_EQ(tables.files.at("LOCSATS.DTA"), expected);

    const Built rit = Build(kRitTableKind, "[rit]\nrows = [[184.6, 10.25], [183.1, 10.5]]\n");
    ASSERT_TRUE(rit.errors.empty()) << rit.AllErrors();
    // The shift has one decimal and starts in column 1; the voltage has three and ends in column
    // 15. Lines end in CR LF, the last one too.
    EXPECT_EQ(rit.files.at("ARVOT.TXT"), "184.6    10.250\r\n183.1    10.500\r\n");

    // In the set-up's order: each line is matched by its whole name.
    const Built tx = Build(kTransmitterKind,
                           "[transmitter]\n[[transmitter.satellite]]\nname = \"AO-1\"\ndata = 5\n"
                           "[[transmitter.satellite]]\nname = \"AO-10\"\ndata = 17\n"
                           "[[transmitter.satellite]]\nname = \"RS44\"\ndata = 3\n");
    ASSERT_TRUE(tx.errors.empty()) << tx.AllErrors();
    // Names are padded on the right and the number is set flush right to end in column 18,
    // whatever its length.
    EXPECT_EQ(tx.files.at("TXTAAJ.TXT"),
              "AO-1             5\r\nAO-10           17\r\nRS44             3\r\n");
    const Built none = Build(kTransmitterKind, "[transmitter]\n");
    // A section that is present but lists no satellites still makes a file, an empty one. If no
    // file were made, at() would throw here.
    EXPECT_EQ(none.files.at("TXTAAJ.TXT"), "");

    // Puts the runs file in a subdirectory to show that a relative name with a directory in it
    // also starts from the set-up's place.
    Put(dir_ / "maps" / "two.txt", "100 320 330\n24 32 40\n");
    const Built map = Build(kMapKind, "[map]\nruns = \"maps/two.txt\"\n");
    ASSERT_TRUE(map.errors.empty()) << map.AllErrors();
    // Each run is four little-endian 16-bit numbers: an unused zero, the row, the first column and
    // the last. Row 100 is 64 00, column 320 is 0x0140 and so 40 01, and 330 is 4A 01. The second
    // run follows with no gap.
    EXPECT_EQ(map.files.at("KARPISTE.DTA"),
              std::string("\0\0\x64\0\x40\x01\x4A\x01\0\0\x18\0\x20\0\x28\0", 16));

    EXPECT_TRUE(Build(kMapKind, "[rit]\nrows = []\n").files.empty());  // an absent section makes no file
}

// The tracker reads a line's letters as capitals: small ones are written as given,
// so that the file dumps and builds back to the same bytes.
TEST_F(HardwareKinds, ANameWithSmallLettersIsWrittenAsGiven) {
    const Built b = Build(kTransmitterKind, "[[transmitter.satellite]]\nname = \"ao-10\"\ndata = 1\n");
    ASSERT_TRUE(b.errors.empty()) << b.AllErrors();
    EXPECT_EQ(b.files.at("TXTAAJ.TXT"), "ao-10            1\r\n");
    EXPECT_TRUE(Check(kTransmitterKind, b.files.at("TXTAAJ.TXT")).empty());
}

// ---- build errors --------------------------------------------------------------------

constexpr char kAzimuth[] =
    "[azimuth_calibration]\nlow = 10\nhigh = 250\nunits_per_degree = 0.6\n";  // lines 1..4

TEST_F(HardwareKinds, BadSetUpsAreErrorsAtTheirLinesAndWriteNothing) {
    struct Case {
        const FileKind& kind;
        std::string toml;
        int line;
        // A part of the expected message, searched for and not compared whole, so the wording
        // around it may change.
        const char* message;
    };
    const std::string az = kAzimuth;
    const std::string el = "[elevation_calibration]\ncontrol_from = 0\nmax_elevation = 90\nzero = 20\n";
    const std::string tx = "[[transmitter.satellite]]\nname = \"AO-10\"\ndata = 17\n";
    // These two stand for a runs file that can be read but has no runs, and for a path that is a
    // directory. The name nowhere.txt is left uncreated on purpose, for the case of a file that
    // can't be read.
    Put(dir_ / "empty.txt", "# no land\n");
    fs::create_directories(dir_ / "maps");
    // Two of the cases rest on sums. At elevation 90 the converter value is 20 + 4 * 90 = 380,
    // above 255. In the rit table the first row is 0 and the last 255, so 10.75 V between 10.25 V
    // and 10.5 V gives 0.5 / 0.25 * 255 = 510.
    const Case cases[] = {
        {kAzimuthCalibrationKind, az + "azimuth_at_low = 180\n", 1, "azimuth_calibration.margin is missing"},
        {kAzimuthCalibrationKind, az + "azimuth_at_low = 180\nmargin = \"3\"\n", 6,
         "azimuth_calibration.margin: must be a number, not a string"},
        {kAzimuthCalibrationKind, az + "azimuth_at_low = 180\nmargin = 3\nmargn = 3\n", 7,
         "unknown key \"margn\""},
        {kAzimuthCalibrationKind, az + "azimuth_at_low = 180\nmargin = 1e39\n", 6,
         "azimuth_calibration.margin"},
        {kAzimuthCalibrationKind,
         "[azimuth_calibration]\nlow = 10\nhigh = 250\nunits_per_degree = 0\nazimuth_at_low = 0\nmargin = "
         "3\n",
         4, "azimuth_calibration.units_per_degree: 0 is outside 0 < x <= 255"},
        {kAzimuthCalibrationKind,
         "[azimuth_calibration]\nlow = 10\nhigh = 5\nunits_per_degree = 1\nazimuth_at_low = 0\nmargin = 0\n",
         3, "AzHigh 5 must be above AzLow 10"},
        {kAzimuthCalibrationKind,
         "[azimuth_calibration]\nlow = 10\nhigh = 300\nunits_per_degree = 1\nazimuth_at_low = 0\nmargin = "
         "0\n",
         3, "azimuth_calibration.high: 300 is outside 0..255: a converter value is one byte"},
        {kAzimuthCalibrationKind,
         "[azimuth_calibration]\nlow = 10\nhigh = 250\nunits_per_degree = 1\nazimuth_at_low = 0\nmargin = "
         "60\n",
         6, "leaves no range"},
        {kAzimuthCalibrationKind, "azimuth_calibration = 5\n", 1,
         "azimuth_calibration must be a table, not a whole number"},
        {kElevationCalibrationKind, el + "units_per_degree = 0\n", 5, "ElPerDegree must not be 0"},
        {kElevationCalibrationKind, el + "units_per_degree = 4\n", 3, "converter value at ElMax 90 is 380"},
        {kRitTableKind, "[rit]\nrows = [[184.6, 10.25]]\n", 2, "at least 2 rows, it has 1"},
        {kRitTableKind, "[rit]\nrows = [\n  [184.6, 10.25],\n  [183.1, 10.25],\n]\n", 4, "divides by zero"},
        {kRitTableKind, "[rit]\nrows = [\n  [184.6, 10.25],\n  [\"183.1\", 10.5],\n]\n", 4,
         "expected a number, found a string"},
        {kRitTableKind, "[rit]\nrows = [\n  [1234.5, 10.25],\n  [183.1, 10.5],\n]\n", 3,
         "shift 1234.5 does not fit in 5 columns"},
        {kRitTableKind, "[rit]\nrows = [\n  [184.6, 10.25],\n  [183.1, 10.5, 1],\n]\n", 4,
         "expected [shift kHz, voltage V]"},
        {kRitTableKind, "[rit]\nrows = [\n  [184.6, 10.25],\n  [183.1, 10.75],\n  [183.0, 10.5],\n]\n", 4,
         "converter value 510 is outside 0..255"},
        {kRitTableKind, "[rit]\nrows = [\n  [184.6, 10.25],\n  [185.1, 10.3],\n  [183.0, 10.5],\n]\n", 4,
         "must fall from the first row to the last"},
        {kRitTableKind, "[rit]\nrows = 5\n", 2, "rit.rows: expected an array"},
        {kRitTableKind, "[rit]\nrows = [[184.6, 10.25], [183.1, 10.5]]\nrow = []\n", 3,
         "rit: unknown key \"row\" (known: rows)"},
        {kTransmitterKind, "[[transmitter.satellite]]\nname = \"AO-10\"\ndata = 256\n", 3,
         "256 is outside 0..255"},
        {kTransmitterKind, "[[transmitter.satellite]]\nname = \"AO-10\"\ndata = 1.5\n", 3,
         "data: must be a whole number, not a real number"},
        {kTransmitterKind, "[[transmitter.satellite]]\nname = \"ABCDEFGHIJKLMN\"\ndata = 1\n", 2,
         "\"ABCDEFGHIJKLMN\" is 14 characters; the field holds 13"},
        {kTransmitterKind, "[[transmitter.satellite]]\nname = \"RS 44\"\ndata = 1\n", 2,
         "transmitter.satellite[1].name: \"RS 44\" holds a blank: a name stands in TXTAAJ.TXT without its "
         "blanks, as \"RS44\""},
        {kTransmitterKind, "[[transmitter.satellite]]\nname = \"AO\\u001b10\"\ndata = 1\n", 2,
         "holds a control character"},
        {kMapKind, "[map]\nruns = \"empty.txt\"\n", 2, "empty.txt holds no runs of land"},
        {kMapKind, "[map]\nruns = \"maps\"\n", 2, "maps: it is a directory, not a file"},
        {kTransmitterKind, tx + tx, 5, "\"AO-10\" is also on line 2"},
        {kTransmitterKind, tx + "power = 5\n", 4, "unknown key \"power\" (known: name, data)"},
        {kTransmitterKind, "[transmitter]\nsatellite = 5\n", 2, "expected [[transmitter.satellite]] tables"},
        {kTableIndexKind, "[tables]\npage_height = 30\n", 2, "tables.page_height: 30 is outside 2..22"},
        {kTableIndexKind, "[tables]\n", 1, "tables.page_height is missing"},
        {kTableIndexKind, "[tables]\npage_height = 22\nrecords = 1\n", 3, "tables.records: 1 is outside 2.."},
        {kMapKind, "[map]\nruns = \"nowhere.txt\"\n", 2, "cannot read the land-runs file"},
        {kMapKind, "[map]\nruns = 5\n", 2, "map.runs: must be a string, not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toml);
        const Built b = Build(c.kind, c.toml);
        // Exactly one error: a mistake must not set off others, and errors[0] is read below. The
        // whole list is printed when the count is wrong.
        ASSERT_EQ(b.errors.size(), 1u) << b.AllErrors();
        // A runs file that is missing, empty or a directory is also blamed on the set-up, at its
        // runs key. Faults inside a runs file name that file instead, as
        // LandRunsErrorsNameTheRunsFileAndLine shows.
        EXPECT_EQ(b.errors[0].file, Setup().string());
        EXPECT_EQ(b.errors[0].line, c.line) << b.AllErrors();
        EXPECT_NE(b.errors[0].message.find(c.message), std::string::npos) << b.AllErrors();
        // Any error withholds the output, so a faulty set-up can't leave a half-right station
        // file.
        EXPECT_TRUE(b.files.empty());
    }
}

TEST_F(HardwareKinds, EachRepeatedTransmitterNameIsAnErrorOnceAgainstTheFirst) {
    std::string toml;
    for (int k = 0; k < 200; ++k) toml += "[[transmitter.satellite]]\nname = \"AO-10\"\ndata = 17\n";
    const Built b = Build(kTransmitterKind, toml);
    ASSERT_EQ(b.errors.size(), 199u) << Listed(Faults(b.errors.begin(), b.errors.begin() + 4));
    for (const SourceFault& e : b.errors)
        EXPECT_NE(e.message.find("\"AO-10\" is also on line 2"), std::string::npos) << FormatFault(e);
    EXPECT_TRUE(b.files.empty());
}

TEST_F(HardwareKinds, ARitTableWhoseVoltageFallsBuildsWithAWarningAtItsLastRow) {
    const Built b = Build(kRitTableKind, "[rit]\nrows = [\n  [183.1, 10.5],\n  [184.6, 10.25],\n]\n");
    ASSERT_TRUE(b.errors.empty()) << b.AllErrors();
    // A warning, unlike an error, doesn't hold back the file: the rows are written in the order
    // given and not sorted.
    EXPECT_EQ(b.files.at("ARVOT.TXT"), "183.1    10.500\r\n184.6    10.250\r\n");
    ASSERT_EQ(b.warnings.size(), 1u) << b.AllWarnings();
    EXPECT_EQ(b.warnings[0].line, 4);
    EXPECT_NE(
        b.warnings[0].message.find("rit: rows[1] voltage: the voltage falls down the table, from rows[0]'s "
                                   "10.5 V to rows[1]'s 10.25 V"),
        std::string::npos)
        << b.AllWarnings();
    // The same two rows the other way up make the voltage rise, and the warning goes away.
    EXPECT_TRUE(Build(kRitTableKind, "[rit]\nrows = [[184.6, 10.25], [183.1, 10.5]]\n").warnings.empty());
}

TEST_F(HardwareKinds, LandRunsErrorsNameTheRunsFileAndLine) {
    Put(dir_ / "runs.txt", "100 320 330\n100 600 620\n24 32\n# a comment\n23 40 50\n100 50 40\n");
    const Built b = Build(kMapKind, "[map]\nruns = \"runs.txt\"\n");
    const std::string runs = (dir_ / "runs.txt").string();
    ASSERT_EQ(b.errors.size(), 4u) << b.AllErrors();
    EXPECT_EQ(b.errors[0].file, runs);
    EXPECT_EQ(b.errors[0].line, 3);  // the text's own errors come first
    EXPECT_EQ(b.errors[1].line, 2);
    EXPECT_NE(b.errors[1].message.find("a map run outside 32..608"), std::string::npos) << b.AllErrors();
    EXPECT_EQ(b.errors[2].line, 5);
    EXPECT_EQ(b.errors[3].line, 6);
    EXPECT_TRUE(b.files.empty());
}

// 153 rows of 11 runs: more than the 1600 runs the map holds, without any split.
std::vector<MapRun> TooManyRuns() {
    std::vector<MapRun> runs;
    // Rows 24 to 176 are 153, and 153 * 11 = 1683 runs. The last run in a row is 540 to 545,
    // inside 32..608, so each run is sound by itself and only the total can be refused.
    for (int16_t row = kMapFirstRow; row <= kMapLastRow; ++row)
        for (int16_t k = 0; k < 11; ++k)
            runs.push_back({0, row, static_cast<int16_t>(40 + 50 * k), static_cast<int16_t>(45 + 50 * k)});
    return runs;
}

TEST_F(HardwareKinds, AMapThatOverflowsTheStoreIsRefused) {
    Put(dir_ / "many.txt", FormatLandRuns(TooManyRuns()));
    const Built b = Build(kMapKind, "[map]\nruns = \"many.txt\"\n");
    // A single error for the total, not one for each of the 83 runs beyond 1600.
    ASSERT_EQ(b.errors.size(), 1u) << b.AllErrors();
    EXPECT_EQ(b.errors[0].line, 2);
    EXPECT_NE(b.errors[0].message.find("the tracker's map holds 1600"), std::string::npos)
        << b.errors[0].message;
    EXPECT_TRUE(b.files.empty());
}

// ---- check ------------------------------------------------------------------------------

TEST(HardwareCheck, CalibrationFaults) {
    // In record order: unused_0, low, high, units_per_degree, azimuth_at_low, unused_26, margin.
    // The encoder accepts units_per_degree = 0, which lets the test make a whole record that only
    // the checker objects to.
    AzimuthCalibration az{0, 10, 250, 0, 180, 0, 3};
    const std::string azBytes = Text(EncodeAzimuthCalibration(az).value());
    Faults p;
    // One byte short of a record. That gives two faults: one for the file as a whole, given as
    // record -1, and one for the partial record 0.
    kAzimuthCalibrationKind.Check(azBytes.substr(0, 37), p);
    EXPECT_TRUE(Has(p, -1, "", "holds 0 whole records; the tracker reads 1")) << Listed(p);
    EXPECT_TRUE(Has(p, 0, "", "a partial record of 37 bytes")) << Listed(p);
    // Cleared between checks so that each match and count below concerns one call alone.
    p.clear();
    // 38 + 5 bytes: record 0 is whole and its fields are still checked, while the five bytes left
    // over are reported as a partial record 1.
    kAzimuthCalibrationKind.Check(azBytes + "12345", p);
    EXPECT_TRUE(Has(p, 1, "", "a partial record of 5 bytes")) << Listed(p);
    EXPECT_TRUE(Has(p, 0, "units_per_degree", "0 is outside 0 < x <= 255")) << Listed(p);
    EXPECT_EQ(p.size(), 2u) << Listed(p);

    ElevationCalibration el{0, 0, 90, 20, 0};
    p.clear();
    kElevationCalibrationKind.Check(Text(EncodeElevationCalibration(el).value()), p);
    EXPECT_TRUE(Has(p, 0, "units_per_degree", "ElPerDegree must not be 0")) << Listed(p);
    p.clear();
    kElevationCalibrationKind.Check("", p);
    EXPECT_TRUE(Has(p, -1, "", "holds 0 whole records")) << Listed(p);
}

TEST(HardwareCheck, RitTableFaults) {
    struct Case {
        const char* text;
        int line;  // 0: the whole file
        const char* field;
        const char* what;
    };
    // The 765 comes from the middle row: (11.0 - 10.25) / (10.5 - 10.25) * 255. The row whose
    // shift rises from 184.6 to 185.0 is faulted because the last row, 183.1, sets the direction
    // as falling.
    const Case cases[] = {
        {"184.6    10.250\r\n183.1    10.250\r\n", 2, "voltage", "divides by zero"},
        {"184.6    10.250\r183.1    10.500\r", 1, "", "holds a CR that ends no line"},
        {"184.6    10.250\r\n", 0, "", "at least 2 rows, it has 1"},
        {"", 0, "", "at least 2 rows, it has 0"},
        {"8x.6     10.250\r\n183.1    10.500\r\n", 1, "shift",
         "hold \"8x.6\", not a number: the tracker reads 0"},
        {"184.6\r\n\r\n183.1    10.500\r\n", 1, "voltage", "columns 10..15 are empty"},
        {"184.6    10.250\r\n184.0    11.000\r\n183.1    10.500\r\n", 2, "voltage", "converter value 765"},
        {"184.6    10.250\r\n185.0    10.300\r\n183.1    10.500\r\n", 2, "shift", "must fall"},
    };
    for (const auto& c : cases) {
        Faults p;
        kRitTableKind.Check(c.text, p);
        // Faults in text files are placed by line, so the record number is -1. Has asks only that
        // the fault is among those found; a case may give others as well.
        EXPECT_TRUE(Has(p, -1, c.field, c.what, c.line)) << c.text << Listed(p);
    }
    std::string big;
    // Shifts fall from 200 to 100 while voltages rise from 0 to 100, so the rows are in good order
    // and the 101st is one too many. Three digits and eight blanks put the voltage at column 12,
    // inside its columns 10..15.
    for (int k = 0; k < 101; ++k) big += std::to_string(200 - k) + "        " + std::to_string(k) + "\r\n";
    Faults p;
    kRitTableKind.Check(big, p);
    EXPECT_TRUE(Has(p, -1, "", "1 rows after the 100th")) << Listed(p);
}

// The tracker gives the first row converter value 0 and the last 255: a table
// whose voltage falls down its rows tunes a converter whose voltage rises with
// its value mirrored. It is the tracker's defined behaviour, so a warning;
// the frequency may fall or rise.
TEST(HardwareCheck, ARitTableWhoseVoltageFallsIsWarnedOfNamingItsRows) {
    struct Case {
        const char* text;
        bool warned;
    };
    const Case cases[] = {
        {"184.6    10.250\r\n183.1    10.500\r\n", false},  // the help screen's order
        {"183.1    10.250\r\n184.6    10.500\r\n", false},  // frequency rising with the voltage
        {"183.1    10.500\r\n184.6    10.250\r\n", true},   // the help screen's rows upside down
        {"184.6    10.500\r\n184.0    10.400\r\n183.1    10.250\r\n", true},  // both falling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Warnings come from FileWarnings and not from the kind's Check, so a table in either
        // direction must pass the check without faults.
        EXPECT_TRUE(Check(kRitTableKind, c.text).empty()) << Listed(Check(kRitTableKind, c.text));
        const Faults w = FileWarnings({{"ARVOT.TXT", c.text}});
        if (!c.warned) {
            EXPECT_TRUE(w.empty()) << Listed(w);
            // Leaves before w[0] is read, since the list is empty for these tables.
            continue;
        }
        ASSERT_EQ(w.size(), 1u) << Listed(w);
        // A row is 15 characters and CR LF, 17 in all. Two rows make 34 and three make 51, so 40
        // tells them apart; rows of another width would need another limit.
        const int last = std::string(c.text).size() > 40 ? 3 : 2;
        EXPECT_EQ(w[0].line, last);
        EXPECT_EQ(w[0].field, "voltage");
        const std::string named = "from line 1's ";
        EXPECT_NE(w[0].message.find(named), std::string::npos) << FormatFault(w[0]);
        // Both warned tables end at 10.250 V, which lets one text serve for the two. A new warned
        // case must end at that voltage too.
        EXPECT_NE(w[0].message.find("to line " + std::to_string(last) + "'s 10.25 V"), std::string::npos)
            << FormatFault(w[0]);
        EXPECT_NE(w[0].message.find("mirrored"), std::string::npos) << FormatFault(w[0]);
    }
}

TEST(HardwareCheck, TransmitterFaults) {
    Faults p;
    // AO-1 and AO-10 each have their own line, whichever comes first; the
    // same satellite on two lines (in other letters or with a blank) is a repeat.
    kTransmitterKind.Check(
        "AO-1             5\r\nAO-10           17\r\nAB 12         300\r\nFO-29         x\r\n"
        "ao-1             6\r\nAB12             7\r\n",
        p);
    EXPECT_TRUE(Has(p, -1, "name", "holds a blank", 3)) << Listed(p);
    // 300 - 256 = 44, the low eight bits.
    EXPECT_TRUE(Has(p, -1, "data", "300 is outside 0..255: the tracker sends its low eight bits, 44", 3))
        << Listed(p);
    EXPECT_TRUE(Has(p, -1, "data", "not a whole number: the tracker sends 0", 4)) << Listed(p);
    EXPECT_TRUE(Has(p, -1, "name", "\"ao-1\" is the satellite of line 1 again", 5)) << Listed(p);
    EXPECT_TRUE(Has(p, -1, "name", "\"AB12\" is the satellite of line 3 again", 6)) << Listed(p);
    EXPECT_EQ(p.size(), 5u) << Listed(p);
    p.clear();
    kTransmitterKind.Check("AO-10           17\r\nAO-1             5\r\n", p);
    EXPECT_TRUE(p.empty()) << Listed(p);
    // Lines ended by CR alone read as one line; a control character in a name is reported.
    p.clear();
    kTransmitterKind.Check("AO-10           17\rFO-29           40\rRS44             3\r", p);
    EXPECT_TRUE(Has(p, -1, "", "holds a CR that ends no line", 1)) << Listed(p);
    p.clear();
    // The literal is split after \x1b because a hex escape takes in all the hex digits that
    // follow: written in one piece, the 10 would become part of the escape.
    kTransmitterKind.Check(
        "AO\x1b"
        "10           17\r\n",
        p);
    // The message spells the control character out as the four characters \x1B, so that it can be
    // printed.
    EXPECT_TRUE(Has(p, -1, "name", "\"AO\\x1B10\" holds a control character", 1)) << Listed(p);
}

// Lines that name no satellite of RADAT.SAT, as the tracker matches them: the
// names without blanks, in capitals, whole.
TEST(HardwareCheck, TransmitterLinesOfNoSatelliteAreThoseTheTrackerNeverSends) {
    // The elements file is made with its full number of slots, of which three get names. The
    // others stay as default records and must not match any line.
    std::vector<ElementsRecord> slots(kElementsSlots);
    slots[0] = testing::StationFiles::Satellite("RS 44", 15.5);
    slots[1] = testing::StationFiles::Satellite("AO-10", 2.06);
    slots[2] = testing::StationFiles::Satellite("ao-7", 12.5);
    const FileSet files = {
        {"RADAT.SAT", testing::ElementsFileBytes(slots)},
        {"TXTAAJ.TXT",
         "RS 44           96\r\n"    // RS 44's: the blank is taken out of both names
         "AO-10X          17\r\n"    // begins AO-10 but is no satellite's
         "AO-7             3\r\n"    // ao-7's, in capitals
         "AO-1             5\r\n"},  // AO-10 begins with it, but it is no satellite's
    };
    std::vector<std::string> warned;
    // This check needs both files at once, so it takes the file set and not one kind's bytes.
    for (const SourceFault& w : UnknownSatellites(files)) warned.push_back(FormatFault(w));
    EXPECT_EQ(warned, (std::vector<std::string>{
                          "TXTAAJ.TXT:2 field name: \"AO-10X\" is the name of no satellite of RADAT.SAT: "
                          "the line is never sent",
                          "TXTAAJ.TXT:4 field name: \"AO-1\" is the name of no satellite of RADAT.SAT: "
                          "the line is never sent",
                      }));
}

// A name repeated many times is reported once per repeat, against its first
// line, not against every copy before it.
TEST(HardwareCheck, EachRepeatedTransmitterLineIsReportedOnceAgainstTheFirst) {
    const std::string demo =
        "AO-10           17\r\nFO-29           40\r\nRS-44           96\r\nSO-50          128\r\n";
    std::string text;
    for (int k = 0; k < 200; ++k) text += demo;
    const Faults p = Check(kTransmitterKind, text);
    // Each of the four names appears 200 times and is reported 199 times, 796 faults over 800
    // lines.
    ASSERT_EQ(p.size(), 4u * 199) << Listed(Faults(p.begin(), p.begin() + 8));
    for (const SourceFault& f : p) {
        const int first = (f.line - 1) % 4 + 1;
        EXPECT_NE(f.message.find("is the satellite of line " + std::to_string(first) + " again"),
                  std::string::npos)
            << FormatFault(f);
    }
}

TEST(HardwareCheck, TableIndexFaults) {
    Faults p;
    // One record of 22 bytes where the tracker reads two.
    kTableIndexKind.Check(std::string(22, '\0'), p);
    EXPECT_TRUE(Has(p, -1, "", "holds 1 whole records; the tracker reads 2")) << Listed(p);
    p.clear();
    std::string file(44, '\0');
    // Byte 18 of the second record, record 1. The stored 37 means 37 + 3 = 40 lines, above the
    // limit of 22.
    file[22 + 18] = 37;
    // The extra byte begins a third record, so it is reported as record 2, and the two whole
    // records before it are still checked.
    kTableIndexKind.Check(file + "x", p);
    EXPECT_TRUE(Has(p, 1, "page_height", "page height 40 (stored 37 + 3) is outside 2..22")) << Listed(p);
    EXPECT_TRUE(Has(p, 2, "", "a partial record of 1 bytes")) << Listed(p);
}

TEST(HardwareCheck, MapFaults) {
    // Run 0 is sound, run 1 begins at column 20, left of 32, and run 2 is on row 20, above 24.
    // EncodeMapFile writes them unchecked, which is how the bad bytes get made.
    const std::vector<MapRun> runs = {{0, 100, 40, 50}, {0, 100, 20, 50}, {0, 20, 40, 50}};
    Faults p;
    kMapKind.Check(EncodeMapFile(runs) + "xyz", p);
    EXPECT_TRUE(Has(p, 1, "first", "a map run outside 32..608")) << Listed(p);
    EXPECT_TRUE(Has(p, 2, "row", "outside the map rows 24..176")) << Listed(p);
    EXPECT_TRUE(Has(p, 3, "", "3 bytes after the last whole run")) << Listed(p);
    // Three faults and no more: run 0 gives none, and each bad run is reported once.
    EXPECT_EQ(p.size(), 3u) << Listed(p);

    p.clear();
    kMapKind.Check(EncodeMapFile(TooManyRuns()), p);
    EXPECT_TRUE(Has(p, -1, "", "the tracker's map holds 1600")) << Listed(p);

    p.clear();
    kMapKind.Check("", p);  // a map of sea only: no world to track over
    EXPECT_TRUE(Has(p, -1, "", "holds no runs of land")) << Listed(p);
}

}  // namespace
}  // namespace kiertola::data
