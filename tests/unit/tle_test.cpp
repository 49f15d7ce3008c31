/*
 * Checks the reading and writing of two-line element sets, and the building, dumping and updating
 * of RADAT.SAT from them. Parse cases compare the fields and fault texts that ParseTle gives;
 * format cases send the fields back through FormatTleLines. The data tool cases share a fixture
 * that gives each test its own directory: TLE texts are written there first, then a set-up text
 * naming them is built, and the resulting 49 records are decoded or compared byte by byte. Dump
 * cases feed a dump back into a build, so the side files have to be on disk before that build
 * runs. Update cases work on stored bytes and TLE texts in memory, with a build supplying the
 * stored bytes.
 */
#include "orbit/tle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/kinds.h"
#include "data/tool.h"
#include "orbit/elements_file.h"

namespace kiertola {
namespace {

// Element sets as they stand in the amateur lists of 2024-12-02 and 2026-11-25
// (CelesTrak's name padding and CR LF line ends kept).
const std::string kIss =
    "ISS (ZARYA)             \r\n"
    "1 25544U 98067A   24337.69815449  .00018847  00000+0  33543-3 0  9993\r\n"
    "2 25544  51.6392 200.5348 0006936 293.3311 173.4353 15.50149230484682\r\n";
// Same name and catalogue number as the set above but a later epoch, 26329 against 24337. The pair
// therefore serves as two different sets of one satellite in the ambiguity and update tests.
const std::string kIss2026 =
    "ISS (ZARYA)             \r\n"
    "1 25544U 98067A   26329.13827942  .00005490  00000+0  10559-3 0  9998\r\n"
    "2 25544  51.6318 223.5847 0007441  62.8824 297.2922 15.49581740596707\r\n";
const std::string kAo10 =
    "PHASE 3B (AO-10)        \r\n"
    "1 14129U 83058B   24336.46377770 -.00000387  00000+0  00000+0 0  9997\r\n"
    "2 14129  27.2815 312.7662 6040576 321.4430   7.8646  2.05871336283904\r\n";
// The revolution number has four digits and a leading blank: " 22041" is revolution 2204 and
// checksum 1. The name holds an apostrophe, which has to pass through the set-up text and the dump
// unharmed.
const std::string kEshail2 =
    "ES'HAIL 2               \r\n"
    "1 43700U 18090A   24337.36229840  .00000171  00000+0  00000+0 0  9992\r\n"
    "2 43700   0.0211 343.3163 0001837 309.7328 294.8673  1.00269859 22041\r\n";
// The catalogue number is written with a leading zero, 07530, and is read as 7530. The zero has to
// come back when the lines are written again.
const std::string kAo7 =
    "OSCAR 7 (AO-7)          \r\n"
    "1 07530U 74089B   26328.55633844 -.00000040  00000+0  41371-4 0  9996\r\n"
    "2 07530 101.9864 343.4523 0012238 184.2864 327.4930 12.53700728380610\r\n";
const std::string kRs30 =  // negative B*
    "YUBILEINY (RS30)        \r\n"
    "1 32953U 08025A   26329.53723216  .00000008  00000+0 -10547-4 0  9997\r\n"
    "2 32953  82.5032 255.0634 0019252 323.2932  36.6828 12.43185091839740\r\n";
const std::string kCo65 =  // revolution number with leading blanks
    "CUTE-1.7+APD II (CO-65) \r\n"
    "1 32785U 08021C   26329.46454784  .00002338  00000+0  14499-3 0  9995\r\n"
    "2 32785  97.8446 314.5624 0008037 187.8089 172.3016 15.10766221  9548\r\n";
// The second derivative and B* have an implied point and a power of ten: "89537-3" is .89537e-3.
const std::string kMesat1 =  // large first derivative, non-zero second derivative
    "MESAT1                  \r\n"
    "1 60209U 24125G   26329.40983440  .01138533  89537-3  91025-3 0  9994\r\n"
    "2 60209  97.1807 193.6063 0001228  39.3685 320.7690 16.14689415134972\r\n";

// Splits at CR LF and leaves the line ends out, so index 0 is the name line with its padding and
// indexes 1 and 2 are the element lines. The text must end in CR LF, as the constants above do,
// because the search result is used unchecked.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The line with column 69 made right again after an edit.
std::string WithChecksum(std::string line) {
    int sum = 0;
    // Indexes 0 to 67 are columns 1 to 68; column 69 holds the checksum itself and stays out of
    // the sum. The line must already be 69 characters long, as index 68 is overwritten, not
    // appended.
    for (std::size_t i = 0; i < 68; ++i)
        sum += line[i] == '-' ? 1 : (line[i] >= '0' && line[i] <= '9' ? line[i] - '0' : 0);
    line[68] = static_cast<char>('0' + sum % 10);
    return line;
}

// A value as RADAT.SAT keeps it.
double Stored(double value) {
    // Most decimal fractions change slightly when squeezed into 48 bits. Sending the expected
    // value through the same encoding lets the tests compare decoded slots with exact equality.
    return DecodeFloat48(EncodeFloat48(value).value());
}

// The file name given here is the one that the expected fault texts begin with.
TleParse Parse(const std::string& text) {
    return ParseTle(text, "amateur.txt");
}

// Keeps the parser's order, so comparing the whole list also catches a missing, extra or misplaced
// fault.
std::vector<std::string> FaultTexts(const TleParse& parse) {
    std::vector<std::string> out;
    for (const auto& f : parse.faults) out.push_back(FormatFault(f));
    return out;
}

// ---- parsing -------------------------------------------------------------------------

struct FieldCase {
    // Points at one of the constants above; the case holds no copy of the text.
    const std::string* text;
    const char* name;
    int catalogue;
    const char* designator;
    // Two digits, as the columns hold it: 24 for 2024.
    int epochYear;
    // Values with the point and power of ten already applied, so "33543-3" is expected as
    // .33543e-3 and "0006936" as .0006936.
    double epochDay, firstDerivative, secondDerivative, bStar;
    double inclination, node, eccentricity, perigee, meanAnomaly, meanMotion;
    int revolution;
};

// Doubles are compared exactly with decimal literals, so the parser has to give the same double as
// the compiler does for the same digits; a parser that builds up rounding errors would fail here.
TEST(TleParse, EveryFieldOfRealSets) {
    const FieldCase cases[] = {
        {&kIss, "ISS (ZARYA)", 25544, "98067A", 24, 337.69815449, .00018847, 0, .33543e-3, 51.6392, 200.5348,
         .0006936, 293.3311, 173.4353, 15.50149230, 48468},
        {&kAo10, "PHASE 3B (AO-10)", 14129, "83058B", 24, 336.46377770, -.00000387, 0, 0, 27.2815, 312.7662,
         .6040576, 321.4430, 7.8646, 2.05871336, 28390},
        {&kEshail2, "ES'HAIL 2", 43700, "18090A", 24, 337.36229840, .00000171, 0, 0, 0.0211, 343.3163,
         .0001837, 309.7328, 294.8673, 1.00269859, 2204},
        {&kAo7, "OSCAR 7 (AO-7)", 7530, "74089B", 26, 328.55633844, -.00000040, 0, .41371e-4, 101.9864,
         343.4523, .0012238, 184.2864, 327.4930, 12.53700728, 38061},
        {&kRs30, "YUBILEINY (RS30)", 32953, "08025A", 26, 329.53723216, .00000008, 0, -.10547e-4, 82.5032,
         255.0634, .0019252, 323.2932, 36.6828, 12.43185091, 83974},
        {&kCo65, "CUTE-1.7+APD II (CO-65)", 32785, "08021C", 26, 329.46454784, .00002338, 0, .14499e-3,
         97.8446, 314.5624, .0008037, 187.8089, 172.3016, 15.10766221, 954},
        {&kMesat1, "MESAT1", 60209, "24125G", 26, 329.40983440, .01138533, .89537e-3, .91025e-3, 97.1807,
         193.6063, .0001228, 39.3685, 320.7690, 16.14689415, 13497},
    };
    for (const auto& c : cases) {
        const TleParse parse = Parse(*c.text);
        // The streamed message is evaluated just when the assertion fails, and then there is at
        // least one fault, so index 0 exists.
        ASSERT_TRUE(parse.faults.empty()) << c.name << ": " << FaultTexts(parse)[0];
        // Stops the test before sets[0] is touched when the parser gave no set.
        ASSERT_EQ(parse.sets.size(), 1u);
        const TwoLineElements& s = parse.sets[0];
        // Adds the satellite's name to any failure reported in the rest of this round of the loop;
        // the checks below carry no message of their own.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.Name, c.name);
        // Line numbers count from 1, as in the fault texts.
        EXPECT_EQ(s.NameLine, 1);
        // The set keeps its element line as it stood, checksum included and line end left out. The
        // round trip below compares against this kept text.
        EXPECT_EQ(s.Line1, Lines(*c.text)[1]);
        EXPECT_EQ(s.CatalogueNumber, c.catalogue);
        EXPECT_EQ(s.Classification, 'U');
        EXPECT_EQ(s.Designator, c.designator);
        EXPECT_EQ(s.EpochYear, c.epochYear);
        EXPECT_EQ(s.EpochDay, c.epochDay);
        EXPECT_EQ(s.FirstDerivative, c.firstDerivative);
        EXPECT_EQ(s.SecondDerivative, c.secondDerivative);
        EXPECT_EQ(s.BStar, c.bStar);
        EXPECT_EQ(s.EphemerisType, 0);
        EXPECT_EQ(s.ElementNumber, 999);
        EXPECT_EQ(s.Inclination, c.inclination);
        EXPECT_EQ(s.Node, c.node);
        EXPECT_EQ(s.Eccentricity, c.eccentricity);
        EXPECT_EQ(s.Perigee, c.perigee);
        EXPECT_EQ(s.MeanAnomaly, c.meanAnomaly);
        EXPECT_EQ(s.MeanMotion, c.meanMotion);
        EXPECT_EQ(s.RevolutionNumber, c.revolution);

        // Written back from its fields, the set gives its own lines.
        const auto lines = FormatTleLines(s);
        // The formatter returns nothing when a field does not fit its columns, so the result is
        // checked before it is dereferenced.
        ASSERT_TRUE(lines.has_value());
        // Equality of the whole line covers blanks, leading zeros, signs and the checksum, which
        // comparing field by field would miss.
        EXPECT_EQ(lines->line1, s.Line1);
        EXPECT_EQ(lines->line2, s.Line2);
    }
}

// The record is compared straight after the conversion, before any 48-bit encoding, so the
// literals match without Stored.
TEST(TleParse, SlotOfASet) {
    // at(0) throws if the parser gave no set, which fails the test instead of reading past the
    // end.
    const ElementsRecord r = ToElementsRecord(Parse(kMesat1).sets.at(0));
    EXPECT_EQ(r.Name, "MESAT1");
    EXPECT_EQ(r.EpochYear, 26);
    EXPECT_EQ(r.EpochDay, 329.40983440);
    EXPECT_EQ(r.Decay, .01138533);  // columns 34-43 as written
    EXPECT_EQ(r.EpochOrbit, 13497);
    EXPECT_EQ(r.MeanAnomalyAtEpoch, 320.7690);
    EXPECT_EQ(r.MeanMotion, 16.14689415);
    // A TLE gives the mean motion and no axis; 0 marks the axis as not given.
    EXPECT_EQ(r.SemiMajorAxis, 0);
    EXPECT_EQ(ToElementsRecord(Parse(kAo10).sets.at(0)).Name, "PHASE 3B (AO-");  // the catalogue's 13
}

TEST(TleParse, LineEndsAndNameLineForms) {
    const auto iss = Lines(kIss);
    const std::string l1 = iss[1], l2 = iss[2];
    // The four texts hold the same set, so one group of checks fits them: CR LF with padded name,
    // plain LF, a name line beginning with "0 " and no final line end, and a byte order mark with
    // blanks and a tab around the name.
    const std::string texts[] = {
        kIss,
        "ISS (ZARYA)\n" + l1 + "\n" + l2 + "\n",
        "0 ISS (ZARYA)\r\n" + l1 + "\r\n" + l2,  // no line end at the end of the file
        "\xEF\xBB\xBF  ISS (ZARYA) \t \n" + l1 + "\n" + l2 + "\n\n\n",
    };
    for (const auto& text : texts) {
        const TleParse parse = Parse(text);
        EXPECT_TRUE(parse.faults.empty()) << text;
        ASSERT_EQ(parse.sets.size(), 1u) << text;
        EXPECT_EQ(parse.sets[0].Name, "ISS (ZARYA)");
        EXPECT_EQ(parse.sets[0].Line2, l2);
    }
    // Blank lines between sets; line numbers count them.
    const TleParse two = Parse(kAo7 + "\r\n\r\n" + kIss);
    ASSERT_EQ(two.sets.size(), 2u);
    EXPECT_EQ(two.sets[1].NameLine, 6);
    // Names are CP437: "Ä" is one byte, 142.
    EXPECT_EQ(Parse("KÄPY-1\n" + l1 + "\n" + l2 + "\n").sets.at(0).Name, "K\x8EPY-1");
}

// One bad text and what the parser must say of it. The fault list is complete and in order. The
// number of sets includes the good AO-7 set in front, so 1 means the bad set was dropped whole.
struct FaultCase {
    const char* label;
    std::string text;  // after a good AO-7 set, so the bad set starts at line 4
    std::vector<std::string> faults;
    std::size_t sets;
};

TEST(TleParse, FaultsNameTheFileAndLine) {
    const auto iss = Lines(kIss);
    // The name line keeps its padding and line end, while l1 and l2 come without line ends, so
    // that each case can add, cut or replace characters at their ends.
    const std::string name = iss[0] + "\r\n", l1 = iss[1], l2 = iss[2];
    auto set = [&](const std::string& a, const std::string& b) { return name + a + "\r\n" + b + "\r\n"; };
    // Overwrites characters from a column counted from 1, so edit(l2, 3, "25545") changes columns
    // 3 to 7. The line keeps its 69 characters, and the checksum is made right again; otherwise a
    // checksum fault would show up in place of the fault the case is about.
    auto edit = [](std::string line, std::size_t column, const std::string& text) {
        return WithChecksum(line.replace(column - 1, text.size(), text));
    };
    const FaultCase cases[] = {
        {"checksum",
         set(l1.substr(0, 68) + "7", l2),
         {"amateur.txt:5: line 1 checksum is 7, the sum of its digits gives 3"},
         1},
        {"checksum not a digit",
         set(l1, l2.substr(0, 68) + "x"),
         {"amateur.txt:6: line 2 checksum column 69 holds 'x', not a digit"},
         1},
        {"short line",
         set(l1, l2.substr(0, 8) + l2.substr(9)),
         {"amateur.txt:6: line 2 is 68 characters long; an element line has 69"},
         1},
        {"trailing blank",
         set(l1 + " ", l2),
         {"amateur.txt:5: line 1 is 70 characters long; an element line has 69"},
         1},
        {"line number",
         set(l1, edit(l2, 1, "3")),
         {"amateur.txt:6: line 2 begins with '3', not its line number 2"},
         1},
        {"catalogue numbers differ",
         set(l1, edit(l2, 3, "25545")),
         {"amateur.txt:6: line 2 catalogue number 25545 differs from line 1's 25544"},
         1},
        {"letter in inclination",
         set(l1, edit(l2, 9, " 51.6S92")),
         {"amateur.txt:6: line 2 columns 9-16 (inclination) \" 51.6S92\" is not a number of this field's "
          "form"},
         1},
        {"letter in B*",
         set(edit(l1, 54, " 3354x-3"), l2),
         {"amateur.txt:5: line 1 columns 54-61 (B*) \" 3354x-3\" is not a number of this field's form"},
         1},
        {"two points in the epoch",
         set(edit(l1, 19, "24337.698.5449"), l2),
         {"amateur.txt:5: line 1 columns 21-32 (epoch day) \"337.698.5449\" is not a number of this field's "
          "form"},
         1},
        {"sign in mean motion",
         set(l1, edit(l2, 53, "-5.50149230")),
         {"amateur.txt:6: line 2 columns 53-63 (mean motion) \"-5.50149230\" is not a number of this field's "
          "form"},
         1},
        // Shifted one column right, the inclination would read as 51.639.
        {"field shifted into a blank column",
         set(l1, edit(l2, 9, "  51.6392")),
         {"amateur.txt:6: line 2 column 17 is not blank"},
         1},
        {"faults in both lines",
         set(l1.substr(0, 68) + "0", l2.substr(0, 68) + "0"),
         {"amateur.txt:5: line 1 checksum is 0, the sum of its digits gives 3",
          "amateur.txt:6: line 2 checksum is 0, the sum of its digits gives 2"},
         1},
        {"line 2 missing at the end",
         name + l1 + "\r\n",
         {"amateur.txt:5: line 2 of \"ISS (ZARYA)\" is missing after its line 1"},
         1},
        {"only a name at the end",
         name,
         {"amateur.txt:4: the file ends after the name line of \"ISS (ZARYA)\"; line 1 and line 2 are "
          "missing"},
         1},
        {"no name line",
         l1 + "\r\n" + l2 + "\r\n",
         {"amateur.txt:4: an element line where a name line should be (sets are three lines: name, line 1, "
          "line 2)"},
         1},
        {"line 1 missing: the next set is read",
         name + kAo10,
         {"amateur.txt:5: line 1 of \"ISS (ZARYA)\" should follow its name line, not \"PHASE 3B (AO-10)\""},
         2},
        // The text of the file is shown escaped: no byte of it can steer the terminal.
        {"escape sequence where line 1 should be",
         name + "\x1b[2J\x9b" + "\r\n" + l1 + "\r\n" + l2 + "\r\n",
         {"amateur.txt:5: line 1 of \"ISS (ZARYA)\" should follow its name line, not \"\\x1B[2J\\x9B\"",
          "amateur.txt:5: the name line holds a control character"},
         1},
        {"name outside CP437",
         set(l1, l2).replace(0, 11, "ISS \xE2\x9C\x88"),
         {"amateur.txt:4: the name line holds a character outside code page 437 (or is not UTF-8)"},
         1},
        {"control character in the name",
         set(l1, l2).replace(3, 1, "\x01"),
         {"amateur.txt:4: the name line holds a control character"},
         1},
    };
    for (const auto& c : cases) {
        const TleParse parse = Parse(kAo7 + c.text);
        // A faulty set may give more than one fault, as with checksums wrong in both lines, so the
        // whole list is compared.
        EXPECT_EQ(FaultTexts(parse), c.faults) << c.label;
        // The good set in front has to survive whatever follows it.
        EXPECT_EQ(parse.sets.size(), c.sets) << c.label;
    }
}

TEST(TleFormat, RefusesWhatTheColumnsCannotHold) {
    const TwoLineElements good = Parse(kIss).sets.at(0);
    // Each change breaks the width of one field. Eccentricity has seven digits after an implied
    // point, so 0.99999999 rounds to 1.0000000 and its leading 1 has no column. B* has one
    // exponent digit, and 1e-12 is .1e-11, which needs two. The node of 1000 needs a fourth digit
    // before the point.
    const std::vector<std::pair<const char*, void (*)(TwoLineElements&)>> spoils = {
        {"negative inclination", [](TwoLineElements& s) { s.Inclination = -1; }},
        {"node of 1000", [](TwoLineElements& s) { s.Node = 1000; }},
        {"eccentricity rounding to 1", [](TwoLineElements& s) { s.Eccentricity = 0.99999999; }},
        {"first derivative of 1", [](TwoLineElements& s) { s.FirstDerivative = 1; }},
        {"mean motion of 100", [](TwoLineElements& s) { s.MeanMotion = 100; }},
        {"revolution 100000", [](TwoLineElements& s) { s.RevolutionNumber = 100000; }},
        {"B* beyond one exponent digit", [](TwoLineElements& s) { s.BStar = 1e-12; }},
        {"catalogue number 100000", [](TwoLineElements& s) { s.CatalogueNumber = 100000; }},
        {"epoch day 1000", [](TwoLineElements& s) { s.EpochDay = 1000; }},
    };
    for (const auto& [label, spoil] : spoils) {
        // A fresh copy for each case, so that the refusal comes from the one spoiled field and not
        // from an earlier change.
        TwoLineElements s = good;
        spoil(s);
        EXPECT_FALSE(FormatTleLines(s).has_value()) << label;
    }
}

// ---- import and dump through the data tool ---------------------------------------------

class ElementsKind : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object. The process number and a static counter make
    // the directory name differ between test processes running together and between tests within
    // one process.
    void SetUp() override {
        static int count = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("kiertola-elements-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(dir_);
    }
    // Runs after a failed assertion too, so a failing test leaves no directory behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Binary mode keeps CR LF and code page bytes as given. The temporary stream closes at the end
    // of the statement, so the file is complete before a build reads it. Writing a name again
    // replaces the file.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // The set-up itself is never written to disk: it is parsed from memory under a path inside the
    // test's directory. That path appears in the faults, and the bare TLE file names in the set-up
    // are found beside it.
    data::BuildResult Build(const std::string& setup) {
        const auto path = dir_ / "station.toml";
        const toml::table table = toml::parse(setup, path.string());
        return data::BuildSection(table, path, "elements");
    }
    // The same path that Build gives the parser, for the beginning of expected fault texts.
    std::string SetupPath() const { return (dir_ / "station.toml").string(); }

    // The 49 slots of a build that must succeed.
    std::vector<ElementsRecord> Slots(const data::BuildResult& result) {
        std::vector<ElementsRecord> slots;
        // A fatal assertion can only stand in a function returning void, so the helper records the
        // failure and goes on. Callers check the number of slots before they index.
        EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : FormatFault(result.errors[0]));
        const auto it = result.files.find("RADAT.SAT");
        // A failed build has no RADAT.SAT; the empty list returned here makes the callers' size
        // check stop the test.
        if (it == result.files.end()) return slots;
        EXPECT_EQ(it->second.size(), kElementsSlots * kElementsRecordSize);
        // Records lie one after another without a header, so slot k begins at byte k times the
        // record size. Empty slots are decoded as well, which keeps the index in the list equal to
        // the slot number.
        for (std::size_t k = 0; k < kElementsSlots; ++k)
            slots.push_back(DecodeElementsRecord(
                std::span(reinterpret_cast<const uint8_t*>(it->second.data()) + k * kElementsRecordSize,
                          kElementsRecordSize)));
        return slots;
    }

