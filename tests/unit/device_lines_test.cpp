#include "program/device_lines.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace kiertola {
namespace {

// Each device's link is told when it goes and when it comes back, also when
// it went and came back between two looks (its reconnections moved on).
TEST(DeviceLines, ALinkIsToldWhenItGoesAndWhenItComesBack) {
    const LinkState up{true, 0}, down{false, 0}, backOnce{true, 1}, downAgain{false, 1};
    const std::string rotatorLost =
        cp437("Kääntäjä 127.0.0.1:4533 ei vastaa: yhteys katkesi, yhdistetään uudelleen").str();
    const std::string rotatorBack = cp437("Kääntäjä 127.0.0.1:4533: yhteys palasi").str();
    struct Case {
        std::optional<LinkState> seen;
        LinkState now;
        std::string line;
    };
    const Case cases[] = {
        {std::nullopt, up, ""},             // the first look: up, as opened
        {std::nullopt, down, rotatorLost},  // lost before the first look
        {up, up, ""},
        {up, down, rotatorLost},
        {down, down, ""},
        {down, backOnce, rotatorBack},
        {up, backOnce, rotatorBack},  // lost and back between two looks
        {backOnce, downAgain, rotatorLost},
        {downAgain, downAgain, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceLineText(true, "127.0.0.1:4533", c.seen, c.now), c.line)
            << (c.seen ? c.seen->up : -1) << " " << c.now.up;
    EXPECT_EQ(DeviceLineText(false, "/dev/ttyUSB0", up, down),
              cp437("Radio /dev/ttyUSB0 ei vastaa: yhteys katkesi, yhdistetään uudelleen").str());
}

}  // namespace
}  // namespace kiertola
