#include "app/settings_table.h"

#include <array>

#include "app/autostart.h"
#include "hotkeys/hotkey_code.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

template <int Row>
int32_t StoredHotKey(TForm1& f) {
    return f.HotKeyField(Row).HotKey();
}

template <int Row>
void LoadHotKey(TForm1& f, int32_t v) {
    f.HotKeyField(Row).SetHotKey(CleanHotKeyCode(v));
}

template <int Row>
constexpr SettingsKey HotKeyRow() {
    return {kHotKeysSection, kHotKeyRows[Row].atomName, StoredHotKey<Row>, LoadHotKey<Row>};
}

// A click action is chosen by a 1; anything else leaves the buttons as they are.
template <TRadioButton TForm1::*Button>
constexpr SettingsKey LauncherRow(const wchar_t* key) {
    return {kOptionsSection, key, [](TForm1& f) -> int32_t { return (f.*Button).Checked(); },
            [](TForm1& f, int32_t v) {
                if (v == 1) (f.*Button).SetChecked(true);
            }};
}

template <int Item>
constexpr SettingsKey ClickModeRow(const wchar_t* key) {
    return {kOptionsSection, key, [](TForm1& f) -> int32_t { return f.RadioGroup1.ItemIndex() == Item; },
            [](TForm1& f, int32_t v) {
                if (v == 1) f.RadioGroup1.SetItemIndex(Item);
            }};
}

template <TCheckBox TForm1::*Box>
constexpr SettingsKey CheckBoxRow(const wchar_t* key) {
    return {kOptionsSection, key, [](TForm1& f) -> int32_t { return (f.*Box).Checked(); },
            [](TForm1& f, int32_t v) { (f.*Box).SetChecked(v == 1); }};
}

constexpr std::array kKeys{
    HotKeyRow<0>(),
    HotKeyRow<1>(),
    HotKeyRow<2>(),
    HotKeyRow<3>(),
    HotKeyRow<4>(),
    HotKeyRow<5>(),
    HotKeyRow<6>(),
    LauncherRow<&TForm1::RadioButtonOptions>(L"Options"),
    LauncherRow<&TForm1::RadioButtonSurMix>(L"SurMix"),
    LauncherRow<&TForm1::RadioButtonKXMixer>(L"KXMixer"),
    LauncherRow<&TForm1::RadioButtonWinVolContr>(L"WinVolContr"),
    ClickModeRow<0>(L"DblClick"),
    ClickModeRow<1>(L"SinglClick"),
    SettingsKey{kOptionsSection, L"Lang", [](TForm1& f) -> int32_t { return f.ComboBox1.ItemIndex() == 1; },
                [](TForm1& f, int32_t v) {
                    // Any value but 1 is Russian.
                    if (v == 1) {
                        f.ComboBox1.SetItemIndex(1);
                        SetEnglishInterface();
                    } else {
                        f.ComboBox1.SetItemIndex(0);
                        SetRussianInterface();
                    }
                }},
    SettingsKey{kOptionsSection, L"UpFromMute", [](TForm1& f) -> int32_t { return f.CheckBox1.Checked(); },
                [](TForm1& f, int32_t v) {
                    f.CheckBox1.SetChecked(v == 1);
                    f.RadioButton1.SetEnabled(v == 1);
                    f.RadioButton2.SetEnabled(v == 1);
                }},
    CheckBoxRow<&TForm1::CheckBox2>(L"DownFromMute"),
    CheckBoxRow<&TForm1::CheckBox3>(L"ShowHint"),
    SettingsKey{kOptionsSection, L"FromState", [](TForm1& f) -> int32_t { return f.RadioButton2.Checked(); },
                [](TForm1& f, int32_t v) {
                    if (v == 0) {
                        f.RadioButton1.SetChecked(true);
                    } else {
                        f.RadioButton2.SetChecked(true);
                    }
                }},
    // The tick box records the user's choice; the registry is not consulted when reading, and
    // the Run value is written (or removed) just before the key.
    SettingsKey{kOptionsSection, L"Startup", [](TForm1& f) -> int32_t { return f.CheckBox4.Checked(); },
                [](TForm1& f, int32_t v) { f.CheckBox4.SetChecked(v == 1); },
                [](TForm1& f) { SetAutoStart(L"Volume", !f.CheckBox4.Checked()); }},
};

}  // namespace

std::span<const SettingsKey> SettingsKeys() { return kKeys; }

}  // namespace sonaro
