/*
 * Computes the on-screen display's choices as pure arithmetic with no window calls: which of five
 * level pictures to show, lengths scaled from a 96-dpi design, where the panel and its parts sit
 * in a monitor's work area, how much of the bar is filled, and the opacity and next redraw delay
 * during the hold and fade. Each function stands alone and shares no state.
 */
#include "ui/osd_rules.h"

namespace sonaro {

// Products are taken in 64 bits so volume * 100 cannot overflow; with max 65535, a volume of 21626
// gives 2162600 <= 2162655 and is Low, while 21627 is Middle.
LevelBand BandForLevel(bool soundOn, uint32_t volume, uint32_t maxVolume) {
    if (!soundOn) return LevelBand::Muted;
    if (volume == 0) return LevelBand::Zero;
    const uint64_t scaled = uint64_t{volume} * 100;
    if (scaled <= uint64_t{maxVolume} * 33) return LevelBand::Low;
    if (scaled <= uint64_t{maxVolume} * 66) return LevelBand::Middle;
    return LevelBand::High;
}

int ScaledForDpi(int designLength, int dpi) {
    if (dpi <= 0) dpi = 96;
    const int64_t product = int64_t{designLength} * dpi;
    // Halves round away from zero, mirrored for negatives: 7 at 120 dpi is 840, plus 48 is 888,
    // over 96 gives 9.
    return static_cast<int>(product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96));
}

namespace {

// The design, in pixels at 96 dots per inch.
constexpr int kWidth = 240, kHeight = 64, kHeightWithName = 90;
constexpr int kPadding = 14, kPicture = 32, kGap = 12, kFigureWidth = 46, kBarHeight = 6;
constexpr int kNameTop = 10, kNameHeight = 22;
constexpr int kBottomMargin = 64, kCorner = 10;

}  // namespace

OsdLayout LayoutOsd(int workLeft, int workTop, int workRight, int workBottom, int dpi, bool withName) {
    const auto s = [dpi](int v) { return ScaledForDpi(v, dpi); };
    OsdLayout l;
    l.corner = s(kCorner);
    l.panel.width = s(kWidth);
    l.panel.height = s(withName ? kHeightWithName : kHeight);
    l.panel.left = workLeft + (workRight - workLeft - l.panel.width) / 2;
    l.panel.top = workBottom - s(kBottomMargin) - l.panel.height;
    // A panel taller than the space above the margin is pinned to the work area's top instead.
    if (l.panel.top < workTop) l.panel.top = workTop;

    // The level row is the bottom kHeight of the panel; a name sits above it.
    const int rowTop = withName ? l.panel.height - s(kHeight) : 0;
    const int rowMiddle = rowTop + s(kHeight) / 2;
    const int padding = s(kPadding);
    l.picture = {padding, rowMiddle - s(kPicture) / 2, s(kPicture), s(kPicture)};
    l.figure = {l.panel.width - padding - s(kFigureWidth), l.picture.top, s(kFigureWidth), l.picture.height};
    const int barLeft = l.picture.left + l.picture.width + s(kGap);
    // At 96 dpi without a name: the picture spans 14..46, the bar starts at 58, the figure at 180,
    // so the bar is 180 - 6 - 58 = 116 wide.
    l.bar = {barLeft, rowMiddle - s(kBarHeight) / 2, l.figure.left - s(kGap) / 2 - barLeft, s(kBarHeight)};
    if (withName) l.name = {padding, s(kNameTop), l.panel.width - 2 * padding, s(kNameHeight)};
    return l;
}

int BarFill(int trackWidth, uint32_t volume, uint32_t maxVolume) {
    if (trackWidth <= 0 || maxVolume == 0) return 0;
    if (volume >= maxVolume) return trackWidth;
    return static_cast<int>(uint64_t{volume} * static_cast<uint64_t>(trackWidth) / maxVolume);
}

uint8_t OsdOpacityAfter(uint32_t elapsedMs) {
    if (elapsedMs < kOsdHoldMs) return kOsdOpacity;
    // With 125 ms of fading gone, (235 * 125 + 249) / 250 gives 118.
    const uint32_t fading = elapsedMs - kOsdHoldMs;
    if (fading >= kOsdFadeMs) return 0;
    // Rounded up: only the end of the fade is fully transparent.
    return static_cast<uint8_t>((kOsdOpacity * (kOsdFadeMs - fading) + kOsdFadeMs - 1) / kOsdFadeMs);
}

uint32_t OsdNextTickAfter(uint32_t elapsedMs) {
    if (elapsedMs < kOsdHoldMs) return kOsdHoldMs - elapsedMs;
    if (elapsedMs >= kOsdHoldMs + kOsdFadeMs) return 0;
    const uint32_t left = kOsdHoldMs + kOsdFadeMs - elapsedMs;
    // Capped at the time left, so the last frame falls exactly at the fade's end.
    return left < kOsdFrameMs ? left : kOsdFrameMs;
}

bool OsdAllowedInState(int userNotificationState) {
    constexpr int kRunningD3DFullScreen = 3, kPresentationMode = 4;
    return userNotificationState != kRunningD3DFullScreen && userNotificationState != kPresentationMode;
}

}  // namespace sonaro
