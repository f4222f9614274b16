/*
 * Keeps one constant table of captions for windows, menu items, the application title and the
 * second-copy message, each with its English and Russian text side by side. Each row names its
 * target, and TextRow::Text gives the English pointer only for Language::English and the Russian
 * one otherwise. Through LanguageForIndex, any language box item other than 1 selects the Russian
 * column.
 */
#include "ui/language_tables.h"

namespace sonaro {

using enum CaptionTarget;

// None of these rows sets hotKeyRow, so each keeps its default of -1. For example, for
// OptionsButtonOk, Text(Language::English) yields "Apply" and Text(Language::Russian) yields
// "Применить". All texts are wide string literals, so the rows hold pointers with static lifetime
// and nothing needs freeing.
const std::array<CaptionRow, kCaptionCount> kCaptionTable{{
    {ApplicationTitle, L"Sonaro", L"Сонаро"},
    {Form1Caption, L"Sonaro", L"Сонаро"},
    {OptionsButtonOk, L"Apply", L"Применить"},
    {OptionsButtonCancel, L"Cancel", L"Отмена"},
    {TabSheet1, L"Hot Keys", L"Горячие клавиши"},
    {TabSheet2, L"Tray Icon", L"Иконка в трее"},
    {TabSheet3, L"Misc", L"Разное"},
    {LabelVolumeUp, L"Increase volume", L"Увеличить громкость"},
    {LabelVolumeDown, L"Decrease volume", L"Уменьшить громкость"},
    {LabelVolumeMute, L"Mute (Sound On/Off)", L"Включить/выключить звук"},
    {LabelReboot, L"Reboot computer", L"Перезагрузить компьютер"},
    {LabelShutdown, L"Shutdown computer", L"Выключить компьютер"},
    {LabelWinampNext, L"Winamp/QCD next track", L"След. трек в Winamp/QCD"},
    {LabelWinampPrev, L"Winamp/QCD previous track", L"Пред. трек в Winamp/QCD"},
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
}};

}  // namespace sonaro
