/*
 * Checks the volume arithmetic on a scale from 0 to 65535. Levels step up and down by 655 per per
 * cent and snap to the end when the landing point is within one step of it. Out-of-range step and
 * limit percentages are clamped, a volume rounds to the nearest per cent, and a limit has a fixed
 * volume. Halves round to even, and a volume survives a round trip through a 0 to 1 scalar. Every
 * test passes plain values to free functions, so the tests share no state.
 */
#include "sound/volume_math.h"

#include <gtest/gtest.h>

namespace sonaro {
namespace {

struct StepCase {
    uint32_t from;
    uint32_t expected;
};

TEST(VolumeSteps, UpClampsWithinOneStepOfTheTop) {
    // With a step of 655, 64224 lands on 64879, 656 below the top, and stays there. 64225 lands on
    // 64880, exactly one step below, and snaps to 65535. The last pair writes the first boundary
    // again as arithmetic.
    for (const StepCase c : {StepCase{0, 655}, {64224, 64879}, {64879, 65535}, {64225, 65535}, {40000, 40655},
                             {64880 - 655 - 1, 64879}}) {
        EXPECT_EQ(SteppedUp(c.from, 65535), c.expected) << "from " << c.from;
    }
}

TEST(VolumeSteps, DownClampsWithinOneStepOfTheBottom) {
    // The same rule at the bottom: 1310 lands on 655, one step above zero, and goes to 0, while
    // 1311 lands on 656 and stays.
    for (const StepCase c : {StepCase{65535, 64880}, {1310, 0}, {1311, 656}, {656, 0}, {40000, 39345}}) {
        EXPECT_EQ(SteppedDown(c.from, 0), c.expected) << "from " << c.from;
    }
}

TEST(VolumeSteps, RepeatedStepsReachTheEndsExactly) {
    // The first step from 64224 stops 656 short of the top. The second lands 1 short, at 65534,
    // and snaps onto 65535. Going down from 1311 mirrors this.
    uint32_t v = 64224;
    v = SteppedUp(v, 65535);
    EXPECT_EQ(v, 64879u);
    EXPECT_EQ(SteppedUp(v, 65535), 65535u);
    v = SteppedDown(1311, 0);
    EXPECT_EQ(v, 656u);
    EXPECT_EQ(SteppedDown(v, 0), 0u);
}

// A chosen step of n per cent is n designed steps, with the same edge rules for that step:
// a level that lands within one step of an end goes to the end.
struct ChosenStepEdges {
    int32_t percent;
    uint32_t upToTop, upBelowTop, belowTopResult;         // from upToTop the step reaches 65535
    uint32_t downToZero, downAboveZero, aboveZeroResult;  // from downToZero the step reaches 0
};

// Each row is built like the 1 % row. For 2 % the step is 1310: 62915 + 1310 = 64225 is one step
// below the top and snaps, 62914 lands on 64224 and stays, and 64224 snaps on its next step.
constexpr ChosenStepEdges kChosenStepEdges[] = {
    {1, 64225, 64224, 64879, 1310, 1311, 656},
    {2, 62915, 62914, 64224, 2620, 2621, 1311},
    {5, 58985, 58984, 62259, 6550, 6551, 3276},
    {20, 39335, 39334, 52434, 26200, 26201, 13101},
};

TEST(VolumeSteps, AChosenStepKeepsTheEdgeRulesForThatStep) {
    for (const ChosenStepEdges& c : kChosenStepEdges) {
        const uint32_t step = StepForPercent(c.percent);
        EXPECT_EQ(step, 655u * static_cast<uint32_t>(c.percent)) << c.percent << " %";
        EXPECT_EQ(SteppedUp(c.upToTop, 65535, step), 65535u) << c.percent << " %";
        EXPECT_EQ(SteppedUp(c.upBelowTop, 65535, step), c.belowTopResult) << c.percent << " %";
        EXPECT_EQ(SteppedUp(c.belowTopResult, 65535, step), 65535u) << c.percent << " %, the next step";
        EXPECT_EQ(SteppedDown(c.downToZero, 0, step), 0u) << c.percent << " %";
        EXPECT_EQ(SteppedDown(c.downAboveZero, 0, step), c.aboveZeroResult) << c.percent << " %";
        EXPECT_EQ(SteppedDown(c.aboveZeroResult, 0, step), 0u) << c.percent << " %, the next step";
    }
}

TEST(VolumeSteps, OnlyOneToTwentyPerCentIsAStep) {
    // Anything outside 1 to 20, including zero, negatives and huge values, falls back to 1 %, and
    // the step follows the value taken, not the one given.
    const struct {
        int32_t given, taken;
    } cases[] = {{1, 1}, {2, 2}, {7, 7}, {20, 20}, {0, 1}, {21, 1}, {-5, 1}, {1000000, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ValidStepPercent(c.given), c.taken) << c.given;
        EXPECT_EQ(StepForPercent(c.given), 655u * static_cast<uint32_t>(c.taken)) << c.given;
    }
}

TEST(VolumeLimit, OnlyOneToHundredPerCentIsALimitAndAnythingElseIsNone) {
    // Out-of-range limits, including both extremes of int32_t, fall back to 100 %, which is the
    // same as no limit.
    const struct {
        int32_t given, taken;
    } cases[] = {{1, 1},   {2, 2},     {50, 50}, {99, 99},        {100, 100},
                 {0, 100}, {101, 100}, {-1, 100}, {INT32_MIN, 100}, {INT32_MAX, 100}};
    for (const auto& c : cases) EXPECT_EQ(ValidMaxLevelPercent(c.given), c.taken) << c.given;
}

TEST(VolumePercent, RoundsToNearestOfTheFullScale) {
    const struct {
        uint32_t volume;
        uint32_t percent;
    } cases[] = {{0, 0},      {327, 0},     {328, 1},      {655, 1},     {1310, 2},
                 {32767, 50}, {40655, 62},  {64880, 99},   {65500, 100}, {65535, 100}};
    for (const auto& c : cases) EXPECT_EQ(VolumePercent(c.volume, 65535), c.percent) << c.volume;
}

TEST(VolumePercent, ZeroScaleGivesZeroInsteadOfDividingByZero) { EXPECT_EQ(VolumePercent(100, 0), 0u); }

TEST(MaxLevel, TheLimitIsWholeStepsAndTheTipShowsExactlyItsPerCent) {
    // The limit is 655 times the per cent, so 50 % gives 32750 rather than half of 65535. The
    // exception is 100 %, which is the whole scale, and an invalid 0 counts as 100.
    EXPECT_EQ(MaxLevelVolume(1, 65535), 655u);
    EXPECT_EQ(MaxLevelVolume(50, 65535), 32750u);
    EXPECT_EQ(MaxLevelVolume(99, 65535), 64845u);
    EXPECT_EQ(MaxLevelVolume(100, 65535), 65535u);
    EXPECT_EQ(MaxLevelVolume(0, 65535), 65535u);
    // A scale not yet opened has nothing above its top.
    EXPECT_EQ(MaxLevelVolume(50, 0), 0u);
    // 655 is just under 1 % of 65535, so 655 × 99 = 64845 is 98.95 % and still rounds back to 99.
    // The loop checks every per cent in the same way.
    for (int32_t percent = 1; percent <= 100; ++percent) {
        EXPECT_EQ(VolumePercent(MaxLevelVolume(percent, 65535), 65535), static_cast<uint32_t>(percent)) << percent;
    }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // 352.5 goes down to the even 352 and 353.5 goes up to the even 354. Values off the half go to
    // the nearest whole number.
    EXPECT_EQ(RoundHalfEven(352.5L), 352);
    EXPECT_EQ(RoundHalfEven(353.5L), 354);
    EXPECT_EQ(RoundHalfEven(0.5L), 0);
    EXPECT_EQ(RoundHalfEven(1.5L), 2);
    EXPECT_EQ(RoundHalfEven(2.4999L), 2);
    EXPECT_EQ(RoundHalfEven(2.5001L), 3);
}

TEST(EndpointScalar, MapsEveryVolumeExactlyBothWays) {
    for (uint32_t v : {0u, 655u, 32767u, 64880u, 65535u}) {
        EXPECT_EQ(ScalarToVolume(VolumeToScalar(v)), v) << v;
    }
    EXPECT_FLOAT_EQ(VolumeToScalar(0), 0.0f);
    EXPECT_FLOAT_EQ(VolumeToScalar(65535), 1.0f);
    // All 65536 volumes are checked. ASSERT stops at the first mismatch rather than reporting
    // thousands of them.
    for (uint32_t v = 0; v <= 65535; ++v) ASSERT_EQ(ScalarToVolume(VolumeToScalar(v)), v);
}

TEST(EndpointScalar, OutOfRangeScalarsClamp) {
    // A value below 0 gives 0, a value above 1 gives the top, and NaN, which compares false with
    // everything, comes out as 0.
    EXPECT_EQ(ScalarToVolume(-0.5f), 0u);
    EXPECT_EQ(ScalarToVolume(1.5f), 65535u);
    EXPECT_EQ(ScalarToVolume(std::numeric_limits<float>::quiet_NaN()), 0u);
}

}  // namespace
}  // namespace sonaro
