#pragma once
// Small decisions of the user interface: tray click dispatch, window centring and the
// padding of the options window's tabs. No Windows header: unit-tested natively.
#include <cstdint>
#include <span>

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

// Padding on each side of a tab's text so that a one-row tab control holds all its tabs.
// contentWidths: each tab's width without its padding; rowWidth: the room of the row. The
// control's own padding (defaultPadding) when the tabs fit with it; else the largest smaller
// padding with which they fit, never less than minimumPadding (they may then still not fit).
int TabPaddingToFit(std::span<const int> contentWidths, int rowWidth, int defaultPadding, int minimumPadding);

}  // namespace sonaro
