/*
 * Runs the file layer against real files in a temporary directory, and its two text helpers, line
 * splitting and wildcard matching, against tables. A test plants files with Put, acts through a
 * Files object rooted at that directory, and checks the outcome with Get and Listing, which read
 * the disk directly and so do not depend on the code under test. The cases cover fixed-size
 * records, DOS names found without regard to case, text lines, refusal of what is not a regular
 * file, and replacing a file in one step.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kiertola {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Gives each test an empty directory of its own and removes it afterwards. The name joins the
// process id and a counter, so tests in one process and in parallel processes do not share files.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("kiertola-files-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        // A killed run may have left a directory that a reused process id now names again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form reports a failed removal there instead of throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }

    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << bytes;
    }
    std::string Get(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order. Subdirectories and leftover temporaries are
        // listed as well, which lets a test prove that none remain.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// ---- typed files ---------------------------------------------------------------

TEST_F(FilesTest, TypedFileCountsOnlyWholeRecords) {
    Put("ZAD.DTA", std::string("AAAABBBBCCCCdd", 14));  // 3 records of 4, 2 bytes over
    Files files(dir_);
    TypedFile f = files.OpenTyped("ZAD.DTA", 4);
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.RecordSize(), 4u);
    EXPECT_EQ(f.RecordCount(), 3u);

    std::array<uint8_t, 4> rec{};
    // Out of order, and after failures: each read seeks to its own record.
    EXPECT_EQ(f.Read(2, rec), ReadStatus::Ok);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), "CCCC");
    // Record 3 starts at byte 12 of 14, so a read finds 2 of its 4 bytes. Record 4 would start at
    // 16, past the end, and is out of range.
    EXPECT_EQ(f.Read(3, rec), ReadStatus::ShortRead);  // the partial record
    EXPECT_EQ(f.Read(4, rec), ReadStatus::OutOfRange);
    EXPECT_EQ(f.Read(0, rec), ReadStatus::Ok);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), "AAAA");

    std::array<uint8_t, 3> tooSmall{};
    EXPECT_EQ(f.Read(1, tooSmall), ReadStatus::OutOfRange);
}

TEST_F(FilesTest, TypedFileEdges) {
    Put("PARIVAL.DTA", std::string(60, 'x'));  // exactly two records of 30
    Put("EMPTY.DTA", "");
    Files files(dir_);
    std::array<uint8_t, 30> rec{};

    TypedFile whole = files.OpenTyped("PARIVAL.DTA", 30);
    EXPECT_EQ(whole.RecordCount(), 2u);
    EXPECT_EQ(whole.Read(1, rec), ReadStatus::Ok);
    // Record 2 would start at byte 60, exactly the end of the file: there is nothing to read, so
    // this is not a short read.
    EXPECT_EQ(whole.Read(2, rec), ReadStatus::OutOfRange);

    TypedFile empty = files.OpenTyped("EMPTY.DTA", 30);
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_EQ(empty.RecordCount(), 0u);
    EXPECT_EQ(empty.Read(0, rec), ReadStatus::OutOfRange);

    TypedFile missing = files.OpenTyped("RADAT.SAT", 78);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Read(0, rec), ReadStatus::NotOpen);
    EXPECT_EQ(TypedFile().Read(0, rec), ReadStatus::NotOpen);

    fs::create_directory(dir_ / "ASETUS.DTA");  // a directory is not a data file
    EXPECT_FALSE(files.OpenTyped("ASETUS.DTA", 39).IsOpen());
}

// ---- names -----------------------------------------------------------------------

TEST_F(FilesTest, FindsALowerCaseFileByItsDosName) {
    Put("radat.sat", "x");
    Files files(dir_);
    ASSERT_TRUE(files.Exists("RADAT.SAT"));
    EXPECT_EQ(files.Resolve("RADAT.SAT")->filename(), "radat.sat");
    EXPECT_TRUE(files.OpenTyped("RADAT.SAT", 1).IsOpen());
    EXPECT_FALSE(files.Exists("RADAT.SA"));
}

TEST_F(FilesTest, AmongCaseVariantsTheUpperCaseNameWinsThenTheFirstSorted) {
    // The test needs a file system that tells case apart, or the second Put would overwrite the
    // first.
    Put("radat.sat", "1");
    Put("Radat.Sat", "2");
    Files files(dir_);
    EXPECT_EQ(files.Resolve("RADAT.SAT")->filename(), "Radat.Sat");  // 'R' sorts before 'r'
    EXPECT_EQ(files.Resolve("radat.sat")->filename(), "Radat.Sat");  // the DOS name is upper case
    Put("RADAT.SAT", "3");
    // The new file is found by the same Files object, so names are looked up in the directory as
    // it is now, not as it was at construction.
    EXPECT_EQ(files.Resolve("RADAT.SAT")->filename(), "RADAT.SAT");
}

TEST_F(FilesTest, NamesNeverLeaveTheDirectory) {
    fs::create_directory(dir_ / "SUB");
    Put("SUB/X.DTA", "x");
    Files files(dir_ / "SUB");
    // This path leads to a file that exists, so only the check of the name can make it fail.
    EXPECT_FALSE(files.Exists("../SUB/X.DTA"));
    EXPECT_FALSE(files.Exists(""));
    EXPECT_FALSE(files.Exists(".."));
    EXPECT_FALSE(files.WriteTextLines("../ESCAPE.TXT", {"x"}));
    EXPECT_FALSE(fs::exists(dir_ / "ESCAPE.TXT"));
}

// ---- text files ------------------------------------------------------------------

TEST(SplitTextLines, LineEndsAndCtrlZ) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    // Ctrl-Z ends the text wherever it stands, and characters before it on the same line still
    // make a line. A final line without an end is kept, but a final line end adds no empty line
    // after it. The literal with Ctrl-Z and B is split because \x1AB would be read as one hex
    // escape.
    const Case cases[] = {
        {"", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\r\nB\nC", {"A", "B", "C"}},            // mixed, last line without an end
        {"A\r\n\r\n\nB\r\n", {"A", "", "", "B"}},  // empty lines kept
        {"A\r\nB\r", {"A", "B"}},                  // lone CR at the very end
        {"A\rB\r\n", {"A\rB"}},                    // a CR inside a line is a character
        {"A\r\n\x1A"
         "B\r\n",
         {"A"}},                         // Ctrl-Z ends the file
        {"A\r\nB\x1A\r\n", {"A", "B"}},  // ... also in the middle of a line
        {"\x1A", {}},
        {"\x84\x94\x8E\x99\r\n", {"\x84\x94\x8E\x99"}},  // CP437 bytes pass through
        {std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << c.bytes;
}

TEST_F(FilesTest, ReadsAndWritesTextFiles) {
    Put("ARVOT.TXT", "-2.5 10\r\n0 128\n2.5 250\r\n\x1A garbage");
    Files files(dir_);
    EXPECT_EQ(files.ReadTextLines("ARVOT.TXT"), (Lines{"-2.5 10", "0 128", "2.5 250"}));
    EXPECT_FALSE(files.ReadTextLines("TXTAAJ.TXT").has_value());

    ASSERT_TRUE(files.WriteTextLines("OUT.TXT", {"rivi \x84", "", "loppu"}));
    // Each line gets CR LF, the last one included, so an empty list leaves a file of 0 bytes.
    EXPECT_EQ(Get(dir_ / "OUT.TXT"), "rivi \x84\r\n\r\nloppu\r\n");
    EXPECT_EQ(files.ReadTextLines("OUT.TXT"), (Lines{"rivi \x84", "", "loppu"}));

    ASSERT_TRUE(files.WriteTextLines("OUT.TXT", {"B"}));  // truncates
    EXPECT_EQ(Get(dir_ / "OUT.TXT"), "B\r\n");
    ASSERT_TRUE(files.WriteTextLines("EMPTY.TXT", {}));
    EXPECT_EQ(Get(dir_ / "EMPTY.TXT"), "");
}

// A FIFO is never waited on and a device is never read without end: what is
// not a regular file is refused, for the tracker's reads and the tool's.
TEST_F(FilesTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    // No process opens the other end, so a blocking open of this FIFO would hang the test.
    ASSERT_EQ(::mkfifo((dir_ / "ZAD.DTA").c_str(), 0600), 0);
    // The file type has to be that of the link's target, which delivers zeros without end.
    fs::create_symlink("/dev/zero", dir_ / "ARVOT.TXT");
    fs::create_directories(dir_ / "RADAT.SAT");
    Put("TXTAAJ.TXT", std::string(100, 'x'));
    Files files(dir_);
    EXPECT_FALSE(files.OpenTyped("ZAD.DTA", 34).IsOpen());
    EXPECT_FALSE(files.CreateEmpty("ZAD.DTA"));  // a FIFO no one reads: not waited on
    EXPECT_FALSE(files.OpenTyped("RADAT.SAT", 78).IsOpen());
    EXPECT_FALSE(files.ReadTextLines("ARVOT.TXT").has_value());
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_FALSE(files.ReadTextLines("TXTAAJ.TXT", 99).has_value());
    EXPECT_EQ(files.ReadTextLines("TXTAAJ.TXT", 100), (Lines{std::string(100, 'x')}));

    struct Case {
        const char* name;
        std::size_t limit;
        const char* message;
    };
    const Case cases[] = {
        {"ZAD.DTA", 1000, "is not a regular file (a FIFO, a device or a socket): it is not read"},
        {"ARVOT.TXT", 1000, "is not a regular file (a FIFO, a device or a socket): it is not read"},
        {"RADAT.SAT", 1000, "is a directory, not a file"},
        {"TXTAAJ.TXT", 99, "is 100 bytes; at most 99 bytes are read"},
        {"MISSING.TXT", 1000, "cannot be read: No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto read = ReadRegularFile(dir_ / c.name, c.limit);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.fault().file, (dir_ / c.name).string());
        EXPECT_EQ(read.fault().message, c.message);
    }
    EXPECT_EQ(*ReadRegularFile(dir_ / "TXTAAJ.TXT", 100), std::string(100, 'x'));
}

TEST_F(FilesTest, WritingAFileOfAnotherCaseReplacesIt) {
    Put("out.txt", "old\r\n");
    Files files(dir_);
    ASSERT_TRUE(files.WriteTextLines("OUT.TXT", {"new"}));
    // The name asked for finds out.txt, and its content is replaced under the case already on
    // disk; a second file OUT.TXT must not appear.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt"}));
    EXPECT_EQ(Get(dir_ / "out.txt"), "new\r\n");
}

// ---- other operations ------------------------------------------------------------

TEST_F(FilesTest, CreateEmptyAndDelete) {
    Files files(dir_);
    ASSERT_TRUE(files.CreateEmpty("AO-13.NXT"));
    EXPECT_EQ(fs::file_size(dir_ / "AO-13.NXT"), 0u);
    Put("AO-13.NXT", "content");
    ASSERT_TRUE(files.CreateEmpty("AO-13.NXT"));  // truncates
    EXPECT_EQ(fs::file_size(dir_ / "AO-13.NXT"), 0u);

    Put("rs-12.nxt", "");
    EXPECT_TRUE(files.Delete("RS-12.NXT"));
    EXPECT_FALSE(fs::exists(dir_ / "rs-12.nxt"));
    EXPECT_FALSE(files.Delete("RS-12.NXT"));
}

TEST_F(FilesTest, FindMatchesDosWildcardsCaseBlindAndSorts) {
    for (const char* name : {"b.loc", "A.LOC", "C.NXT", "README", "AB.DTA", "A1.DTA", "ABC.DTA", "X.LOC.BAK"})
        Put(name, "");
    fs::create_directory(dir_ / "DIR.LOC");  // not a file
    Files files(dir_);
    using Names = std::vector<std::string>;
    // The pattern has to cover the whole name, so X.LOC.BAK is left out, and so is the directory
    // DIR.LOC.
    EXPECT_EQ(files.Find("*.LOC"), (Names{"A.LOC", "b.loc"}));
    EXPECT_EQ(files.Find("*.nxt"), (Names{"C.NXT"}));
    EXPECT_EQ(files.Find("A?.DTA"), (Names{"A1.DTA", "AB.DTA"}));
    EXPECT_EQ(files.Find("*.*").size(), 8u);  // README too, as in DOS
    EXPECT_EQ(files.Find("*.SAT"), Names{});
}

TEST(WildcardMatch, Patterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // In *A*A*AB against AAAAAAAB the first tries put the last A too early, where no B follows, so
    // a star has to stretch until AB meets the end of the name. A question mark stands for exactly
    // one character, and *.* also accepts a name without a dot.
    const Case cases[] = {
        {"*.LOC", "AO13.LOC", true},
        {"*.LOC", "ao13.loc", true},
        {"*.LOC", "AO13.LOCX", false},
        {"*.LOC", ".LOC", true},
        {"?.LOC", "A.LOC", true},
        {"?.LOC", ".LOC", false},
        {"??.DTA", "A.DTA", false},
        {"A*B*C", "AXXBYYBZC", true},
        {"A*B*C", "AXXBYYBZ", false},
        {"*", "", true},
        {"", "", true},
        {"", "A", false},
        {"*A", "BBBBA", true},
        {"*A*A*A", "AAAAAAAB", false},
        {"*A*A*AB", "AAAAAAAB", true},
        {"**.TXT", "X.TXT", true},
        {"*.*", "README", true},
        {"*.*", "A.B", true},
        {"KARPISTE.DTA", "karpiste.dta", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(FilesTest, ModificationDateIsLocalTime) {
    Put("LOCSATS.DTA", "x");
    std::tm local{};
    local.tm_year = 1994 - 1900;
    local.tm_mon = 6 - 1;
    local.tm_mday = 15;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 30;
    // A negative value lets mktime find out whether daylight saving is in force in June; a fixed 0
    // could shift the hour by one.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const utimbuf times{when, when};
    ASSERT_EQ(::utime((dir_ / "LOCSATS.DTA").c_str(), &times), 0);

    Files files(dir_);
    const auto date = files.ModificationDate("locsats.dta");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->year, 1994);
    EXPECT_EQ(date->month, 6);
    EXPECT_EQ(date->day, 15);
    EXPECT_EQ(date->hour, 13);
    EXPECT_EQ(date->minute, 45);
    EXPECT_EQ(date->second, 30);
    EXPECT_FALSE(files.ModificationDate("MISSING.DTA").has_value());
}

TEST_F(FilesTest, WriteFileAtomicallyReplacesOrLeavesNoTrace) {
    const fs::path target = dir_ / "TXTAAJ.TXT";
    ASSERT_TRUE(WriteFileAtomically(target, "first"));
    // Sets 0640 so that the next write can show it keeps the mode. A new file renamed over the old
    // one brings its own permissions, so they have to be carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The zero byte inside shows that the length comes from the string and not from a terminator.
    ASSERT_TRUE(WriteFileAtomically(target, std::string("sec\0ond", 7)));
    EXPECT_EQ(Get(target), std::string("sec\0ond", 7));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"TXTAAJ.TXT"}));  // no temporary left

    // The rename fails over a non-empty directory: the temporary must go.
    fs::create_directories(dir_ / "BUSY" / "inside");
    EXPECT_FALSE(WriteFileAtomically(dir_ / "BUSY", "x"));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"BUSY", "TXTAAJ.TXT"}));

    // A missing parent directory is not created; the write fails.
    EXPECT_FALSE(WriteFileAtomically(dir_ / "NO-SUCH-DIR" / "X.TXT", "x"));
}

}  // namespace
}  // namespace kiertola
