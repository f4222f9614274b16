#pragma once
// Small decisions of the user interface: tray click dispatch and window centring.
// No Windows header: unit-tested natively.
#include <cstdint>

namespace sonaro {

enum class TrayClick { Nothing, RunAction, OpenMenu };

inline constexpr uint32_t kMouseLeftDown = 0x0201;
inline constexpr uint32_t kMouseLeftDoubleClick = 0x0203;
inline constexpr uint32_t kMouseRightDown = 0x0204;

// Click mode: RadioGroup1's item index, 0 double click, anything else single click.
TrayClick DecideTrayClick(int clickModeIndex, uint32_t mouseMessage);

// Left edge (or top) that centres a window on the screen; the halves of an odd difference
// round to the even neighbour (the options window).
int CenteredHalfEven(int screenSize, int windowSize);
// The same with integer division and never less than 0 (the About window).
int CenteredNotNegative(int screenSize, int windowSize);

}  // namespace sonaro
