#pragma once
// Every language-bearing text of the main window, its tray menu, the application title and
// the second-copy message, in English and Russian. No Windows header: checked natively.
#include <array>
#include <cstddef>
#include <cstdint>

#include "hotkeys/hotkey_code.h"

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
    // The label of a hot key row (LabelVolumeUp ...); its texts come from the hot key table.
    HotKeyLabel,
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
    HotKeyTakenHint,
    CheckBoxOsd,
    CheckBoxLevelIcon,
    CheckBoxMicIcon,
    LabelMaxLevel,
    // The microphone: the tip of its tray icon and what the display says on each mic key.
    MicOffTip,
    OsdMicOff,
    OsdMicOn,
    // A hot key label's tool tip when another row has its combination (the row's label follows),
    // and what the display says at start-up of a combination another program holds.
    HotKeySharedHint,
    OsdHotKeyHeld,
    // What the display says beside a level the limit held lower than asked (%d its per cent).
    OsdLimit,
    // Which microphones the key and the indicator act on.
    RadioButtonMicDefault,
    RadioButtonMicAll,
};

// One text of a window in both languages.
template <typename Target>
struct TextRow {
    Target target;
    const wchar_t* english;
    const wchar_t* russian;
    int hotKeyRow = -1;  // which row's label a HotKeyLabel row sets

    constexpr const wchar_t* Text(Language language) const {
        return language == Language::English ? english : russian;
    }
};

using CaptionRow = TextRow<CaptionTarget>;

namespace captions {

using enum CaptionTarget;

// Every text but the hot key labels, in the order the language routines set them.
inline constexpr CaptionRow kDesignedBeforeLabels[] = {
    {ApplicationTitle, L"Sonaro", L"Сонаро"},
    {Form1Caption, L"Sonaro", L"Сонаро"},
    {OptionsButtonOk, L"Apply", L"Применить"},
    {OptionsButtonCancel, L"Cancel", L"Отмена"},
    {TabSheet1, L"Hot Keys", L"Горячие клавиши"},
    {TabSheet2, L"Tray Icon", L"Иконка в трее"},
    {TabSheet3, L"Misc", L"Разное"},
};
inline constexpr CaptionRow kDesignedAfterLabels[] = {
    {GroupBox1, L" Run on tray icon click: ", L" По клику на иконке в трее запускать: "},
    {RadioButtonOptions, L"Options window", L"Окно настроек"},
    {RadioButtonWinVolContr, L"Windows Sonaro", L"Сонаро Windows"},
    {RadioGroup1Caption, L" Use: ", L" Для запуска использовать:  "},
    {RadioGroup1Item0, L"Double left click", L"Двойной левый клик"},
    {RadioGroup1Item1, L"Single left click", L"Одинарный левый клик"},
    {Label1, L"Programm interface language", L"Язык интерфейса (Language)"},
    {CheckBox1, L"If increasing volume from Mute then turn on sound and",
     L"При увеличении громкости в состоянии Mute включить звук и"},
    {CheckBox2, L"Turn on sound and decrease volume from current level if decreasing volume from Mute",
     L"При уменьшении громкости в состоянии Mute включить звук и уменьшить громкость от текущего значения"},
    {CheckBox3, L"Show volume information in system tray hint",
     L"Показывать информацию о громкости звука во всплывающей подсказке"},
    {RadioButton1, L"inrcease volume from 0%", L"увеличить громкость от 0%"},
    {RadioButton2, L"increase volume form current level", L"увеличить громкость от текущего значения"},
    {CheckBox4, L"Load with Windows", L"Загружать с Windows"},
    {N4Caption, L"Shutdown", L"Выключение"},
    {N4Hint, L"Shutdown Computer", L"Выключить компьютер"},
    {N3Caption, L"Reboot", L"Перезагрузка"},
    {N3Hint, L"Reboot Computer", L"Перезагрузить компьютер"},
    {N6Caption, L"Mute", L"Звук Вкл./Выкл."},
    {OptionsItem1Caption, L"Options", L"Опции"},
    {AboutItem1Caption, L"About", L"О программе"},
    {FileExitItem1Caption, L"Exit", L"Выход"},
    {InstanceMessage, L"One copy of \"Sonaro\" already running!", L"Одна копия программы \"Сонаро\" уже запущена!"},
};
// The texts of the settings beyond the design; the labels of their hot key rows follow them.
inline constexpr CaptionRow kExtras[] = {
    {TabSheet4, L"More", L"Дополнительно"},
    {CheckBoxWheel, L"Wheel over the icon", L"Колесо над иконкой"},
    {LabelStep, L"Volume step, %", L"Шаг громкости, %"},
    {CheckBoxAnyPlayer, L"Track keys for any player", L"Клавиши треков для любого плеера"},
    {HotKeyTakenHint, L"Used by another program", L"Занято другой программой"},
    {CheckBoxOsd, L"Level on the screen", L"Уровень на экране"},
    {CheckBoxLevelIcon, L"Level on the tray icon", L"Уровень на иконке"},
    {CheckBoxMicIcon, L"Microphone indicator", L"Индикатор микрофона"},
    {LabelMaxLevel, L"Volume limit, %", L"Предел, %"},
    {MicOffTip, L"Microphone is off", L"Микрофон выключен"},
    {OsdMicOff, L"Microphone off", L"Микрофон выключен"},
    {OsdMicOn, L"Microphone on", L"Микрофон включён"},
    {HotKeySharedHint, L"Already given to:", L"Уже задано для:"},
    {OsdHotKeyHeld, L"Used by another program: choose another in Options", L"Занято другой программой: выберите другое в Опциях"},
    {OsdLimit, L"Limit %d %", L"Предел %d %"},
    {RadioButtonMicDefault, L"Default microphone", L"Основной микрофон"},
    {RadioButtonMicAll, L"All microphones", L"Все микрофоны"},
};

constexpr CaptionRow LabelRow(int row) { return {HotKeyLabel, kHotKeyRows[row].english, kHotKeyRows[row].russian, row}; }

}  // namespace captions

