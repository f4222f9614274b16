#include "hotkeys/hotkey_code.h"

namespace sonaro {

namespace {
constexpr uint16_t kControlShift = 1, kControlCtrl = 2, kControlAlt = 4;
}

HotKeyRegistration RegistrationForCode(uint32_t code) {
    HotKeyRegistration r{code & 0x1FFFu, 0};
    if (code & kHotKeyAlt) r.modifiers |= kModAlt;
    if (code & kHotKeyShift) r.modifiers |= kModShift;
    if (code & kHotKeyCtrl) r.modifiers |= kModControl;
    return r;
}

uint16_t CleanHotKeyCode(int32_t storedValue) {
    const uint16_t folded = static_cast<uint16_t>(static_cast<uint32_t>(storedValue) & 0xFFFFu);
    return static_cast<uint16_t>(folded & (0x00FFu | kHotKeyShift | kHotKeyCtrl | kHotKeyAlt));
}

uint16_t CodeFromHotKeyControl(uint16_t controlValue) {
    const uint16_t key = controlValue & 0xFFu;
    const uint16_t flags = static_cast<uint16_t>(controlValue >> 8);
    uint32_t code = key;
    if (flags & kControlShift) code |= kHotKeyShift;
    if (flags & kControlCtrl) code |= kHotKeyCtrl;
    if (flags & kControlAlt) code |= kHotKeyAlt;
    return static_cast<uint16_t>(code);
}

uint16_t HotKeyControlFromCode(uint16_t code) {
    uint16_t flags = 0;
    if (code & kHotKeyShift) flags |= kControlShift;
    if (code & kHotKeyCtrl) flags |= kControlCtrl;
    if (code & kHotKeyAlt) flags |= kControlAlt;
    return static_cast<uint16_t>((code & 0xFFu) | (flags << 8));
}

}  // namespace sonaro
