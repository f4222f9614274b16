/*
 * Exercises the interface's window-free rules with plain values and compares what they return, so
 * no test shares state with another. The rules cover centring a window, shrinking tab padding to
 * fit a row, widening a span between limits, and finding a control's free room among its
 * neighbours. They also cover a binary search for the longest fitting prefix, the pseudo-language
 * text transform, and stepping through pages by key, including how a hot key field treats those
 * keys.
 */
#include "ui/ui_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/pseudo_language.h"

namespace sonaro {
namespace {

// CenteredHalfEven rounds half of (screen - window) to the even neighbour, while
// CenteredNotNegative divides by two as an integer and never goes below 0. For 1024 and 317 the
// difference is 707: half-even gives 354 and integer division 353. For 800 and 803 it is -3:
// half-even gives -2 and the other gives 0.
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
        // Padding goes on both sides of each tab, so n tabs cost 2 times n times the padding, and
        // the result is the largest padding up to the default of 6 that fits, never below the
        // minimum of 1. For contents 90, 80, 45 and 75 the sum is 290; that leaves 17 of a 307
        // row, and 17 / 8 rounds down to 2.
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
        // The span grows to the right up to 280 first and takes only the rest from the left, down
        // to 150. For 162..275, which is 113 wide, needing 124 takes 5 on the right to reach 280
        // and the other 6 on the left, giving 156.
        EXPECT_EQ(WidenToHold(c.span, c.needed, 150, 280), c.expected) << c.what;
    }
    // Limits the span already passes keep its edges where they are.
    EXPECT_EQ(WidenToHold({100, 200}, 150, 120, 180), (Span{100, 200}));
}

// A check box at 8..140 x 20..36 in a panel of 0..284 x 0..180, its room kept 4 pixels clear.
TEST(FreeReach, StopsAtTheNearestNeighbourOnItsLineAndInItsColumn) {
    const Box self{8, 20, 140, 36};
    const Box area{4, 0, 280, 176};
    // Reach holds the free left, right and bottom edges, each kept 4 pixels from a neighbour. Only
    // neighbours overlapping the box's rows stop it on the left or right, and only those below it
    // overlapping its columns stop it downward. A neighbour at 146 gives a right reach of 146 - 4
    // = 142. Whenever the gap would cut into the box itself, as with a neighbour at 141, the box's
    // own edge of 140 is kept.
    const struct {
        const char* what;
        std::vector<Box> neighbours;
        Reach expected;
    } cases[] = {
        {"alone: the panel's edges", {}, {4, 280, 176}},
        {"a box beside it on its line", {{146, 20, 278, 36}}, {4, 142, 176}},
        {"the nearer of two beside it", {{200, 18, 260, 30}, {150, 30, 190, 40}}, {4, 146, 176}},
        {"one on the left", {{0, 24, 2, 30}}, {6, 280, 176}},
        {"the nearer of two on the left", {{0, 24, 2, 30}, {-10, 20, 3, 30}}, {7, 280, 176}},
        {"a row below within its width", {{8, 40, 100, 56}}, {4, 280, 36}},
        {"a row below starting under its text", {{120, 60, 200, 70}}, {4, 280, 56}},
        {"one below but beside its width does not stop it", {{150, 40, 270, 56}}, {4, 280, 176}},
        {"one above does not stop it", {{8, 0, 140, 16}}, {4, 280, 176}},
        {"one that starts inside it stops it below", {{24, 34, 180, 50}}, {4, 280, 36}},
        {"neighbours closer than the gap keep its designed edges", {{141, 20, 200, 36}, {8, 37, 100, 50}}, {4, 140, 36}},
    };
    for (const auto& c : cases) EXPECT_EQ(FreeReach(self, c.neighbours, area, 4), c.expected) << c.what;
}

TEST(LongestFittingPrefix, FindsTheLongestBeginningThatFits) {
    for (const int limit : {0, 1, 5, 16, 17}) {
        int asked = 0;
        // The predicate answers whether n characters fit; the result is the largest n from 0 to 17
        // that fits. There are 18 candidates, so a binary search needs at most 5 questions.
        const int kept = LongestFittingPrefix(17, [&](int n) {
            ++asked;
            return n <= limit;
        });
        EXPECT_EQ(kept, std::min(limit, 17)) << limit;
        EXPECT_LE(asked, 5) << "a binary search asks about log2(17) times";
    }
    EXPECT_EQ(LongestFittingPrefix(0, [](int) { return false; }), 0);
}

TEST(PseudoLanguage, LongerAccentedAndPlaceholdersKept) {
    using testing::PseudoText;
    const std::wstring text = PseudoText(L"Level on the tray icon");
    EXPECT_EQ(text.front(), L'[');
    EXPECT_EQ(text.back(), L']');
    EXPECT_EQ(text.substr(1, 5), L"Ĺéṽéĺ");
    // About 40 % longer.
    EXPECT_GE(text.size() * 10, std::wstring(L"Level on the tray icon").size() * 13);
    EXPECT_LE(text.size() * 10, std::wstring(L"Level on the tray icon").size() * 15);
    EXPECT_NE(text.find(L" !!!"), std::wstring::npos);
    // Blanks at the ends stay outside the brackets; placeholders stay as they are.
    const std::wstring framed = PseudoText(L" Use: ");
    EXPECT_EQ(framed.substr(0, 2), L" [");
    EXPECT_EQ(framed.substr(framed.size() - 2), L"] ");
    const std::wstring placeholders = PseudoText(L"Unable to write to %s (%d%%)");
    EXPECT_NE(placeholders.find(L"%s"), std::wstring::npos);
    EXPECT_NE(placeholders.find(L"%d%%"), std::wstring::npos);
    EXPECT_EQ(PseudoText(L""), L"");
    EXPECT_EQ(PseudoText(L"  "), L"  ");
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the page even inside a hot key field. Ctrl+Page Up and
// Ctrl+Page Down turn it only outside such a field, since there they are a combination to record.
// Adding Alt, or Shift to a page key, gives a step of 0.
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

// Steps wrap modulo the page count. A current page of -1, meaning none is selected, steps forward
// to 0, and a count of 0 always gives 0.
TEST(PageKeys, StepsWrapRoundTheEnds) {
    EXPECT_EQ(SteppedPage(0, 1, 4), 1);
    EXPECT_EQ(SteppedPage(3, 1, 4), 0);
    EXPECT_EQ(SteppedPage(0, -1, 4), 3);
    EXPECT_EQ(SteppedPage(2, -1, 4), 1);
    EXPECT_EQ(SteppedPage(-1, 1, 4), 0) << "no page selected yet";
    EXPECT_EQ(SteppedPage(0, 1, 0), 0);
}

// Only the three modifier codes leave the field unsettled; a letter, Page Down and Backspace each
// settle it.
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
