#include "ui/wheel_steps.h"

namespace sonaro {

int32_t WheelSteps::Add(int32_t delta) {
    if ((delta > 0 && remainder_ < 0) || (delta < 0 && remainder_ > 0)) remainder_ = 0;
    remainder_ += delta;
    const int32_t steps = remainder_ / kWheelNotch;  // truncates towards zero in both directions
    remainder_ -= steps * kWheelNotch;
    return steps;
}

}  // namespace sonaro
