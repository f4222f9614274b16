#include "sound/microphone_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sonaro {
namespace {

// Which of the listed devices the key and the indicator act on.
TEST(MicrophoneTargets, EachListedDeviceOnceAndNoneWithoutAnIdentifier) {
    const struct {
        const char* what;
        std::vector<const wchar_t*> ids;  // null: the device could not say which it is
        uint32_t targeted;
    } cases[] = {
        {"nothing listed", {}, 0},
        {"one device holds both roles: acted on once", {L"mic", L"mic"}, 0b01},
        {"a headset for calls beside the console's microphone", {L"mic", L"headset"}, 0b11},
        {"no identifier for the first, a communications one", {nullptr, L"headset"}, 0b10},
        {"every active device, each once", {L"a", L"b", L"c"}, 0b111},
        {"a device listed again later is not taken twice", {L"a", L"b", L"a", L"c"}, 0b1011},
        {"one whose identifier cannot be read is left", {L"a", nullptr, L"c"}, 0b101},
        {"a later one is not taken for one without an identifier", {nullptr, L"a", nullptr}, 0b010},
        {"at most the first eight", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"}, 0xFF},
    };
    for (const auto& c : cases) EXPECT_EQ(TargetedMicrophones(c.ids), c.targeted) << c.what;
}

// The indicator shows "off" only when every targeted device is muted; a device whose mute cannot
// be read counts as the program last set it. The key switches to the other state: it mutes all
// when any is live, else unmutes all.
TEST(MicrophoneIndicator, OffOnlyWhenEveryDeviceIsMutedAndTheKeySwitchesFromThat) {
    using O = std::optional<bool>;
    const struct {
        const char* what;
        std::vector<O> muted;
        O lastSet;
        bool shownMuted;
    } cases[] = {
        {"one muted device", {true}, {}, true},
        {"one live device", {false}, {}, false},
        {"every device muted", {true, true, true}, {}, true},
        {"a headset muted by its own button, the other live: live, the key mutes all", {true, false}, {}, false},
        {"muted by the program, one unmuted elsewhere since: live", {true, false}, true, false},
        {"unreadable, nothing set yet: live, the first press mutes", {O{}}, {}, false},
        {"unreadable, the program muted last: off, the press unmutes", {O{}}, true, true},
        {"unreadable, the program unmuted last: live", {O{}}, false, false},
        {"one unreadable after a mute, the other muted: off", {O{}, true}, true, true},
        {"one unreadable after a mute, the other live: live", {O{}, false}, true, false},
        {"no device: nothing to show as off", {}, true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(MicrophonesShownMuted(c.muted, c.lastSet), c.shownMuted) << c.what;
}

TEST(MicrophoneArrivals, MutedOnlyWithEveryDeviceChosenAndAllMuted) {
    EXPECT_TRUE(MuteArrivingMicrophones(MicDevices::AllActive, true));
    EXPECT_FALSE(MuteArrivingMicrophones(MicDevices::AllActive, false));
    EXPECT_FALSE(MuteArrivingMicrophones(MicDevices::AllActive, std::nullopt)) << "nothing shown yet";
    EXPECT_FALSE(MuteArrivingMicrophones(MicDevices::Defaults, true)) << "a new default is followed, not muted";
}

}  // namespace
}  // namespace sonaro
