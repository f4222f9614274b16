#pragma once
// Every language-bearing text of the main window, its tray menu, the application title and
// the second-copy message, in English and Russian. No Windows header: checked natively.
#include <array>
#include <cstdint>

namespace sonaro {

enum class Language { Russian, English };

// The interface language is ComboBox1's item index: 1 is English, anything else Russian.
constexpr Language LanguageForIndex(int itemIndex) {
    return itemIndex == 1 ? Language::English : Language::Russian;
}

enum class CaptionTarget : uint8_t {
    ApplicationTitle,
    Form1Caption,
    OptionsButtonOk,
    OptionsButtonCancel,
    TabSheet1,
    TabSheet2,
    TabSheet3,
    LabelVolumeUp,
    LabelVolumeDown,
    LabelVolumeMute,
    LabelReboot,
    LabelShutdown,
    LabelWinampNext,
    LabelWinampPrev,
    GroupBox1,
    RadioButtonOptions,
    RadioButtonWinVolContr,
    RadioGroup1Caption,
    RadioGroup1Item0,
    RadioGroup1Item1,
    Label1,
    CheckBox1,
    CheckBox2,
    CheckBox3,
    RadioButton1,
    RadioButton2,
    CheckBox4,
    N4Caption,
    N4Hint,
    N3Caption,
    N3Hint,
    N6Caption,
    OptionsItem1Caption,
    AboutItem1Caption,
    FileExitItem1Caption,
    InstanceMessage,
    // Beyond the design: the page "More" and what it holds.
    TabSheet4,
    CheckBoxWheel,
    LabelStep,
    CheckBoxAnyPlayer,
    LabelPlayPause,
    LabelNextDevice,
    HotKeyTakenHint,
    CheckBoxOsd,
    CheckBoxLevelIcon,
};

// One text of a window in both languages.
template <typename Target>
struct TextRow {
    Target target;
    const wchar_t* english;
    const wchar_t* russian;

    constexpr const wchar_t* Text(Language language) const {
        return language == Language::English ? english : russian;
    }
};

using CaptionRow = TextRow<CaptionTarget>;

// The designed texts come first, up to InstanceMessage; the rows after them belong to
// settings the program has beyond the design.
inline constexpr int kDesignedCaptionCount = 36;
inline constexpr int kCaptionCount = 45;

// In the order the language routines set them.
extern const std::array<CaptionRow, kCaptionCount> kCaptionTable;

// The designed (Russian) texts that differ from what the Russian routine sets: the group box
// is designed with two blanks after its colon, the routine sets one.
inline constexpr const wchar_t* kGroupBox1DesignedCaption = L" По клику на иконке в трее запускать:  ";

// Texts no language routine touches.
inline constexpr const wchar_t* kRadioButtonSurMixCaption = L"Creative Surround Mixer";
inline constexpr const wchar_t* kRadioButtonKXMixerCaption = L"kX Mixer (kX Project Mixer)";
inline constexpr const wchar_t* kComboBox1Items[2] = {L"Русский (Rus)", L"Английский (Eng)"};
inline constexpr const wchar_t* kMenuSeparator = L"-";

// The title the application has before the settings are read.
inline constexpr const wchar_t* kInitialApplicationTitle = L"Сонаро";

}  // namespace sonaro
