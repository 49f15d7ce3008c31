// kiertola-data on whole directories: the demo station builds, checks clean,
// dumps and rebuilds to the same bytes; check finds each kind of fault.
#include <gtest/gtest.h>

#include <fstream>

#include "data/tool.h"
#include "fixtures.h"
#include "session.h"

namespace kiertola::testing {
namespace {

const std::filesystem::path kDemoSetup = std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml";

struct DemoDirectory : ::testing::Test {
    Session s;  // for its temporary directory
    data::FileSet files;

    void SetUp() override {
        const data::BuildResult built = data::BuildFromSetupFile(kDemoSetup);
        for (const auto& e : built.errors) ADD_FAILURE() << FormatFault(e);
        ASSERT_TRUE(built.ok());
        files = built.files;
        Write();
    }
    void Write() {
        const Result<void> written = data::WriteFileSet(s.Dir(), files);
        ASSERT_TRUE(written) << FormatFault(written.fault());
    }
    std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const auto& p : data::CheckDirectory(s.Dir()).problems) out.push_back(FormatFault(p));
        return out;
    }
    static bool Has(const std::vector<std::string>& problems, const std::string& start) {
        for (const auto& p : problems)
            if (p.rfind(start, 0) == 0) return true;
        return false;
    }
};

TEST_F(DemoDirectory, HasEveryFileChecksCleanAndRoundTrips) {
    for (const char* name :
         {"RADAT.SAT", "ASETUS.DTA", "ZAD.DTA", "LIIKENNE.DTA", "PARIVAL.DTA", "AALTOLUE.DTA", "SUUNTINA.DTA",
          "SUUNTINE.DTA", "ARVOT.TXT", "TXTAAJ.TXT", "LOCSATS.DTA", "KARPISTE.DTA"})
        EXPECT_EQ(files.count(name), 1u) << name;
    EXPECT_EQ(files["RADAT.SAT"].size(), 49u * 78u);
    EXPECT_EQ(Problems(), std::vector<std::string>{});

    const data::DumpResult dumped = data::DumpDirectory(s.Dir());
    Session source;
    data::FileSet sources = dumped.sideFiles;
    sources["setup.toml"] = dumped.setup;
    const Result<void> written = data::WriteFileSet(source.Dir(), sources);
    ASSERT_TRUE(written) << FormatFault(written.fault());
    const data::BuildResult again = data::BuildFromSetupFile(source.Dir() / "setup.toml");
    for (const auto& e : again.errors) ADD_FAILURE() << FormatFault(e);
    EXPECT_EQ(again.files, files);
}

TEST_F(DemoDirectory, CheckFindsEachKindOfFault) {
    struct Case {
        const char* name;
        std::function<void(data::FileSet&)> damage;
        const char* problem;  // the start of the report
    };
    auto elements = [](data::FileSet& f, int slot, const std::function<void(ElementsRecord&)>& change) {
        std::string& bytes = f["RADAT.SAT"];
        const auto* at = reinterpret_cast<const uint8_t*>(bytes.data()) + slot * 78;
        ElementsRecord r = DecodeElementsRecord({at, 78});
        change(r);
        const EncodedRecord e = EncodeElementsRecord(r);
        bytes.replace(static_cast<std::size_t>(slot) * 78, 78,
                      std::string(e.value().begin(), e.value().end()));
    };
    const Case cases[] = {
        {"truncated station record", [](data::FileSet& f) { f["ZAD.DTA"].resize(f["ZAD.DTA"].size() - 5); },
         "ZAD.DTA"},
        {"e = 1.2",
         [&](data::FileSet& f) { elements(f, 2, [](ElementsRecord& r) { r.Eccentricity = 1.2; }); },
         "RADAT.SAT record 2 field Eccentricity"},
        {"MeanMotion 0 with SemiMajorAxis 0",
         [&](data::FileSet& f) {
             elements(f, 0, [](ElementsRecord& r) {
                 r.MeanMotion = 0;
                 r.SemiMajorAxis = 0;
             });
         },
         "RADAT.SAT record 0"},
        {"one-character name",
         [&](data::FileSet& f) { elements(f, 4, [](ElementsRecord& r) { r.name = "X"; }); },
         "RADAT.SAT record 4"},
        {"map run outside 32..608",
         [](data::FileSet& f) {
             std::string& m = f["KARPISTE.DTA"];
             m[6] = static_cast<char>(0x70);  // last column of run 0: 0x270 = 624
             m[7] = static_cast<char>(0x02);
         },
         "KARPISTE.DTA record 0"},
    };
    const data::FileSet good = files;
    for (const auto& c : cases) {
        files = good;
        c.damage(files);
        Write();
        const auto problems = Problems();
        EXPECT_TRUE(Has(problems, c.problem)) << c.name << ":\n" << ::testing::PrintToString(problems);
        // Nothing else is blamed.
        const std::string file = std::string(c.problem).substr(0, std::string(c.problem).find(' '));
        for (const auto& p : problems) EXPECT_EQ(p.rfind(file, 0), 0u) << c.name << ": " << p;
    }
}

TEST_F(DemoDirectory, AFailedBuildLeavesTheDirectoryAsItWas) {
    Session other;
    std::ofstream(other.Dir() / "station.toml")
        << "[[station]]\nname = \"Bad\"\nlatitude = 95.0\nlongitude = 0.0\n";
    const data::BuildResult bad = data::BuildFromSetupFile(other.Dir() / "station.toml");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(FormatFault(bad.errors[0]).rfind((other.Dir() / "station.toml").string() + ":3:", 0), 0u)
        << FormatFault(bad.errors[0]);
    EXPECT_TRUE(bad.files.empty());
}

}  // namespace
}  // namespace kiertola::testing
