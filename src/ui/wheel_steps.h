#pragma once
// Turning raw wheel deltas into volume steps. No Windows header: unit-tested natively.
#include <cstdint>

namespace sonaro {

// One notch of a classic wheel; high-resolution and "smooth scrolling" wheels report parts of it.
inline constexpr int32_t kWheelNotch = 120;

// Adds up the deltas of one stay of the cursor over the tray icon and gives one step per
// full notch, so a wheel that reports tenths of a notch steps as often as one that reports
// whole notches. Turning the other way starts afresh: a part of a notch left over from one
// direction does not eat into the first notch of the other.
class WheelSteps {
public:
    // The steps a delta completes: positive away from the user (volume up), negative towards.
    int32_t Add(int32_t delta);
    // Drops what is left of an unfinished notch.
    void Reset() { remainder_ = 0; }
    int32_t Remainder() const { return remainder_; }

private:
    int32_t remainder_ = 0;
};

}  // namespace sonaro
