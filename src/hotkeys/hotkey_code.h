#pragma once
// Hot key codes: 16 bits, the virtual-key code in the low byte, $2000 Shift, $4000 Ctrl,
// $8000 Alt; 0 is no hot key. No Windows header: unit-tested natively.
#include <array>
#include <cstdint>

namespace sonaro {

inline constexpr uint32_t kHotKeyShift = 0x2000;
inline constexpr uint32_t kHotKeyCtrl = 0x4000;
inline constexpr uint32_t kHotKeyAlt = 0x8000;

// The registration modifiers, with the values RegisterHotKey takes.
inline constexpr uint32_t kModAlt = 1;
inline constexpr uint32_t kModControl = 2;
inline constexpr uint32_t kModShift = 4;

struct HotKeyRegistration {
    uint32_t key;
    uint32_t modifiers;
    friend bool operator==(const HotKeyRegistration&, const HotKeyRegistration&) = default;
};

// key = code AND $1FFF, modifiers from bits $2000, $4000 and $8000.
HotKeyRegistration RegistrationForCode(uint32_t code);

// A stored value as a hot key field takes it: folded into 16 bits, the low byte kept as the
// key and bits 13..15 as the modifiers; bits 8..12 are dropped.
uint16_t CleanHotKeyCode(int32_t storedValue);

// The hot key entry control speaks MAKEWORD(key, flags) with flags Shift 1, Ctrl 2, Alt 4,
// extended 8. The extended flag has no place in a code and is dropped when reading; it is
// given to the control for the keys a keyboard sends as extended (arrows, Insert, Delete,
// Home, End, Page Up/Down, the keypad's divide, Num Lock, right Ctrl and Alt), so that the
// field names them right.
uint16_t CodeFromHotKeyControl(uint16_t controlValue);
uint16_t HotKeyControlFromCode(uint16_t code);

enum class HotKeyAction {
    VolumeUp,
    VolumeDown,
    VolumeMute,
    Reboot,
    ShutDown,
    WinampNext,
    WinampPrev,
    PlayPause,
    NextOutputDevice,
};

struct HotKeyRowInfo {
    const wchar_t* atomName;  // also the row's key in the settings file
    HotKeyAction action;
};

inline constexpr int kHotKeyRowCount = 9;
// The seven rows the program was designed with; their keys live in the section HotKeys, those
// of the rows after them in the section Extras.
inline constexpr int kDesignedHotKeyRowCount = 7;

// The rows in their fixed order of registration, release and dispatch.
inline constexpr std::array<HotKeyRowInfo, kHotKeyRowCount> kHotKeyRows{{
    {L"HotKeyVolumeUp", HotKeyAction::VolumeUp},
    {L"HotKeyVolumeDown", HotKeyAction::VolumeDown},
    {L"HotKeyVolumeMute", HotKeyAction::VolumeMute},
    {L"HotKeyReboot", HotKeyAction::Reboot},
    {L"HotKeyShutDown", HotKeyAction::ShutDown},
    {L"HotKeyWinampNext", HotKeyAction::WinampNext},
    {L"HotKeyWinampPrev", HotKeyAction::WinampPrev},
    {L"HotKeyPlayPause", HotKeyAction::PlayPause},
    {L"HotKeyNextDevice", HotKeyAction::NextOutputDevice},
}};

// The media keys of multimedia keyboards (next, previous, stop, play/pause). The program sends
// them for players other than Winamp, so it never takes them as hot keys: it would catch its
// own keys.
inline constexpr uint32_t kVkMediaNextTrack = 0xB0;
inline constexpr uint32_t kVkMediaPrevTrack = 0xB1;
inline constexpr uint32_t kVkMediaPlayPause = 0xB3;
constexpr bool IsMediaKey(uint32_t key) { return key >= kVkMediaNextTrack && key <= kVkMediaPlayPause; }

// The player's own commands of its next-track and previous-track buttons.
inline constexpr uint32_t kWinampNextTrack = 40048;
inline constexpr uint32_t kWinampPrevTrack = 40044;
// Its pause button, which pauses a playing track and resumes a paused one. (Its play button,
// 40045, would restart a paused track from the beginning.) A stopped player stays stopped.
inline constexpr uint32_t kWinampPause = 40046;

}  // namespace sonaro
