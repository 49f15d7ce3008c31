#include "platform/fault.h"

#include <gtest/gtest.h>

#include <string>

namespace kiertola {
namespace {

// Bytes of a source that could steer a terminal are shown as \xNN; text stays text.
TEST(Fault, MessagesShowControlBytesEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"ISS (ZARYA)", "ISS (ZARYA)"},
        {"Jyväskylä", "Jyväskylä"},                               // UTF-8 letters stay
        {"AO\a10", "AO\\x0710"},                                  // BEL
        {"\x1b[2J\x1b]0;title\a", "\\x1B[2J\\x1B]0;title\\x07"},  // ESC sequences
        {"a\rb\nc\bd\x7f", "a\\x0Db\\x0Ac\\x08d\\x7F"},           // CR, LF, BS, DEL
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},           // C1 CSI in UTF-8
        {"J\x84rvi", "J\\x84rvi"},   // a CP437 byte is no UTF-8
        {"\xE2\x82", "\\xE2\\x82"},  // a sequence cut short
        {std::string("nul\0end", 7), "nul\\x00end"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(EscapeControls(text), shown) << shown;
        EXPECT_EQ(ShownText(text), "\"" + shown + "\"");
    }
}

TEST(Fault, FormatNamesThePlace) {
    SourceFault f;
    f.message = "what";
    EXPECT_EQ(FormatFault(f), "what");
    f.file = "station.toml";
    EXPECT_EQ(FormatFault(f), "station.toml: what");
    f.line = 12;
    EXPECT_EQ(FormatFault(f), "station.toml:12: what");
    f = {"ZAD.DTA", 0, 3, "latitude", "95 is outside -90..90"};
    EXPECT_EQ(FormatFault(f), "ZAD.DTA record 3 field latitude: 95 is outside -90..90");
    f.message = "\x1b[31m";
    EXPECT_EQ(FormatFault(f), "ZAD.DTA record 3 field latitude: \\x1B[31m");
}

TEST(Fault, AResultHoldsAValueOrItsFault) {
    const Result<int> good = 7;
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 7);
    const Result<int> bad = Fault("no value");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.fault().message, "no value");
    EXPECT_EQ(bad.value_or(3), 3);
    EXPECT_THROW((void)bad.value(), std::bad_optional_access);
    EXPECT_TRUE(Result<void>());
    EXPECT_FALSE(Result<void>(Fault("failed")));
}

}  // namespace
}  // namespace kiertola
