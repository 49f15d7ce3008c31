// The pictures of kiertola-data passes on the demo station, checked as
// pictures: a sky plot and a day chart against stored references, pixel by
// pixel (tests/data/pictures/README.md), and the files that --plot writes.
#include "data/pass_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "pass_scenarios.h"
#include "platform/png.h"

namespace kiertola::testing {
namespace {

namespace fs = std::filesystem;

constexpr LocalDateTime kDemoStart{2026, 11, 25, 14, 0, 0, 0};  // the demo's clock, in UTC

// What the screen shows against tests/data/pictures/NAME.png; on a mismatch
// NAME-ACTUAL.png is written beside it, and KIERTOLA_UPDATE_SCREENS=1 writes
// the reference itself and fails, as the stored screens do.
::testing::AssertionResult MatchesPicture(const Screen& screen, const std::string& name) {
    const fs::path folder = fs::path(KIERTOLA_SOURCE_DIR) / "tests" / "data" / "pictures";
    const fs::path reference = folder / (name + ".png"), actual = folder / (name + "-ACTUAL.png");
    std::vector<uint32_t> pixels;
    screen.Render(pixels, true);
    const int width = screen.RenderWidth(), height = screen.RenderHeight();
    int w = 0, h = 0;
    std::vector<uint32_t> expected;
    const bool read = ReadPng(reference.string(), w, h, expected);
    if (read && w == width && h == height && expected == pixels) {
        fs::remove(actual);
        return ::testing::AssertionSuccess();
    }
    const char* update = std::getenv("KIERTOLA_UPDATE_SCREENS");
    if (update && std::string(update) == "1") {
        WritePng(reference.string(), width, height, pixels);
        fs::remove(actual);
        return ::testing::AssertionFailure()
               << "wrote a new reference " << reference.string() << ": look at it, then run the test again";
    }
    WritePng(actual.string(), width, height, pixels);
    if (!read) return ::testing::AssertionFailure() << "cannot read " << reference.string();
    if (w != width || h != height)
        return ::testing::AssertionFailure() << reference.string() << " is " << w << " x " << h
                                             << ", the picture " << width << " x " << height;
    std::size_t first = 0, differing = 0;
    for (std::size_t k = pixels.size(); k-- > 0;)
        if (pixels[k] != expected[k]) {
            first = k;
            ++differing;
        }
    return ::testing::AssertionFailure() << "the picture differs from " << reference.string() << " in "
                                         << differing << " pixels, the first at x " << first % width << ", y "
                                         << first / width << "\nthe whole picture is in " << actual.string();
}

struct PassPictures : ::testing::Test {
    Session s;
    Screen screen;
    void SetUp() override {
        WriteDemoFiles(s);
        screen.EnterGraphics();
    }
    data::PassList Make(std::vector<std::string> select = {}, double minElevation = 0) {
        data::PassesOptions o;
        o.dir = s.Dir();
        o.from = kDemoStart;
        o.select = std::move(select);
        o.minElevation = minElevation;
        return data::MakePassList(o, {});
    }
};

// AO-7's pass of 15:30 UTC, nearly overhead, from the south-south-east to
// the north-north-west; the rotator's range ends in the north.
TEST_F(PassPictures, TheSkyPlotOfAPassIsTheStoredOne) {
    const data::PassList list = Make({"AO-7"});
    ASSERT_FALSE(list.passes.empty());
    data::DrawSkyPlot(screen, list, list.passes.front());
    EXPECT_TRUE(MatchesPicture(screen, "sky-plot-ao-7"));
    // Drawn in the program's own colours only, the track's among them.
    std::set<uint8_t> colours(screen.Framebuffer().begin(), screen.Framebuffer().end());
    for (int c : {kBlack, kYellow, kLightGreen, kLightRed, kLightMagenta, kLightGray, kDarkGray})
        EXPECT_TRUE(colours.count(static_cast<uint8_t>(c))) << c;
}

// The demo's nine satellites over the day from its clock, the
// geostationary one a bar across the whole day.
TEST_F(PassPictures, TheDayChartIsTheStoredOne) {
    const data::PassList list = Make();
    data::DrawDayChart(screen, list, list.fromUtc);
    EXPECT_TRUE(MatchesPicture(screen, "day-chart"));
}

TEST_F(PassPictures, PlotWritesAPicturePerPassAndADayChartPerDay) {
    const data::PassList list = Make({"ISS"});
    ASSERT_EQ(list.passes.size(), 6u);
    const fs::path folder = s.Dir() / "plots";
    const data::PicturesResult written = data::WritePassPictures(list, folder.string());
    ASSERT_TRUE(written.errors.empty());
    std::vector<std::string> names;
    for (const auto& [path, bytes] : written.written) {
        names.push_back(fs::path(path).filename().string());
        int w = 0, h = 0;
        std::vector<uint32_t> rgb;
        EXPECT_TRUE(ReadPng(path, w, h, rgb)) << path;
        EXPECT_EQ(w * 10000 + h, 640 * 10000 + 480) << path;
        EXPECT_EQ(bytes, fs::file_size(path));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"001-ISS-20261125-1426.png", "002-ISS-20261125-1602.png",
                                               "003-ISS-20261125-1739.png", "004-ISS-20261126-1031.png",
                                               "005-ISS-20261126-1203.png", "006-ISS-20261126-1339.png",
                                               "day-20261125-1400.png"}));

    // One file: the first pass's plot and the day chart beside it; with no
    // pass, the day chart alone and a word why.
    const data::PicturesResult one = data::WritePassPictures(list, (s.Dir() / "iss.png").string());
    ASSERT_EQ(one.written.size(), 2u);
    EXPECT_EQ(one.written[1].first, (s.Dir() / "iss-day-20261125-1400.png").string());
    const data::PicturesResult none =
        data::WritePassPictures(Make({"ISS"}, 89), (s.Dir() / "high.png").string());
    EXPECT_TRUE(none.errors.empty());
    ASSERT_EQ(none.warnings.size(), 1u);
    EXPECT_FALSE(fs::exists(s.Dir() / "high.png"));
    EXPECT_TRUE(fs::exists(s.Dir() / "high-day-20261125-1400.png"));
}

}  // namespace
}  // namespace kiertola::testing
