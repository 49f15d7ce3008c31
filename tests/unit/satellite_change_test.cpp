// The satellite change: the reset, the day scale of another epoch year,
// the orbit oriented anew, and the next-satellite file with the entries and
// names the file system refuses.
#include "program/satellite_change.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/text_out.h"
#include "orbit/propagation.h"
#include "program/alternation.h"
#include "session.h"
#include "tracking_rig.h"

namespace kiertola::testing {
namespace {

namespace fs = std::filesystem;

// A slash would separate directories in a path, so each one is replaced, not just the first;
// hyphens stay as they are.
TEST(NextSatelliteFile, NameTakesUnderscoresForSlashes) {
    EXPECT_EQ(NextSatelliteFileName("SAT-1/2"), "SAT-1_2.NXT");
    EXPECT_EQ(NextSatelliteFileName("1-SAT"), "1-SAT.NXT");
    EXPECT_EQ(NextSatelliteFileName("A/B/C"), "A_B_C.NXT");
}

// The old files are matched without regard to case, so b.nxt goes too. C.NXT already exists with
// text in it and must still end up with no bytes, while files of other types are left alone.
TEST(NextSatelliteFile, OldFilesGiveWayToOneEmptyFile) {
    Session s;
    s.WriteFile("A.NXT", "").WriteFile("b.nxt", "x").WriteFile("B.NXT", "").WriteFile("C.NXT", "old");
    s.WriteFile("NOTES.TXT", "kept");
    EXPECT_EQ(s.RunWith([](Platform& p) { WriteNextSatelliteFile(p, "C", 0); }), 0);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(s.Dir())) left.push_back(e.path().filename().string());
    // directory_iterator gives entries in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"C.NXT", "NOTES.TXT"}));
    EXPECT_EQ(fs::file_size(s.Dir() / "C.NXT"), 0u);
    EXPECT_EQ(s.TextAt(1, 24, 20), std::string(20, ' '));  // not in test mode
}

// The name is 11 characters and the field 17, so 6 blanks follow it and the last 13 of the 30 x's
// survive. The padding wipes what is left of a longer name shown earlier.
TEST(NextSatelliteFile, TestModeShowsTheNameOverSeventeenBlanks) {
    Session s;
    EXPECT_EQ(s.RunWith([](Platform& p) {
        WriteAt(p.screen, 1, 24, std::string(30, 'x'));
        WriteNextSatelliteFile(p, "SAT-1/2", 30);
    }),
              0);
    EXPECT_TRUE(s.FileExists("SAT-1_2.NXT"));
    EXPECT_EQ(s.TextAt(1, 24, 30), "SAT-1_2.NXT" + std::string(6, ' ') + std::string(13, 'x'));
}

// Makes a file that even root cannot delete; false where the file system
// does not allow it.
bool MakeImmutable(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first and only the immutable bit is changed, so other attributes
    // of the file survive the write back.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // Setting the flag takes a privilege as well as a file system that supports it, so false is a
    // normal result and callers have to allow for it.
    return ok;
}

// One entry that cannot be removed must stop neither the removal of the others nor the making of
// the new file.
TEST(NextSatelliteFile, EntriesThatCannotBeDeletedAreLeftAndTheProgramGoesOn) {
    Session s;
    fs::create_directory(s.Dir() / "DIR.NXT");
    s.WriteFile("READONLY.NXT", "");
    fs::permissions(s.Dir() / "READONLY.NXT", fs::perms::owner_read | fs::perms::group_read);
    s.WriteFile("STUCK.NXT", "");
    // Permission bits are not enough here: on Linux, deleting a file needs write access to its
    // directory, not to the file. The result is kept because STUCK.NXT can be expected to survive
    // only if the flag was really set.
    const bool immutable = MakeImmutable(s.Dir() / "STUCK.NXT", true);
    // A link to a file elsewhere goes as a link; the file stays.
    const fs::path outside =
        fs::temp_directory_path() / ("kiertola-nxt-target-" + std::to_string(::getpid()));
    std::ofstream(outside) << "elsewhere";
    fs::create_symlink(outside, s.Dir() / "LINK.NXT");

    EXPECT_EQ(s.RunWith([](Platform& p) { WriteNextSatelliteFile(p, "AO-7", 5); }), 0);
    EXPECT_TRUE(fs::is_directory(s.Dir() / "DIR.NXT"));
    // symlink_status looks at the link itself; a plain exists would follow it and answer for the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(s.Dir() / "LINK.NXT")));
    std::ifstream kept(outside);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "elsewhere");
    EXPECT_TRUE(s.FileExists("AO-7.NXT"));
    EXPECT_EQ(s.TextAt(1, 24, 17), "AO-7.NXT" + std::string(9, ' '));
    if (immutable) {
        EXPECT_TRUE(fs::exists(s.Dir() / "STUCK.NXT"));
        // The flag has to come off again, or nothing could delete the file afterwards.
        MakeImmutable(s.Dir() / "STUCK.NXT", false);
    }
    fs::remove(outside);
}