    // Gives an empty string after a failed build. Two empty strings would compare equal, so a test
    // that compares bytes has to make sure that the first build gave some.
    std::string Bytes(const data::BuildResult& result) {
        EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : FormatFault(result.errors[0]));
        const auto it = result.files.find("RADAT.SAT");
        return it == result.files.end() ? std::string() : it->second;
    }

    // RADAT.SAT -> dump -> build: the bytes built from the dump.
    std::string Redump(const std::string& bytes, std::string* setup = nullptr,
                       data::FileSet* side = nullptr) {
        // The dump has two results: the set-up text it returns, and side files such as
        // elements.tle that it puts in here through the context.
        data::FileSet sideFiles;
        data::DumpContext ctx{sideFiles};
        const std::string text = data::kElementsKind.Dump(bytes, ctx);
        // The dumped set-up names these files, so they must be on disk before the build below. A
        // second dump in the same test overwrites the first one's files.
        for (const auto& [name, content] : sideFiles) Write(name, content);
        if (setup) *setup = text;
        if (side) *side = sideFiles;
        return Bytes(Build(text));
    }

    std::filesystem::path dir_;
};

TEST_F(ElementsKind, ChoosesByNameNumberDesignationAndSlot) {
    Write("amateur.txt", kIss + kAo10 + kEshail2 + kAo7 + kRs30 + kCo65 + kMesat1);
    // A choice without a slot takes the one after the choice before it: the first three get 0, 1
    // and 2, "mesat1" asks for 10, and the last two follow at 11 and 12.
    const auto result = Build(R"toml([elements]
tle = ["amateur.txt"]
satellites = [
    "ISS (ZARYA)",                     # the whole name
    43700,                             # catalogue number
    "ao-10",                           # the designation in parentheses, any case
    { name = "mesat1", slot = 10 },
    { number = 7530, as = "AO-7" },    # stored under a name of its own
    "YUBILEINY (RS",                   # the first 13 characters
]
)toml");
    const auto slots = Slots(result);
    ASSERT_EQ(slots.size(), kElementsSlots);
    // Has to stay in rising slot order, because the loop below walks the slots and this list side
    // by side.
    const std::pair<std::size_t, const char*> expected[] = {
        {0, "ISS (ZARYA)"}, {1, "ES'HAIL 2"}, {2, "PHASE 3B (AO-"},
        {10, "MESAT1"},     {11, "AO-7"},     {12, "YUBILEINY (RS"},
    };
    for (std::size_t k = 0, e = 0; k < kElementsSlots; ++k) {
        // The bound is tested first, as e runs past the end of the list after slot 12.
        if (e < std::size(expected) && expected[e].first == k) {
            EXPECT_EQ(slots[k].Name, expected[e++].second) << "slot " << k;
        } else {
            // Encoding the decoded slot again shows whether any field is set: a slot nobody chose
            // must give zero bytes throughout.
            EXPECT_EQ(EncodeElementsRecord(slots[k]).value(), std::vector<uint8_t>(kElementsRecordSize, 0))
                << k;
        }
    }
    EXPECT_EQ(slots[1].MeanMotion, Stored(1.00269859));
    EXPECT_EQ(slots[11].Decay, Stored(-.00000040));
    // Names cut to 13 are warned of, with the line of the set.
    const std::vector<std::string> warnings = {
        "amateur.txt:4: \"PHASE 3B (AO-10)\" is stored as \"PHASE 3B (AO-\": the tracker loads names of up "
        "to 13 characters; to store another name, choose it as { name = \"PHASE 3B (AO-10)\", as = \"NAME\" "
        "}",
        "amateur.txt:13: \"YUBILEINY (RS30)\" is stored as \"YUBILEINY (RS\": the tracker loads names of up "
        "to 13 characters; to store another name, choose it as { name = \"YUBILEINY (RS30)\", as = \"NAME\" "
        "}",
    };
    std::vector<std::string> shown;
    for (const auto& w : result.warnings) shown.push_back(FormatFault(w));
    EXPECT_EQ(shown, warnings);
}

