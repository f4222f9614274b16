/*
 * Checks WheelSteps, which turns wheel deltas into whole steps at 120 per notch. Add returns the
 * steps that a delta completes and keeps the rest. A delta against the kept direction drops the
 * rest and starts again from itself, and Reset also drops the rest.
 */
#include "ui/wheel_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace sonaro {
namespace {

// Feeds the deltas in order to one fresh WheelSteps and sums the steps returned, so a case gives
// the total however the turn is split into reports.
int32_t StepsFor(const std::vector<int32_t>& deltas) {
    WheelSteps wheel;
    int32_t steps = 0;
    for (int32_t d : deltas) steps += wheel.Add(d);
    return steps;
}

TEST(WheelSteps, OneStepPerFullNotchInEitherDirection) {
    const struct {
        const char* what;
        std::vector<int32_t> deltas;
        int32_t steps;
    } cases[] = {
        {"one notch up", {120}, 1},
        {"one notch down", {-120}, -1},
        {"three notches", {120, 120, 120}, 3},
        {"three notches in one report", {360}, 3},
        {"twelve tenths of a notch", std::vector<int32_t>(12, 10), 1},
        {"eleven tenths are not a notch", std::vector<int32_t>(11, 10), 0},
        {"twelve tenths down", std::vector<int32_t>(12, -10), -1},
        {"a notch and a half, then the other half", {180, 60}, 2},
        {"half a notch up does not eat into a notch down", {60, -120}, -1},
        {"half a notch down does not eat into a notch up", {-60, 120}, 1},
        {"a zero delta changes nothing", {0, 120, 0}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(StepsFor(c.deltas), c.steps) << c.what;
}

TEST(WheelSteps, EachReportGivesTheStepsItCompletes) {
    WheelSteps wheel;
    EXPECT_EQ(wheel.Add(100), 0);
    EXPECT_EQ(wheel.Add(100), 1);  // 200: one notch done, 80 left
    EXPECT_EQ(wheel.Remainder(), 80);
    EXPECT_EQ(wheel.Add(-30), 0);  // turned back: starts afresh
    EXPECT_EQ(wheel.Remainder(), -30);
    EXPECT_EQ(wheel.Add(-90), -1);
    EXPECT_EQ(wheel.Remainder(), 0);
}

TEST(WheelSteps, ResetDropsAnUnfinishedNotch) {
    WheelSteps wheel;
    // Reset drops the 110 of 120, so the next notch needs a full 120 of its own. After 10 + 100
    // the total is only 110, and the third Add completes the notch.
    EXPECT_EQ(wheel.Add(110), 0);
    wheel.Reset();
    EXPECT_EQ(wheel.Add(10), 0);
    EXPECT_EQ(wheel.Add(100), 0);
    EXPECT_EQ(wheel.Add(10), 1);
}

}  // namespace
}  // namespace sonaro
