#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ui/ui_rules.h"

namespace sonaro {
namespace {

constexpr TrayClick N = TrayClick::Nothing, Act = TrayClick::RunAction, Menu = TrayClick::OpenMenu;
constexpr uint32_t kMouseMove = 0x0200;

// RadioGroup1's item: 0 a double click, 1 a single click, -1 nothing chosen (as designed at
// start-up), which runs the action on the single click as well.
TEST(TrayClickDispatch, EachModeRunsTheActionOnItsOwnClickAndTheRightButtonOpensTheMenu) {
    const struct {
        int mode;
        uint32_t message;
        TrayClick what;
    } cases[] = {
        {0, kMouseMove, N},  {0, kMouseLeftDown, N},    {0, kMouseLeftUp, N},  {0, kMouseLeftDoubleClick, Act},
        {0, kMouseRightDown, Menu},  {0, kMouseRightUp, N},  {1, kMouseMove, N},  {1, kMouseLeftDown, Act},
        {1, kMouseLeftUp, N},  {1, kMouseLeftDoubleClick, N},  {1, kMouseRightDown, Menu},  {1, kMouseRightUp, N},
        {-1, kMouseMove, N}, {-1, kMouseLeftDown, Act},  {-1, kMouseLeftUp, N}, {-1, kMouseLeftDoubleClick, N},
        {-1, kMouseRightDown, Menu}, {-1, kMouseRightUp, N},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecideTrayClick(c.mode, c.message), c.what) << "mode " << c.mode << ", mouse message " << c.message;
    }
}

// The values the shell may send besides those six.
TEST(TrayClickDispatch, OtherMouseMessagesAreIgnoredInBothModes) {
    // Middle and extra buttons, wheel, and non-mouse values.
    for (const uint32_t message : {0u, 0x0200u, 0x0206u, 0x0207u, 0x0208u, 0x0209u, 0x020Au, 0x020Bu, 0x0400u,
                                   0x10204u}) {
        for (const int mode : {0, 1, -1}) {
            EXPECT_EQ(DecideTrayClick(mode, message), N) << "mode " << mode << ", mouse message " << message;
        }
    }
}

}  // namespace
}  // namespace sonaro

