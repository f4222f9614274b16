#include "ui/ui_rules.h"

#include "sound/volume_math.h"

namespace sonaro {

TrayClick DecideTrayClick(int clickModeIndex, uint32_t mouseMessage) {
    if (mouseMessage == kMouseRightDown) return TrayClick::OpenMenu;
    const uint32_t actionMessage = clickModeIndex == 0 ? kMouseLeftDoubleClick : kMouseLeftDown;
    return mouseMessage == actionMessage ? TrayClick::RunAction : TrayClick::Nothing;
}

int CenteredHalfEven(int screenSize, int windowSize) {
    const long double half = static_cast<long double>(screenSize - windowSize) / 2;
    if (half >= 0) return static_cast<int>(RoundHalfEven(half));
    return -static_cast<int>(RoundHalfEven(-half));
}

int CenteredNotNegative(int screenSize, int windowSize) {
    const int origin = (screenSize - windowSize) / 2;
    return origin < 0 ? 0 : origin;
}

}  // namespace sonaro
