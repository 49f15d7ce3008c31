/*
 * Pins down fixed-point text, padded on the left to a least width, and the rounding of degrees to
 * whole numbers; the two round negative values differently.
 */
#include "core/number_format.h"

#include <gtest/gtest.h>

namespace kiertola {
namespace {

TEST(NumberFormat, WidthDecimalsAndHalfAwayFromZero) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    // The full value is rounded once: 59.49996 gives 59, not 60 by way of 59.5. A negative that
    // rounds to zero loses its sign, and text longer than the width is not cut.
    const Case cases[] = {
        {435.15, 9, 4, " 435.1500"},
        {2.5, 2, 0, " 3"},
        {-2.5, 3, 0, " -3"},
        {0.125, 5, 2, " 0.13"},
        {-0.125, 5, 2, "-0.13"},
        {60.1699, 8, 4, " 60.1699"},
        {-0.0001, 6, 2, "  0.00"},
        {12345.6, 3, 1, "12345.6"},
        {9.96, 4, 1, "10.0"},
        {2.4996, 1, 0, "2"},
        {-2.4996, 1, 0, "-2"},
        {67.36794996, 8, 4, " 67.3679"},
        {59.49996, 2, 0, "59"},
        {2.675, 4, 2, "2.68"},
        {1e-7, 4, 2, "0.00"},
        {1e20, 1, 0, "100000000000000000000"},
        {0.0, 1, 0, "0"},
        {45.0, 3, 0, " 45"},
        {999.5, 3, 0, "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
            << c.value << " " << c.width << " " << c.decimals;
}

TEST(NumberFormat, WholeDegreesTruncatesTowardZero) {
    // The cases fit adding 0.5 and then cutting toward zero: -1.6 becomes -1.1, then -1.
    const std::pair<double, int> cases[] = {{2.6, 3},  {2.4, 2},   {-0.4, 0},
                                            {-0.6, 0}, {-1.6, -1}, {359.5, 360}};
    for (const auto& [x, whole] : cases) EXPECT_EQ(WholeDegrees(x), whole) << x;
}

}  // namespace
}  // namespace kiertola
