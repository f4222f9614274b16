#pragma once
// The settings as the settings file sees them: one value per control (or per group of radio
// buttons) of the options window. The window's controls are the one live copy; this interface
// is how loading and saving reach them, one setting at a time. No Windows header: the tests
// implement it over a plain array.
#include <cstdint>
#include <string>

#include "hotkeys/hotkey_code.h"

namespace sonaro {

enum class Setting : uint8_t {
    // The choice of the four launcher buttons: 0 the options window, 1 Surround Mixer, 2 kX
    // Mixer, 3 the Windows mixer; -1 when none is ticked.
    ClickAction,
    // The chosen item of RadioGroup1: 0 double click, 1 single click, -1 none.
    ClickMode,
    // ComboBox1's item index: 1 English, 0 Russian, -1 none, from 2 on a language file. Setting
    // it also sets the captions of that language.
    Language,
    UpFromMute,        // CheckBox1, 0 or 1
    FromStateEnabled,  // whether RadioButton1 and RadioButton2 can be chosen, 0 or 1
    DownFromMute,      // CheckBox2
    ShowHint,          // CheckBox3
    // Which of RadioButton1 and RadioButton2 is ticked: 1 or 2; 0 when neither.
    FromState,
    Startup,  // CheckBox4
    // The page "More".
    Wheel,
    Step,  // the volume step in per cent
    AnyPlayer,
    Osd,
    LevelIcon,
    MicIcon,   // the tray icon of a muted microphone
    MaxLevel,  // the highest master level in per cent, 1 to 100
    MicDevices,  // which capture devices the microphone's key acts on: 0 the defaults, 1 every active one
    // Then one setting per hot key row, its field's hot key code.
    FirstHotKey,
};

inline constexpr int kSettingCount = static_cast<int>(Setting::FirstHotKey) + kHotKeyRowCount;

constexpr Setting HotKeySetting(int row) { return static_cast<Setting>(static_cast<int>(Setting::FirstHotKey) + row); }
constexpr int HotKeyRowOf(Setting setting) { return static_cast<int>(setting) - static_cast<int>(Setting::FirstHotKey); }

class SettingsModel {
public:
    // What the control shows now.
    virtual int32_t Get(Setting setting) const = 0;
    // Gives the control a value in the range Get answers with.
    virtual void Set(Setting setting, int32_t value) = 0;
    // The language file chosen (its name without ".txt"), empty for the two built-in languages.
    virtual std::wstring LanguageFileName() const = 0;
    // The file that Language = 1 chooses when it is set next; empty: English.
    virtual void SetLanguageFileName(const std::wstring& name) = 0;

protected:
    ~SettingsModel() = default;
};

}  // namespace sonaro
