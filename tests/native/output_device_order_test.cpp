/*
 * Checks NextOutputDeviceIndex, which returns the index after the current default in the list of
 * active device identifiers, wrapping from the last back to the first. An identifier not in the
 * list starts at index 0, and -1 means there is nothing to move to. DeviceStateText turns a device
 * state value into words.
 */
#include "sound/output_device_order.h"

#include <gtest/gtest.h>

#include <utility>

namespace sonaro {
namespace {

TEST(NextOutputDevice, FollowsTheSystemsOrderAndWrapsRound) {
    const std::vector<std::wstring> ids{L"{speakers}", L"{headphones}", L"{hdmi}"};
    const struct {
        const wchar_t* current;
        int next;
    } cases[] = {
        {L"{speakers}", 1},
        {L"{headphones}", 2},
        {L"{hdmi}", 0},       // from the last back to the first
        {L"{unplugged}", 0},  // the default is not among the active ones: start at the first
        {L"", 0},             // no default at all
        {L"{SPEAKERS}", 0},   // identifiers are compared exactly
    };
    for (const auto& c : cases) EXPECT_EQ(NextOutputDeviceIndex(ids, c.current), c.next) << c.current;
}

TEST(NextOutputDevice, NothingToMoveTo) {
    EXPECT_EQ(NextOutputDeviceIndex({}, L"{speakers}"), -1);
    EXPECT_EQ(NextOutputDeviceIndex({}, L""), -1);
    // A single device that already is the default leaves nothing to switch to, so the result is
    // -1.
    EXPECT_EQ(NextOutputDeviceIndex({L"{speakers}"}, L"{speakers}"), -1);
    // The same single device, with a default that is not in the list, is chosen as index 0.
    EXPECT_EQ(NextOutputDeviceIndex({L"{speakers}"}, L"{gone}"), 0);
}

TEST(NextOutputDevice, TwoDevicesTakeTurns) {
    const std::vector<std::wstring> ids{L"{a}", L"{b}"};
    std::wstring current = L"{a}";
    std::vector<std::wstring> visited;
    for (int i = 0; i < 4; ++i) {
        // The cast is sound here because with two distinct devices the index is never -1.
        current = ids[static_cast<size_t>(NextOutputDeviceIndex(ids, current))];
        visited.push_back(current);
    }
    EXPECT_EQ(visited, (std::vector<std::wstring>{L"{b}", L"{a}", L"{b}", L"{a}"}));
}

TEST(DeviceState, EachDeviceStateInWords) {
    // Only the single values 1, 2, 4 and 8 have words; 0, the combination 3 and the unlisted 16
    // all read as unknown.
    const std::pair<uint32_t, const wchar_t*> cases[] = {
        {1, L"active"}, {2, L"disabled"}, {4, L"not present"}, {8, L"unplugged"}, {0, L"in an unknown state"},
        {3, L"in an unknown state"}, {16, L"in an unknown state"},
    };
    for (const auto& [state, text] : cases) EXPECT_STREQ(DeviceStateText(state), text) << state;
}

}  // namespace
}  // namespace sonaro