TEST_F(ElementsKind, WithoutAChoiceTakesEverySetInOrder) {
    Write("a.txt", kIss + kAo10);
    Write("b.txt", kEshail2 + kIss);  // the same ISS set again is taken once
    // Slots follow the order of the files in the list, then the order of sets within each file.
    const auto slots = Slots(Build("[elements]\ntle = [\"a.txt\", \"b.txt\"]\n"));
    ASSERT_EQ(slots.size(), kElementsSlots);
    EXPECT_EQ(slots[0].Name, "ISS (ZARYA)");
    EXPECT_EQ(slots[1].Name, "PHASE 3B (AO-");
    EXPECT_EQ(slots[2].Name, "ES'HAIL 2");
    // Were the repeated ISS set taken again, it would stand in this slot.
    EXPECT_TRUE(IsEmptySlot(slots[3]));

    std::string fifty;
    const auto iss = Lines(kIss);
    // The same element lines under 50 different names count as 50 sets, so only an identical set
    // under the same name is passed over. Fifty is one more than the file has slots.
    for (int i = 0; i < 50; ++i) fifty += "SAT " + std::to_string(i) + "\n" + iss[1] + "\n" + iss[2] + "\n";
    Write("many.txt", fifty);
    const auto result = Build("[elements]\ntle = [\"many.txt\"]\n");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(
        result.errors[0].message,
        "the TLE files hold 50 element sets; RADAT.SAT holds 49: choose up to 49 in satellites = [...]");
    // An error leaves no partial output: the first 49 sets are not written either.
    EXPECT_TRUE(result.files.empty());
}

