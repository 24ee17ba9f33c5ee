/*
 * Checks font metrics for both signs of the height: -11 is the letter size itself, in a 13-pixel
 * line, and 18 the whole line around 15-pixel letters.
 */
#include "toolkit/drawing/Font.h"

#include <gtest/gtest.h>

namespace {

TEST(FontMetricsTest, LineHeightAndBaselineFollowTheWindowsMetrics) {
    const TFont formFont{"Tahoma", -11, clWindowText};
    const TFont titleFont{"Tahoma", 18, clWindowText};
    EXPECT_EQ(ToQFont(formFont).pixelSize(), 11);
    EXPECT_EQ(LineHeight(formFont), 13);
    EXPECT_EQ(Baseline(formFont), 11);
    EXPECT_EQ(ToQFont(titleFont).pixelSize(), 15);
    EXPECT_EQ(LineHeight(titleFont), 18);
    EXPECT_EQ(Baseline(titleFont), 15);
}

}  // namespace
