// What the pass-search, alternation and next-satellite scenarios share: the
// demo's start-up answered as an operator would (one satellite or a pair,
// with or without test mode), and the program's own tracking loop run with
// a look at the program after every pass of it.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/tool.h"
#include "program/startup.h"
#include "program/tracking.h"
#include "session.h"

namespace kiertola::testing {

inline std::filesystem::path DemoSetupPath() {
    return std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml";
}

inline void WriteDemoFiles(Session& s) {
    static const data::BuildResult demo = data::BuildFromSetupFile(DemoSetupPath());
    ASSERT_TRUE(demo.ok());
    for (const auto& [name, bytes] : demo.files) s.WriteFile(name, bytes);
}

// The demo with one text of its set-up replaced (which must be there).
inline void WriteDemoFilesWith(Session& s, const std::string& from, const std::string& to) {
    std::ifstream in(DemoSetupPath(), std::ios::binary);
    std::string toml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = toml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    toml.replace(at, from.size(), to);
    const data::BuildResult built = data::BuildFromSetupText(toml, DemoSetupPath());
    ASSERT_TRUE(built.ok());
    for (const auto& [name, bytes] : built.files) s.WriteFile(name, bytes);
}

struct DemoChoice {
    std::vector<int> satellites;  // one number, or two for a pair
    int testStep = 0;
    std::string clock = "2026-11-25 16:00:00";  // local, two hours ahead of UTC
};

// The start-up's questions and the selection, with the files already written.
inline void AnswerStartUp(Session& s, const DemoChoice& c) {
    s.Clock(c.clock);
    s.Until("Valinta ? ").Type("1").Key("Enter");
    s.Until("Jatkan k/e ?").Key("k");
    s.Until("Ohjelman testaus k/e ? ");
    if (c.testStep > 0)
        s.Key("k").Until("Aika-askeleen lisäys sekuntia ? ").Type(std::to_string(c.testStep)).Key("Enter");
    else
        s.Key("e");
    s.Until("PC-ohjaus").Key("Space");
    s.Until("Ei antennien ohjausta <F2>").Key("F2");
    s.Until("vuorottelu seurannassa k/e ? ").Key(c.satellites.size() > 1 ? "k" : "e");
    for (int number : c.satellites) s.Until("satelliitti * no ? ").Type(std::to_string(number)).Key("Enter");
}

// Called after every pass of the loop with how it ended; a watcher ends the
// run by throwing StopRun.
struct StopRun {};
using PassWatcher = std::function<void(const Program&, PassEnd)>;

// The start-up and the tracking loop of RunTracking, pass by pass.
inline int RunWatched(Session& s, Program& program, const PassWatcher& watch,
                      const std::vector<std::string>& parameters = {}) {
    return s.RunWith([&](Platform& p) {
        StartUp(program, p, parameters);
        try {
            for (;;) {
                StartTracking(program, p);
                for (;;) {
                    const PassEnd end = TrackingPass(program, p);
                    watch(program, end);
                    if (end == PassEnd::Select) break;
                    if (end == PassEnd::SetUp) SatelliteSetUp(program, p);
                    if (end == PassEnd::Paced) p.EndOfPass();
                }
            }
        } catch (const StopRun&) {
        }
    });
}

}  // namespace kiertola::testing
