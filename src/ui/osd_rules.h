#pragma once
// What the on-screen display and the tray picture decide: the level's band, the panel's place
// and size at a monitor's scaling, and how long it holds and fades. No Windows header:
// unit-tested natively.
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/decimal_text.h"
#include "ui/language_file.h"

namespace sonaro {

// The five pictures of the level. Zero is a volume of exactly 0; Low up to a third of the scale
// (100 * volume <= 33 * max), Middle up to two thirds (100 * volume <= 66 * max), High above.
enum class LevelBand : uint8_t { Muted, Zero, Low, Middle, High };
inline constexpr int kLevelBandCount = 5;

LevelBand BandForLevel(bool soundOn, uint32_t volume, uint32_t maxVolume);

// A design length (at 96 dots per inch) at the given scaling, rounded to the nearest pixel.
int ScaledForDpi(int designLength, int dpi);

struct PanelRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The panel's parts in panel pixels at one scaling.
struct OsdLayout {
    PanelRect panel;    // on the screen
    PanelRect picture;  // the speaker picture
    PanelRect bar;      // the level bar's track
    PanelRect figure;   // the per cent figure
    PanelRect name;     // the device's name (height 0 when there is none)
    int corner = 0;     // radius of the rounded corners
};

// The panel for a monitor's work area (left, top, right, bottom in screen pixels): centred
// horizontally, near the bottom, at the monitor's scaling; a device name gets a line of its own
// above the bar. The panel never leaves the work area when it fits.
OsdLayout LayoutOsd(int workLeft, int workTop, int workRight, int workBottom, int dpi, bool withName);

// The name line of a level the limit held lower than a command asked: the present language's
// text ("Limit %d %") with the limit in per cent.
inline std::wstring LimitNote(std::wstring_view pattern, int32_t percent) {
    const std::wstring figure[] = {DecimalText(percent)};
    return FormatText(pattern, figure);
}

// The part of the bar's track the level fills, in whole pixels.
int BarFill(int trackWidth, uint32_t volume, uint32_t maxVolume);

// Timing after the last command: the panel holds at full strength, then fades out.
inline constexpr uint32_t kOsdHoldMs = 1300;
inline constexpr uint32_t kOsdFadeMs = 250;
inline constexpr uint32_t kOsdFrameMs = 25;
// The panel's strength at full (the picture behind shows a little through it).
inline constexpr uint8_t kOsdOpacity = 235;

// The panel's opacity (0..255, 0 once gone) so many milliseconds after the last command.
uint8_t OsdOpacityAfter(uint32_t elapsedMs);
// Milliseconds until the panel must be drawn again, or 0 when it is gone.
uint32_t OsdNextTickAfter(uint32_t elapsedMs);

// What the shell says the user is doing (SHQueryUserNotificationState's answer): a full-screen
// Direct3D program (3) or a presentation (4) is not to be disturbed.
bool OsdAllowedInState(int userNotificationState);

}  // namespace sonaro