struct ChoiceCase {
    const char* entry;  // on line 3 of the set-up
    // What follows the set-up's path and ":3: " in the fault.
    const char* message;
};

TEST_F(ElementsKind, ChoicesThatCannotBeMet) {
    Write("a.txt", kIss + kAo10 + kAo7);
    // Same name and number as the first set of a.txt with other elements, so choosing the ISS by
    // either is ambiguous.
    Write("b.txt", kIss2026);
    // "AO-1" is part of "AO-10", but part of a designation is no match; it merely earns a hint. A
    // choice after slot 48 fails even though lower slots are free, since counting goes on upwards
    // from the last slot given. The last case picks one set by its designation and again by its
    // whole name.
    const ChoiceCase cases[] = {
        {"\"AO-99\"", "\"AO-99\" matches no element set of the TLE files or [[elements.record]] tables"},
        {"\"AO-1\"",
         "\"AO-1\" matches no element set of the TLE files or [[elements.record]] tables; names that "
         "hold it: \"PHASE 3B (AO-10)\" (a.txt:4)"},
        {"99999",
         "catalogue number 99999 matches no element set of the TLE files or [[elements.record]] tables"},
        {"\"iss (zarya)\"",
         "\"iss (zarya)\" matches 2 different element sets: \"ISS (ZARYA)\" (a.txt:1), \"ISS (ZARYA)\" "
         "(b.txt:1)"},
        {"25544",
         "catalogue number 25544 matches 2 different element sets: \"ISS (ZARYA)\" (a.txt:1), "
         "\"ISS (ZARYA)\" (b.txt:1)"},
        {"\"AO-10\", { name = \"AO-7\", slot = 0 }",
         "slot 0 is already given to \"PHASE 3B (AO-10)\" (line 3)"},
        {"{ name = \"AO-7\", slot = 49 }", "slot must be a record number 0..48"},
        {"{ name = \"AO-7\", slot = 48 }, \"AO-10\"", "no slot is left after slot 48"},
        {"{ name = \"AO-7\", number = 7530 }", "a satellite choice gives either a name or a number"},
        {"{ name = \"AO-7\", slots = 3 }", "unknown key \"slots\" in a satellite choice"},
        {"2.5", "a satellite is chosen by its name (a string) or catalogue number"},
        {"{ name = \"AO-7\", as = \"OSCAR 7 (AO-7)\" }",
         "as \"OSCAR 7 (AO-7)\" has 14 characters; a stored name has 2 to 13"},
        {"\"AO-10\", \"PHASE 3B (AO-10)\"", "\"PHASE 3B (AO-10)\" (a.txt:4) is chosen twice"},
    };
    for (const auto& c : cases) {
        const auto result =
            Build(std::string("[elements]\ntle = [\"a.txt\", \"b.txt\"]\nsatellites = [") + c.entry + "]\n");
        // Exactly one error: a choice that fails must not bring further errors after it.
        ASSERT_EQ(result.errors.size(), 1u) << c.entry;
        EXPECT_EQ(FormatFault(result.errors[0]), SetupPath() + ":3: " + c.message) << c.entry;
        EXPECT_TRUE(result.files.empty()) << c.entry;
    }
}

