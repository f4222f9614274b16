#include "hotkeys/hotkey_code.h"

namespace sonaro {

namespace {
constexpr uint16_t kControlShift = 1, kControlCtrl = 2, kControlAlt = 4, kControlExtended = 8;

// Keys a keyboard sends as extended ones, named by the system only with the flag: without it
// the Up arrow is shown as the keypad's 8. (Enter is left out: the main one is far the more
// common, and the code cannot tell it from the keypad's.)
bool IsExtendedKey(uint16_t key) {
    switch (key) {
    case 0x21: case 0x22: case 0x23: case 0x24:  // Page Up, Page Down, End, Home
    case 0x25: case 0x26: case 0x27: case 0x28:  // the arrows
    case 0x2D: case 0x2E:                        // Insert, Delete
    case 0x6F:                                   // the keypad's divide
    case 0x90:                                   // Num Lock
    case 0xA3: case 0xA5:                        // right Ctrl, right Alt
        return true;
    default:
        return false;
    }
}
}  // namespace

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
    if (IsExtendedKey(code & 0xFFu)) flags |= kControlExtended;
    return static_cast<uint16_t>((code & 0xFFu) | (flags << 8));
}

}  // namespace sonaro
