#include "ui/ui_rules.h"

#include <gtest/gtest.h>

namespace sonaro {
namespace {

TEST(CentredPlace, HalvesOfAnOddDifferenceGoToTheEvenNeighbour) {
    const struct {
        int screen, window, halfEven, integerDivision;
    } cases[] = {
        {1024, 319, 352, 352},   // difference 705: 352.5 -> 352
        {1024, 317, 354, 353},   // difference 707: 353.5 -> 354
        {1280, 320, 480, 480},
        {800, 801, 0, 0},        // -0.5 -> 0; integer division stays at 0
        {800, 803, -2, 0},       // -1.5 -> -2; the About window never goes above 0
        {800, 900, -50, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CenteredHalfEven(c.screen, c.window), c.halfEven) << c.screen << " " << c.window;
        EXPECT_EQ(CenteredNotNegative(c.screen, c.window), c.integerDivision) << c.screen << " " << c.window;
    }
}

}  // namespace
}  // namespace sonaro