TEST_F(ElementsKind, NamesThatCollideOnceCut) {
    const auto ao10 = Lines(kAo10), iss = Lines(kIss);
    // Both names begin with the same 13 characters, "RADFXSAT (FOX". The element lines come from
    // two different satellites, so the clash is of names alone and not a repeated set.
    Write("a.txt", "RADFXSAT (FOX-1A)\n" + ao10[1] + "\n" + ao10[2] + "\nRADFXSAT (FOX-1B)\n" + iss[1] +
                       "\n" + iss[2] + "\n");
    const auto result = Build("[elements]\ntle = [\"a.txt\"]\n");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(
        FormatFault(result.errors[0]),
        "a.txt:4: \"RADFXSAT (FOX-1A)\" (a.txt:1) and \"RADFXSAT (FOX-1B)\" (a.txt:4) would both be stored "
        "as \"RADFXSAT (FOX\"; stored names must differ (`as` renames one)");
    EXPECT_TRUE(result.files.empty());

    // Renamed, both fit.
    const auto slots = Slots(Build(
        "[elements]\ntle = [\"a.txt\"]\nsatellites = [{ name = \"RADFXSAT (FOX-1A)\", as = \"FOX-1A\" }, "
        "\"RADFXSAT (FOX-1B)\"]\n"));
    ASSERT_EQ(slots.size(), kElementsSlots);
    EXPECT_EQ(slots[0].Name, "FOX-1A");
    // The second name is still cut, but nothing else is stored under it now.
    EXPECT_EQ(slots[1].Name, "RADFXSAT (FOX");
}

TEST_F(ElementsKind, FaultyTleFileWritesNothing) {
    const auto iss = Lines(kIss);
    // The good AO-7 set comes first and is the one chosen below. The fault in the ISS set, which
    // nobody asked for, still stops the build.
    Write("amateur.txt", kAo7 + iss[0] + "\r\n" + iss[1].substr(0, 68) + "7\r\n" + iss[2] + "\r\n");
    const auto result = Build("[elements]\ntle = [\"amateur.txt\"]\nsatellites = [\"AO-7\"]\n");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(FormatFault(result.errors[0]),
              "amateur.txt:5: line 1 checksum is 7, the sum of its digits gives 3");
    EXPECT_TRUE(result.files.empty());

    const auto missing = Build("[elements]\n\ntle = [\"absent.txt\"]\n");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].line, 3);
    EXPECT_NE(missing.errors[0].message.find("cannot read the TLE file"), std::string::npos);

    // A set the tracker could not use: named at its line in the TLE file.
    Write("odd.txt", "DECAYED\n" + iss[1] + "\n" +
                         WithChecksum(iss[2].substr(0, 52) + " 0.00000000" + iss[2].substr(63)) + "\n");
    // The set above has columns 53 to 63, the mean motion, replaced by zero and its checksum made
    // right, so it passes the parser. It fails later, when the record has neither a mean motion
    // nor an axis to work from, and the fault names the TLE line instead of the set-up's.
    const auto odd = Build("[elements]\ntle = [\"odd.txt\"]\n");
    ASSERT_EQ(odd.errors.size(), 1u);
    EXPECT_EQ(FormatFault(odd.errors[0]),
              "odd.txt:1: \"DECAYED\": MeanMotion 0 and SemiMajorAxis 0: cannot be completed");
}

// An elements file without satellites is no elements file: nothing is written.
TEST_F(ElementsKind, NoElementSetChosenIsAnError) {
    // A file holding one blank line parses without faults and gives no set, so the error is about
    // the missing satellites and not about the file.
    Write("empty.txt", "\r\n");
    Write("a.txt", kIss);
    // A directory under a name that the set-up gives as a TLE file.
    std::filesystem::create_directories(dir_ / "sub");
    // The messages begin right after the set-up's path. Some give just the opening of the text,
    // which the comparison below allows for.
    const std::pair<const char*, const char*> cases[] = {
        {"[elements]\ntle = [\"empty.txt\"]\n",
         ":1: no element set found in the TLE files or [[elements.record]] tables: RADAT.SAT would hold no "
         "satellite, and nothing is written"},
        {"[elements]\n", ":1: no element set found"},
        {"[elements]\ntle = [\"a.txt\"]\nsatellites = []\n",
         ":3: satellites = [] chooses no satellite: RADAT.SAT would hold none, and nothing is written"},
        {"[elements]\ntle = [\"sub\"]\n", ":2: cannot read the TLE file"},
    };
    for (const auto& [setup, message] : cases) {
        const auto result = Build(setup);
        ASSERT_EQ(result.errors.size(), 1u) << setup;
        // rfind with position 0 looks at the start of the string alone, so this is a test for a
        // prefix.
        EXPECT_EQ(FormatFault(result.errors[0]).rfind(SetupPath() + message, 0), 0u)
            << FormatFault(result.errors[0]);
        EXPECT_TRUE(result.files.empty());
    }
    EXPECT_NE(
        FormatFault(Build("[elements]\ntle = [\"sub\"]\n").errors[0]).find(": it is a directory, not a file"),
        std::string::npos);
}

