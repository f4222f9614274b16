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

// The tray protocol of version 4 (Vista on), which also serves the keyboard: the callback's
// lParam carries the event in its low word and the icon in its high word, wParam the icon's
// point on the screen. Before it, lParam is the mouse message itself.
inline constexpr uint32_t kMouseLeftUp = 0x0202;
inline constexpr uint32_t kMouseRightUp = 0x0205;
inline constexpr uint32_t kTrayContextMenu = 0x007B;  // WM_CONTEXTMENU: Shift+F10, the menu key
inline constexpr uint32_t kTraySelect = 0x0400;       // NIN_SELECT
inline constexpr uint32_t kTrayKeySelect = 0x0401;    // NIN_KEYSELECT: Enter, Space
inline constexpr uint32_t kTrayPopupOpen = 0x0406;    // NIN_POPUPOPEN: the pointer rests on the icon

struct TrayCallback {
    uint32_t event = 0;
    int x = 0, y = 0;       // the icon's point (version 4 only)
    bool version4 = false;  // the shell sent it in the protocol of version 4
};
// iconId: the icon's id (not 0), which version 4 puts in lParam's high word.
TrayCallback DecodeTrayCallback(uint32_t iconId, uint64_t wParam, uint64_t lParam);

// Whether a tray callback comes from the microphone's icon, which speaks the first protocol:
// wParam is its identifier and lParam the mouse message alone. The main icon's callbacks carry
// its own identifier in wParam (first protocol) or in lParam's high word (version 4, where
// wParam is a point and may hold any value).
constexpr bool IsMicIconCallback(uint64_t wParam, uint64_t lParam, uint32_t micIconId) {
    return wParam == micIconId && ((lParam >> 16) & 0xFFFF) == 0;
}

// A select or context menu the shell sends right after the mouse button's release repeats the
// click the mouse messages already made; within this time of the release it is dropped. Enter
// gives two key selects, the second dropped the same way.
inline constexpr uint32_t kTrayEchoMs = 500;

// What the events beyond the mouse messages do: a select runs the click action as the
// configured click would, a context menu opens the menu. The mouse messages themselves keep
// going to DecideTrayClick; they are only noted here.
class TrayEchoFilter {
public:
    void NoteMouse(uint32_t mouseMessage, uint32_t nowMs);
    TrayClick Decide(uint32_t event, uint32_t nowMs);

private:
    static bool Recent(bool seen, uint32_t at, uint32_t nowMs) { return seen && nowMs - at < kTrayEchoMs; }
    bool leftUpSeen_ = false, rightUpSeen_ = false, keySelectSeen_ = false;
    uint32_t leftUpAt_ = 0, rightUpAt_ = 0, keySelectAt_ = 0;
};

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

// A control's span [left, right) widened to hold `needed` pixels: first to the right, as far as
// rightLimit, then to the left, as far as leftLimit. A span that holds them already is kept; one
// that cannot is widened to both limits.
struct Span {
    int left = 0, right = 0;
    bool operator==(const Span&) const = default;
};
Span WidenToHold(Span span, int needed, int leftLimit, int rightLimit);

// A control's rectangle in its parent, in pixels.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Box&) const = default;
};
// How far a control may grow without covering a neighbour or leaving `area` (its parent's room):
// to the left and right as far as the nearest neighbour beside it on its line (less `gap`), and
// down as far as the nearest neighbour that starts below its top within its width.
struct Reach {
    int left = 0, right = 0, bottom = 0;
    bool operator==(const Reach&) const = default;
};
Reach FreeReach(Box self, std::span<const Box> neighbours, Box area, int gap);

// The longest shortened form of a text that still fits: `fits(n)` says whether the first n
// characters with the ellipsis after them fit, and a longer beginning never fits where a shorter
// one does not. Returns the number of characters kept (0 when only the ellipsis fits, or not even
// that).
template <typename Fits>
int LongestFittingPrefix(int length, Fits fits) {
    int low = 0, high = length;  // fits(low) is taken as true; the answer lies in [low, high]
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// The options window's pages from the keyboard, as in the system's property sheets: Ctrl+Tab
// and Ctrl+Page Down turn to the next page, Ctrl+Shift+Tab and Ctrl+Page Up to the previous
// one; with Alt nothing. In a hot key field Ctrl+Page Down and Up are combinations the user
// may choose, so only Ctrl+Tab turns pages there (Tab is never a hot key). +1, -1 or 0.
inline constexpr uint32_t kKeyTab = 0x09, kKeyPageUp = 0x21, kKeyPageDown = 0x22;
int PageStepForKey(uint32_t key, bool ctrl, bool shift, bool alt, bool inHotKeyField);
// The page a step leads to; the ends wrap round.
int SteppedPage(int page, int step, int pageCount);

// A key pressed in a hot key field settles its combination unless it is Shift, Ctrl or Alt:
// those alone are a combination still being pressed (the field then shows, and reports, no
// finished combination).
inline constexpr uint32_t kKeyShift = 0x10, kKeyControl = 0x11, kKeyMenu = 0x12;
constexpr bool SettlesHotKeyField(uint32_t key) { return key != kKeyShift && key != kKeyControl && key != kKeyMenu; }

}  // namespace sonaro
