// kiertola-data on whole directories and from its command line: the demo
// station builds, checks clean, dumps and rebuilds to the same bytes; check
// finds each kind of fault; a write that fails leaves the directory as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "data/tool.h"
#include "fixtures.h"
#include "kind_build.h"
#include "loopback_http.h"
#include "orbit/tle.h"
#include "orbit/tle_file.h"
#include "platform/files.h"
#include "session.h"

namespace kiertola::testing {
namespace {

namespace fs = std::filesystem;

// Runs the data tool through its library calls and as a child process, on directories that a
// Session provides. The library tests build a set-up into a FileSet, write it, damage or replace
// parts of it, and compare what check and dump then give with expected texts and bytes. The
// command line tests go through RunTool, which gathers the exit code and the merged output.
// FreshSets adds a loopback server whose downloads can succeed, stop short or stay silent. Tests
// of failed writes take Contents beforehand and compare it afterwards, so that snapshot must come
// before the step under test.
const fs::path kDemo = fs::path(KIERTOLA_SOURCE_DIR) / "demo";
const fs::path kDemoSetup = kDemo / "station.toml";
const fs::path kDemoTle = kDemo / "amateur-2026-11-25.tle";

// A file that cannot be opened gives an empty string, the same as an empty file, so a test that
// cares about the difference has to check that the file exists.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names and bytes of a directory, hidden files too.
data::FileSet Contents(const fs::path& dir) {
    // What is not a regular file is entered under its name with a fixed text and is not opened.
    // Subdirectories are not entered, so a change inside one does not show in a comparison.
    data::FileSet files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? Bytes(entry.path()) : "(directory)";
    return files;
}

std::vector<std::string> Shown(const data::Faults& faults) {
    std::vector<std::string> out;
    for (const auto& f : faults) out.push_back(FormatFault(f));
    return out;
}

// rfind with position 0 can match at the start alone, so this is a prefix test: "ZAD.DTA" fits
// "ZAD.DTA record 0 ..." but not a line that mentions ZAD.DTA further on.
bool Has(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& l : lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// A failed ASSERT returns from this helper and not from the test that called it. The failure is
// recorded, but the caller goes on with whatever the directory then holds.
void Write(const fs::path& dir, const data::FileSet& files) {
    const Result<void> written = data::WriteFileSet(dir, files);
    ASSERT_TRUE(written) << FormatFault(written.fault());
}

// Each test starts from a new build of the demo station. The files member holds the same set as
// the directory, so a test can change it, write it again and compare.
struct DemoDirectory : ::testing::Test {
    Session s;  // for its temporary directory
    data::FileSet files;

    void SetUp() override {
        const data::BuildResult built = data::BuildFromSetupFile(kDemoSetup);
        // Every error is reported before the ASSERT below stops the set-up; otherwise the log
        // would say that the build failed without saying why.
        for (const auto& e : built.errors) ADD_FAILURE() << FormatFault(e);
        ASSERT_TRUE(built.ok());
        EXPECT_EQ(Shown(built.warnings), std::vector<std::string>{});
        files = built.files;
        Write(s.Dir(), files);
    }
    // Gives the problems without the warnings and notes, which tests have to fetch from
    // CheckDirectory themselves.
    std::vector<std::string> Problems() { return Shown(data::CheckDirectory(s.Dir()).problems); }
};

TEST_F(DemoDirectory, HasEveryFileChecksCleanAndRoundTrips) {
    for (const char* name :
         {"RADAT.SAT", "ASETUS.DTA", "ZAD.DTA", "LIIKENNE.DTA", "PARIVAL.DTA", "AALTOLUE.DTA", "SUUNTINA.DTA",
          "SUUNTINE.DTA", "ARVOT.TXT", "TXTAAJ.TXT", "LOCSATS.DTA", "KARPISTE.DTA"})
        EXPECT_EQ(files.count(name), 1u) << name;
    // 49 slots of 78 bytes make 3822 bytes, whether or not the slots hold satellites.
    EXPECT_EQ(files["RADAT.SAT"].size(), 49u * 78u);
    const data::CheckResult check = data::CheckDirectory(s.Dir());
    EXPECT_EQ(Shown(check.problems), std::vector<std::string>{});
    EXPECT_EQ(Shown(check.warnings), std::vector<std::string>{});

    const data::DumpResult dumped = data::DumpDirectory(s.Dir());
    EXPECT_TRUE(dumped.faults.empty());
    // A second directory keeps the rebuild honest: it can read just the dumped sources, not the
    // data files they were dumped from.
    Session source;
    data::FileSet sources = dumped.sideFiles;
    sources["setup.toml"] = dumped.setup;
    Write(source.Dir(), sources);
    const data::BuildResult again = data::BuildFromSetupFile(source.Dir() / "setup.toml");
    for (const auto& e : again.errors) ADD_FAILURE() << FormatFault(e);
    // Compares names as well as bytes, so a file that the dump lost or added fails here too.
    EXPECT_EQ(again.files, files);
}

// Each case damages one thing in a good station and expects a report that begins with the given
// text. A report about another file also fails the case, so damage must stay within one file.
TEST_F(DemoDirectory, CheckFindsEachKindOfFault) {
    struct Case {
        const char* name;
        std::function<void(data::FileSet&)> damage;
        const char* problem;  // the start of the report
    };
    // Decodes one slot, lets the case change it and puts it back in place, so the file's length
    // and the other slots stay as they were. The encoded result is used unchecked: a change must
    // leave a record that can still be encoded.
    auto elements = [](data::FileSet& f, int slot, const std::function<void(ElementsRecord&)>& change) {
        std::string& bytes = f["RADAT.SAT"];
        const auto* at = reinterpret_cast<const uint8_t*>(bytes.data()) + slot * 78;
        ElementsRecord r = DecodeElementsRecord({at, 78});
        change(r);
        const EncodedRecord e = EncodeElementsRecord(r);
        bytes.replace(static_cast<std::size_t>(slot) * 78, 78, std::string(e->begin(), e->end()));
    };
    // In the bell case one byte comes before the text of the name, so byte 3 is its third letter:
    // the l of "Helsinki" gives way to the bell, and the report shows it as \x07.
    const Case cases[] = {
        {"truncated station record", [](data::FileSet& f) { f["ZAD.DTA"].resize(f["ZAD.DTA"].size() - 5); },
         "ZAD.DTA"},
        {"a bell in a station name", [](data::FileSet& f) { f["ZAD.DTA"][3] = '\a'; },
         "ZAD.DTA record 0 field name: \"He\\x07sinki\" holds a control character"},
        {"e = 1.2",
         [&](data::FileSet& f) { elements(f, 2, [](ElementsRecord& r) { r.Eccentricity = 1.2; }); },
         "RADAT.SAT record 2 field Eccentricity"},
        {"MeanMotion 0 with SemiMajorAxis 0",
         [&](data::FileSet& f) {
             // Either value alone would give the orbit's size, so both have to be 0 for the slot
             // to be unusable.
             elements(f, 0, [](ElementsRecord& r) {
                 r.MeanMotion = 0;
                 r.SemiMajorAxis = 0;
             });
         },
         "RADAT.SAT record 0"},
        {"one-character name",
         [&](data::FileSet& f) { elements(f, 4, [](ElementsRecord& r) { r.Name = "X"; }); },
         "RADAT.SAT record 4"},
        {"an elements file of empty slots",
         [](data::FileSet& f) { f["RADAT.SAT"] = std::string(49 * 78, '\0'); },
         "RADAT.SAT: no slot holds a satellite"},
        {"map run outside 32..608",
         [](data::FileSet& f) {
             // The column is stored low byte first, so 0x70 then 0x02 reads as 0x0270, which is 16
             // past the limit of 608.
             std::string& m = f["KARPISTE.DTA"];
             m[6] = static_cast<char>(0x70);  // last column of run 0: 0x270 = 624
             m[7] = static_cast<char>(0x02);
         },
         "KARPISTE.DTA record 0"},
        {"an empty map", [](data::FileSet& f) { f["KARPISTE.DTA"].clear(); },
         "KARPISTE.DTA: holds no runs of land"},
        {"transmitter lines ended by CR alone",
         [](data::FileSet& f) {
             std::string& t = f["TXTAAJ.TXT"];
             std::erase(t, '\n');
         },
         "TXTAAJ.TXT:1: holds a CR that ends no line"},
    };
    const data::FileSet good = files;
    for (const auto& c : cases) {
        // The damage would otherwise add up from case to case, and a later case would be blamed
        // for an earlier one.
        files = good;
        c.damage(files);
        // Removes the directory itself, which WriteFileSet has to create again. It also keeps
        // files of the case before out of this one.
        fs::remove_all(s.Dir());
        Write(s.Dir(), files);
        const auto problems = Problems();
        EXPECT_TRUE(Has(problems, c.problem)) << c.name << ":\n" << ::testing::PrintToString(problems);
        // Nothing else is blamed.
        const std::string file = std::string(c.problem).substr(0, std::string(c.problem).find_first_of(" :"));
        // The file's name is the problem text up to its first space or colon: "TXTAAJ.TXT:1: holds
        // ..." gives "TXTAAJ.TXT". Each report has to begin with it.
        for (const auto& p : problems) EXPECT_EQ(p.rfind(file, 0), 0u) << c.name << ": " << p;
    }
}

// What is not a regular file is reported and never read: no hang on a FIFO,
// no endless read of /dev/zero.
TEST_F(DemoDirectory, CheckAndDumpRefuseWhatIsNotAFile) {
    // The name has to be free first, since mkfifo and create_symlink both fail on one that exists.
    fs::remove(s.Dir() / "ZAD.DTA");
    ASSERT_EQ(::mkfifo((s.Dir() / "ZAD.DTA").c_str(), 0600), 0);
    fs::remove(s.Dir() / "KARPISTE.DTA");
    // The link leads to a device that gives zeros without end, so the check must look at what the
    // link points to before it reads.
    fs::create_symlink("/dev/zero", s.Dir() / "KARPISTE.DTA");
    const auto problems = Problems();
    EXPECT_TRUE(Has(problems, "ZAD.DTA: is not a regular file")) << ::testing::PrintToString(problems);
    EXPECT_TRUE(Has(problems, "KARPISTE.DTA: is not a regular file")) << ::testing::PrintToString(problems);
    const data::DumpResult dumped = data::DumpDirectory(s.Dir());
    // One fault for each of the two replaced files. The rest of the directory is still dumped,
    // without ZAD.DTA among the names listed as done.
    EXPECT_EQ(dumped.faults.size(), 2u);
    EXPECT_EQ(std::count(dumped.dumped.begin(), dumped.dumped.end(), "ZAD.DTA"), 0);
    const auto one = data::DumpFile(s.Dir() / "ZAD.DTA");
    ASSERT_FALSE(one);
    EXPECT_NE(one.fault().message.find("is not a regular file"), std::string::npos);
}

// Every target is checked before the first rename; a rename that still fails
// puts back what the renames before it replaced.
TEST_F(DemoDirectory, AWriteThatFailsLeavesTheDirectoryAsItWas) {
    const data::FileSet before = Contents(s.Dir());
    // Each old file gets other bytes and one name is new, so undoing the write has to restore
    // contents and also leave no NEW.DTA behind.
    data::FileSet changed = files;
    for (auto& [name, bytes] : changed) bytes += "x";
    changed["NEW.DTA"] = "new";
    int renames = 0;
    // Fails the fifth call and no other: calls 1 to 4 reach the real rename, and so do calls 6
    // onward, which the undoing needs. The comma expression sets errno before -1 is returned, as a
    // failing rename would.
    const auto failOnFifth = [&](const fs::path& from, const fs::path& to) {
        if (++renames == 5) return errno = EIO, -1;
        return ::rename(from.c_str(), to.c_str());
    };
    const Result<void> failed = data::WriteFileSet(s.Dir(), changed, failOnFifth);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.fault().message.find("the files replaced before it were put back"), std::string::npos)
        << FormatFault(failed.fault());
    EXPECT_EQ(Contents(s.Dir()), before);

    // A directory named ZAD.DTA: nothing is renamed at all.
    Session empty;
    fs::create_directories(empty.Dir() / "ZAD.DTA");
    // A replaceable target beside the directory shows that the refusal comes before the first
    // change: its "old" has to survive, although nothing is wrong with that target itself.
    std::ofstream(empty.Dir() / "RADAT.SAT") << "old";
    const data::FileSet emptyBefore = Contents(empty.Dir());
    const Result<void> refused = data::WriteFileSet(empty.Dir(), files);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.fault().message,
              (empty.Dir() / "ZAD.DTA").string() + " is a directory, not a file that can be replaced");
    EXPECT_EQ(Contents(empty.Dir()), emptyBefore);
}

// A file of a target's name in other letter case would shadow the new one: it
// goes, and comes back when the write fails.
TEST(DataTool, AFileOfTheNameInOtherCaseIsReplaced) {
    Session s;
    std::ofstream(s.Dir() / "zad.dta") << "old";
    Write(s.Dir(), {{"ZAD.DTA", "new"}});
    EXPECT_EQ(Contents(s.Dir()), (data::FileSet{{"ZAD.DTA", "new"}}));

    std::ofstream(s.Dir() / "radat.sat") << "old";
    // Holds ZAD.DTA with "new" and radat.sat with "old". Undoing the failed write must therefore
    // bring back the lower-case name, not just the bytes.
    const data::FileSet before = Contents(s.Dir());
    int renames = 0;
    const auto failOnThird = [&](const fs::path& from, const fs::path& to) {
        if (++renames == 3) return errno = EIO, -1;  // after RADAT.SAT and its variant
        return ::rename(from.c_str(), to.c_str());
    };
    EXPECT_FALSE(data::WriteFileSet(s.Dir(), {{"RADAT.SAT", "x"}, {"ZAD.DTA", "y"}}, failOnThird));
    EXPECT_EQ(Contents(s.Dir()), before);
}

TEST(DataTool, AFailedBuildWritesNothingAndNamesTheLine) {
    Session other;
    // The latitude is beyond 90 degrees and stands on the third line, which is why the fault must
    // begin with the path and ":3:".
    std::ofstream(other.Dir() / "station.toml")
        << "[[station]]\nname = \"Bad\"\nlatitude = 95.0\nlongitude = 0.0\n";
    const data::BuildResult bad = data::BuildFromSetupFile(other.Dir() / "station.toml");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(FormatFault(bad.errors[0]).rfind((other.Dir() / "station.toml").string() + ":3:", 0), 0u)
        << FormatFault(bad.errors[0]);
    // A failed build hands back no files, so a caller cannot write half a station by mistake.
    EXPECT_TRUE(bad.files.empty());
}

// A set-up that leaves out a file the tracker cannot start without, or names
// a satellite RADAT.SAT does not hold, builds with a warning for each.
TEST(DataTool, ASetUpWarnsOfMissingFilesAndUnknownSatellites) {
    // An empty text still builds. The second argument is the path that the messages name, and no
    // such file has to exist.
    const std::vector<std::string> none = Shown(data::BuildFromSetupText("", "station.toml").warnings);
    EXPECT_EQ(none,
              (std::vector<std::string>{
                  "station.toml: the set-up makes no ASETUS.DTA (section configuration): the tracker "
                  "cannot start without it",
                  "station.toml: the set-up makes no ZAD.DTA (section station): the tracker cannot start "
                  "without it",
                  "station.toml: the set-up makes no ARVOT.TXT (section rit): the tracker cannot start "
                  "without it",
                  "station.toml: the set-up makes no RADAT.SAT (section elements): the tracker cannot start "
                  "without it",
                  "station.toml: the set-up makes no KARPISTE.DTA (section map): the tracker cannot start "
                  "without it",
              }));

    Session s;
    fs::copy_file(kDemoTle, s.Dir() / "sets.tle");
    // The numbers at the right count the lines of the set-up, and the warnings below refer to
    // them. Inserting a line here shifts each number after it.
    const std::string setup =
        "[elements]\ntle = [\"sets.tle\"]\nsatellites = [{ name = \"ISS (ZARYA)\", as = \"ISS\" }]\n"  // 1..3
        "[[pair]]\nfirst = \"ISS\"\nsecond = \"XO-99\"\n"                                              // 4..6
        "[[frequency]]\nname = \"ISS\"\n[[frequency]]\nname = \"ISS (ZARYA)\"\n"  // 7..10
        "[[transmitter.satellite]]\nname = \"ISS\"\ndata = 1\n"                   // 11..13
        "[[transmitter.satellite]]\nname = \"FO29\"\ndata = 2\n";                 // 14..16
    // Relative paths in the text are taken from the folder of the given path, which is why
    // sets.tle was copied there. The station.toml itself is not on disk.
    const data::BuildResult built = data::BuildFromSetupText(setup, s.Dir() / "station.toml");
    ASSERT_TRUE(built.ok()) << data::Listed(built.errors);
    const std::string at = (s.Dir() / "station.toml").string();
    std::vector<std::string> unknown;
    // The set-up also lacks files that the tracker needs, and the warnings about those are left
    // out here.
    for (const auto& w : Shown(built.warnings))
        if (w.find("no satellite of RADAT.SAT") != std::string::npos) unknown.push_back(w);
    // The second frequency uses the TLE file's name, but the satellite is stored as "ISS", so "ISS
    // (ZARYA)" counts as unknown. The entries for "ISS" itself raise nothing.
    EXPECT_EQ(
        unknown,
        (std::vector<std::string>{
            at + ":6: PARIVAL.DTA record 1 field second: \"XO-99\" names no satellite of RADAT.SAT: the "
                 "tracker says its elements are missing and refuses the name: F6 passes the pair by, and as "
                 "the start pair it follows the other satellite alone",
            at + ":10: AALTOLUE.DTA record 1 field name: \"ISS (ZARYA)\" names no satellite of RADAT.SAT: "
                 "its frequencies are never used",
            at + ":15: TXTAAJ.TXT:2 field name: \"FO29\" is the name of no satellite of RADAT.SAT: the line "
                 "is never sent",
        }));

    // check says the same of the files, as warnings: the tracker handles them.
    Write(s.Dir(), built.files);
    const data::CheckResult check = data::CheckDirectory(s.Dir());
    EXPECT_EQ(check.warnings.size(), 3u) << data::Listed(check.warnings);
    EXPECT_TRUE(Has(Shown(check.warnings), "PARIVAL.DTA record 1 field second: \"XO-99\""));
}

// ---- the command line ----------------------------------------------------------------

struct Ran {
    // Stays -1 when the process could not be started, and is set to -1 when it did not exit by
    // itself, for instance after a signal. No expected exit code matches that.
    int code = -1;
    std::string output;  // standard output and error
};

// Runs kiertola-data with the arguments (shell words) in a directory.
Ran RunTool(const fs::path& dir, const std::string& arguments) {
    // The directory is put in single quotes, so its path must hold none. The arguments are passed
    // to the shell as they stand, so that callers can quote names with spaces or use a
    // substitution.
    const std::string command =
        "cd '" + dir.string() + "' && '" + KIERTOLA_BINARY_DIR "/kiertola-data' " + arguments + " 2>&1";
    Ran ran;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    char buffer[4096];
    // Reads until the tool closes its output, and only then asks for its status. Stopping earlier
    // could leave the tool unable to write the rest.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.output.append(buffer, n);
    const int status = ::pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(DataToolCommandLine, UsageFaultsExitTwoWithTheUsage) {
    Session s;
    // In order: no command, a command without its source, one without its set-up, one argument too
    // many, and a command that does not exist.
    for (const char* arguments : {"", "import-tle", "build", "check a b", "frobnicate"}) {
        const Ran ran = RunTool(s.Dir(), arguments);
        EXPECT_EQ(ran.code, 2) << arguments << "\n" << ran.output;
        EXPECT_NE(ran.output.find("Usage:"), std::string::npos) << arguments << "\n" << ran.output;
    }
    // Help that was asked for is a success, although a wrong command line exits with 2.
    EXPECT_EQ(RunTool(s.Dir(), "--help").code, 0);
}

TEST(DataToolCommandLine, ImportTleSelectsRenamesAndWritesHere) {
    Session s;
    fs::copy_file(kDemoTle, s.Dir() / "sets.tle");
    // Without --out, RADAT.SAT goes to the current directory.
    const Ran ran = RunTool(
        s.Dir(), "import-tle sets.tle --select 25544=ISS --select 'PHASE 3B (AO-10)=AO-10' --select AO-7");
    ASSERT_EQ(ran.code, 0) << ran.output;
    const std::string bytes = Bytes(s.Dir() / "RADAT.SAT");
    ASSERT_EQ(bytes.size(), 49u * 78u);
    const char* names[] = {"ISS", "AO-10", "AO-7"};
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(DecodeElementsRecord({reinterpret_cast<const uint8_t*>(bytes.data()) + k * 78, 78}).Name,
                  names[k]);
    // A name too long for the tracker is stored as its designation, with a
    // warning that names both and the way to store another name.
    EXPECT_NE(ran.output.find("warning: sets.tle:1: \"OSCAR 7 (AO-7)\" is stored as \"AO-7\""),
              std::string::npos)
        << ran.output;
    EXPECT_NE(ran.output.find("to store another name, select it as --select \"OSCAR 7 (AO-7)=NAME\""),
              std::string::npos)
        << ran.output;
}

TEST(DataToolCommandLine, ImportTleFaultsWriteNothing) {
    Session s;
    fs::copy_file(kDemoTle, s.Dir() / "sets.tle");
    std::ofstream(s.Dir() / "empty.tle");
    // Nobody writes to this FIFO, so a plain open for reading would wait for good. The tool has to
    // find out what it is before opening it.
    ASSERT_EQ(::mkfifo((s.Dir() / "fifo.tle").c_str(), 0600), 0);
    struct Case {
        const char* arguments;
        int code;  // 1 a faulty source, 2 a wrong command line
        const char* message;
    };
    const Case cases[] = {
        {"sets.tle --select 99999999999999999999", 2,
         "--select: \"99999999999999999999\": no catalogue number is that large"},
        {"sets.tle --select AO-99", 1, "command line: \"AO-99\" matches no element set of the TLE files\n"},
        {"sets.tle --select =ISS", 2, "--select: \"=ISS\": give a satellite's name or catalogue number"},
        {"sets.tle --select ISS=", 2, "--select: \"ISS=\": give the name to store after the ="},
        {"empty.tle", 1,
         "command line: no element set found in the TLE files: RADAT.SAT would hold no satellite, and "
         "nothing "
         "is written"},
        {"fifo.tle", 1, "command line: cannot read the TLE file fifo.tle: it is not a regular file"},
        {". --select ISS", 1, "command line: cannot read the TLE file .: it is a directory, not a file"},
    };
    for (const Case& c : cases) {
        const Ran ran = RunTool(s.Dir(), std::string("import-tle ") + c.arguments);
        EXPECT_EQ(ran.code, c.code) << c.arguments << "\n" << ran.output;
        EXPECT_NE(ran.output.find(c.message), std::string::npos) << c.arguments << "\n" << ran.output;
        // The two exit codes come with different endings: a wrong command line shows the usage,
        // while a faulty source is told that nothing was written.
        EXPECT_NE(ran.output.find(c.code == 2 ? "Usage:" : "nothing was written"), std::string::npos)
            << c.arguments << "\n"
            << ran.output;
        // Holds for every case, since the directory starts without a RADAT.SAT and none of these
        // imports may make one.
        EXPECT_FALSE(fs::exists(s.Dir() / "RADAT.SAT")) << c.arguments;
    }
}

// The tables command prints its faults as the other commands do: a control
// character of a folder's name is shown escaped, not sent to the terminal.
TEST(DataToolCommandLine, TablesShowControlCharactersEscaped) {
    Session s;
    // The hex escape ends at the "[", which is no hex digit, so the name holds one ESC byte
    // followed by "[2Jb". A terminal that received the bytes raw would clear its screen.
    fs::create_directory(s.Dir() / "a\x1B[2Jb");  // no data files in it
    // The shell's printf makes the ESC byte from \033, so the command text itself stays printable.
    const Ran ran = RunTool(s.Dir(), "tables \"$(printf 'a\\033[2Jb')\" --days 1 --from 2026-11-25");
    EXPECT_EQ(ran.code, 1) << ran.output;
    EXPECT_NE(ran.output.find("a\\x1B[2Jb/ASETUS.DTA: cannot be read"), std::string::npos) << ran.output;
    EXPECT_EQ(ran.output.find('\x1B'), std::string::npos) << ran.output;
}

TEST(DataToolCommandLine, UpdateUsageFaultsExitTwo) {
    Session s;
    // No a.tle exists in the directory. Exit code 2 rather than 1 therefore shows that the
    // arguments are judged before a source is opened. Timeouts of 0 and 3601 are both refused.
    const std::pair<const char*, const char*> cases[] = {
        {"update", "dir is required"},
        {"update station", "--from is required"},
        {"update station --from a.tle --select 25544", "name the stored satellite it is for, as SAT=NAME"},
        {"update station --from a.tle --timeout 0", "--timeout"},
        {"import-tle a.tle --timeout 3601", "--timeout"},
    };
    for (const auto& [arguments, message] : cases) {
        const Ran ran = RunTool(s.Dir(), arguments);
        EXPECT_EQ(ran.code, 2) << arguments << "\n" << ran.output;
        EXPECT_NE(ran.output.find(message), std::string::npos) << arguments << "\n" << ran.output;
        EXPECT_NE(ran.output.find("Usage:"), std::string::npos) << arguments << "\n" << ran.output;
    }
}

// ---- fresh element sets over HTTP -----------------------------------------------------

// Sets of the demo's TLE file, by name, with their epochs moved by days.
std::string DemoSets(const std::map<std::string, double>& days) {
    std::string text;
    // The loop takes each set by value, so moving its epoch changes a copy. The sets come out in
    // the order of the TLE file, not in that of the map.
    for (TwoLineElements set : ParseTle(Bytes(kDemoTle), "demo.tle").sets) {
        const auto moved = days.find(set.Name);
        if (moved == days.end()) continue;
        // Only the day is moved, not the year, so the result has to stay within the year: 25
        // November 2026 is day 329, and a week later is day 336, 2 December.
        set.EpochDay += moved->second;
        const auto lines = FormatTleLines(set);
        EXPECT_TRUE(lines.has_value()) << set.Name;
        if (lines) text += set.Name + "\n" + lines->line1 + "\n" + lines->line2 + "\n";
    }
    return text;
}

std::vector<std::string> StoredNames(const fs::path& dir) {
    // The data:: is needed: a string converts to a path, so without it the function would call
    // itself without end.
    return data::StoredNames(Bytes(dir / "RADAT.SAT"));
}

// The demo station, and a loopback server of TLE files: the demo's sets of
// the ISS and SO-50 a week newer, the ISS a week older, and what a download
// can meet instead of a TLE file.
struct FreshSets : ::testing::Test {
    // Members are initialised in the order they are declared, and that order matters here: station
    // needs the directory of s, and server needs the text in newer.
    Session s;
    fs::path station = s.Dir() / "station";
    const std::string newer = DemoSets({{"ISS (ZARYA)", 7}, {"SAUDISAT 1C (SO-50)", 7}});
    // For /cut.tle the server stops after half of the bytes it announced, and for /silent.tle it
    // gives no answer. The addresses differ in what they return, not in how the tool has to call
    // them.
    LoopbackHttp server{{
        {"/newer.tle", {200, "text/plain", newer}},
        {"/older.tle", {200, "text/plain", DemoSets({{"ISS (ZARYA)", -7}})}},
        {"/cut.tle", {200, "text/plain", newer, newer.size() / 2}},
        {"/page.html", {200, "text/html", "<!DOCTYPE html>\n<html><body>Please sign in</body></html>\n"}},
        {"/silent.tle", {200, "text/plain", newer, std::string::npos, false}},
        {"/notes.txt", {200, "text/plain", "Amateur satellites of the week\nAO-7 is up at 12:00\n"}},
    }};
    // Supplies a port on which connections are refused, for the case of a server that is down.
    RefusingPort closed;

    void SetUp() override {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy of the environment never sees these
        const data::BuildResult built = data::BuildFromSetupFile(kDemoSetup);
        ASSERT_TRUE(built.ok());
        Write(station, built.files);
    }
};

TEST_F(FreshSets, AFailedDownloadLeavesTheDirectoryAsItWas) {
    // The message is expected to name both counts, the bytes that came and the bytes announced, so
    // the text is made from the same sizes the server uses.
    const std::string cut = std::to_string(newer.size() / 2) + " of " + std::to_string(newer.size());
    struct Case {
        std::string address, message;  // the message follows the address
    };
    const Case cases[] = {
        {server.Url("/missing.tle"),
         ": the server answers HTTP 404 (not found): there is no file at this address"},
        {server.Url("/cut.tle"), ": the connection closed after " + cut + " bytes: the file came incomplete"},
        {server.Url("/page.html"), ": the server sent a web page (HTML), not a TLE file"},
        {server.Url("/silent.tle"), ": no answer within 2 s (--timeout)"},
        {"http://127.0.0.1:" + std::to_string(closed.Port()) + "/newer.tle",
         ": cannot connect (no network, or the server is down)"},
        {server.Url("/notes.txt"),
         ":2: line 1 of \"Amateur satellites of the week\" should follow its name line"},
    };
    const data::FileSet before = Contents(station);
    for (const Case& c : cases) {
        // Six sources and two commands make twelve runs. The import is given --replace, so that
        // its failure comes from the download and not from its guard against dropping satellites.
        for (const std::string& command : {"import-tle '" + c.address + "' --out station --replace",
                                           "update station --from '" + c.address + "'"}) {
            // Two seconds keep the silent case short, and its expected message names the same
            // figure.
            const Ran ran = RunTool(s.Dir(), command + " --timeout 2");
            EXPECT_EQ(ran.code, 1) << command << "\n" << ran.output;
            EXPECT_NE(ran.output.find(c.address + c.message), std::string::npos) << command << "\n"
                                                                                 << ran.output;
            EXPECT_NE(ran.output.find("nothing was written"), std::string::npos) << command << "\n"
                                                                                 << ran.output;
            // Compared after every run, so a change is blamed on the command that made it.
            EXPECT_EQ(Contents(station), before) << command;
        }
    }
}

TEST_F(FreshSets, UpdateRefreshesTheSetsOfTheSatellitesHeldAndKeepsTheRest) {
    const data::FileSet before = Contents(station);
    // The demo's ISS epoch and the same moved by seven days, as DemoSets does for newer.
    const std::string issWas = "2026-11-25 03:19:07 UTC", issNow = "2026-12-02 03:19:07 UTC";

    // An older set is refused, and the directory stays as it was.
    const Ran older = RunTool(s.Dir(), "update station --from " + server.Url("/older.tle"));
    // Refusing an older set is a normal outcome and not an error, so the exit code is 0.
    EXPECT_EQ(older.code, 0) << older.output;
    EXPECT_NE(older.output.find("refused: \"ISS\" (slot 0): the newest set, \"ISS (ZARYA)\" (25544, " +
                                server.Url("/older.tle") +
                                ":1), has the epoch 2026-11-18 03:19:07 UTC, older than "
                                "the stored one, " +
                                issWas),
              std::string::npos)
        << older.output;
    EXPECT_NE(older.output.find("station/RADAT.SAT is left as it was"), std::string::npos) << older.output;
    EXPECT_EQ(Contents(station), before);

    // Two newer sets for a catalogue of nine: those two are replaced, the other seven kept.
    const Ran ran = RunTool(s.Dir(), "update station --from " + server.Url("/newer.tle"));
    ASSERT_EQ(ran.code, 0) << ran.output;
    EXPECT_NE(ran.output.find("updated: \"ISS\" (slot 0) from \"ISS (ZARYA)\" (25544, " +
                              server.Url("/newer.tle") + ":1): epoch " + issWas + " -> " + issNow),
              std::string::npos)
        << ran.output;
    EXPECT_NE(ran.output.find("updated: \"SO-50\" (slot 8) from \"SAUDISAT 1C (SO-50)\" (27607, "),
              std::string::npos)
        << ran.output;
    // The seven satellites of the station that newer.tle does not hold. They are reported, and
    // their slots stay as they are.
    for (const char* name : {"AO-7", "AO-10", "FO-29", "AO-73", "AO-91", "QO-100", "RS-44"})
        EXPECT_NE(ran.output.find("not found: \"" + std::string(name) + "\""), std::string::npos) << name;
    EXPECT_NE(ran.output.find("2 updated, 0 current, 0 refused, 7 not found\n"), std::string::npos)
        << ran.output;

    const data::FileSet after = Contents(station);
    ASSERT_EQ(after.size(), before.size());
    // Every file but the two that hold element sets must keep its bytes, and the size compared
    // above rules out a file added or lost.
    for (const auto& [name, bytes] : before) {
        if (name != "RADAT.SAT" && name != "RADAT.TLE") {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
    // RADAT.TLE keeps in step: the two new sets' own lines in their slots, the other entries as they were.
    const auto entries = [](const std::string& text) { return TleFileEntries(SplitTextLines(text)); };
    const auto linesNow = entries(after.at("RADAT.TLE")), linesWas = entries(before.at("RADAT.TLE"));
    const TleParse sent = ParseTle(newer, "newer.tle");
    ASSERT_EQ(sent.sets.size(), 2u);
    // The entry has the name stored in the slot, while the two lines are those sent, character for
    // character, and not lines formatted again from the values.
    EXPECT_EQ(linesNow[0], (TleFileEntry{"ISS", sent.sets[0].Line1, sent.sets[0].Line2}));
    EXPECT_EQ(linesNow[8], (TleFileEntry{"SO-50", sent.sets[1].Line1, sent.sets[1].Line2}));
    for (std::size_t slot = 1; slot < 49; ++slot) {
        if (slot != 8) {
            EXPECT_EQ(linesNow[slot], linesWas[slot]) << slot;
        }
    }
    const std::string &was = before.at("RADAT.SAT"), &now = after.at("RADAT.SAT");
    ASSERT_EQ(now.size(), was.size());
    EXPECT_EQ(StoredNames(station), (std::vector<std::string>{"ISS", "AO-7", "AO-10", "FO-29", "AO-73",
                                                              "AO-91", "QO-100", "RS-44", "SO-50"}));
    // Slots 0 and 8 may change in all but their name, and the other 47 have to stay the same to
    // the byte, the empty ones included.
    for (std::size_t slot = 0; slot < 49; ++slot) {
        const std::size_t at = slot * 78;
        if (slot == 0 || slot == 8) {
            EXPECT_EQ(now.substr(at, 16), was.substr(at, 16)) << slot;  // the name
            const auto record = [](const std::string& bytes, std::size_t k) {
                return DecodeElementsRecord({reinterpret_cast<const uint8_t*>(bytes.data()) + k * 78, 78});
            };
            // Seven days are added to the stored epoch. The tolerance allows for rounding when the
            // day is written to the record and to the TLE line.
            EXPECT_NEAR(record(now, slot).EpochDay, record(was, slot).EpochDay + 7, 1e-6) << slot;
        } else {
            EXPECT_EQ(now.substr(at, 78), was.substr(at, 78)) << slot;
        }
    }

    // The same sets again: nothing is newer, and RADAT.SAT keeps even its date,
    // which the tracker's start-up screen shows.
    const auto date = fs::last_write_time(station / "RADAT.SAT");
    // The second run finds both epochs equal to the stored ones. The date of the file is compared
    // too, because rewriting the same bytes would escape Contents.
    const Ran again = RunTool(s.Dir(), "update station --from " + server.Url("/newer.tle"));
    EXPECT_EQ(again.code, 0) << again.output;
    EXPECT_NE(again.output.find("current: \"ISS\" (slot 0): the stored epoch " + issNow), std::string::npos)
        << again.output;
    EXPECT_EQ(Contents(station), after);
    EXPECT_EQ(fs::last_write_time(station / "RADAT.SAT"), date);
}

TEST_F(FreshSets, ImportTleDropsNoSatelliteUnlessToldTo) {
    const data::FileSet before = Contents(station);
    const std::string address = server.Url("/newer.tle");
    const Ran refused = RunTool(s.Dir(), "import-tle " + address + " --out station");
    EXPECT_EQ(refused.code, 1) << refused.output;
    // Satellites are matched by stored name. The new file would hold "ISS (ZARYA)" and "SO-50", so
    // of the nine just SO-50 is kept and "ISS" counts among the eight dropped.
    EXPECT_NE(refused.output.find(
                  "station/RADAT.SAT: holds 9 satellites, and the new RADAT.SAT would drop 8 of "
                  "them: \"ISS\", \"AO-7\", \"AO-10\", \"FO-29\", \"AO-73\", \"AO-91\", \"QO-100\", "
                  "\"RS-44\". To refresh the element sets of the satellites it holds: kiertola-data "
                  "update station --from TLE...; to replace it all the same: --replace\nnothing was "
                  "written\n"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(Contents(station), before);

    // Asked for, the two sets downloaded replace the nine; the long name is stored as its designation.
    const Ran replaced = RunTool(s.Dir(), "import-tle " + address + " --out station --replace");
    ASSERT_EQ(replaced.code, 0) << replaced.output;
    EXPECT_NE(
        replaced.output.find("warning: " + address + ":4: \"SAUDISAT 1C (SO-50)\" is stored as \"SO-50\""),
        std::string::npos)
        << replaced.output;
    // The first name is short enough to be stored whole, unlike the second, which is cut down to
    // its designation.
    EXPECT_EQ(StoredNames(station), (std::vector<std::string>{"ISS (ZARYA)", "SO-50"}));

    // A file that holds every satellite there drops none: no --replace is needed.
    fs::copy_file(kDemoTle, s.Dir() / "sets.tle");
    // By now the station holds "ISS (ZARYA)" and "SO-50", and the demo's file supplies both under
    // the same names, so nothing would be dropped.
    const Ran all = RunTool(s.Dir(), "import-tle sets.tle --out station");
    ASSERT_EQ(all.code, 0) << all.output;
    EXPECT_EQ(StoredNames(station).size(), 9u);
    // One request for the refused import and one for the replacing one. The import from the local
    // file asks the server for nothing.
    EXPECT_EQ(server.Requests(), 2);
}

// ---- RADAT.TLE and RATAMALL.TXT ------------------------------------------------------

std::vector<TleFileEntry> LinesOf(const std::string& text) {
    return TleFileEntries(SplitTextLines(text));
}

// The demo's TLE sets by their names in the file.
std::map<std::string, TwoLineElements> DemoTleSets() {
    // The keys are the names in the TLE file, such as "ISS (ZARYA)", and not those stored in
    // RADAT.SAT. Of two sets with one name the later would remain.
    std::map<std::string, TwoLineElements> sets;
    for (const TwoLineElements& set : ParseTle(Bytes(kDemoTle), "demo.tle").sets) sets[set.Name] = set;
    return sets;
}

TEST_F(DemoDirectory, RadatTleHoldsEachSlotsOwnLinesWhichTheDumpGivesBack) {
    const std::vector<TleFileEntry> lines = LinesOf(files.at("RADAT.TLE"));
    const auto sets = DemoTleSets();
    const TwoLineElements& iss = sets.at("ISS (ZARYA)");
    EXPECT_EQ(lines[0], (TleFileEntry{"ISS", iss.Line1, iss.Line2}));
    EXPECT_EQ(lines[8].Name, "SO-50");
    EXPECT_EQ(lines[8].Line2, sets.at("SAUDISAT 1C (SO-50)").Line2);
    // The demo station has nine satellites, in slots 0 to 8, so the remaining forty entries are
    // blank.
    for (std::size_t slot = 9; slot < 49; ++slot) EXPECT_TRUE(lines[slot].Empty()) << slot;
    // The dump writes the lines themselves, B* and catalogue numbers with them.
    const data::DumpResult dumped = data::DumpDirectory(s.Dir());
    const std::string& tle = dumped.sideFiles.at("elements.tle");
    EXPECT_NE(tle.find("ISS\n" + iss.Line1 + "\n" + iss.Line2 + "\n"), std::string::npos) << tle;
    EXPECT_NE(dumped.setup.find("# elements.tle holds the sets' own lines, as RADAT.TLE keeps them\n"),
              std::string::npos)
        << dumped.setup;
}

// A name that no name line carries back, a set given by its values and a
// gap between slots: the lines stay the slots' through a dump and a build.
TEST(DataTool, RadatTleComesBackThroughADumpOfAnySetUp) {
    Session s;
    fs::copy_file(kDemoTle, s.Dir() / "sets.tle");
    // A satellite without a slot of its own follows the one before it: " ISS" goes to slot 0, AO-7
    // asks for 3, MYSAT takes 4 and number 43700 takes 5. Slots 1 and 2 are the gap.
    const std::string setup =
        "[elements]\ntle = [\"sets.tle\"]\n"
        "satellites = [{ name = \"ISS (ZARYA)\", as = \" ISS\" }, { name = \"OSCAR 7 (AO-7)\", as = "
        "\"AO-7\", "
        "slot = 3 }, \"MYSAT\", { number = 43700, as = \"SLOT 0\" }]\n"
        "[[elements.record]]\nname = \"MYSAT\"\nEpochYear = 26\nEpochDay = 329.5\nInclination = 98.0\n"
        "Node = 10.0\nEccentricity = 0.001\nPerigee = 0.0\nMeanAnomalyAtEpoch = 0.0\nMeanMotion = 14.5\n";
    const data::BuildResult built = data::BuildFromSetupText(setup, s.Dir() / "station.toml");
    ASSERT_TRUE(built.ok()) << data::Listed(built.errors);
    const auto sets = DemoTleSets();
    const std::vector<TleFileEntry> lines = LinesOf(built.files.at("RADAT.TLE"));
    // The space before ISS belongs to the stored name and has to be kept in the entry, or the two
    // files would no longer name the same satellite.
    EXPECT_EQ(lines[0], (TleFileEntry{" ISS", sets.at("ISS (ZARYA)").Line1, sets.at("ISS (ZARYA)").Line2}));
    EXPECT_EQ(lines[3].Name, "AO-7");
    EXPECT_TRUE(lines[4].Empty());  // given by its values
    EXPECT_EQ(lines[5].Line1, sets.at("ES'HAIL 2").Line1);
    for (const std::size_t slot : {1u, 2u, 6u, 48u}) EXPECT_TRUE(lines[slot].Empty()) << slot;

    Session dir, again;
    Write(dir.Dir(), built.files);
    // The set-up makes no station or configuration files, so check has other things to report.
    // Here it matters only that none of them concerns RADAT.SAT or RADAT.TLE.
    for (const std::string& problem : Shown(data::CheckDirectory(dir.Dir()).problems))
        EXPECT_NE(problem.rfind("RADAT", 0), 0u) << problem;
    const data::DumpResult dumped = data::DumpDirectory(dir.Dir());
    data::FileSet sources = dumped.sideFiles;
    sources["setup.toml"] = dumped.setup;
    Write(again.Dir(), sources);
    const data::BuildResult rebuilt = data::BuildFromSetupFile(again.Dir() / "setup.toml");
    ASSERT_TRUE(rebuilt.ok()) << data::Listed(rebuilt.errors) << dumped.setup;
    // Both files have to come back to the byte, gaps and blank entries included. A failure prints
    // the dumped set-up, since that is where a lost slot or name would show.
    EXPECT_EQ(rebuilt.files.at("RADAT.SAT"), built.files.at("RADAT.SAT")) << dumped.setup;
    EXPECT_EQ(rebuilt.files.at("RADAT.TLE"), built.files.at("RADAT.TLE")) << dumped.setup;
}

TEST_F(DemoDirectory, CheckReportsASlotWhoseTwoFilesDisagree) {
    const auto sets = DemoTleSets();
    TwoLineElements later = sets.at("ISS (ZARYA)");
    // Moves the epoch to 26 November and leaves the other values alone, so the lines are well
    // formed and differ from the slot in time.
    later.EpochDay += 1;
    const auto laterLines = FormatTleLines(later);
    ASSERT_TRUE(laterLines);
    // Parses all entries, applies the change and writes the whole text again, so each slot stays
    // at its own three lines even when one is altered.
    auto entries = [](data::FileSet& f, const std::function<void(std::vector<TleFileEntry>&)>& change) {
        std::vector<TleFileEntry> e = LinesOf(f.at("RADAT.TLE"));
        change(e);
        f["RADAT.TLE"] = TleFileText(e);
    };
    // Does the same for one record of RADAT.SAT and leaves RADAT.TLE as it was, so the two files
    // part at that slot.
    auto record = [](data::FileSet& f, int slot, const std::function<void(ElementsRecord&)>& change) {
        std::string& bytes = f["RADAT.SAT"];
        ElementsRecord r =
            DecodeElementsRecord({reinterpret_cast<const uint8_t*>(bytes.data()) + slot * 78, 78});
        change(r);
        const EncodedRecord e = EncodeElementsRecord(r);
        bytes.replace(static_cast<std::size_t>(slot) * 78, 78, std::string(e->begin(), e->end()));
    };
    const std::string consequence =
        ": SGP4 does not follow the slot while the two files disagree (build, import-tle and update write "
        "them "
        "together)";
    struct Case {
        const char* name;
        std::function<void(data::FileSet&)> damage;
        std::string problem;
    };
    const Case cases[] = {
        {"another satellite's name line",
         [&](data::FileSet& f) { entries(f, [](auto& e) { e[0].Name = "ZARYA"; }); },
         "RADAT.SAT record 0: RADAT.TLE's lines for the slot (line 1) are those of another satellite, "
         "\"ZARYA\"" +
             consequence},
        {"lines of a later set",
         [&](data::FileSet& f) {
             // The name stays "ISS", because a different name would be reported as another
             // satellite before the epochs came into it.
             entries(f, [&](auto& e) { e[0] = {"ISS", laterLines->line1, laterLines->line2}; });
         },
         "RADAT.SAT record 0: RADAT.TLE's lines for the slot (line 1) are of another epoch, 2026-11-26 "
         "03:19:07 "
         "UTC, not the slot's 2026-11-25 03:19:07 UTC" +
             consequence},
        {"RADAT.SAT's inclination changed",
         [&](data::FileSet& f) { record(f, 2, [](ElementsRecord& r) { r.Inclination += 1; }); },
         "RADAT.SAT record 2: RADAT.TLE's lines for the slot (line 7) have the slot's epoch but other "
         "values" +
             consequence},
        {"lines for an empty slot", [&](data::FileSet& f) { entries(f, [](auto& e) { e[20] = e[0]; }); },
         "RADAT.SAT record 20: an empty slot, but RADAT.TLE's lines for the slot (line 61) hold \"ISS\"'s "
         "set" +
             consequence},
        {"a line 2 cut short", [&](data::FileSet& f) { entries(f, [](auto& e) { e[1].Line2.resize(50); }); },
         "RADAT.TLE:6: line 2 is 50 characters long; an element line has 69"},
        {"lines after the 49th slot", [](data::FileSet& f) { f["RADAT.TLE"] += "EXTRA\r\n"; },
         "RADAT.TLE: 148 lines: the tracker reads the first 147, three for each of the 49 slots"},
    };
    const data::FileSet good = files;
    for (const Case& c : cases) {
        files = good;
        c.damage(files);
        fs::remove_all(s.Dir());
        Write(s.Dir(), files);
        // The whole list is compared, so each case must give exactly one problem, with no second
        // report for the same slot.
        EXPECT_EQ(Problems(), std::vector<std::string>{c.problem}) << c.name;
    }
    // Without RADAT.TLE there is nothing to disagree with.
    fs::remove(s.Dir() / "RADAT.TLE");
    const data::CheckResult without = data::CheckDirectory(s.Dir());
    // Leaving RADAT.TLE out is allowed: it earns a note and not a problem.
    EXPECT_EQ(Shown(without.problems), std::vector<std::string>{});
    EXPECT_NE(std::find(without.notes.begin(), without.notes.end(), "RADAT.TLE: not present (optional)"),
              without.notes.end());
}

TEST(DataToolCommandLine, ImportTleWritesTheLinesBesideRadatSat) {
    Session s;
    fs::copy_file(kDemoTle, s.Dir() / "sets.tle");
    const Ran ran = RunTool(s.Dir(), "import-tle sets.tle --select 25544=ISS --select 43700=QO-100");
    ASSERT_EQ(ran.code, 0) << ran.output;
    EXPECT_NE(ran.output.find("RADAT.TLE ("), std::string::npos) << ran.output;
    const auto sets = DemoTleSets();
    const std::vector<TleFileEntry> lines = LinesOf(Bytes(s.Dir() / "RADAT.TLE"));
    EXPECT_EQ(lines[0], (TleFileEntry{"ISS", sets.at("ISS (ZARYA)").Line1, sets.at("ISS (ZARYA)").Line2}));
    // Chosen by its number and renamed: the entry has the name asked for, while the lines are
    // those of "ES'HAIL 2" in the file.
    EXPECT_EQ(lines[1], (TleFileEntry{"QO-100", sets.at("ES'HAIL 2").Line1, sets.at("ES'HAIL 2").Line2}));
    EXPECT_TRUE(lines[2].Empty());
}

// A station built before RADAT.TLE: update writes the lines of the sets it
// brings, and then those of the current sets it finds, RADAT.SAT left alone.
TEST_F(FreshSets, UpdateGivesAStationWithoutRadatTleTheLinesOfItsSets) {
    fs::remove(station / "RADAT.TLE");
    const Ran ran = RunTool(s.Dir(), "update station --from " + server.Url("/newer.tle"));
    ASSERT_EQ(ran.code, 0) << ran.output;
    const std::vector<TleFileEntry> updated = LinesOf(Bytes(station / "RADAT.TLE"));
    const TleParse sent = ParseTle(newer, "newer.tle");
    EXPECT_EQ(updated[0], (TleFileEntry{"ISS", sent.sets[0].Line1, sent.sets[0].Line2}));
    EXPECT_EQ(updated[8], (TleFileEntry{"SO-50", sent.sets[1].Line1, sent.sets[1].Line2}));
    // AO-7 was not in newer.tle, so its entry stays blank for now: the first update writes lines
    // just for the sets it brought.
    EXPECT_TRUE(updated[1].Empty());

    const auto date = fs::last_write_time(station / "RADAT.SAT");
    const std::string elements = Bytes(station / "RADAT.SAT");
    fs::copy_file(kDemoTle, s.Dir() / "sets.tle");
    const Ran current = RunTool(
        s.Dir(),
        "update station --from sets.tle --select 43017=AO-91 --select 43700=QO-100 --select 44909=RS-44");
    ASSERT_EQ(current.code, 0) << current.output;
    // The demo's file has the old sets. ISS and SO-50 were stored a week newer, so those two are
    // refused, and the other seven match what is stored: 2 + 7 = 9.
    EXPECT_NE(current.output.find("0 updated, 7 current, 2 refused, 0 not found\n"), std::string::npos)
        << current.output;
    EXPECT_NE(current.output.find("station/RADAT.SAT is left as it was: no newer set\n"), std::string::npos)
        << current.output;
    EXPECT_EQ(Bytes(station / "RADAT.SAT"), elements);
    EXPECT_EQ(fs::last_write_time(station / "RADAT.SAT"), date);
    const std::vector<TleFileEntry> filled = LinesOf(Bytes(station / "RADAT.TLE"));
    EXPECT_EQ(filled[0], updated[0]);  // the newer set stays
    // The current sets now supply lines for slots 1 to 7, although their elements needed no
    // change. Slot 0 keeps the newer lines, as slot 8 must for the check below to find no
    // disagreement.
    for (std::size_t slot = 1; slot < 8; ++slot) EXPECT_FALSE(filled[slot].Empty()) << slot;
    EXPECT_EQ(filled[6].Name, "QO-100");
    EXPECT_EQ(Shown(data::CheckDirectory(station).problems), std::vector<std::string>{});
}

TEST(DataTool, TheOrbitSectionKeepsTheStationsModel) {
    const std::string demo = Bytes(kDemoSetup);
    Session s;
    // The demo's set-up names these two files, and building from text looks for them beside the
    // path it is given.
    fs::copy_file(kDemoTle, s.Dir() / "amateur-2026-11-25.tle");
    fs::copy_file(kDemo / "land-runs.txt", s.Dir() / "land-runs.txt");
    const data::BuildResult built =
        data::BuildFromSetupText(demo + "\n[orbit]\nmodel = \"sgp4\"\n", s.Dir() / "station.toml");
    ASSERT_TRUE(built.ok()) << data::Listed(built.errors);
    // The section becomes a file with one line, the model's name ended by CR LF.
    EXPECT_EQ(built.files.at("RATAMALL.TXT"), "sgp4\r\n");
    EXPECT_EQ(Shown(built.warnings), std::vector<std::string>{});
    Session dir;
    Write(dir.Dir(), built.files);
    EXPECT_NE(data::DumpDirectory(dir.Dir()).setup.find("\n[orbit]\nmodel = \"sgp4\""), std::string::npos);

    // A model of no name is refused at its line.
    const data::BuildResult bad =
        data::BuildFromSetupText("[orbit]\nmodel = \"sgp5\"\n", s.Dir() / "station.toml");
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(FormatFault(bad.errors[0]),
              (s.Dir() / "station.toml").string() +
                  ":2: orbit.model: \"sgp5\" is no orbit model: give \"builtin\" or "
                  "\"sgp4\"");

    // SGP4 kept with satellites it cannot follow: warnings, at build and at check.
    fs::remove(dir.Dir() / "RADAT.TLE");
    // Removing the lines turns a matching station into one whose chosen model has nothing to work
    // from. That is a warning, because the files themselves are still well formed.
    EXPECT_TRUE(Has(Shown(data::CheckDirectory(dir.Dir()).warnings),
                    "RATAMALL.TXT: asks for SGP4, but there is no RADAT.TLE with the sets' lines"));
    // The satellite is given by its values, so the build has no TLE lines to store for it and SGP4
    // cannot follow it. The set-up still builds.
    const data::BuildResult byValues = data::BuildFromSetupText(
        "[orbit]\nmodel = \"sgp4\"\n[elements]\nsatellites = [\"MYSAT\"]\n[[elements.record]]\nname = "
        "\"MYSAT\"\n"
        "EpochYear = 26\nEpochDay = 329.5\nInclination = 98.0\nNode = 10.0\nEccentricity = 0.001\n"
        "Perigee = 0.0\nMeanAnomalyAtEpoch = 0.0\nMeanMotion = 14.5\n",
        s.Dir() / "station.toml");
    ASSERT_TRUE(byValues.ok()) << data::Listed(byValues.errors);
    EXPECT_TRUE(Has(Shown(byValues.warnings), "RADAT.SAT record 0: \"MYSAT\" has no TLE lines in RADAT.TLE"))
        << data::Listed(byValues.warnings);
}

}  // namespace
}  // namespace kiertola::testing
