// The demo station run whole through the headless front end: its data files,
// the keys of its start-up, and the tracking loop with a look at the program
// and the screen after every paced pass.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "data/tool.h"
#include "program/startup.h"
#include "program/tracking.h"
#include "session.h"

namespace kiertola::testing {

inline void WriteDemoFiles(Session& s) {
    static const data::BuildResult demo =
        data::BuildFromSetupFile(std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml");
    ASSERT_TRUE(demo.ok());
    for (const auto& [name, bytes] : demo.files) s.WriteFile(name, bytes);
}

// Keys through the demo's start-up at the local clock given (two hours ahead
// of UTC): Helsinki, no test mode (or the step given), satellite number n of
// the catalogue alone. With a card (the simulated one) the antennas are found
// and controlled; without one antenna control is declined with F2.
enum class Antennas { Card, None };
inline void StartDemoAt(Session& s, const std::string& localClock, int satellite, Antennas antennas,
                        int testStep = 0) {
    s.Clock(localClock);
    s.Until("Valinta ? ").Type("1").Key("Enter");
    s.Until("Jatkan k/e ?").Key("k");
    s.Until("Ohjelman testaus k/e ? ");
    if (testStep > 0)
        s.Key("k").Until("Aika-askeleen lisäys sekuntia ? ").Type(std::to_string(testStep)).Key("Enter");
    else
        s.Key("e");
    s.Until("PC-ohjaus").Key("Space");
    if (antennas == Antennas::None) s.Until("Ei antennien ohjausta <F2>").Key("F2");
    s.Until("vuorottelu seurannassa k/e ? ").Key("e");
    s.Until("Valitaan satelliitti").Type(std::to_string(satellite)).Key("Enter");
}

// F5 in the loop and satellite number n of the list on the map.
inline void ChangeToSatellite(Session& s, int satellite) {
    s.Key("F5").Until("(tai kierratys 0) ? ").Type(std::to_string(satellite)).Key("Enter");
}

using AfterPass = std::function<void(const Program&, const Platform&, PassEnd)>;
using AfterPassOn = std::function<void(const Program&, Platform&, PassEnd)>;

// The start-up and the tracking loop as the program runs them, with the
// station's radio on the platform (none: null) and afterPass called at the
// end of every paced pass (before the front end's pause) and of every pass
// search step.
inline int RunDemo(Session& s, Program& program, RadioLink* radio, const AfterPassOn& afterPass) {
    return s.RunWith([&](Platform& p) {
        p.radio = radio;
        StartUp(program, p, {});
        for (;;) {
            StartTracking(program, p);
            for (;;) {
                const PassEnd end = TrackingPass(program, p);
                if (end == PassEnd::Select) break;
                if (end == PassEnd::SetUp) SatelliteSetUp(program, p);
                if (afterPass && (end == PassEnd::Paced || end == PassEnd::SearchStep))
                    afterPass(program, p, end);
                if (end == PassEnd::Paced) p.EndOfPass();
            }
        }
    });
}

inline int RunDemo(Session& s, Program& program, const AfterPass& afterPass = {}) {
    return RunDemo(s, program, nullptr, afterPass ? AfterPassOn(afterPass) : AfterPassOn());
}

}  // namespace kiertola::testing
