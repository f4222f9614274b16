// The options window's controls as the settings model: loading and saving reach the live
// settings through them, one setting at a time.
#include <cstdlib>

#include "app/settings_file.h"
#include "ui/language_files.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

class OptionsWindowSettings final : public SettingsModel {
public:
    explicit OptionsWindowSettings(TForm1& form) : f_(form) {}

    int32_t Get(Setting setting) const override {
        if (setting >= Setting::FirstHotKey) return f_.HotKeyField(HotKeyRowOf(setting)).HotKey();
        switch (setting) {
        case Setting::ClickAction:
            for (int i = 0; i < 4; ++i) {
                if (Launcher(i).Checked()) return i;
            }
            return -1;
        case Setting::ClickMode: return f_.RadioGroup1.ItemIndex();
        case Setting::Language: return f_.ComboBox1.ItemIndex();
        case Setting::FromStateEnabled: return f_.RadioButton1.Enabled();
        case Setting::FromState: return f_.RadioButton1.Checked() ? 1 : f_.RadioButton2.Checked() ? 2 : 0;
        case Setting::Step: return f_.StepPercent();
        case Setting::MaxLevel: return f_.MaxLevelPercent();
        case Setting::MicDevices: return f_.RadioButtonMicAll.Checked();
        default: return Box(setting)->Checked();
        }
    }

    void Set(Setting setting, int32_t value) override {
        if (setting >= Setting::FirstHotKey) {
            f_.HotKeyField(HotKeyRowOf(setting)).SetHotKey(static_cast<uint16_t>(value));
            return;
        }
        switch (setting) {
        case Setting::ClickAction:
            if (value >= 0 && value < 4) Launcher(value).SetChecked(true);
            break;
        case Setting::ClickMode: f_.RadioGroup1.SetItemIndex(value); break;
        case Setting::Language:
            // 1 is the language file named in the file, where one was and is still there.
            if (value == 1 && !languageFile_.empty() && LanguageBoxItemOf(languageFile_) >= 0) {
                value = LanguageBoxItemOf(languageFile_);
            }
            // Setting the item from code runs no change handler: it is called here.
            f_.ComboBox1.SetItemIndex(value);
            f_.ComboBox1Change();
            break;
        case Setting::FromStateEnabled:
            f_.RadioButton1.SetEnabled(value != 0);
            f_.RadioButton2.SetEnabled(value != 0);
            break;
        case Setting::FromState: (value == 1 ? f_.RadioButton1 : f_.RadioButton2).SetChecked(true); break;
        case Setting::Step: f_.SetStepPercent(value); break;
        case Setting::MaxLevel: f_.SetMaxLevelPercent(value); break;
        case Setting::MicDevices: (value == 1 ? f_.RadioButtonMicAll : f_.RadioButtonMicDefault).SetChecked(true); break;
        default: Box(setting)->SetChecked(value != 0); break;
        }
    }

    std::wstring LanguageFileName() const override {
        const int file = f_.ComboBox1.ItemIndex() - static_cast<int>(std::size(kComboBox1Items));
        if (file < 0 || file >= static_cast<int>(InstalledLanguages().size())) return {};
        return InstalledLanguages()[static_cast<size_t>(file)].id;
    }

    void SetLanguageFileName(const std::wstring& name) override { languageFile_ = name; }

private:
    std::wstring languageFile_;

    const TRadioButton& Launcher(int i) const {
        const TRadioButton* launchers[] = {&f_.RadioButtonOptions, &f_.RadioButtonSurMix, &f_.RadioButtonKXMixer,
                                           &f_.RadioButtonWinVolContr};
        return *launchers[i];
    }

    // The settings held by a tick box alone: every setting that Get and Set do not name.
    const TCheckBox* Box(Setting setting) const {
        switch (setting) {
        case Setting::UpFromMute: return &f_.CheckBox1;
        case Setting::DownFromMute: return &f_.CheckBox2;
        case Setting::ShowHint: return &f_.CheckBox3;
        case Setting::Startup: return &f_.CheckBox4;
        case Setting::Wheel: return &f_.CheckBoxWheel;
        case Setting::AnyPlayer: return &f_.CheckBoxAnyPlayer;
        case Setting::Osd: return &f_.CheckBoxOsd;
        case Setting::LevelIcon: return &f_.CheckBoxLevelIcon;
        case Setting::MicIcon: return &f_.CheckBoxMicIcon;
        default: break;
        }
        // A setting this window does not hold is a slip when a setting is added.
        std::abort();
    }

    TForm1& f_;
};

}  // namespace

void TForm1::ReadParams() {
    OptionsWindowSettings settings(*this);
    // The first read is start-up's, with the controls as created: that state is what a key
    // missing from the file gives back on every later read.
    if (!createdSettings_) createdSettings_ = TakeSnapshot(settings);
    ReadSettingsFile(settings, &*createdSettings_);
    // Start-up, Cancel, the close box and About read the file: the limit is the one it holds.
    appliedMaxLevel_ = MaxLevelPercent();
}

void TForm1::WriteParams() {
    const OptionsWindowSettings settings(*this);
    WriteSettingsFile(settings);
}

}  // namespace sonaro