TEST(NextSatelliteFile, NamesThatCannotBeMadeAreSkipped) {
    struct Case {
        const char* what;
        std::string name;
        std::string file;  // what stands in its way, made before
    };
    // The explicit length 5 keeps the NUL and what follows it; built from the bare literal, the
    // string would end at "AO".
    const Case cases[] = {
        {"a NUL in the name", std::string("AO\0-7", 5), ""},
        {"an empty name", "", ""},
        {"a directory of the name", "AO-7", "dir"},
        {"a link of the name to nowhere", "AO-7", "dangling"},
    };
    for (const Case& c : cases) {
        Session s;
        const fs::path nowhere =
            fs::temp_directory_path() / ("kiertola-nxt-nowhere-" + std::to_string(::getpid()));
        // A file left here by an earlier process with the same number would give the link a
        // target, and the case would no longer test a dangling one.
        fs::remove(nowhere);
        if (c.file == "dir") fs::create_directory(s.Dir() / "AO-7.NXT");
        // Opening a dangling link for writing in the ordinary way creates its target, which is why
        // the target is checked as well as the name.
        if (c.file == "dangling") fs::create_symlink(nowhere, s.Dir() / "AO-7.NXT");
        EXPECT_EQ(s.RunWith([&](Platform& p) {
            WriteAt(p.screen, 1, 24, std::string(20, 'x'));
            WriteNextSatelliteFile(p, c.name, 10);
        }),
                  0)
            << c.what;
        EXPECT_FALSE(fs::is_regular_file(s.Dir() / "AO-7.NXT")) << c.what;
        EXPECT_FALSE(fs::exists(nowhere)) << c.what;  // never written through the link
        // In test mode no name is shown for a file that was not made.
        EXPECT_EQ(s.TextAt(1, 24, 20), std::string(17, ' ') + "xxx") << c.what;
    }
}

// --- the change itself ----------------------------------------------------------------

TEST(SatelliteChange, ResetRequestsASearchAndClearsWhatBelongsToTheOldSatellite) {
    // The fields start with values that the reset must change, so a field it skipped would show.
    Session s;
    Program program;
    program.passes.SearchPeak = 35;
    program.passes.PassLinesShown = true;
    program.passes.SearchIdle = false;
    program.satellite.orientation.Valid = true;
    program.overlay.count = 700;
    program.overlay.footprintCount = 80;
    EXPECT_EQ(s.RunWith([&](Platform& p) {
        WriteAt(p.screen, 1, 1, std::string(80, 'x'));
        SatelliteChangeReset(program, p);
    }),
              0);
    const PassPrediction& pp = program.passes;
    EXPECT_TRUE(pp.ForcedStart && pp.SearchRequested && pp.SearchIdle);
    EXPECT_FALSE(pp.PassLinesShown);
    EXPECT_EQ(pp.SearchPeak, kNoSearchPeak);
    EXPECT_TRUE(program.status.RedrawStatus);
    EXPECT_FALSE(program.satellite.orientation.Valid);
    // The overlay is cut back to 150 entries rather than emptied; only the footprint count goes to
    // 0.
    EXPECT_EQ(program.overlay.count, 150);
    EXPECT_EQ(program.overlay.footprintCount, 0);
    // The text starts at column 44, so the reset blanks columns 45 to 78 of row 1 and leaves the
    // neighbours on both sides.
    EXPECT_EQ(s.TextAt(44, 1, 36), "x" + std::string(34, ' ') + "x");
}

