// The next-satellite file that a whole run leaves in the working directory
// after the first completed search.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "pass_scenarios.h"
#include "tracking_rig.h"

namespace kiertola::testing {
namespace {

namespace fs = std::filesystem;

// The demo with RADAT.SAT holding only the ISS's elements named "SAT-1/2",
// run to the first pass after its first search, in test mode with `testStep`.
void RunToFirstFile(Session& s, Program& program, int testStep) {
    WriteDemoFiles(s);
    ElementsRecord iss = DemoRecord("ISS (ZARYA)");
    iss.Name = "SAT-1/2";
    s.WriteFile("RADAT.SAT", ElementsFileOf({iss}));
    AnswerStartUp(s, {{1}, testStep});
    bool searched = false;
    RunWatched(s, program, [&](const Program&, PassEnd end) {
        if (end == PassEnd::SearchStep) searched = true;
        if (end == PassEnd::Paced && searched) throw StopRun{};
    });
}

std::vector<std::string> NxtEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".NXT") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NextSatelliteFileRun, TheSearchLeavesOneEmptyFileNamedAfterTheSatellite) {
    Session s;
    // What earlier runs left, and what is not the program's to delete.
    s.WriteFile("AO-7.NXT", "");
    s.WriteFile("FO-29.NXT", "old");
    s.WriteFile("NOTES.TXT", "kept");
    fs::create_directory(s.Dir() / "FOLDER.NXT");
    const fs::path outside = s.Dir().parent_path() / (s.Dir().filename().string() + "-target");
    std::ofstream(outside) << "target";
    fs::create_symlink(outside, s.Dir() / "LINK.NXT");
    Program program;
    RunToFirstFile(s, program, 0);
    EXPECT_EQ(program.selection.CurrentName, "SAT-1/2");
    // The slash becomes an underscore; the old files and the link are gone,
    // the directory stays, and so do the link's target and the other files.
    EXPECT_EQ(NxtEntries(s.Dir()), (std::vector<std::string>{"FOLDER.NXT", "SAT-1_2.NXT"}));
    EXPECT_EQ(fs::file_size(s.Dir() / "SAT-1_2.NXT"), 0u);
    EXPECT_TRUE(fs::is_directory(s.Dir() / "FOLDER.NXT"));
    EXPECT_EQ(s.ReadFile("NOTES.TXT"), "kept");
    EXPECT_TRUE(fs::exists(outside));
    fs::remove(outside);
    // Outside test mode the name is not shown.
    EXPECT_EQ(s.TextAt(1, 24, 11), std::string(11, ' '));
}

TEST(NextSatelliteFileRun, TestModeShowsTheFileNameAtTheStartOfRow24) {
    Session s;
    Program program;
    RunToFirstFile(s, program, 5);
    EXPECT_TRUE(s.FileExists("SAT-1_2.NXT"));
    EXPECT_EQ(s.TextAt(1, 24, 17), "SAT-1_2.NXT      ");
}

}  // namespace
}  // namespace kiertola::testing
