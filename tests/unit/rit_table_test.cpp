#include "radio/rit_table.h"

#include <gtest/gtest.h>

namespace kiertola {
namespace {

TEST(RitTable, ConverterValuesSpanTheFirstAndLastVoltage) {
    const RitTable two = MakeRitTable({184.6, 183.1}, {10.25, 10.5});
    EXPECT_EQ(two.D, (std::vector<double>{0, 255}));
    EXPECT_TRUE(two.descending);
    EXPECT_DOUBLE_EQ(two.Fmax, 184.6);
    EXPECT_DOUBLE_EQ(two.Fmin, 183.1);
    const RitTable up = MakeRitTable({170.0, 175.0, 180.0}, {12.0, 11.0, 10.0});
    EXPECT_FALSE(up.descending);
    EXPECT_EQ(up.D, (std::vector<double>{0, 128, 255}));  // 127.5 rounds away from zero
}

TEST(RitTable, EqualEndVoltagesHaveNoScale) {
    const RitTable flat = MakeRitTable({184.6}, {10.25});
    EXPECT_FALSE(flat.hasScale);
    EXPECT_EQ(flat.D, std::vector<double>{0});
    EXPECT_FALSE(MakeRitTable({}, {}).hasScale);
}

}  // namespace
}  // namespace kiertola
