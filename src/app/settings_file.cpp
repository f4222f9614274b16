// The settings file beside the executable: loaded into the options window's controls, saved
// from them on Apply.
#include <array>
#include <string>

#include "app/decimal_text.h"
#include "app/program_error.h"
#include "app/settings_values.h"
#include "hotkeys/hotkey_code.h"
#include "sys/seams.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

constexpr wchar_t kHotKeysSection[] = L"HotKeys";
constexpr wchar_t kOptionsSection[] = L"Options";

int32_t ReadInteger(const std::wstring& file, const wchar_t* section, const wchar_t* key, int32_t fallback) {
    wchar_t text[64];
    const DWORD n = seams::Profile.GetString(section, key, L"", text, 64, file.c_str());
    if (n >= 63) return fallback;  // longer than any number: not one
    return ParseSettingInteger(std::wstring_view(text, n)).value_or(fallback);
}

class SettingsWriter {
public:
    explicit SettingsWriter(std::wstring file) : file_(std::move(file)) {}

    void Write(const wchar_t* section, const wchar_t* key, int32_t value) const {
        const std::wstring text = DecimalText(value);
        if (!seams::Profile.WriteString(section, key, text.c_str(), file_.c_str())) {
            throw ProgramError(L"Unable to write to " + file_);
        }
    }

    // Brings everything written so far into the file itself.
    void Flush() const { seams::Profile.WriteString(nullptr, nullptr, nullptr, file_.c_str()); }

private:
    std::wstring file_;
};

}  // namespace

void TForm1::ReadParams() {
    const std::wstring file = SettingsFilePath();

    for (int row = 0; row < kHotKeyRowCount; ++row) {
        THotKey& field = HotKeyField(row);
        const int32_t value = ReadInteger(file, kHotKeysSection, kHotKeyRows[row].atomName, field.HotKey());
        field.SetHotKey(CleanHotKeyCode(value));
    }

    // A missing or non-numeric key keeps the control's present state: its default is what
    // the control would be saved as now.
    auto read = [&](const wchar_t* key, int32_t present) { return ReadInteger(file, kOptionsSection, key, present); };

    struct Launcher {
        const wchar_t* key;
        TRadioButton* button;
    };
    for (const Launcher& l : {Launcher{L"Options", &RadioButtonOptions}, Launcher{L"SurMix", &RadioButtonSurMix},
                              Launcher{L"KXMixer", &RadioButtonKXMixer},
                              Launcher{L"WinVolContr", &RadioButtonWinVolContr}}) {
        if (read(l.key, l.button->Checked()) == 1) l.button->SetChecked(true);
    }
    if (read(L"DblClick", RadioGroup1.ItemIndex() == 0) == 1) RadioGroup1.SetItemIndex(0);
    if (read(L"SinglClick", RadioGroup1.ItemIndex() == 1) == 1) RadioGroup1.SetItemIndex(1);

    if (read(L"Lang", ComboBox1.ItemIndex() == 1) == 1) {
        ComboBox1.SetItemIndex(1);
        SetEnglishInterface();
    } else {
        ComboBox1.SetItemIndex(0);
        SetRussianInterface();
    }

    const bool upFromMute = read(L"UpFromMute", CheckBox1.Checked()) == 1;
    CheckBox1.SetChecked(upFromMute);
    RadioButton1.SetEnabled(upFromMute);
    RadioButton2.SetEnabled(upFromMute);
    CheckBox2.SetChecked(read(L"DownFromMute", CheckBox2.Checked()) == 1);
    CheckBox3.SetChecked(read(L"ShowHint", CheckBox3.Checked()) == 1);
    if (read(L"FromState", RadioButton2.Checked()) == 0) {
        RadioButton1.SetChecked(true);
    } else {
        RadioButton2.SetChecked(true);
    }
    // The tick box records the user's choice; the registry is not consulted.
    CheckBox4.SetChecked(read(L"Startup", CheckBox4.Checked()) == 1);
}

void TForm1::WriteParams() {
    const SettingsWriter out(SettingsFilePath());

    for (int row = 0; row < kHotKeyRowCount; ++row) {
        out.Write(kHotKeysSection, kHotKeyRows[row].atomName, HotKeyField(row).HotKey());
    }
    out.Write(kOptionsSection, L"Options", RadioButtonOptions.Checked());
    out.Write(kOptionsSection, L"SurMix", RadioButtonSurMix.Checked());
    out.Write(kOptionsSection, L"KXMixer", RadioButtonKXMixer.Checked());
    out.Write(kOptionsSection, L"WinVolContr", RadioButtonWinVolContr.Checked());
    out.Write(kOptionsSection, L"DblClick", RadioGroup1.ItemIndex() == 0);
    out.Write(kOptionsSection, L"SinglClick", RadioGroup1.ItemIndex() == 1);
    out.Write(kOptionsSection, L"Lang", ComboBox1.ItemIndex() == 1);
    out.Write(kOptionsSection, L"UpFromMute", CheckBox1.Checked());
    out.Write(kOptionsSection, L"DownFromMute", CheckBox2.Checked());
    out.Write(kOptionsSection, L"ShowHint", CheckBox3.Checked());
    out.Write(kOptionsSection, L"FromState", RadioButton2.Checked());

    SetAutoStart(L"Volume", !CheckBox4.Checked());
    out.Write(kOptionsSection, L"Startup", CheckBox4.Checked());
    out.Flush();
}

}  // namespace sonaro
