#pragma once
// Hot key codes: 16 bits, the virtual-key code in the low byte, $2000 Shift, $4000 Ctrl,
// $8000 Alt; 0 is no hot key. No Windows header: unit-tested natively.
#include <array>
#include <cstdint>

#include "hotkeys/commands.h"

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

// Where a row's field and label stand in the options window: the first page holds the designed
// rows, the page "More" the others. Places are in design pixels within the page's panel.
enum class HotKeyPage : uint8_t { HotKeys, More };

// The hot key fields' column on the first page: labels end where the fields begin.
inline constexpr int kHotKeyFieldLeft = 155;
inline constexpr int kHotKeyFieldWidth = 121;
inline constexpr int kHotKeyFieldHeight = 19;
inline constexpr int kHotKeyLabelRight = 149;
// On the page "More" the rows stand in two columns, each label above its field.
inline constexpr int kMoreHotKeyColumns[2] = {8, 146};
inline constexpr int kMoreHotKeyFieldWidth = 130;
inline constexpr int kMoreHotKeyLabelHeight = 13;

// Everything about one hot key row: the rest of the program (registration, settings file,
// options window, captions) is derived from this table.
struct HotKeyRowInfo {
    const wchar_t* atomName;  // also the row's key in the settings file
    CommandId command;  // what the row runs (commands.h)
    // The label's caption.
    const wchar_t* english;
    const wchar_t* russian;
    // The designed rows stand on the first page and keep their keys in the section HotKeys;
    // the others stand on the page "More" and keep their keys in Extras.
    HotKeyPage page;
    // On the first page the label stands 3 pixels lower than the field, right-aligned against
    // it, labelWidth wide; on the page "More" it stands above the field, as wide as the field.
    int16_t fieldTop;
    int16_t labelWidth;
    int16_t fieldLeft = kHotKeyFieldLeft;
};

struct HotKeyRowPlace {
    int left, top, width, height;
};

constexpr HotKeyRowPlace HotKeyFieldPlace(const HotKeyRowInfo& row) {
    const int width = row.page == HotKeyPage::HotKeys ? kHotKeyFieldWidth : kMoreHotKeyFieldWidth;
    return {row.fieldLeft, row.fieldTop, width, kHotKeyFieldHeight};
}

constexpr HotKeyRowPlace HotKeyLabelPlace(const HotKeyRowInfo& row) {
    if (row.page == HotKeyPage::HotKeys) return {kHotKeyLabelRight - row.labelWidth, row.fieldTop + 3, row.labelWidth, 13};
    return {row.fieldLeft, row.fieldTop - kMoreHotKeyLabelHeight - 1, kMoreHotKeyFieldWidth, kMoreHotKeyLabelHeight};
}

// The rows in their fixed order of registration, release and dispatch.
inline constexpr HotKeyRowInfo kHotKeyRows[] = {
    {L"HotKeyVolumeUp", CommandId::VolumeUp, L"Increase volume", L"Увеличить громкость",
     HotKeyPage::HotKeys, 8, 111},
    {L"HotKeyVolumeDown", CommandId::VolumeDown, L"Decrease volume", L"Уменьшить громкость",
     HotKeyPage::HotKeys, 32, 116},
    {L"HotKeyVolumeMute", CommandId::Mute, L"Mute (Sound On/Off)", L"Включить/выключить звук",
     HotKeyPage::HotKeys, 56, 136},
    {L"HotKeyReboot", CommandId::Reboot, L"Reboot computer", L"Перезагрузить компьютер",
     HotKeyPage::HotKeys, 80, 137},
    {L"HotKeyShutDown", CommandId::ShutDown, L"Shutdown computer", L"Выключить компьютер",
     HotKeyPage::HotKeys, 104, 117},
    {L"HotKeyWinampNext", CommandId::WinampNext, L"Winamp/QCD next track", L"След. трек в Winamp/QCD",
     HotKeyPage::HotKeys, 128, 133},
    {L"HotKeyWinampPrev", CommandId::WinampPrev, L"Winamp/QCD previous track", L"Пред. трек в Winamp/QCD",
     HotKeyPage::HotKeys, 152, 134},
    {L"HotKeyPlayPause", CommandId::PlayPause, L"Play/pause", L"Пуск/пауза", HotKeyPage::More, 92,
     kMoreHotKeyFieldWidth, kMoreHotKeyColumns[0]},
    {L"HotKeyNextDevice", CommandId::NextDevice, L"Next output device", L"След. устройство вывода",
     HotKeyPage::More, 92, kMoreHotKeyFieldWidth, kMoreHotKeyColumns[1]},
    {L"HotKeyMicMute", CommandId::MicMute, L"Microphone on/off", L"Микрофон вкл./выкл.", HotKeyPage::More, 125,
     kMoreHotKeyFieldWidth, kMoreHotKeyColumns[0]},
    {L"HotKeyAppVolumeUp", CommandId::FrontVolumeUp, L"Front program louder", L"Активное окно громче",
     HotKeyPage::More, 125, kMoreHotKeyFieldWidth, kMoreHotKeyColumns[1]},
    {L"HotKeyAppVolumeDown", CommandId::FrontVolumeDown, L"Front program quieter", L"Активное окно тише",
     HotKeyPage::More, 158, kMoreHotKeyFieldWidth, kMoreHotKeyColumns[0]},
    {L"HotKeyAppMute", CommandId::FrontMute, L"Front program mute", L"Звук активного окна", HotKeyPage::More, 158,
     kMoreHotKeyFieldWidth, kMoreHotKeyColumns[1]},
};

inline constexpr int kHotKeyRowCount = static_cast<int>(std::size(kHotKeyRows));
// The seven rows the program was designed with come first.
inline constexpr int kDesignedHotKeyRowCount = 7;

constexpr bool DesignedRowsComeFirst() {
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if ((kHotKeyRows[row].page == HotKeyPage::HotKeys) != (row < kDesignedHotKeyRowCount)) return false;
    }
    return true;
}
static_assert(DesignedRowsComeFirst());

// The row of a command, or -1 for a command no key runs (a command has at most one row).
constexpr int HotKeyRowOf(CommandId command) {
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (kHotKeyRows[row].command == command) return row;
    }
    return -1;
}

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
