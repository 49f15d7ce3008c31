/*
 * Checks the conversions between degrees and converter units, and the two ways of reading the
 * calibration files. The conversion tests work on tables in memory; the others write records,
 * whole, spoiled or cut short, into a temporary directory of their own and read them back.
 * LoadCalibration answers a missing or unusable file with a message on the screen and a
 * ProgramExit, and a short one with a RuntimeError. ReadCalibration needs only the Files and
 * returns each of these as a fault.
 */
#include "antenna/calibration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "antenna_rig.h"

namespace kiertola {
namespace {

using testing::AntennaRig;
using testing::ExampleAzimuth;
using testing::ExampleCalibration;
using testing::ExampleElevation;

TEST(Calibration, WorkedExamplesConvertBothWays) {
    const CalibrationTables k = ExampleCalibration();
    CalibrationTables steep = k;
    // At 0.7 a full turn takes 252 units, more than the span of 240, so some directions run past
    // AzHigh.
    steep.Azimuth.AzPerDegree = 0.7;
    // A 360 degree turn over the whole range from north, as on the demo station.
    CalibrationTables north = k;
    // 360 times 0.6667 is 240.012, so a full turn just about fills the range.
    north.Azimuth.AzPerDegree = 0.6667;
    north.Azimuth.AzAtLow = 0;
    struct Case {
        const char* what;
        // A reference, so the tables above have to outlive the cases.
        const CalibrationTables& k;
        double (*convert)(const CalibrationTables&, double);
        double in, out;
    };
    // To the converter, the degrees past AzAtLow are scaled and added to AzLow: 270 is 90 past
    // 180, so 54 + 10 = 64. A result past AzHigh drops by the span: 170 at 0.7 gives 255, then 15.
    // One closer to an end than the margin of 3 moves to twice the margin from it, so 248 becomes
    // 244, while 15 is 5 units from the low end and stays.
    const Case cases[] = {
        {"180: the low end, pulled in to twice the margin", k, AzimuthToConverter, 180, 16},
        {"270", k, AzimuthToConverter, 270, 64},
        {"90", k, AzimuthToConverter, 90, 172},
        {"179: the far end of the turn", k, AzimuthToConverter, 179, 225.4},
        {"-90 is 270", k, AzimuthToConverter, -90, 64},
        {"370 is 10", k, AzimuthToConverter, 370, AzimuthToConverter(k, 10)},
        {"170 at 0.7 a degree: past the high end, round to 15", steep, AzimuthToConverter, 170, 15},
        {"160 at 0.7 a degree: 248, within the margin of the high end, pulled in to 244", steep,
         AzimuthToConverter, 160, 244},
        {"north: 359 is 249.3, pulled in to 244", north, AzimuthToConverter, 359, 244},
        {"north: 0 is the low end, pulled in to 16", north, AzimuthToConverter, 0, 16},
        {"north: 180 in the middle of the range", north, AzimuthToConverter, 180, 130.006},
        {"back: 64", k, ConverterToAzimuth, 64, 270},
        {"back: 250 is 580, less 360", k, ConverterToAzimuth, 250, 220},
        {"back: 10", k, ConverterToAzimuth, 10, 180},
        {"standing at 180: the low end itself, not pulled in", k, AzimuthToPosition, 180, 10},
        {"north: standing at 359.9, by the high end, not pulled in", north, AzimuthToPosition, 359.9,
         249.94533},
        {"north: standing at 0, the low end", north, AzimuthToPosition, 0, 10},
        {"standing at 270", k, AzimuthToPosition, 270, 64},
        {"elevation 45", k, ElevationToConverter, 45, 110},
        {"back: 20 is 0", k, ConverterToElevation, 20, 0},
        {"back: 200 is 90", k, ConverterToElevation, 200, 90},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.convert(c.k, c.in), c.out, 1e-9) << c.what;
}

// Corrections are any real number: a huge one must neither hang the
// conversion nor give a value that is not a number.
TEST(Calibration, HugeAzimuthsConvertAtOnceIntoTheRange) {
    // 1e15 is 280 degrees after whole turns, 100 past AzAtLow, so 70 units. Taking off 360 at a
    // time would need trillions of steps, and at 1e19 it would never end, since neighbouring
    // doubles there lie 2048 apart and the subtraction changes nothing.
    const CalibrationTables k = ExampleCalibration();
    const auto started = std::chrono::steady_clock::now();
    for (double a : {-1e19, -1e15, 1e15, 1e300, -1e300}) {
        const double c = AzimuthToConverter(k, a);
        EXPECT_TRUE(std::isfinite(c)) << a;
        EXPECT_GE(c, 16) << a;
        EXPECT_LE(c, 244) << a;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    // Adding 360 to so small a negative number rounds to exactly 360, which lies outside the range
    // of 0 up to but not including 360.
    EXPECT_EQ(NormalDegrees(-1e-300), 0.0);  // not 360
    EXPECT_EQ(NormalDegrees(-720), 0.0);
    EXPECT_DOUBLE_EQ(NormalDegrees(370), 10.0);
}

// Each test gets a new rig, whose directory holds no calibration files until the test writes them.
struct LoadCalibrationTest : ::testing::Test {
    AntennaRig rig;
};

TEST_F(LoadCalibrationTest, ReadsBothRecords) {
    rig.dir.WriteCalibration(ExampleAzimuth(), ExampleElevation());
    const CalibrationTables k = LoadCalibration(rig.p);
    EXPECT_EQ(k.Azimuth.AzHigh, 250);
    EXPECT_EQ(k.Elevation.ElControlFrom, 5);
    // The span is not stored in the file; it is AzHigh less AzLow, 250 - 10.
    EXPECT_EQ(k.AzSpan, 240);
    EXPECT_EQ(rig.screen.mode(), Screen::Mode::Graphics);  // nothing reported
}

// A record that would divide by zero or a range that does not rise is a
// faulty file: reported as the missing one, in text mode, with exit code 0.
TEST(LoadCalibration, MissingAndFaultyFilesAreReportedAndEndTheProgram) {
    struct Case {
        const char* what;
        // Changes the good example records before they are written. The lambdas capture nothing,
        // so they convert to this plain function pointer.
        void (*spoil)(AzimuthCalibration&, ElevationCalibration&);
        bool writeAzimuth, writeElevation;
        const char* file;
        const char* program;
    };
    const Case cases[] = {
        {"no azimuth file", [](AzimuthCalibration&, ElevationCalibration&) {}, false, true, "SUUNTINA.DTA",
         "SUUNTIN.COM/SUUNTA"},
        {"no elevation file", [](AzimuthCalibration&, ElevationCalibration&) {}, true, false, "SUUNTINE.DTA",
         "SUUNTIN.COM/KORKEUS"},
        {"AzPerDegree 0", [](AzimuthCalibration& a, ElevationCalibration&) { a.AzPerDegree = 0; }, true, true,
         "SUUNTINA.DTA", "SUUNTIN.COM/SUUNTA"},
        {"AzHigh equal to AzLow", [](AzimuthCalibration& a, ElevationCalibration&) { a.AzHigh = a.AzLow; },
         true, true, "SUUNTINA.DTA", "SUUNTIN.COM/SUUNTA"},
        {"AzHigh below AzLow", [](AzimuthCalibration& a, ElevationCalibration&) { a.AzHigh = 5; }, true, true,
         "SUUNTINA.DTA", "SUUNTIN.COM/SUUNTA"},
        {"ElPerDegree 0", [](AzimuthCalibration&, ElevationCalibration& e) { e.ElPerDegree = 0; }, true, true,
         "SUUNTINE.DTA", "SUUNTIN.COM/KORKEUS"},
    };
    for (const Case& c : cases) {
        // A new rig for each case starts in graphics mode with an empty directory, so neither a
        // file nor the text mode of an earlier case can carry over.
        AntennaRig fresh;
        AzimuthCalibration az = ExampleAzimuth();
        ElevationCalibration el = ExampleElevation();
        c.spoil(az, el);
        if (c.writeAzimuth) fresh.dir.Write(kAzimuthCalibrationFile, *EncodeAzimuthCalibration(az));
        if (c.writeElevation) fresh.dir.Write(kElevationCalibrationFile, *EncodeElevationCalibration(el));
        // Returning normally is the failure here. An exception of another type is not caught and
        // fails the test as well.
        try {
            LoadCalibration(fresh.p);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 0) << c.what;
        }
        EXPECT_EQ(fresh.screen.mode(), Screen::Mode::Text) << c.what;
        EXPECT_TRUE(fresh.screen.Shows(std::string("Tiedosto ") + c.file + " puuttuu tai on virheellinen"))
            << c.what << "\n"
            << fresh.screen.TextDump();
        // The message also names the program that makes the file, which differs between the
        // azimuth and the elevation record.
        EXPECT_TRUE(fresh.screen.Shows(std::string("         Käytä ohjelmaa ") + c.program)) << c.what;
    }
}

// Read before the program runs (a rotator behind the card), a file that
// LoadCalibration would report is a fault that names it and says why.
TEST(ReadCalibration, FaultsNameTheFileAndWhy) {
    struct Case {
        const char* what;
        void (*spoil)(AzimuthCalibration&, ElevationCalibration&);
        bool writeAzimuth, writeElevation;
        std::size_t elevationBytes;  // 0: the whole record
        const char* fault;
    };
    const auto none = [](AzimuthCalibration&, ElevationCalibration&) {};
    const Case cases[] = {
        {"no azimuth file", none, false, true, 0, "SUUNTINA.DTA: the file is missing"},
        {"no elevation file", none, true, false, 0, "SUUNTINE.DTA: the file is missing"},
        {"a short elevation record", none, true, true, 25,
         "SUUNTINE.DTA: the file is shorter than one record (26 bytes)"},
        {"AzPerDegree 0", [](AzimuthCalibration& a, ElevationCalibration&) { a.AzPerDegree = 0; }, true, true,
         0, "SUUNTINA.DTA record 0: cannot be used"},
        {"AzHigh below AzLow", [](AzimuthCalibration& a, ElevationCalibration&) { a.AzHigh = 5; }, true, true,
         0, "SUUNTINA.DTA record 0: cannot be used"},
        {"ElPerDegree 0", [](AzimuthCalibration&, ElevationCalibration& e) { e.ElPerDegree = 0; }, true, true,
         0, "SUUNTINE.DTA record 0: cannot be used"},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        AzimuthCalibration az = ExampleAzimuth();
        ElevationCalibration el = ExampleElevation();
        c.spoil(az, el);
        if (c.writeAzimuth) dir.Write(kAzimuthCalibrationFile, *EncodeAzimuthCalibration(az));
        // Cut after encoding, so the 25 bytes that remain are a good record lacking only its last
        // byte.
        std::vector<uint8_t> elevation = *EncodeElevationCalibration(el);
        if (c.elevationBytes > 0) elevation.resize(c.elevationBytes);
        if (c.writeElevation) dir.Write(kElevationCalibrationFile, elevation);
        const Result<CalibrationTables> read = ReadCalibration(Files(dir.path));
        // Asserted first, because the fault is read on the next line and exists only when reading
        // failed.
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(FormatFault(read.fault()).find(c.fault), std::string::npos)
            << c.what << ": " << FormatFault(read.fault());
    }
    // The unspoiled pair has to be accepted, otherwise a reader that refused everything would pass
    // the cases above.
    testing::TempDir dir;
    dir.WriteCalibration(ExampleAzimuth(), ExampleElevation());
    const Result<CalibrationTables> read = ReadCalibration(Files(dir.path));
    ASSERT_TRUE(read) << FormatFault(read.fault());
    EXPECT_EQ(read->AzSpan, 240);
    EXPECT_EQ(read->Elevation.ElZero, 20);
}

TEST_F(LoadCalibrationTest, AShortRecordIsARunTimeReadError) {
    rig.dir.WriteCalibration(ExampleAzimuth(), ExampleElevation());
    // Replaces the good elevation file with one a byte short of a record; the azimuth file stays
    // good, so the error can only come from this one.
    rig.dir.Write(kElevationCalibrationFile, std::vector<uint8_t>(25, 0));
    EXPECT_THROW(LoadCalibration(rig.p), RuntimeError);
}

}  // namespace
}  // namespace kiertola
