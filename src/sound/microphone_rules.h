#pragma once
// What the microphone's key and indicator decide: which capture devices they act on, what the
// indicator shows, and what the key does, also where a device's mute cannot be read. No
// Windows header: unit-tested natively.
#include <cstdint>
#include <optional>
#include <span>

namespace sonaro {

// [Extras] MicDevices: which capture devices the key and the indicator act on.
enum class MicDevices : uint8_t {
    Defaults,   // the default capture device of the console role and of the communications role
    AllActive,  // every active capture device, so a meeting program's own choice is muted too
};

// The most devices a listing is taken from: more than any machine has plugged in.
inline constexpr int kMostMicrophones = 8;

// Of the devices a listing gave, by their identifiers in its order (null: the device could not
// say which it is), the ones acted on, as a bit per place: each device once, the first time it
// is listed, and none without an identifier.
uint32_t TargetedMicrophones(std::span<const wchar_t* const> ids);

// What the indicator shows: "off" only when every targeted device is muted. A device whose mute
// cannot be read counts as the program last set them (live when it has set nothing).
bool MicrophonesShownMuted(std::span<const std::optional<bool>> muted, std::optional<bool> lastSet);

// With every active device targeted, a device that arrives while they all are muted is muted too.
constexpr bool MuteArrivingMicrophones(MicDevices choice, std::optional<bool> shownBefore) {
    return choice == MicDevices::AllActive && shownBefore.value_or(false);
}

}  // namespace sonaro