// Only the name and epoch differ from the demo satellite, so sets made here share one orbit shape.
// The year has two digits.
ElementsRecord SetOfYear(const std::string& name, int year, double day, double epochOrbit = 30000) {
    ElementsRecord r = DemoRecord("OSCAR 7 (AO-7)");
    r.Name = name;
    r.EpochYear = static_cast<int16_t>(year);
    r.EpochDay = day;
    r.EpochOrbit = epochOrbit;
    return r;
}

// In January a pair may hold a set of last year and one of this year. Each
// change to the other set moves every day number onto its epoch year's
// scale, so the other slot's rise stays hours away, not a year.
TEST(SatelliteChange, AnotherEpochYearMovesTheDayNumbersOntoItsScale) {
    struct Case {
        int oldYear, newYear;
        double shift;
    };
    // The shift is the length of the earlier year: 365 days for 26 and 366 for the leap year 28.
    // It is added when the new set has the earlier year and subtracted when it has the later one,
    // so 6.5 becomes 371.5 or 372.5, and 370.5 becomes 5.5.
    for (const Case& c : {Case{27, 26, 365}, Case{26, 27, -365}, Case{29, 28, 366}}) {
        Session s;
        // The set of the earlier year has its epoch on day 360 and the other on day 3. After the
        // change the clock is 2.5, 11.5 or 12.5 days past the new epoch, within the limit of 15
        // checked at the end.
        s.WriteFile("RADAT.SAT",
                    ElementsFileOf({SetOfYear("OLD", c.oldYear, c.oldYear < c.newYear ? 360 : 3),
                                    SetOfYear("NEW", c.newYear, c.oldYear < c.newYear ? 3 : 360)}));
        Program program;
        program.rows.Set(1, 2, 3);
        EXPECT_EQ(s.RunWith([&](Platform& p) {
            // NEW is slot 0, the one changed to below; OLD is slot 1, whose predicted pass has to
            // survive the change.
            program.selection.Slots = {"NEW", "OLD"};
            program.selection.TwoSatelliteMode = true;
            program.selection.CurrentName = "OLD";
            LoadElements(p, program.satellite.elements, "OLD", program.rows);
            const double now = c.oldYear < c.newYear ? 370.5 : 6.5;  // 6 January 12:00
            program.satellite.time = TimeAt(now);
            program.passes.Slots[1] = {now + 0.2, 1648, now + 0.21, 30, " 14"};
            // This value is a marker and not a day, so the change must leave it unshifted or it
            // would no longer be recognised.
            program.passes.Slots[0] = {kAosNotYetKnown, 0, 0, 0, ""};
            program.passes.SearchStart = now - 0.1;
            program.overlay.footprintRefreshTime = now - 0.01;
            program.tracking.SwitchState = Switching::Switched;  // the running time is kept
            ChangeSatellite(program, p, 0);
        }),
                  0);
        SCOPED_TRACE(c.shift);
        const double now = (c.oldYear < c.newYear ? 370.5 : 6.5) + c.shift;
        EXPECT_EQ(program.selection.CurrentName, "NEW");
        EXPECT_NEAR(program.satellite.time.CurrentDay, now, 1e-9);
        // The two bases hold whole days: for a clock at 371.5 they are 371, and the half day stays
        // in CurrentDay alone.
        EXPECT_NEAR(program.satellite.time.ClockDayBase, std::trunc(now), 1e-9);
        EXPECT_NEAR(program.satellite.time.DayBase, std::trunc(now), 1e-9);
        EXPECT_NEAR(program.passes.Slots[1].AosDay, now + 0.2, 1e-9);
        EXPECT_NEAR(program.passes.Slots[1].LosDay, now + 0.21, 1e-9);
        EXPECT_NEAR(program.passes.SearchStart, now - 0.1, 1e-9);
        EXPECT_NEAR(program.overlay.footprintRefreshTime, now - 0.01, 1e-9);
        EXPECT_EQ(program.passes.Slots[0].AosDay, kAosNotYetKnown);
        // The rise and the clock moved by the same amount, so their difference is still 0.2 day,
        // which is 4 h 48 min.
        EXPECT_EQ(CountdownLine(program.passes, 1, program.satellite.time.CurrentDay),
                  " 2.  4.48 hh.mm  14 min ");
        // The new set is propagated from its own epoch, days away, not a year.
        EXPECT_LT(std::fabs(program.satellite.time.CurrentDay - program.satellite.elements.set.EpochDay), 15);
    }
}