namespace sonaro {
namespace {

TEST(TrayProtocol, TheMicrophoneIconsCallbacksAreToldFromTheMainIcons) {
    constexpr uint32_t mic = 2;
    const struct {
        const char* what;
        uint64_t wParam, lParam;
        bool fromMic;
    } cases[] = {
        {"the microphone icon's click (first protocol)", 2, 0x0202, true},
        {"the microphone icon's mouse move", 2, 0x0200, true},
        {"the main icon's click, first protocol", 1, 0x0202, false},
        {"the main icon under version 4, at x 2 and y 0", 2, (1u << 16) | 0x0202u, false},
        {"the main icon under version 4, a key select at x 2", 2, (1u << 16) | kTrayKeySelect, false},
        {"the main icon under version 4 elsewhere", (300u << 16) | 2u, (1u << 16) | 0x0202u, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsMicIconCallback(c.wParam, c.lParam, mic), c.fromMic) << c.what;
}

TEST(TrayProtocol, TheCallbackSaysItsOwnVersion) {
    constexpr uint32_t id = 1;
    // Before version 4, lParam is the mouse message itself, whole, and wParam the icon's id.
    const TrayCallback first = DecodeTrayCallback(id, 1, 0x0204);
    EXPECT_EQ(first.event, 0x0204u);
    EXPECT_FALSE(first.version4);
    EXPECT_EQ(first.x, 0);
    // Version 4: the event in the low word, the icon in the high word, the point in wParam.
    const TrayCallback right = DecodeTrayCallback(id, (200u << 16) | 1500u, (1u << 16) | 0x0204u);
    EXPECT_EQ(right.event, 0x0204u);
    EXPECT_TRUE(right.version4);
    EXPECT_EQ(right.x, 1500);
    EXPECT_EQ(right.y, 200);
    // Points left of or above the primary monitor are negative.
    const TrayCallback keys = DecodeTrayCallback(id, (0xFFF0u << 16) | 0xFC18u, (1u << 16) | kTrayKeySelect);
    EXPECT_EQ(keys.event, kTrayKeySelect);
    EXPECT_EQ(keys.x, -1000);
    EXPECT_EQ(keys.y, -16);
    // Bits above the 32 of a 64-bit parameter are not part of it.
    const TrayCallback wide = DecodeTrayCallback(id, 0xFFFF00000000ull | 10u, 0x1ull << 40 | (1u << 16) | 0x007Bu);
    EXPECT_EQ(wide.event, 0x007Bu);
    EXPECT_TRUE(wide.version4);
    EXPECT_EQ(wide.x, 10);
    // Another high word is not this icon's version 4: the value stays whole, as the first
    // protocol has it (and then matches no event).
    const TrayCallback other = DecodeTrayCallback(id, 7, (2u << 16) | 0x0201u);
    EXPECT_FALSE(other.version4);
    EXPECT_EQ(other.event, 0x20201u);
    EXPECT_EQ(DecodeTrayCallback(7, 7, (7u << 16) | 0x0201u).event, 0x0201u) << "any id";
}

TEST(TrayProtocol, KeyboardEventsActOnceAndTheShellsEchoOfAClickIsDropped) {
    const TrayClick N = TrayClick::Nothing, A = TrayClick::RunAction, M = TrayClick::OpenMenu;
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> events;  // event (mouse or not), time
        std::vector<TrayClick> decided;                     // for the events that are not mouse messages
    } cases[] = {
        {"Enter or Space alone", {{kTrayKeySelect, 1000}}, {A}},
        {"Enter's second key select", {{kTrayKeySelect, 1000}, {kTrayKeySelect, 1010}}, {A, N}},
        {"two presses apart", {{kTrayKeySelect, 1000}, {kTrayKeySelect, 1000 + kTrayEchoMs}}, {A, A}},
        {"three quick ones", {{kTrayKeySelect, 1}, {kTrayKeySelect, 2}, {kTrayKeySelect, 3}}, {A, N, A}},
        {"the menu key", {{kTrayContextMenu, 1000}}, {M}},
        {"a select without a click", {{kTraySelect, 1000}}, {A}},
        {"a left click's select", {{kMouseLeftUp, 1000}, {kTraySelect, 1001}}, {N}},
        {"a left click's select, late", {{kMouseLeftUp, 1000}, {kTraySelect, 1000 + kTrayEchoMs}}, {A}},
        {"a right click's context menu", {{kMouseRightUp, 5000}, {kTrayContextMenu, 5002}}, {N}},
        {"the menu key after a right click's echo",
         {{kMouseRightUp, 5000}, {kTrayContextMenu, 5002}, {kTrayContextMenu, 5010}}, {N, M}},
        {"a context menu long after a right click", {{kMouseRightUp, 5000}, {kTrayContextMenu, 5000 + kTrayEchoMs}},
         {M}},
        {"the menu key after a left click", {{kMouseLeftUp, 5000}, {kTrayContextMenu, 5002}}, {M}},
        {"a select after a right click", {{kMouseRightUp, 5000}, {kTraySelect, 5002}}, {A}},
        {"a double click: two echoes", {{kMouseLeftUp, 10}, {kTraySelect, 11}, {kMouseLeftUp, 200}, {kTraySelect, 201}},
         {N, N}},
        {"one echo only", {{kMouseLeftUp, 10}, {kTraySelect, 11}, {kTraySelect, 12}}, {N, A}},
        {"across the tick count's wrap", {{kMouseRightUp, 0xFFFFFFF0u}, {kTrayContextMenu, 0x10}}, {N}},
        {"other events", {{0x0406, 10}, {0x0407, 20}, {0x0402, 30}}, {N, N, N}},
    };
    for (const auto& c : cases) {
        TrayEchoFilter filter;
        std::vector<TrayClick> decided;
        for (const auto& [event, at] : c.events) {
            if (event == kMouseLeftUp || event == kMouseRightUp) {
                filter.NoteMouse(event, at);
            } else {
                decided.push_back(filter.Decide(event, at));
            }
        }
        EXPECT_EQ(decided, c.decided) << c.what;
    }
}

}  // namespace
}  // namespace sonaro
