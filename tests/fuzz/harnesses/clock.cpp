// --clock values. A value is taken only in the one form "YYYY-MM-DD HH:MM:SS"
// of a real date and time, and the command line takes exactly what the
// parser takes. A taken value writes back as itself and survives the civil
// time arithmetic of the clocks.
#include "platform/clock.h"

#include <string>

#include "fuzz.h"
#include "platform/options.h"

using namespace kiertola;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    const auto t = ParseDateTime(text);
    const char* argv[] = {"kiertola", "--headless", "--clock", text.c_str()};
    const auto options = ParseOptions(4, argv);
    // An empty --clock is the option not given; a NUL cannot reach argv.
    if (!text.empty() && text.find('\0') == std::string::npos) {
        const Options* o = options ? &*options : nullptr;
        FUZZ_EXPECT((o != nullptr) == t.has_value() && (!o || o->clockStart == t),
                    "--clock and the date parser disagree on \"" + text + "\"");
    }
    if (!t) return 0;
    FUZZ_EXPECT(t->hour >= 0 && t->hour <= 23 && t->minute >= 0 && t->minute <= 59 && t->second >= 0 &&
                    t->second <= 59 && t->month >= 1 && t->month <= 12 && t->day >= 1 && t->day <= 31,
                "a time outside the clock's ranges is taken: \"" + text + "\"");
    FUZZ_EXPECT(FormatDateTime(*t) == text,
                "\"" + text + "\" is taken but is not in the form YYYY-MM-DD HH:MM:SS");
    FUZZ_EXPECT(FromMicros(ToMicros(*t)) == *t,
                "\"" + text + "\" does not survive the civil-time arithmetic");
    return 0;
}
