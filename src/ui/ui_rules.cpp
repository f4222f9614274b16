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

int TabPaddingToFit(std::span<const int> contentWidths, int rowWidth, int defaultPadding, int minimumPadding) {
    if (contentWidths.empty()) return defaultPadding;
    int content = 0;
    for (const int width : contentWidths) content += width;
    // Each tab has its padding on both sides.
    const int sides = 2 * static_cast<int>(contentWidths.size());
    const int room = rowWidth - content;
    if (room >= sides * defaultPadding) return defaultPadding;
    if (room < sides * minimumPadding) return minimumPadding;
    return room / sides;
}

}  // namespace sonaro
