#include "ui/ui_rules.h"

#include <algorithm>

#include "sound/volume_math.h"

namespace sonaro {

TrayClick DecideTrayClick(int clickModeIndex, uint32_t mouseMessage) {
    if (mouseMessage == kMouseRightDown) return TrayClick::OpenMenu;
    const uint32_t actionMessage = clickModeIndex == 0 ? kMouseLeftDoubleClick : kMouseLeftDown;
    return mouseMessage == actionMessage ? TrayClick::RunAction : TrayClick::Nothing;
}

TrayCallback DecodeTrayCallback(uint32_t iconId, uint64_t wParam, uint64_t lParam) {
    // The message itself tells the protocol: under version 4 the high word is the icon's id,
    // under the first one lParam is a mouse message, whose high word is 0. What the program
    // believes of the version (an add that failed while the icon still existed left it at the
    // first one) never decides, so a mismatch cannot make the icon deaf.
    const auto message = static_cast<uint32_t>(lParam);
    if (iconId == 0 || message >> 16 != iconId) return {message, 0, 0, false};
    // Screen points are signed 16-bit values (monitors left of or above the primary one).
    return {message & 0xFFFF, static_cast<int16_t>(wParam & 0xFFFF), static_cast<int16_t>((wParam >> 16) & 0xFFFF),
            true};
}

void TrayEchoFilter::NoteMouse(uint32_t mouseMessage, uint32_t nowMs) {
    if (mouseMessage == kMouseLeftUp) {
        leftUpSeen_ = true;
        leftUpAt_ = nowMs;
    } else if (mouseMessage == kMouseRightUp) {
        rightUpSeen_ = true;
        rightUpAt_ = nowMs;
    }
}

TrayClick TrayEchoFilter::Decide(uint32_t event, uint32_t nowMs) {
    switch (event) {
    case kTraySelect:
        if (Recent(leftUpSeen_, leftUpAt_, nowMs)) {
            leftUpSeen_ = false;
            return TrayClick::Nothing;
        }
        return TrayClick::RunAction;
    case kTrayKeySelect: {
        const bool repeat = Recent(keySelectSeen_, keySelectAt_, nowMs);
        keySelectSeen_ = !repeat;
        keySelectAt_ = nowMs;
        return repeat ? TrayClick::Nothing : TrayClick::RunAction;
    }
    case kTrayContextMenu:
        if (Recent(rightUpSeen_, rightUpAt_, nowMs)) {
            rightUpSeen_ = false;
            return TrayClick::Nothing;
        }
        return TrayClick::OpenMenu;
    default:
        return TrayClick::Nothing;
    }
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

Span WidenToHold(Span span, int needed, int leftLimit, int rightLimit) {
    if (span.right - span.left >= needed) return span;
    span.right = std::max(span.right, std::min(rightLimit, span.left + needed));
    span.left = std::min(span.left, std::max(leftLimit, span.right - needed));
    return span;
}

Reach FreeReach(Box self, std::span<const Box> neighbours, Box area, int gap) {
    Reach reach{area.left, area.right, area.bottom};
    for (const Box& n : neighbours) {
        const bool sameLine = n.top < self.bottom && n.bottom > self.top;
        const bool sameColumn = n.left < self.right && n.right > self.left;
        if (sameLine && n.left >= self.right) reach.right = std::min(reach.right, n.left - gap);
        if (sameLine && n.right <= self.left) reach.left = std::max(reach.left, n.right + gap);
        if (sameColumn && n.top > self.top) reach.bottom = std::min(reach.bottom, n.top - gap);
    }
    // A designed place that already reaches further keeps what it has.
    reach.left = std::min(reach.left, self.left);
    reach.right = std::max(reach.right, self.right);
    reach.bottom = std::max(reach.bottom, self.bottom);
    return reach;
}

int PageStepForKey(uint32_t key, bool ctrl, bool shift, bool alt, bool inHotKeyField) {
    if (!ctrl || alt) return 0;
    if (key == kKeyTab) return shift ? -1 : 1;
    if (shift || inHotKeyField) return 0;
    if (key == kKeyPageDown) return 1;
    if (key == kKeyPageUp) return -1;
    return 0;
}

int SteppedPage(int page, int step, int pageCount) {
    if (pageCount <= 0) return 0;
    return ((page + step) % pageCount + pageCount) % pageCount;
}

}  // namespace sonaro
