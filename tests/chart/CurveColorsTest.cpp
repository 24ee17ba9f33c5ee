/*
 * Checks that NextCurveColor returns the colour at the shared CurveColorIndex and then moves the
 * index on, wrapping after eight, and that CurveColorName knows the same colours. One table,
 * kCycle, drives both the walk and the name check.
 */
#include "chart/CurveColors.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct CycleStep {
    TColor color;
    // Index expected once the call has returned color: the call made at index 0 gives Rot and
    // leaves 1.
    std::int32_t indexAfter;
    const char* name;  // what a screen reader says
};

// Colours as packed 0x00BBGGRR literals, independent of the named constants.
constexpr CycleStep kCycle[] = {
    {0x0000FF, 1, "Rot"},     {0x008000, 2, "Grün"},    {0xFF0000, 3, "Blau"},
    {0x800080, 4, "Violett"}, {0x00FFFF, 5, "Gelb"},    {0x00FF00, 6, "Hellgrün"},
    {0xFF00FF, 7, "Magenta"}, {0x000000, 0, "Schwarz"},  // black closes the cycle
};

class NextCurveColorTest : public testing::Test {
protected:
    void SetUp() override { CurveColorIndex = 0; }
    void TearDown() override { CurveColorIndex = 0; }
};

TEST_F(NextCurveColorTest, WalksTheEightColoursThreeTimesRound) {
    for (int round = 0; round < 3; ++round) {
        for (const auto& step : kCycle) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", index after " << step.indexAfter);
            EXPECT_EQ(NextCurveColor(), step.color);
            EXPECT_EQ(CurveColorIndex, step.indexAfter);
        }
    }
}

TEST_F(NextCurveColorTest, ContinuesFromWhereverTheIndexStands) {
    CurveColorIndex = 4;
    EXPECT_EQ(NextCurveColor(), 0x00FFFFu);
    EXPECT_EQ(CurveColorIndex, 5);
    // Index 7 is the last place, so this call must wrap to 0 instead of reaching 8.
    CurveColorIndex = 7;
    EXPECT_EQ(NextCurveColor(), 0x000000u);
    EXPECT_EQ(CurveColorIndex, 0);
}

TEST(CurveColorNameTest, EachColourOfTheCycleHasItsGermanNameAndNoOtherColourHasOne) {
    for (const auto& step : kCycle) EXPECT_EQ(CurveColorName(step.color), step.name) << std::hex << step.color;
    EXPECT_EQ(CurveColorName(0xFFFFFF), "");  // white
    // Red is the low byte, so 0x000080 is a darker red than Rot, 0x0000FF, and must not match it.
    EXPECT_EQ(CurveColorName(0x000080), "");  // maroon
}

}  // namespace