TEST_F(ElementsKind, RecordTablesGiveExactValues) {
    const auto slots = Slots(Build(R"toml([elements]
satellites = ["GEO"]

[[elements.record]]
name = "GEO"
EpochYear = 94
EpochDay = 64.5
Inclination = 0.1
Node = 0
Eccentricity = 0.0
Perigee = 0.0
MeanAnomalyAtEpoch = 12.3456789
SemiMajorAxis = 42164.17
)toml"));
    ASSERT_EQ(slots.size(), kElementsSlots);
    EXPECT_EQ(slots[0].Name, "GEO");
    // A whole number, like the 0 expected for MeanMotion, survives the 48-bit encoding exactly and
    // is compared for equality; the two decimal values below get a tolerance.
    EXPECT_EQ(slots[0].EpochYear, 94);
    EXPECT_NEAR(slots[0].SemiMajorAxis, 42164.17, 1e-7);
    EXPECT_NEAR(slots[0].MeanAnomalyAtEpoch, 12.3456789, 1e-10);
    // The axis alone is enough for a record. The missing mean motion stays 0 in the file and is
    // not worked out at build time.
    EXPECT_EQ(slots[0].MeanMotion, 0);

    const struct {
        const char* body;
        int line;
        const char* message;
    } faults[] = {
        {"name = \"GEO\"\nEpochYear = 94\nEpochDay = 64.5\nInclination = 0.1\nNode = 0\nEccentricity = 0\n"
         "MeanAnomalyAtEpoch = 0\nSemiMajorAxis = 42164\n",
         2, "elements.record[1].Perigee is missing"},
        {"name = \"GEO\"\nEpochYear = 94\nEpochDay = 64.5\nInclination = 0.1\nNode = 0\nEccentricity = 0\n"
         "Perigee = 0\nMeanAnomalyAtEpoch = 0\nSemiMajorAxis = 42164\nMeanmotion = 1\n",
         12,
         "elements.record[1]: unknown key \"Meanmotion\" (known: name, EpochYear, EpochDay, Inclination, "
         "Node, Eccentricity, Perigee, MeanAnomalyAtEpoch, MeanMotion, Decay, EpochOrbit, SemiMajorAxis)"},
        {"name = \"GEO\"\nEpochYear = 94\nEpochDay = 64.5\nInclination = 0.1\nNode = 0\nEccentricity = 1\n"
         "Perigee = 0\nMeanAnomalyAtEpoch = 0\nSemiMajorAxis = 42164\n",
         8, "elements.record[1].Eccentricity: 1 is outside 0 <= x < 1"},
        {"name = \"GEO\"\nEpochYear = 1994\nEpochDay = 64.5\nInclination = 0.1\nNode = 0\nEccentricity = 0\n"
         "Perigee = 0\nMeanAnomalyAtEpoch = 0\nSemiMajorAxis = 42164\n",
         4, "elements.record[1].EpochYear: 1994 is outside 0..99"},
        {"name = \"GEO\"\nEpochYear = 94\nEpochDay = 64.5\nInclination = 0.1\nNode = 0\nEccentricity = 0\n"
         "Perigee = 0\nMeanAnomalyAtEpoch = 0\nMeanMotion = 99999999999\n",
         11,
         "elements.record[1].MeanMotion: 99999999999 is outside 0..20: a satellite goes round at most some "
         "17 "
         "times a day"},
        {"name = \"GE\\u001bO\"\n", 3,
         "name \"GE\\x1BO\" holds a control character: the screen would act on it "
         "instead of showing a name"},
    };
    for (const auto& f : faults) {
        const auto result = Build(std::string("[elements]\n[[elements.record]]\n") + f.body);
        ASSERT_EQ(result.errors.size(), 1u) << f.message;
        EXPECT_EQ(FormatFault(result.errors[0]),
                  SetupPath() + ":" + std::to_string(f.line) + ": " + f.message);
        EXPECT_TRUE(result.files.empty());
    }
}

TEST_F(ElementsKind, DumpOfABuildBuildsTheSameBytes) {
    Write("amateur.txt", kIss + kAo10 + kEshail2 + kAo7 + kRs30 + kCo65 + kMesat1);
    // Choices without a slot follow the one before, so the satellites land in slots 0, 4, 5, 20,
    // 21, 22 and 48.
    const std::string built = Bytes(Build(R"toml([elements]
tle = ["amateur.txt"]
satellites = ["ISS (ZARYA)", { name = "AO-10", slot = 4 }, "ES'HAIL 2", { name = "AO-7", slot = 20 },
              "YUBILEINY (RS30)", "CUTE-1.7+APD II (CO-65)", { name = "MESAT1", slot = 48 }]
)toml"));
    // Without this, two failed builds would give two empty strings and pass the comparison below.
    ASSERT_FALSE(built.empty());
    std::string setup;
    data::FileSet side;
    const std::string again = Redump(built, &setup, &side);
    EXPECT_EQ(again, built);
    // A slot is written out just where it does not follow from the choice before: ES'HAIL 2 in
    // slot 5 comes after 4 and needs none. The names are the stored ones, already cut. The 13th
    // character of "CUTE-1.7+APD II" is a blank, and the name appears without it.
    EXPECT_EQ(setup,
              "[elements]\n"
              "# in elements.tle each set's catalogue number is its slot; fields RADAT.SAT does not keep are "
              "neutral\n"
              "tle = [\"elements.tle\"]\n"
              "satellites = [\n"
              "    \"ISS (ZARYA)\",\n"
              "    { name = \"PHASE 3B (AO-\", slot = 4 },\n"
              "    \"ES'HAIL 2\",\n"
              "    { name = \"OSCAR 7 (AO-7\", slot = 20 },\n"
              "    \"YUBILEINY (RS\",\n"
              "    \"CUTE-1.7+APD\",\n"
              "    { name = \"MESAT1\", slot = 48 },\n"
              "]\n");
    // Each set in a TLE of its own with valid checksums; the catalogue number is the slot.
    const TleParse parse = ParseTle(side.at("elements.tle"), "elements.tle");
    EXPECT_TRUE(parse.faults.empty());
    ASSERT_EQ(parse.sets.size(), 7u);
    // What RADAT.SAT does not keep comes out neutral: the designator is blank and the element
    // number 0. The epoch and the derivative still have their original digits after the 48-bit
    // storage.
    EXPECT_EQ(parse.sets[1].Line1, "1 00004U          24336.46377770 -.00000387  00000+0  00000+0 0    03");
    EXPECT_EQ(parse.sets[6].CatalogueNumber, 48);
    // Differs from the original line in the number and the checksum. The digits of 60209 add up to
    // 17 and those of 00048 to 12, so the checksum goes from 2 down by 5 to 7.
    EXPECT_EQ(parse.sets[6].Line2, "2 00048  97.1807 193.6063 0001228  39.3685 320.7690 16.14689415134977");
}

TEST_F(ElementsKind, DumpOfAHandMadeFile) {
    // A record that fits a TLE's columns; most of the odd records below are copies of it with one
    // field changed, so the changed field alone decides how the slot is dumped.
    ElementsRecord leo = ToElementsRecord(Parse(kIss).sets.at(0));
    ElementsRecord geo = ToElementsRecord(Parse(kEshail2).sets.at(0));
    geo.Name = "GEO";
    geo.MeanMotion = 0;
    geo.SemiMajorAxis = 42164.17;  // a SemiMajorAxis only
    ElementsRecord stale = ToElementsRecord(Parse(kAo10).sets.at(0));
    stale.Name = "AO-10 XYZ";
    ElementsRecord fine = leo;
    fine.Name = "FINE";
    fine.Inclination = 51.63921;  // a digit more than the columns
    ElementsRecord drag = leo;
    drag.Name = "DRAG";
    drag.Decay = 1.5e-9;  // beyond the 8 decimals of a TLE's columns
    ElementsRecord half = leo;
    half.Name = "HALF";
    // Half a revolution: the record can hold it, the whole-number column of a TLE cannot.
    half.EpochOrbit = 12345.5;
    ElementsRecord spaced = leo;
    spaced.Name = " SPACED";  // a name line would lose the blank
    ElementsRecord one = leo;
    one.Name = "X";  // an empty slot to the tracker

    // Two images of all-zero slots. One gets the odd contents, the other what a dump and a build
    // should make of them.
    std::string file(kElementsSlots * kElementsRecordSize, '\0'), expected = file;
    // The assertion inside leaves just the lambda; the test itself goes on after a record that
    // cannot be encoded.
    auto put = [](std::string& bytes, std::size_t slot, const ElementsRecord& r) {
        const auto e = EncodeElementsRecord(r);
        ASSERT_TRUE(e.ok()) << e.fault().message;
        std::copy(e.value().begin(), e.value().end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(slot * kElementsRecordSize));
    };
    const std::pair<std::size_t, ElementsRecord> used[] = {{0, leo},  {3, geo},  {5, stale}, {6, fine},
                                                           {7, drag}, {8, half}, {9, spaced}};
    for (const auto& [slot, r] : used) put(file, slot, r);
    // Put into the file and not into the expected image, since the dump drops this slot.
    put(file, 12, one);
    // Stays out of the expected image: stray bytes in an empty slot are not carried through a
    // dump.
    file[2 * kElementsRecordSize + 20] = '\x55';  // a byte in an empty slot
    // The record's first byte is the length of the name. Set to 2, it ends the name after "AO"
    // while the other characters stay in the bytes behind it.
    file[5 * kElementsRecordSize] = 2;            // "AO" with "-10 XYZ" left behind
    stale.Name = "AO";
    // The list took its copy of the record before the name was shortened, so slot 5 has to be
    // replaced by the changed one here.
    for (const auto& [slot, r] : used) put(expected, slot, slot == 5 ? stale : r);

    std::string setup;
    data::FileSet side;
    const std::string again = Redump(file, &setup, &side);
    EXPECT_EQ(again, expected);
    // Once tidied, the bytes stay as they are: another dump and build changes nothing.
    EXPECT_EQ(Redump(again), expected);

    // TLE sets for what a TLE holds, exact records for the rest.
    const TleParse parse = ParseTle(side.at("elements.tle"), "elements.tle");
    ASSERT_EQ(parse.sets.size(), 2u);
    EXPECT_EQ(parse.sets[0].Name, "ISS (ZARYA)");
    EXPECT_EQ(parse.sets[1].Name, "AO");
    // The catalogue number is the slot number, not AO-10's own 14129, which RADAT.SAT does not
    // keep.
    EXPECT_EQ(parse.sets[1].CatalogueNumber, 5);
    // The characters left behind the shortened name must not show up in the dump.
    EXPECT_EQ(setup.find("XYZ"), std::string::npos);
    // The slot is given after a gap, 0 to 3 and 3 to 5, and left out for FINE, which follows in
    // slot 6. Sets from the TLE file and from record tables stand in one list in slot order.
    EXPECT_NE(
        setup.find("    { name = \"GEO\", slot = 3 },\n    { name = \"AO\", slot = 5 },\n    \"FINE\",\n"),
        std::string::npos)
        << setup;
    EXPECT_NE(setup.find("[[elements.record]]\nname = \"GEO\"\nEpochYear = 24 "), std::string::npos) << setup;
    EXPECT_NE(setup.find("SemiMajorAxis = 42164.17 "), std::string::npos) << setup;
    EXPECT_NE(setup.find("# slot 12: the name \"X\" of one character makes it an empty slot; not dumped\n"),
              std::string::npos)
        << setup;
    // Counts the record tables by searching on from just behind each one found.
    std::size_t records = 0;
    for (std::size_t at = setup.find("[[elements.record]]"); at != std::string::npos;
         at = setup.find("[[elements.record]]", at + 1))
        ++records;
    EXPECT_EQ(records, 5u);  // GEO, FINE, DRAG, HALF, " SPACED"

    // A file of nothing but empty slots.
    data::FileSet none;
    data::DumpContext ctx{none};
    // Without satellites the dump names no TLE file and makes none. The text cannot be built as it
    // stands, since a build refuses an empty list of satellites.
    EXPECT_EQ(data::kElementsKind.Dump(std::string(kElementsSlots * kElementsRecordSize, '\0'), ctx),
              "[elements]\n# no slot holds a satellite: a build needs at least one\nsatellites = []\n");
    EXPECT_TRUE(none.empty());
}

// ---- import-tle's names and update ----------------------------------------------------

TEST(ImportedName, ALongNameGivesItsAmateurDesignation) {
    // The length decides first: "JAS-2 (FO-29)" has exactly 13 characters and stays whole even
    // though it holds a designation. Only a longer name is searched for one, then cut at its
    // parentheses, and last cut at 13 characters.
    const std::pair<const char*, const char*> cases[] = {
        {"ISS (ZARYA)", "ISS (ZARYA)"},  // a name that fits stays as it is
        {"JAS-2 (FO-29)", "JAS-2 (FO-29)"},
        {"AO-91 (FOX-1B)", "AO-91"},  // the designation before the parentheses
        {"OSCAR 7 (AO-7)", "AO-7"},   // or in them
        {"SAUDISAT 1C (SO-50)", "SO-50"},
        {"CUTE-1.7+APD II (CO-65)", "CO-65"},
        {"YUBILEINY (RS30)", "RS30"},
        {"ES'HAIL 2 (QO-100)", "QO-100"},
        {"RADFXSAT (FOX-1B)", "RADFXSAT"},  // no designation: the part before the parentheses
        {"CAS-3A (XW-2A)", "CAS-3A"},
        {"STARLINK-31337 (V2 MINI)", "STARLINK-3133"},  // that too long: the first 13
        {"RS-44 & BREEZE-KM R/B", "RS-44 & BREEZ"},     // no parentheses: the first 13
        {"NEXUS (FO-99) DEMO", "NEXUS (FO-99)"},        // parentheses that do not end it
    };
    for (const auto& [tle, stored] : cases) EXPECT_EQ(data::ImportedName(tle), stored) << tle;
}

// The first set of a text with `change` made to it, as three lines again.
template <class Change>
std::string Rewritten(const std::string& text, Change change) {
    // Changes the parsed fields and writes new lines from them, so the checksums are right and the
    // text parses again. A change to the name takes effect too, as the name line is written from
    // the set.
    TwoLineElements set = Parse(text).sets.at(0);
    change(set);
    const auto lines = FormatTleLines(set);
    // Not fatal, because the function returns a string. The choice in the return below keeps an
    // empty result from being dereferenced.
    EXPECT_TRUE(lines.has_value()) << set.Name;
    return set.Name + "\n" + (lines ? lines->line1 + "\n" + lines->line2 : std::string()) + "\n";
}
std::string Later(const std::string& text, double days) {
    // Adds to the day of the year and leaves the year alone, so the sum has to stay within the
    // year of the set.
    return Rewritten(text, [days](TwoLineElements& s) { s.EpochDay += days; });
}

// Decodes one slot straight from the file's bytes; the slot must lie within them, as no bound is
// checked.
ElementsRecord SlotOf(const std::string& bytes, std::size_t slot) {
    return DecodeElementsRecord(std::span(
        reinterpret_cast<const uint8_t*>(bytes.data()) + slot * kElementsRecordSize, kElementsRecordSize));
}

// One outcome for each stored satellite in slot order; empty slots have none.
std::vector<data::UpdateOutcome> Outcomes(const data::ElementsUpdate& u) {
    std::vector<data::UpdateOutcome> out;
    for (const auto& slot : u.slots) out.push_back(slot.outcome);
    return out;
}

TEST_F(ElementsKind, UpdateFindsEachSatelliteByItsStoredName) {
    Write("old.txt", kIss + kAo10 + kAo7 + kRs30 + kMesat1);
    std::string stored = Bytes(Build(R"toml([elements]
tle = ["old.txt"]
satellites = [
    { name = "ISS (ZARYA)", as = "ISS" },  # the part before the parentheses
    "PHASE 3B (AO-10)",                    # the first 13, as a set-up stores it
    { number = 7530, as = "AO-7" },        # the designation in parentheses
    "YUBILEINY (RS30)",
    "MESAT1",
]
)toml"));
    // The name's length is 3, so this byte is no part of the name. It is planted to show that an
    // update leaves the whole name field alone instead of writing the name anew.
    stored[10] = 'Z';  // a byte after the name "ISS" of slot 0
    // The ISS comes with a later set, AO-10 two days on, AO-7 one day on, RS30 unchanged, and
    // MESAT1 not at all. The empty list at the end means no --select.
    const data::ElementsUpdate u = data::UpdateElementSets(
        stored, {{"new.txt", kIss2026 + Later(kAo10, 2) + Later(kAo7, 1) + kRs30}}, {});
    ASSERT_TRUE(u.errors.empty()) << FormatFault(u.errors.front());
    using O = data::UpdateOutcome;
    // A set equal to the stored one counts as current, and a satellite without a set is an outcome
    // of its slot, not an error that stops the others.
    EXPECT_EQ(Outcomes(u), (std::vector<O>{O::Updated, O::Updated, O::Updated, O::Current, O::NotFound}));
    EXPECT_TRUE(u.changed);
    ASSERT_EQ(u.bytes.size(), stored.size());
    // Every slot keeps its name's bytes; only the updated ones change, and only in their set.
    for (std::size_t k = 0; k < kElementsSlots; ++k) {
        const std::size_t at = k * kElementsRecordSize;
        // The first 16 bytes of a record hold the name with its length, including the planted byte
        // in slot 0.
        EXPECT_EQ(u.bytes.substr(at, 16), stored.substr(at, 16)) << k;
        // Slots 3 and 4 were current and not found, and the rest are empty: these must be the same
        // to the last byte.
        if (k > 2) {
            EXPECT_EQ(u.bytes.substr(at, kElementsRecordSize), stored.substr(at, kElementsRecordSize)) << k;
        }
    }
    const ElementsRecord iss = SlotOf(u.bytes, 0);
    EXPECT_EQ(iss.Name, "ISS");
    EXPECT_EQ(iss.EpochYear, 26);
    EXPECT_EQ(iss.EpochDay, Stored(329.13827942));
    EXPECT_EQ(iss.MeanMotion, Stored(15.49581740));
    EXPECT_EQ(iss.EpochOrbit, 59670);
    EXPECT_EQ(SlotOf(u.bytes, 1).EpochDay, Stored(336.46377770 + 2));
    EXPECT_EQ(SlotOf(u.bytes, 2).EpochDay, Stored(328.55633844 + 1));
    // The fraction .69815449 of a day is 60320.5 seconds, 16:45:20 with the rest cut off. Day 337
    // of 2024, a leap year, is 2 December.
    EXPECT_EQ(
        u.slots[0].text,
        "updated: \"ISS\" (slot 0) from \"ISS (ZARYA)\" (25544, new.txt:1): epoch 2024-12-02 16:45:20 UTC -> "
        "2026-11-25 03:19:07 UTC");
    EXPECT_EQ(u.slots[1].name, "PHASE 3B (AO-");
    EXPECT_EQ(
        u.slots[4].text,
        "not found: \"MESAT1\" (slot 4): no set of that name in the TLE files; --select \"NUMBER=MESAT1\" "
        "names its set by catalogue number");
}

TEST_F(ElementsKind, UpdateTakesTheNewestSetAndRefusesAnOlderOrUnusableOne) {
    Write("now.txt", kIss2026 + kAo7);
    const std::string stored = Bytes(
        Build("[elements]\ntle = [\"now.txt\"]\n"
              "satellites = [{ name = \"ISS (ZARYA)\", as = \"ISS\" }, { number = 7530, as = \"AO-7\" }]\n"));
    // Of several sets of one satellite, the newest, in whichever text it stands.
    const data::ElementsUpdate newest = data::UpdateElementSets(
        stored, {{"a.txt", Later(kIss2026, 1)}, {"b.txt", Later(kIss2026, 3) + kIss}}, {});
    ASSERT_TRUE(newest.errors.empty()) << FormatFault(newest.errors.front());
    // Both stored satellites get an entry, though the texts hold no set of AO-7.
    ASSERT_EQ(newest.slots.size(), 2u);
    EXPECT_EQ(newest.slots[0].outcome, data::UpdateOutcome::Updated);
    // The three sets are one day on, three days on, and from 2024. The winner is the first set of
    // the second text, so neither the first nor the last set found is simply taken.
    EXPECT_NE(newest.slots[0].text.find("(25544, b.txt:1)"), std::string::npos) << newest.slots[0].text;
    EXPECT_EQ(SlotOf(newest.bytes, 0).EpochDay, Stored(329.13827942 + 3));

    // An older set is refused, and so is one the tracker cannot predict from.
    const std::string tooFast = Rewritten(kAo7, [](TwoLineElements& s) {
        // A day later than the stored set, so that it is not turned down for its age before the
        // mean motion is looked at.
        s.EpochDay += 1;
        // Above the 20 revolutions a day that a record may hold, yet still within the TLE's
        // columns, so the text itself has no fault.
        s.MeanMotion = 25;
    });
    const data::ElementsUpdate refused = data::UpdateElementSets(stored, {{"old.txt", kIss + tooFast}}, {});
    // Refusing a set is the outcome of a slot; the error list is for faults that stop the whole
    // update.
    ASSERT_TRUE(refused.errors.empty()) << FormatFault(refused.errors.front());
    EXPECT_EQ(Outcomes(refused),
              (std::vector<data::UpdateOutcome>{data::UpdateOutcome::Older, data::UpdateOutcome::Refused}));
    EXPECT_FALSE(refused.changed);
    // With nothing updated, the result is the stored bytes themselves, not an empty string.
    EXPECT_EQ(refused.bytes, stored);
    EXPECT_EQ(refused.slots[0].text,
              "refused: \"ISS\" (slot 0): the newest set, \"ISS (ZARYA)\" (25544, old.txt:1), has the epoch "
              "2024-12-02 16:45:20 UTC, older than the stored one, 2026-11-25 03:19:07 UTC");
    EXPECT_NE(refused.slots[1].text.find(
                  "refused: \"AO-7\" (slot 1): the set \"OSCAR 7 (AO-7)\" (7530, old.txt:4): "
                  "MeanMotion"),
              std::string::npos)
        << refused.slots[1].text;
}

TEST_F(ElementsKind, UpdateNeverGuessesBetweenSatellites) {
    Write("now.txt", kIss);
    const std::string stored = Bytes(
        Build("[elements]\ntle = [\"now.txt\"]\nsatellites = [{ name = \"ISS (ZARYA)\", as = \"ISS\" }]\n"));
    // The same elements under another name and number. Cut at the parentheses, both names give
    // "ISS", so the stored name alone cannot tell them apart.
    const std::string nauka = Rewritten(kIss2026, [](TwoLineElements& s) {
        s.Name = "ISS (NAUKA)";
        s.CatalogueNumber = 49044;
    });
    const std::vector<data::TleText> texts = {{"stations.txt", kIss2026 + nauka}};
    const data::ElementsUpdate guessed = data::UpdateElementSets(stored, texts, {});
    ASSERT_EQ(guessed.slots.size(), 1u);
    // The slot keeps its old set, although both candidates are newer than it.
    EXPECT_EQ(guessed.slots[0].outcome, data::UpdateOutcome::Ambiguous);
    EXPECT_EQ(
        guessed.slots[0].text,
        "not updated: \"ISS\" (slot 0): 2 satellites match it: \"ISS (ZARYA)\" (25544, stations.txt:1), "
        "\"ISS (NAUKA)\" (49044, stations.txt:4); --select \"25544=ISS\" names one");
    EXPECT_FALSE(guessed.changed);

    // --select SAT=NAME names the set: by catalogue number, or by name in any case.
    const data::ElementsUpdate byNumber = data::UpdateElementSets(stored, texts, {{"49044", 49044, "ISS"}});
    ASSERT_EQ(byNumber.slots.size(), 1u);
    EXPECT_NE(
        byNumber.slots[0].text.find("updated: \"ISS\" (slot 0) from \"ISS (NAUKA)\" (49044, stations.txt:4)"),
        std::string::npos)
        << byNumber.slots[0].text;
    // Without a number the text is matched as a name, here in lower case.
    const data::ElementsUpdate byName = data::UpdateElementSets(stored, texts, {{"iss (zarya)", {}, "ISS"}});
    ASSERT_EQ(byName.slots.size(), 1u);
    EXPECT_NE(byName.slots[0].text.find("(25544, stations.txt:1)"), std::string::npos)
        << byName.slots[0].text;

    // A selection for no stored satellite, or a text with a fault: an error, and nothing updated.
    const data::ElementsUpdate unknown = data::UpdateElementSets(stored, texts, {{"25544", 25544, "ZARYA"}});
    // No stored satellite bears the name "ZARYA", though a set with that number exists in the
    // texts: the right side of a selection has to be a stored name.
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_EQ(FormatFault(unknown.errors[0]),
              "command line: --select \"25544=ZARYA\": RADAT.SAT holds no satellite stored as \"ZARYA\"");
    const data::ElementsUpdate faulty =
        data::UpdateElementSets(stored, {{"cut.txt", kIss2026.substr(0, 100)}}, {});
    EXPECT_FALSE(faulty.errors.empty());
    // A faulty text stops the update before any slot is looked at, so there are no outcomes at
    // all.
    EXPECT_TRUE(faulty.slots.empty());
    EXPECT_FALSE(faulty.changed);
}

}  // namespace
}  // namespace kiertola
