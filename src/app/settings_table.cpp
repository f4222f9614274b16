#include "app/settings_table.h"

#include <array>

#include "app/autostart.h"
#include "hotkeys/hotkey_code.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

// Keys that differ only by their control share their two functions; the index picks the control.
constexpr TRadioButton TForm1::*kLaunchers[] = {&TForm1::RadioButtonOptions, &TForm1::RadioButtonSurMix,
                                               &TForm1::RadioButtonKXMixer, &TForm1::RadioButtonWinVolContr};
constexpr TCheckBox TForm1::*kCheckBoxes[] = {&TForm1::CheckBox2, &TForm1::CheckBox3, &TForm1::CheckBox4,
                                             &TForm1::CheckBoxWheel, &TForm1::CheckBoxAnyPlayer,
                                             &TForm1::CheckBoxOsd, &TForm1::CheckBoxLevelIcon};

int32_t StoredHotKey(TForm1& f, int row) { return f.HotKeyField(row).HotKey(); }
void LoadHotKey(TForm1& f, int row, int32_t v) { f.HotKeyField(row).SetHotKey(CleanHotKeyCode(v)); }

// A click action is chosen by a 1; anything else leaves the buttons as they are.
int32_t StoredLauncher(TForm1& f, int i) { return (f.*kLaunchers[i]).Checked(); }
void LoadLauncher(TForm1& f, int i, int32_t v) {
    if (v == 1) (f.*kLaunchers[i]).SetChecked(true);
}

int32_t StoredClickMode(TForm1& f, int item) { return f.RadioGroup1.ItemIndex() == item; }
void LoadClickMode(TForm1& f, int item, int32_t v) {
    if (v == 1) f.RadioGroup1.SetItemIndex(item);
}

int32_t StoredCheckBox(TForm1& f, int i) { return (f.*kCheckBoxes[i]).Checked(); }
void LoadCheckBox(TForm1& f, int i, int32_t v) { (f.*kCheckBoxes[i]).SetChecked(v == 1); }

int32_t StoredLanguage(TForm1& f, int) { return f.ComboBox1.ItemIndex() == 1; }
void LoadLanguage(TForm1& f, int, int32_t v) {
    // Any value but 1 is Russian.
    if (v == 1) {
        f.ComboBox1.SetItemIndex(1);
        SetEnglishInterface();
    } else {
        f.ComboBox1.SetItemIndex(0);
        SetRussianInterface();
    }
}

int32_t StoredUpFromMute(TForm1& f, int) { return f.CheckBox1.Checked(); }
void LoadUpFromMute(TForm1& f, int, int32_t v) {
    f.CheckBox1.SetChecked(v == 1);
    f.RadioButton1.SetEnabled(v == 1);
    f.RadioButton2.SetEnabled(v == 1);
}

int32_t StoredFromState(TForm1& f, int) { return f.RadioButton2.Checked(); }
void LoadFromState(TForm1& f, int, int32_t v) {
    if (v == 0) {
        f.RadioButton1.SetChecked(true);
    } else {
        f.RadioButton2.SetChecked(true);
    }
}

// The tick box records the user's choice; the registry is not consulted when reading, and the
// Run value is written (or removed) just before the key.
void WriteRunValue(TForm1& f) { SetAutoStart(L"Volume", !f.CheckBox4.Checked()); }

int32_t StoredStep(TForm1& f, int) { return f.StepPercent(); }
void LoadStep(TForm1& f, int, int32_t v) { f.SetStepPercent(v); }

constexpr SettingsKey HotKeyRow(int row) {
    return {kHotKeysSection, kHotKeyRows[row].atomName, StoredHotKey, LoadHotKey, row};
}

// The hot key rows beyond the designed seven: no hot key when the key is missing.
constexpr SettingsKey ExtraHotKeyRow(int row) {
    return {kExtrasSection, kHotKeyRows[row].atomName, StoredHotKey, LoadHotKey, row, nullptr, true, 0};
}

constexpr SettingsKey kKeys[] = {
    HotKeyRow(0),
    HotKeyRow(1),
    HotKeyRow(2),
    HotKeyRow(3),
    HotKeyRow(4),
    HotKeyRow(5),
    HotKeyRow(6),
    {kOptionsSection, L"Options", StoredLauncher, LoadLauncher, 0},
    {kOptionsSection, L"SurMix", StoredLauncher, LoadLauncher, 1},
    {kOptionsSection, L"KXMixer", StoredLauncher, LoadLauncher, 2},
    {kOptionsSection, L"WinVolContr", StoredLauncher, LoadLauncher, 3},
    {kOptionsSection, L"DblClick", StoredClickMode, LoadClickMode, 0},
    {kOptionsSection, L"SinglClick", StoredClickMode, LoadClickMode, 1},
    {kOptionsSection, L"Lang", StoredLanguage, LoadLanguage},
    {kOptionsSection, L"UpFromMute", StoredUpFromMute, LoadUpFromMute},
    {kOptionsSection, L"DownFromMute", StoredCheckBox, LoadCheckBox, 0},
    {kOptionsSection, L"ShowHint", StoredCheckBox, LoadCheckBox, 1},
    {kOptionsSection, L"FromState", StoredFromState, LoadFromState},
    {kOptionsSection, L"Startup", StoredCheckBox, LoadCheckBox, 2, WriteRunValue},
    // After every designed key, so that the designed sections of a new file stay as they were.
    {kExtrasSection, L"Wheel", StoredCheckBox, LoadCheckBox, 3, nullptr, true, 1},
    {kExtrasSection, L"Step", StoredStep, LoadStep, 0, nullptr, true, 1},
    {kExtrasSection, L"AnyPlayer", StoredCheckBox, LoadCheckBox, 4, nullptr, true, 1},
    ExtraHotKeyRow(7),
    ExtraHotKeyRow(8),
    {kExtrasSection, L"OSD", StoredCheckBox, LoadCheckBox, 5, nullptr, true, 1},
    {kExtrasSection, L"LevelIcon", StoredCheckBox, LoadCheckBox, 6, nullptr, true, 1},
};

}  // namespace

std::span<const SettingsKey> SettingsKeys() { return kKeys; }

}  // namespace sonaro
