// Key scripts (--keys FILE): parsed, then played against a virtual clock as
// the headless front end plays them, on a screen that shows nothing (so an
// `until` holds for good and the play ends there).
#include "platform/key_script.h"

#include "fuzz.h"
#include "platform/clock.h"
#include "platform/screen.h"

using namespace kiertola;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = ParseKeyScript(fuzz::Text(data, size));
    if (!parsed) return 0;
    KeyScript& script = *parsed;
    const std::size_t steps = script.steps.size();
    ScriptPlayer player(std::move(script), {});
    const Screen screen;
    int64_t now = ToMicros({2026, 11, 25, 12, 0, 0, 0});
    for (std::size_t i = 0; i <= 2 * steps && !player.Finished(); ++i) {
        if (player.Peek(now, screen)) {
            player.Take();
        } else if (const auto end = player.WaitEnds()) {
            FUZZ_EXPECT(*end >= now, "a wait that ends before it starts");
            now = *end;
        } else if (!player.Finished()) {
            FUZZ_EXPECT(player.HeldBy() != nullptr, "the script stopped with nothing holding it");
            break;
        }
    }
    return 0;
}