// A set within its first revolution after the epoch has the orbit number 0,
// as the old one may have had: the change must orient the new orbit anyway.
TEST(SatelliteChange, NewOrbitIsOrientedOnItsFirstPass) {
    ElementsRecord first = SetOfYear("FIRST", 26, 329.0, 0);
    first.MeanAnomalyAtEpoch = 0;
    ElementsRecord second = first;
    second.Name = "SECOND";
    // The second orbit lies in another plane, so axes left over from the first would differ from
    // the right ones and be noticed.
    second.Node = first.Node + 90;
    second.Inclination = 20;
    Session s;
    s.WriteFile("RADAT.SAT", ElementsFileOf({first, second}));
    Program program;
    program.rows.Set(1, 2, 3);
    EXPECT_EQ(s.RunWith([&](Platform& p) {
        program.selection.Slots = {"FIRST", "SECOND"};
        program.selection.TwoSatelliteMode = true;
        ChangeSatellite(program, p, 0);
        SatelliteSection& o = program.satellite;
        // This is 0.01 day, about 14 minutes, after the epoch, still within the first revolution.
        o.time = TimeAt(329.01);
        o.constants = PrepareSatellite(o.elements.set, o.time.CurrentDay, DemoStation(), {});
        ComputeSatellite(o.time, o.elements.set, o.constants, o.orientation, o.state, DemoStation());
        // The test depends on this: with the old number already 0, a comparison of orbit numbers
        // alone would see no change after the switch. A failure here leaves only the lambda, not
        // the test.
        ASSERT_EQ(o.orientation.OrbitNumber, 0);
        // Both sets share an epoch year, so the day numbers stay put and the second satellite is
        // computed for the same moment.
        ChangeSatellite(program, p, 1);
        o.constants = PrepareSatellite(o.elements.set, o.time.CurrentDay, DemoStation(), {});
        ComputeSatellite(o.time, o.elements.set, o.constants, o.orientation, o.state, DemoStation());
    }),
              0);
    OrbitOrientation fresh;
    ResetOrbitNumber(fresh);
    const SatelliteSection& o = program.satellite;
    // A new orientation is worked out from the same elements, constants and day. The inputs are
    // identical, so the axes are compared exactly, without a tolerance.
    SatelliteAt(o.elements.set, o.constants, fresh, DemoStation(), o.time.CurrentDay);
    EXPECT_EQ(o.orientation.AxisP.x, fresh.AxisP.x);
    EXPECT_EQ(o.orientation.AxisQ.z, fresh.AxisQ.z);
}

}  // namespace
}  // namespace kiertola::testing