// The designed texts come first, up to InstanceMessage; the rows after them belong to
// settings the program has beyond the design.
inline constexpr int kDesignedCaptionCount = static_cast<int>(
    std::size(captions::kDesignedBeforeLabels) + kDesignedHotKeyRowCount + std::size(captions::kDesignedAfterLabels));
inline constexpr int kCaptionCount =
    kDesignedCaptionCount + static_cast<int>(std::size(captions::kExtras)) + kHotKeyRowCount - kDesignedHotKeyRowCount;

constexpr std::array<CaptionRow, kCaptionCount> MakeCaptionTable() {
    std::array<CaptionRow, kCaptionCount> table{};
    std::size_t n = 0;
    for (const CaptionRow& r : captions::kDesignedBeforeLabels) table[n++] = r;
    for (int row = 0; row < kDesignedHotKeyRowCount; ++row) table[n++] = captions::LabelRow(row);
    for (const CaptionRow& r : captions::kDesignedAfterLabels) table[n++] = r;
    for (const CaptionRow& r : captions::kExtras) table[n++] = r;
    for (int row = kDesignedHotKeyRowCount; row < kHotKeyRowCount; ++row) table[n++] = captions::LabelRow(row);
    return table;
}

// In the order the language routines set them.
inline constexpr std::array<CaptionRow, kCaptionCount> kCaptionTable = MakeCaptionTable();

// A text by its target (not for HotKeyLabel, whose texts are the hot key table's).
constexpr const wchar_t* CaptionText(CaptionTarget target, Language language) {
    for (const CaptionRow& r : kCaptionTable) {
        if (r.target == target) return r.Text(language);
    }
    return L"";
}

// The caption a control is made with: the designed captions are the Russian ones, and the
// language routines set them all again from the stored language before the window is shown.
constexpr const wchar_t* DesignedCaption(CaptionTarget target) { return CaptionText(target, Language::Russian); }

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
