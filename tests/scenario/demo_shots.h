// Screens of a demo run kept at chosen passes, for tests that compare the
// picture of one moment with another's.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "demo_run.h"

namespace kiertola::testing {

// The screen at the end of the paced pass `after` passes after the one on
// which `from` first held.
struct Shot {
    Shot(std::function<bool(const Program&)> when, int passes) : from(std::move(when)), after(passes) {}
    std::function<bool(const Program&)> from;
    int after = 0;
    int seen = -1;
    std::optional<Screen> screen;
    void Look(const Program& program, const Platform& p) {
        if (screen) return;
        if (seen < 0 && from(program)) seen = 0;
        if (seen >= 0 && seen++ == after) screen = p.screen;
    }
};

// The demo run whole, each shot looking at every paced pass.
inline int RunShots(Session& s, const std::vector<Shot*>& shots) {
    Program program;
    return RunDemo(s, program, [&](const Program& pr, const Platform& p, PassEnd end) {
        if (end != PassEnd::Paced) return;
        for (Shot* shot : shots) shot->Look(pr, p);
    });
}

}  // namespace kiertola::testing
