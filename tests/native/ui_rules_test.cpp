#include "ui/ui_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

TEST(TabPadding, ShrinksOnlyAsMuchAsTheRowNeeds) {
    const struct {
        const char* what;
        std::vector<int> contents;
        int row, padding;
    } cases[] = {
        {"fits with the default", {80, 70, 40}, 300, 6},
        {"fits exactly with the default", {80, 70, 40, 62}, 300, 6},      // 252 + 8 * 6 = 300
        {"one pixel too wide", {80, 70, 40, 63}, 300, 5},                 // 253 + 8 * 5 = 293
        {"the largest padding that fits", {90, 80, 45, 75}, 307, 2},     // 290 + 8 * 2 = 306
        {"exactly at a smaller padding", {80, 70, 40, 70}, 284, 3},       // 260 + 8 * 3 = 284
        {"below the minimum stays at the minimum", {150, 150}, 290, 1},
        {"no tabs", {}, 10, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TabPaddingToFit(c.contents, c.row, 6, 1), c.padding) << c.what;
    }
    // A default below the minimum is kept when the row fits with it.
    EXPECT_EQ(TabPaddingToFit(std::vector<int>{10}, 100, 0, 1), 0);
}

TEST(WidenToHold, GrowsRightThenLeftWithinItsLimits) {
    const struct {
        const char* what;
        Span span;
        int needed;
        Span expected;
    } cases[] = {
        {"holds it already", {162, 275}, 100, {162, 275}},
        {"holds it exactly", {162, 275}, 113, {162, 275}},
        {"room on the right", {162, 275}, 116, {162, 278}},
        {"right limit reached, then to the left", {162, 275}, 124, {156, 280}},
        {"both limits reached", {162, 275}, 200, {150, 280}},
        {"the right limit reached exactly", {162, 275}, 118, {162, 280}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WidenToHold(c.span, c.needed, 150, 280), c.expected) << c.what;
    }
    // Limits the span already passes keep its edges where they are.
    EXPECT_EQ(WidenToHold({100, 200}, 150, 120, 180), (Span{100, 200}));
}

TEST(PageKeys, CtrlTabTurnsEverywhereCtrlPageKeysOutsideHotKeyFields) {
    const struct {
        uint32_t key;
        bool ctrl, shift, alt, inField;
        int step;
        const char* what;
    } cases[] = {
        {kKeyTab, true, false, false, false, 1, "Ctrl+Tab"},
        {kKeyTab, true, true, false, false, -1, "Ctrl+Shift+Tab"},
        {kKeyTab, true, false, false, true, 1, "Ctrl+Tab in a hot key field"},
        {kKeyTab, true, true, false, true, -1, "Ctrl+Shift+Tab in a hot key field"},
        {kKeyPageDown, true, false, false, false, 1, "Ctrl+Page Down"},
        {kKeyPageUp, true, false, false, false, -1, "Ctrl+Page Up"},
        {kKeyPageDown, true, false, false, true, 0, "Ctrl+Page Down is a combination in a hot key field"},
        {kKeyPageUp, true, false, false, true, 0, "Ctrl+Page Up is a combination in a hot key field"},
        {kKeyPageDown, true, true, false, false, 0, "Ctrl+Shift+Page Down"},
        {kKeyTab, false, false, false, false, 0, "Tab alone moves the focus"},
        {kKeyTab, true, false, true, false, 0, "Ctrl+Alt+Tab"},
        {kKeyPageDown, true, false, true, false, 0, "Ctrl+Alt+Page Down"},
        {kKeyPageDown, false, false, false, false, 0, "Page Down alone"},
        {'K', true, false, false, false, 0, "Ctrl+K"},
    };
    for (const auto& c : cases) EXPECT_EQ(PageStepForKey(c.key, c.ctrl, c.shift, c.alt, c.inField), c.step) << c.what;
}

TEST(PageKeys, StepsWrapRoundTheEnds) {
    EXPECT_EQ(SteppedPage(0, 1, 4), 1);
    EXPECT_EQ(SteppedPage(3, 1, 4), 0);
    EXPECT_EQ(SteppedPage(0, -1, 4), 3);
    EXPECT_EQ(SteppedPage(2, -1, 4), 1);
    EXPECT_EQ(SteppedPage(-1, 1, 4), 0) << "no page selected yet";
    EXPECT_EQ(SteppedPage(0, 1, 0), 0);
}

TEST(HotKeyFieldValue, ModifiersAloneDoNotSettleIt) {
    EXPECT_FALSE(SettlesHotKeyField(0x10));  // Shift
    EXPECT_FALSE(SettlesHotKeyField(0x11));  // Ctrl
    EXPECT_FALSE(SettlesHotKeyField(0x12));  // Alt
    EXPECT_TRUE(SettlesHotKeyField('K'));
    EXPECT_TRUE(SettlesHotKeyField(kKeyPageDown));
    EXPECT_TRUE(SettlesHotKeyField(0x08));  // Backspace clears the field
}

}  // namespace
}  // namespace sonaro
