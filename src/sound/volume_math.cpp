/*
 * Unsigned volume arithmetic on the 0..65535 scale: stepping, the step and limit settings in per
 * cent, the tray percentage, and conversion to and from the endpoint scalar. Every rounding goes
 * through RoundHalfEven, so ties go to the even neighbour.
 */
#include "sound/volume_math.h"

#include <cmath>

namespace sonaro {

uint32_t SteppedUp(uint32_t current, uint32_t maxVolume, uint32_t step) {
    current += step;
    // With max 65535 and step 655, 64000 becomes 64655 and stays, while 64300 becomes 64955, which
    // is at or above 64880, so it becomes 65535.
    if (current >= maxVolume - step) current = maxVolume;
    return current;
}

uint32_t SteppedDown(uint32_t current, uint32_t minVolume, uint32_t step) {
    current -= step;
    // A landing at or below min + step gives 0, not minVolume: from 1000 with min 0, 345 is at
    // most 655, so the result is 0.
    if (current <= minVolume + step) current = 0;
    return current;
}

int32_t ValidStepPercent(int32_t percent) {
    return percent >= kMinStepPercent && percent <= kMaxStepPercent ? percent : kMinStepPercent;
}

uint32_t StepForPercent(int32_t percent) { return static_cast<uint32_t>(ValidStepPercent(percent)) * VolumeStep; }

int32_t ValidMaxLevelPercent(int32_t percent) {
    return percent >= kMinMaxLevelPercent && percent <= kNoMaxLevelPercent ? percent : kNoMaxLevelPercent;
}

uint32_t MaxLevelVolume(int32_t percent, uint32_t maxVolume) {
    // The percent was checked when it was read; what is not a limit below 100 is the whole scale.
    if (percent < kMinMaxLevelPercent || percent >= kNoMaxLevelPercent) return maxVolume;
    // With 50 % this gives 50 * 655 = 32750, so VolumePercent shows it as 50.
    const uint32_t limit = static_cast<uint32_t>(percent) * VolumeStep;
    return limit < maxVolume ? limit : maxVolume;
}

int64_t RoundHalfEven(long double value) {
    const long double lower = std::floor(value);
    const long double diff = value - lower;
    int64_t result = static_cast<int64_t>(lower);
    // 2.5 keeps 2 because 2 is even, while 3.5 becomes 4; any fraction above a half rounds up.
    if (diff > 0.5L || (diff == 0.5L && (result % 2) != 0)) ++result;
    return result;
}

uint32_t VolumePercent(uint32_t current, uint32_t maxVolume) {
    if (maxVolume == 0) return 0;
    // At 32768 of 65535 this gives 3276800 / 65535 = 50.0008, which rounds to 50.
    const uint32_t product = current * 100u;
    return static_cast<uint32_t>(RoundHalfEven(static_cast<long double>(product) / maxVolume));
}

float VolumeToScalar(uint32_t volume) {
    if (volume >= kVolumeScaleMax) return 1.0f;
    return static_cast<float>(volume) / static_cast<float>(kVolumeScaleMax);
}

uint32_t ScalarToVolume(float scalar) {
    if (!(scalar > 0.0f)) return 0;  // also catches NaN
    if (scalar >= 1.0f) return kVolumeScaleMax;
    // 0.5 gives 32767.5, a tie on an odd floor, so the result is 32768.
    return static_cast<uint32_t>(RoundHalfEven(static_cast<long double>(scalar) * kVolumeScaleMax));
}

}  // namespace sonaro
