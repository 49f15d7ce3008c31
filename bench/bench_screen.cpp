// Cost of the screen model: a full screen of text over graphics, and turning
// the model into the pixels a front end presents.
#include <benchmark/benchmark.h>

#include "platform/screen.h"

namespace {

void FullTextScreenOverGraphics(benchmark::State& state) {
    kiertola::Screen screen;
    screen.EnterGraphics();
    const std::string row(80, 'x');
    for (auto _ : state) {
        for (int r = 1; r <= 25; ++r) {
            screen.GotoXY(1, r);
            screen.TextColor(r % 16);
            screen.Write(std::string_view(row).substr(0, r == 25 ? 79 : 80));
        }
        benchmark::DoNotOptimize(screen.Framebuffer().data());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(FullTextScreenOverGraphics);

void RenderFrame(benchmark::State& state) {
    kiertola::Screen screen;
    if (state.range(0)) screen.EnterGraphics();
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        screen.Render(pixels, true);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(RenderFrame)->Arg(0)->Arg(1)->ArgNames({"graphics"});

}  // namespace
