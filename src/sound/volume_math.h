#pragma once
// Volume arithmetic on the mixer's 0..65535 scale. No Windows header: unit-tested natively.
#include <cstdint>

namespace sonaro {

inline constexpr uint32_t kVolumeScaleMax = 65535;
inline constexpr uint32_t VolumeStep = 655;  // about 1 % of the scale

// One step up with unsigned 32-bit arithmetic; a result within one step of the top is the top.
uint32_t SteppedUp(uint32_t current, uint32_t maxVolume, uint32_t step = VolumeStep);
// One step down; a result within one step of the bottom is 0.
uint32_t SteppedDown(uint32_t current, uint32_t minVolume, uint32_t step = VolumeStep);

// The step the user may choose: 1 to 20 per cent, each per cent one designed step of 655.
inline constexpr int32_t kMinStepPercent = 1;
inline constexpr int32_t kMaxStepPercent = 20;
// The one rule for a step in per cent, read from the settings file, typed into its field or
// used by a command: anything outside 1..20 counts as 1.
int32_t ValidStepPercent(int32_t percent);
// The step on the 0..65535 scale for a chosen number of per cent (taken through ValidStepPercent).
uint32_t StepForPercent(int32_t percent);

// The volume limit in per cent: 1 to 100; anything else, or no setting, counts as 100 (no limit).
inline constexpr int32_t kMinMaxLevelPercent = 1;
inline constexpr int32_t kNoMaxLevelPercent = 100;
int32_t ValidMaxLevelPercent(int32_t percent);
// The highest volume the limit allows on a scale up to maxVolume: a whole number of designed
// steps (50 % is 50 * 655, which the tip shows as 50 %), the whole scale at 100 %. The percent
// is one ValidMaxLevelPercent gave when the limit was read.
uint32_t MaxLevelVolume(int32_t percent, uint32_t maxVolume);

// The volume in per cent as the tray tip shows it: current * 100 (32-bit) divided by max in
// floating point, rounded to the nearest integer with halves to the even neighbour.
uint32_t VolumePercent(uint32_t current, uint32_t maxVolume);

// Round half to even of a non-negative quotient.
int64_t RoundHalfEven(long double value);

// The endpoint volume API speaks a scalar 0.0..1.0; these map it exactly to and from the scale.
float VolumeToScalar(uint32_t volume);
uint32_t ScalarToVolume(float scalar);

}  // namespace sonaro
