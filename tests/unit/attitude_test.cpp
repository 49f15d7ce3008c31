/*
 * Exercises the question that asks which way a satellite's antennas point, and the check that
 * decides when to ask it and keeps the answers by slot. Each test feeds a key script to a Rig,
 * calls the code under test, then compares the resulting attitude with the text that stood on the
 * message rows at each key and wait. Angles are typed in degrees and expected in radians. A script
 * has to hold as many keys as the code takes, since running out ends the run.
 */
#include "orbit/attitude.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/key_script.h"
#include "platform/port_io.h"
#include "platform/screen.h"

namespace kiertola {
namespace {

// The message rows of the tracking screen.
const MessageRows kRows = [] {
    MessageRows r;
    r.Set(5, 7, 18);
    return r;
}();

// A headless front end that notes the three message rows whenever the
// program takes a key or waits, so a test sees what was asked and shown.
class RecordingFrontEnd : public HeadlessFrontEnd {
public:
    struct Shown {
        std::string row1, row2, row3;
    };
    RecordingFrontEnd(Screen& screen, HeadlessSettings settings)
        : HeadlessFrontEnd(screen, std::move(settings)), screen_(screen) {}
    // The rows are noted before the base class waits, so atWaits[n] is the text on show during the
    // wait whose length is waits[n].
    void Wait(int milliseconds) override {
        waits.push_back(milliseconds);
        atWaits.push_back(Note());
        HeadlessFrontEnd::Wait(milliseconds);
    }
    std::vector<int> waits;
    std::vector<Shown> atKeys, atWaits;

protected:
    // Noted before the key is taken, so atKeys[n] shows the effect of the keys before it but not
    // of key n itself.
    KeyPress Take() override {
        atKeys.push_back(Note());
        return HeadlessFrontEnd::Take();
    }

private:
    Shown Note() const { return {Trim(kRows[1]), Trim(kRows[2]), Trim(kRows[3])}; }
    // Cuts trailing blanks only; leading ones are part of the expected texts. For a blank row
    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    std::string Trim(int row) const {
        std::string s = screen_.RowText(row);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    Screen& screen_;
};

// Members are built in the order declared: the front end takes the screen, and the platform refers
// to all four members above it, so it has to stay last.
struct Rig {
    Screen screen;
    RecordingFrontEnd front;
    Files files{std::filesystem::temp_directory_path()};
    NonePort port;
    Platform platform{screen, front, files, port};

    explicit Rig(const std::string& script) : front(screen, Settings(script)) {}
    // Static because it runs while front is still being built. A script that does not parse marks
    // the test as failed and leaves the key script at its default.
    static HeadlessSettings Settings(const std::string& script) {
        HeadlessSettings s;
        s.clockStart = LocalDateTime{2026, 11, 25, 12, 0, 0, 0};
        auto parsed = ParseKeyScript(script);
        EXPECT_TRUE(parsed.ok());
        if (parsed) s.script = *parsed;
        return s;
    }
    // Compares the full 80 columns, so a single character left behind counts as not clear.
    bool RowsClear() const {
        for (int row : {kRows[1], kRows[2], kRows[3]})
            if (screen.RowText(row) != std::string(80, ' ')) return false;
        return true;
    }
};

// Only the eccentricity matters to these tests; the other two values stay the same in each case.
ElementSet WithEccentricity(double e) {
    ElementSet set;
    set.Eccentricity = e;
    set.SemiMajorAxis = 26000;
    set.MeanMotion = 2.07;
    return set;
}

const std::string kQuestion = "   AO-10 asentotiedot (ohjelmaselostus) annetaan k/e ?";

TEST(AttitudeQuestion, AnswerEAimsAtTheEarthsCentre) {
    // Any key but K or E repeats the question; an arrow key's scan code is
    // no answer even where it is the code of "K".
    Rig rig("key x Left Esc e\n");
    const Attitude a = AskAttitude(rig.platform, kRows, "AO-10");
    EXPECT_EQ(a, (Attitude{0, 0}));
    // One take each for x, Left, Esc and e. The assertion stops the test before the rows are
    // compared if a key was skipped or asked for twice.
    ASSERT_EQ(rig.front.atKeys.size(), 4u);
    for (const auto& shown : rig.front.atKeys) EXPECT_EQ(shown.row1, kQuestion);
    ASSERT_EQ(rig.front.waits, std::vector<int>{2000});
    EXPECT_EQ(rig.front.atWaits[0].row1, kQuestion);
    EXPECT_EQ(rig.front.atWaits[0].row2, "   Antennit suunnattu apogeessa maapallon keskipisteeseen.");
    EXPECT_TRUE(rig.RowsClear());
}

TEST(AttitudeQuestion, AnswerKReadsAlonAndAlatAskingAgainForNonNumbers) {
    Rig rig(
        "key k\n"
        "type abc\nkey Enter\n"
        "type 200\nkey Enter\n"
        "key Enter\n"
        "type -10.5\nkey Enter\n");
    const Attitude a = AskAttitude(rig.platform, kRows, "AO-10");
    // Alon is stored relative to 180 degrees: 200 typed gives 20, here turned into radians. Alat
    // is stored as typed.
    EXPECT_DOUBLE_EQ(a.Alon, 20 / 57.295779);
    EXPECT_DOUBLE_EQ(a.Alat, -10.5 / 57.295779);

    const auto& keys = rig.front.atKeys;
    // The takes are k, then "abc", "200", an empty line and "-10.5", each with its Enter: 16 in
    // all. So keys[4] is the Enter after "abc", keys[5] the first digit of "200", keys[9] the
    // empty line's Enter and keys[15] the last Enter.
    ASSERT_EQ(keys.size(), 1u + 4 + 4 + 1 + 6);
    EXPECT_EQ(keys[0].row1, kQuestion);
    const RecordingFrontEnd::Shown& alon = keys[1];
    EXPECT_EQ(alon.row1, "   Kun antennit ovat apogeessa suunnattuina maapallon keskipis-");
    EXPECT_EQ(alon.row2, "   teeseen, Alon = 180 astetta ja Alat = 0 astetta.");
    EXPECT_EQ(alon.row3, "   Alon asteissa ?");
    EXPECT_EQ(keys[4].row3, "   Alon asteissa ? abc");
    EXPECT_EQ(keys[5].row3, "   Alon asteissa ?");  // asked again on a cleared row
    const std::string alat = "   Alon asteissa ? 200" + std::string(7, ' ') + "Alat asteissa ?";
    ASSERT_EQ(alat.find("Alat"), 29u);  // column 30
    EXPECT_EQ(keys[9].row3, alat);
    EXPECT_EQ(keys[10].row3, alat);  // an empty line is no number either
    EXPECT_EQ(keys[15].row3, alat + " -10.5");
    EXPECT_TRUE(rig.front.waits.empty());
    EXPECT_TRUE(rig.RowsClear());
}

TEST(AttitudeCheck, EccentricityAboveTwoTenthsAsksOncePerSlotAndName) {
    struct Case {
        double e;
        bool mode;
    };
    // The limit itself, 0.2, does not turn attitude mode on; 0.2001 does.
    const Case cases[] = {{0.2, false}, {0.0007, false}, {0.2001, true}, {0.5964937, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        // Without attitude mode no key is read: an empty script would end the run.
        Rig rig(c.mode ? "key e\n" : "");
        AttitudeState attitude;
        AttitudeCheck(attitude, rig.platform, kRows, WithEccentricity(c.e), "AO-10", "AO-10", "");
        EXPECT_EQ(attitude.AttitudeMode, c.mode);
        EXPECT_EQ(rig.front.atKeys.size(), c.mode ? 1u : 0u);
        EXPECT_EQ(attitude.Slots[0].Name, c.mode ? "AO-10" : "");
    }
}

TEST(AttitudeCheck, PairOfEllipticalSatellitesKeepsEachOnesAttitude) {
    Rig rig(
        "key k\ntype 200\nkey Enter\ntype 10\nkey Enter\n"  // AO-10 in slot 1
        "key k\ntype 90\nkey Enter\ntype 0\nkey Enter\n"    // AO-40 in slot 2
        "key e\n");                                         // AO-13 replaces AO-40
    const ElementSet elliptical = WithEccentricity(0.6);
    AttitudeState attitude;
    // Typed 200 and 10 give 20 and 10 degrees; typed 90 and 0 give -90 and 0.
    const Attitude ao10{20 / 57.295779, 10 / 57.295779};
    const Attitude ao40{-90 / 57.295779, 0};

    // The fifth argument is the satellite being tracked, the last two are the pair. The tracked
    // one's place in the pair picks its slot.
    AttitudeCheck(attitude, rig.platform, kRows, elliptical, "AO-10", "AO-10", "AO-40");
    EXPECT_EQ(attitude.Current, ao10);
    AttitudeCheck(attitude, rig.platform, kRows, elliptical, "AO-40", "AO-10", "AO-40");
    EXPECT_EQ(attitude.Current, ao40);
    // 14 takes by now: 8 for AO-10 and 6 for AO-40. The "key e" still waiting in the script would
    // be consumed by a needless question, which the count would show.
    const std::size_t keysRead = rig.front.atKeys.size();
    // Back and forth: no more questions, each satellite's own attitude.
    AttitudeCheck(attitude, rig.platform, kRows, elliptical, "AO-10", "AO-10", "AO-40");
    EXPECT_EQ(attitude.Current, ao10);
    AttitudeCheck(attitude, rig.platform, kRows, elliptical, "AO-40", "AO-10", "AO-40");
    EXPECT_EQ(attitude.Current, ao40);
    EXPECT_EQ(rig.front.atKeys.size(), keysRead);

    // Another satellite in slot 2 is asked for; slot 1 keeps AO-10's.
    AttitudeCheck(attitude, rig.platform, kRows, elliptical, "AO-13", "AO-10", "AO-13");
    EXPECT_EQ(attitude.Current, (Attitude{0, 0}));
    EXPECT_EQ(attitude.Slots[1].Name, "AO-13");
    // The script is used up here, so this call passes only if slot 1 answers without a key.
    AttitudeCheck(attitude, rig.platform, kRows, elliptical, "AO-10", "AO-10", "AO-13");
    EXPECT_EQ(attitude.Current, ao10);
}

}  // namespace
}  // namespace kiertola
