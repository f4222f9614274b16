// The options window: its layout, showing and hiding, Apply, Cancel, the close box and the
// live settings.
#include "test_support.h"  // windows.h first

#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/language_tables.h"
#include "ui/shellUnit2.h"
#include "ui/ui_rules.h"

namespace sonaro::testing {
namespace {

// Adds nothing to MainWindowTest, so each test here gets that fixture's form() and helpers as they
// are.
class OptionsWindow : public MainWindowTest {};

// The buffer is zeroed before the call, so a failed GetClassNameW yields an empty name rather than
// garbage; longer class names are cut to 63 characters.
std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

TEST_F(OptionsWindow, LayoutMatchesTheDesign) {
    TForm1& f = form();
    // Each row gives a control's expected parent, its place in that parent's client coordinates,
    // and its caption; a null caption skips the caption check, while L"" demands an empty one.
    const struct {
        const TControl* control;
        const TControl* parent;  // nullptr: the window itself
        int left, top, width, height;
        const wchar_t* caption;
    } rows[] = {
        {&f.PageControlOptions, nullptr, 8, 8, 296, 212, nullptr},
        {&f.PanelOptions, &f.TabSheet1, 2, 2, 284, 180, L""},
        {&f.LabelVolumeUp, &f.PanelOptions, 38, 11, 111, 13, L"Увеличить громкость"},
        {&f.LabelVolumeDown, &f.PanelOptions, 33, 35, 116, 13, L"Уменьшить громкость"},
        {&f.LabelVolumeMute, &f.PanelOptions, 13, 59, 136, 13, L"Включить/выключить звук"},
        {&f.LabelReboot, &f.PanelOptions, 12, 83, 137, 13, L"Перезагрузить компьютер"},
        {&f.LabelShutdown, &f.PanelOptions, 32, 107, 117, 13, L"Выключить компьютер"},
        {&f.LabelWinampNext, &f.PanelOptions, 16, 131, 133, 13, L"След. трек в Winamp/QCD"},
        {&f.LabelWinampPrev, &f.PanelOptions, 15, 155, 134, 13, L"Пред. трек в Winamp/QCD"},
        {&f.HotKeyVolumeUp, &f.PanelOptions, 155, 8, 121, 19, nullptr},
        {&f.HotKeyVolumeDown, &f.PanelOptions, 155, 32, 121, 19, nullptr},
        {&f.HotKeyVolumeMute, &f.PanelOptions, 155, 56, 121, 19, nullptr},
        {&f.HotKeyReboot, &f.PanelOptions, 155, 80, 121, 19, nullptr},
        {&f.HotKeyShutdown, &f.PanelOptions, 155, 104, 121, 19, nullptr},
        {&f.HotKeyWinampNext, &f.PanelOptions, 155, 128, 121, 19, nullptr},
        {&f.HotKeyWinampPrev, &f.PanelOptions, 155, 152, 121, 19, nullptr},
        {&f.DblClickPanel, &f.TabSheet2, 2, 2, 284, 180, L""},
        {&f.GroupBox1, &f.DblClickPanel, 8, 5, 267, 85, kGroupBox1DesignedCaption},
        {&f.RadioButtonOptions, &f.GroupBox1, 8, 16, 145, 17, L"Окно настроек"},
        {&f.RadioButtonSurMix, &f.GroupBox1, 8, 32, 137, 17, L"Creative Surround Mixer"},
        {&f.RadioButtonKXMixer, &f.GroupBox1, 8, 48, 153, 17, L"kX Mixer (kX Project Mixer)"},
        {&f.RadioButtonWinVolContr, &f.GroupBox1, 8, 64, 185, 17, L"Сонаро Windows"},
        {&f.RadioGroup1, &f.DblClickPanel, 8, 94, 267, 52, L" Для запуска использовать:  "},
        {&f.CheckBox3, &f.DblClickPanel, 8, 149, 265, 25,
         L"Показывать информацию о громкости звука во всплывающей подсказке"},
        {&f.Panel1, &f.TabSheet3, 2, 2, 284, 180, L""},
        {&f.Label1, &f.Panel1, 8, 16, 149, 13, L"Язык интерфейса (Language)"},
        {&f.CheckBox4, &f.Panel1, 8, 41, 137, 17, L"Загружать с Windows"},
        {&f.CheckBox1, &f.Panel1, 8, 64, 249, 31, L"При увеличении громкости в состоянии Mute включить звук и"},
        {&f.RadioButton1, &f.Panel1, 24, 93, 161, 17, L"увеличить громкость от 0%"},
        {&f.RadioButton2, &f.Panel1, 24, 109, 249, 17, L"увеличить громкость от текущего значения"},
        {&f.CheckBox2, &f.Panel1, 8, 132, 265, 41,
         L"При уменьшении громкости в состоянии Mute включить звук и уменьшить громкость от текущего значения"},
        {&f.OptionsButtonOk, nullptr, 144, 224, 75, 25, L"Применить"},
        {&f.OptionsButtonCancel, nullptr, 229, 224, 75, 25, L"Отмена"},
    };
    for (const auto& r : rows) {
        // A null parent in the table stands for the options window itself, so its handle is the
        // expected parent.
        const HWND parent = r.parent ? r.parent->Handle : f.Handle;
        // The caption goes into every failure message to identify the row; rows whose caption is
        // empty print a blank there.
        EXPECT_EQ(GetParent(r.control->Handle), parent) << Narrow(r.control->Caption());
        const RECT place = r.control->PlaceInParent();
        EXPECT_EQ(place.left, r.left) << Narrow(r.control->Caption());
        EXPECT_EQ(place.top, r.top) << Narrow(r.control->Caption());
        EXPECT_EQ(place.right - place.left, r.width) << Narrow(r.control->Caption());
        // Combo boxes are left out of the height check here; the edit-field height is checked on
        // its own below through GetWindowRect.
        if (ClassOf(r.control->Handle) != L"ComboBox") {
            EXPECT_EQ(place.bottom - place.top, r.height) << Narrow(r.control->Caption());
        }
        if (r.caption) {
            EXPECT_EQ(r.control->Caption(), r.caption);
        }
    }
    // The combo box shows 21 pixels of edit field.
    RECT combo;
    GetWindowRect(f.ComboBox1.Handle, &combo);
    EXPECT_EQ(combo.bottom - combo.top, 21);
    // Hot key fields must be the common control class, whose combination values the keyboard tests
    // read and set.
    EXPECT_EQ(ClassOf(f.HotKeyVolumeUp.Handle), L"msctls_hotkey32");

    RECT client;
    GetClientRect(f.Handle, &client);
    // The client size follows from the layout: 8 + 296 + 8 = 312 across, and the buttons end at
    // 224 + 25 = 249 with 6 pixels below them, giving 255; the Cancel button's right edge at 229 +
    // 75 = 304 lines up with the page control's edge at 8 + 296.
    EXPECT_EQ(client.right, 312);
    EXPECT_EQ(client.bottom, 255);
    const LONG_PTR style = GetWindowLongPtrW(f.Handle, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    // A fixed dialog frame: the system menu keeps the close box, but the window cannot be
    // minimised, maximised or resized.
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_EQ(f.PageControlOptions.PageCaption(0), L"Горячие клавиши");
    EXPECT_EQ(f.PageControlOptions.PageCaption(1), L"Иконка в трее");
    EXPECT_EQ(f.PageControlOptions.PageCaption(2), L"Разное");
    // One entry per interface language.
    EXPECT_EQ(SendMessageW(f.ComboBox1.Handle, CB_GETCOUNT, 0, 0), 2);
    EXPECT_TRUE(SendMessageW(f.Handle, WM_GETICON, ICON_SMALL, 0) != 0);
}

// The tab-stop children of a parent in the order Tab visits them.
std::vector<HWND> TabOrder(HWND parent) {
    std::vector<HWND> order;
    // GW_CHILD and then GW_HWNDNEXT walk only the direct children in Z order, the order dialog
    // navigation visits them; children of nested containers are not included.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) order.push_back(child);
    }
    return order;
}

TEST_F(OptionsWindow, TabOrderFollowsTheDesign) {
    TForm1& f = form();
    // Only three direct children of the window are tab stops, and the page control is the first of
    // them, ahead of both buttons.
    EXPECT_EQ(TabOrder(f.Handle), (std::vector<HWND>{f.PageControlOptions.Handle, f.OptionsButtonOk.Handle,
                                                     f.OptionsButtonCancel.Handle}));
    std::vector<HWND> hotKeys;
    // HotKeyField rows 0 to 6 must match the seven fields on the first page, in that order.
    for (int row = 0; row < 7; ++row) hotKeys.push_back(f.HotKeyField(row).Handle);
    EXPECT_EQ(TabOrder(f.PanelOptions.Handle), hotKeys);
    // Containers are not tab stops themselves; within them the order is the design's.
    std::vector<HWND> page2;
    for (HWND child = GetWindow(f.DblClickPanel.Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        page2.push_back(child);
    }
    // The child order here differs from the on-screen order: RadioGroup1 sits below GroupBox1 yet
    // comes first, so this checks the design's sequence, not positions.
    EXPECT_EQ(page2, (std::vector<HWND>{f.RadioGroup1.Handle, f.GroupBox1.Handle, f.CheckBox3.Handle}));
    std::vector<HWND> group;
    for (HWND child = GetWindow(f.GroupBox1.Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        group.push_back(child);
    }
    // Again the design's order, not the top-to-bottom one: the fourth button from the top comes
    // first here, and the top one third.
    EXPECT_EQ(group, (std::vector<HWND>{f.RadioButtonWinVolContr.Handle, f.RadioButtonSurMix.Handle,
                                        f.RadioButtonOptions.Handle, f.RadioButtonKXMixer.Handle}));
    std::vector<HWND> misc;
    for (HWND child = GetWindow(f.Panel1.Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The label is skipped because it takes no focus; every other child of the page is checked
        // in sequence.
        if (child != f.Label1.Handle) misc.push_back(child);
    }
    EXPECT_EQ(misc, (std::vector<HWND>{f.ComboBox1.Handle, f.CheckBox1.Handle, f.CheckBox2.Handle,
                                       f.RadioButton1.Handle, f.RadioButton2.Handle, f.CheckBox4.Handle}));
}

TEST_F(OptionsWindow, ControlsHoldTheirDesignedStateBeforeTheWindowIsEverShown) {
    TForm1& f = form();
    EXPECT_FALSE(IsWindowVisible(f.Handle));
    EXPECT_TRUE(f.RadioButtonOptions.Checked());
    EXPECT_FALSE(f.RadioButtonSurMix.Checked() || f.RadioButtonKXMixer.Checked() || f.RadioButtonWinVolContr.Checked());
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), -1);
    EXPECT_EQ(f.ComboBox1.ItemIndex(), -1);
    EXPECT_FALSE(f.RadioButton1.Checked() || f.RadioButton2.Checked());
    // Both buttons stay disabled until CheckBox1 is ticked, as the next tests show.
    EXPECT_FALSE(f.RadioButton1.Enabled() || f.RadioButton2.Enabled());
    // The flag is still false here; ShowOptionsWindow sets it, as checked further down.
    EXPECT_FALSE(f.OptionsShownOnce);
}

TEST_F(OptionsWindow, RadioButtonsExcludeTheirSiblingsOnly) {
    TForm1& f = form();
    Click(f.RadioButtonSurMix);
    EXPECT_TRUE(f.RadioButtonSurMix.Checked());
    EXPECT_FALSE(f.RadioButtonOptions.Checked());
    Click(f.RadioGroup1.Items[1]);
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), 1);
    EXPECT_TRUE(f.RadioButtonSurMix.Checked());  // another group is untouched
    // SetChecked from code still clears the other buttons in GroupBox1 but leaves RadioGroup1's
    // index alone.
    f.RadioButtonKXMixer.SetChecked(true);  // from code, as the settings loader does
    EXPECT_FALSE(f.RadioButtonSurMix.Checked());
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), 1);
}

TEST_F(OptionsWindow, CheckBox1EnablesTheTwoButtonsThatCompleteItsSentence) {
    TForm1& f = form();
    Click(f.CheckBox1);
    EXPECT_TRUE(f.CheckBox1.Checked());
    EXPECT_TRUE(f.RadioButton1.Enabled());
    EXPECT_TRUE(f.RadioButton2.Enabled());
    // Enabling the two buttons leaves their checked state as it was.
    EXPECT_FALSE(f.RadioButton1.Checked());  // the tick is not touched
    Click(f.CheckBox1);
    EXPECT_FALSE(f.RadioButton1.Enabled());
    EXPECT_FALSE(f.RadioButton2.Enabled());
}

TEST_F(OptionsWindow, ShowingCentresOnTheFirstPageAndHidesAbout) {
    TForm1& f = form();
    f.ReadParams();
    // A page other than the first is chosen on purpose, so the test can show that
    // ShowOptionsWindow returns to page 0.
    f.PageControlOptions.SetActivePageIndex(2);
    f.ShowOptionsWindow();
    EXPECT_TRUE(IsWindowVisible(f.Handle));
    EXPECT_TRUE(f.OptionsShownOnce);
    EXPECT_TRUE(Application.ShowMainForm);
    EXPECT_EQ(f.PageControlOptions.ActivePageIndex(), 0);
    EXPECT_TRUE(IsWindowVisible(f.TabSheet1.Handle));
    EXPECT_FALSE(IsWindowVisible(f.TabSheet3.Handle));
    RECT rc;
    GetWindowRect(f.Handle, &rc);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    // The expected corner comes from the screen size and the window's own outer size, through
    // CenteredHalfEven.
    EXPECT_EQ(rc.left, CenteredHalfEven(GetSystemMetrics(SM_CXSCREEN), width));
    EXPECT_EQ(rc.top, CenteredHalfEven(GetSystemMetrics(SM_CYSCREEN), height));

    f.HideOptionsWindow();
    EXPECT_FALSE(IsWindowVisible(f.Handle));
    // Hiding also hides the application's own window and clears ShowMainForm, undoing what showing
    // set.
    EXPECT_FALSE(IsWindowVisible(Application.Handle()));
    EXPECT_FALSE(Application.ShowMainForm);
    EXPECT_EQ(f.PageControlOptions.ActivePageIndex(), 0);
}

TEST_F(OptionsWindow, ChangesActAtOnceAndCancelOrTheCloseBoxRestoreTheFile) {
    TForm1& f = form();
    // The file gives ShowHint=0, KXMixer=1 and SinglClick=1, which the checks below read back as
    // CheckBox3 unticked, the kX Mixer button checked and RadioGroup1 at index 1.
    WriteWholeFile(settingsPath, "[Options]\r\nShowHint=0\r\nLang=0\r\nKXMixer=1\r\nSinglClick=1\r\n");
    f.ReadParams();
    MSG quit;
    // Any WM_QUIT already queued is removed first, so the check in the loop sees only a quit
    // posted by one of the three ways of closing.
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // Way 0 is Cancel, way 1 a plain SC_CLOSE, and way 2 an SC_CLOSE whose low four bits are set,
    // which Windows reserves; the window must ignore them when matching the command.
    for (int way = 0; way < 3; ++way) {
        f.ShowOptionsWindow();
        Click(f.CheckBox3);
        Click(f.RadioButtonWinVolContr);
        Click(f.RadioGroup1.Items[0]);
        // The edits show at once, before any Apply.
        EXPECT_TRUE(f.CheckBox3.Checked());
        EXPECT_EQ(f.RadioGroup1.ItemIndex(), 0);
        if (way == 0) Click(f.OptionsButtonCancel);
        if (way == 1) SendMessageW(f.Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (way == 2) SendMessageW(f.Handle, WM_SYSCOMMAND, SC_CLOSE | 2, 0);  // the low bits are the system's
        EXPECT_FALSE(IsWindowVisible(f.Handle)) << way;
        EXPECT_FALSE(f.CheckBox3.Checked()) << way;
        EXPECT_TRUE(f.RadioButtonKXMixer.Checked()) << way;
        EXPECT_EQ(f.RadioGroup1.ItemIndex(), 1) << way;
        EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the close box never ends the program";
        EXPECT_NE(f.Handle, nullptr);
    }
    // Byte-for-byte the same content as written above, so none of the three ways leaves the edits
    // in the file.
    EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), "[Options]\r\nShowHint=0\r\nLang=0\r\nKXMixer=1\r\nSinglClick=1\r\n");
}

// A portable copy's first run has no settings file: Cancel still discards the edits, and the
// next Apply saves none of them.
TEST_F(OptionsWindow, CancelDiscardsEditsWithoutASettingsFile) {
    TForm1& f = form();
    // With no file, ReadParams leaves the defaults in place: empty hot keys, CheckBox3 unticked
    // and RadioGroup1 at -1, which Cancel must bring back.
    f.ReadParams();  // start-up, no file
    f.ShowOptionsWindow();
    f.HotKeyField(0).SetHotKey(0xC026);
    f.HotKeyField(9).SetHotKey(0xC04D);
    Click(f.CheckBox3);
    Click(f.RadioGroup1.Items[1]);
    Click(f.OptionsButtonCancel);
    EXPECT_EQ(f.HotKeyField(0).HotKey(), 0);
    EXPECT_EQ(f.HotKeyField(9).HotKey(), 0);
    EXPECT_FALSE(f.CheckBox3.Checked());
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), -1);
    // Cancel creates no settings file.
    EXPECT_EQ(GetFileAttributesW(settingsPath.c_str()), INVALID_FILE_ATTRIBUTES);

    f.ShowOptionsWindow();
    Click(f.OptionsButtonOk);
    const std::string saved = Narrow(ReadWholeFile(settingsPath));
    // The cancelled edits are gone from the saved file; RadioGroup1's index of -1 is written as
    // SinglClick=0.
    for (const char* line : {"HotKeyVolumeUp=0\r\n", "HotKeyMicMute=0\r\n", "ShowHint=0\r\n", "SinglClick=0\r\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    }
}

TEST_F(OptionsWindow, ApplySavesRefreshesTheTrayAndHides) {
    TForm1& f = form();
    f.ReadParams();
    f.ShowOptionsWindow();
    Click(f.CheckBox3);
    Click(f.OptionsButtonOk);
    EXPECT_FALSE(IsWindowVisible(f.Handle));
    EXPECT_NE(Narrow(ReadWholeFile(settingsPath)).find("ShowHint=1\r\n"), std::string::npos);
    ASSERT_FALSE(TrayRecorder::Calls.empty());
    // Apply changes the existing tray icon instead of adding another, and the tip reflects the
    // newly ticked hint option.
    EXPECT_EQ(TrayRecorder::Calls.back().operation, DWORD(NIM_MODIFY));
    // rfind with position 0 matches only at the start, so this is a prefix check that ignores the
    // volume figure after it.
    EXPECT_EQ(TrayRecorder::Calls.back().tip.rfind(L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: ", 0), 0u);
}

// Gathers 36 texts in a fixed order: the title, the instance message and the window caption, 22
// control captions, three page captions, six menu captions and two menu hints; expectedEnglish
// must follow the same order.
std::vector<std::wstring> AllTexts(TForm1& f) {
    std::vector<std::wstring> texts{Application.Title(), InstanceMessage};
    wchar_t caption[128];
    GetWindowTextW(f.Handle, caption, 128);
    texts.push_back(caption);
    const TControl* controls[] = {&f.OptionsButtonOk, &f.OptionsButtonCancel, &f.LabelVolumeUp, &f.LabelVolumeDown,
                                  &f.LabelVolumeMute, &f.LabelReboot, &f.LabelShutdown, &f.LabelWinampNext,
                                  &f.LabelWinampPrev, &f.GroupBox1, &f.RadioButtonOptions,
                                  &f.RadioButtonWinVolContr, &f.RadioGroup1, &f.RadioGroup1.Items[0],
                                  &f.RadioGroup1.Items[1], &f.Label1, &f.CheckBox1, &f.CheckBox2, &f.CheckBox3,
                                  &f.RadioButton1, &f.RadioButton2, &f.CheckBox4};
    for (const TControl* c : controls) texts.push_back(c->Caption());
    for (int i = 0; i < 3; ++i) texts.push_back(f.PageControlOptions.PageCaption(i));
    // Menu captions are read through the popup menu's handle.
    const HMENU menu = f.PopupMenu1.get();
    for (const TMenuItem* item : {&f.N4, &f.N3, &f.N6, &f.OptionsItem1, &f.AboutItem1, &f.FileExitItem1}) {
        texts.push_back(item->Caption(menu));
    }
    texts.push_back(f.N4.Hint);
    texts.push_back(f.N3.Hint);
    return texts;
}

TEST_F(OptionsWindow, TheLanguageSwitchesEveryCaptionAtOnceAndBack) {
    TForm1& f = form();
    f.ReadParams();
    const std::vector<std::wstring> russian = AllTexts(f);
    f.RadioGroup1.SetItemIndex(1);
    f.CheckBox1.SetChecked(true);

    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE command is sent by hand to run
    // the language switch.
    SendMessageW(f.ComboBox1.Handle, CB_SETCURSEL, 1, 0);
    SendMessageW(f.Handle, WM_COMMAND, MAKEWPARAM(idComboBox1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(f.ComboBox1.Handle));
    const std::vector<std::wstring> english = AllTexts(f);
    const std::vector<std::wstring> expectedEnglish = {
        L"Sonaro", L"One copy of \"Sonaro\" already running!", L"Sonaro", L"Apply", L"Cancel", L"Increase volume",
        L"Decrease volume", L"Mute (Sound On/Off)", L"Reboot computer", L"Shutdown computer",
        L"Winamp/QCD next track", L"Winamp/QCD previous track", L" Run on tray icon click: ", L"Options window",
        L"Windows Sonaro", L" Use: ", L"Double left click", L"Single left click", L"Programm interface language",
        L"If increasing volume from Mute then turn on sound and",
        L"Turn on sound and decrease volume from current level if decreasing volume from Mute",
        L"Show volume information in system tray hint", L"inrcease volume from 0%",
        L"increase volume form current level", L"Load with Windows", L"Hot Keys", L"Tray Icon", L"Misc", L"Shutdown",
        L"Reboot", L"Mute", L"Options", L"About", L"Exit", L"Shutdown Computer", L"Reboot Computer"};
    EXPECT_EQ(english, expectedEnglish);
    // Switching the language changes no option.
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), 1);
    EXPECT_TRUE(f.CheckBox1.Checked());
    // This button's caption is left out of AllTexts and stays the same in both languages.
    EXPECT_EQ(f.RadioButtonSurMix.Caption(), L"Creative Surround Mixer");

    SendMessageW(f.ComboBox1.Handle, CB_SETCURSEL, 0, 0);
    SendMessageW(f.Handle, WM_COMMAND, MAKEWPARAM(idComboBox1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(f.ComboBox1.Handle));
    EXPECT_EQ(AllTexts(f), russian);
    // GroupBox1's caption after switching back is the Russian runtime text, not the designed
    // caption used in the layout table.
    EXPECT_EQ(f.GroupBox1.Caption(), L" По клику на иконке в трее запускать: ");
}

TEST_F(OptionsWindow, TypingIntoTheLanguageBoxLeavesNoItemSelected) {
    TForm1& f = form();
    // Lang=1 selects English, which the title check confirms before typing.
    WriteWholeFile(settingsPath, "[Options]\r\nLang=1\r\n");
    f.ReadParams();
    ASSERT_EQ(Application.Title(), L"Sonaro");
    // The combo box's first child is its edit field, which receives the typed character directly.
    const HWND edit = GetWindow(f.ComboBox1.Handle, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_CHAR, L'x', 0);
    // Typed text clears the selection, and no selected item is read as Russian, so the title
    // switches back.
    EXPECT_EQ(f.ComboBox1.ItemIndex(), -1);
    EXPECT_EQ(Application.Title(), L"Сонаро");
    // Apply stores Russian.
    f.WriteParams();
    // An index of -1 is stored as Lang=0.
    EXPECT_NE(Narrow(ReadWholeFile(settingsPath)).find("Lang=0\r\n"), std::string::npos);
}

TEST_F(OptionsWindow, TypingInTheLanguageBoxKeepsTheCaretWhereTheUserTypes) {
    // Positions count characters in the edit field; without `before`, the field holds item 1's
    // text, "Английский (Eng)", which is 16 characters long.
    const struct {
        const char* what;
        const wchar_t* before;  // the edit field's text, with item 1 selected
        bool listOpen;
        DWORD from, to;  // the caret, or the marked part of the text
        const wchar_t* typed;
        const wchar_t* after;
        DWORD caret;
    } cases[] = {
        {"in the middle", nullptr, false, 3, 3, L"xy", L"Ангxyлийский (Eng)", 5},
        {"at the start", nullptr, false, 0, 0, L"x", L"xАнглийский (Eng)", 1},
        {"over a marked part", nullptr, false, 3, 6, L"x", L"Ангxский (Eng)", 4},
        {"at the end", nullptr, false, 16, 16, L"!", L"Английский (Eng)!", 17},
        // With the list open, text that begins like an item selects it, which is undone.
        {"making an item's text, list open", L"Рсский (Rus)", true, 1, 1, L"у", L"Русский (Rus)", 2},
    };
    TForm1& f = form();
    const HWND edit = GetWindow(f.ComboBox1.Handle, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    for (const auto& c : cases) {
        // Each case starts again from Lang=1, so item 1 is selected and the title is English.
        WriteWholeFile(settingsPath, "[Options]\r\nLang=1\r\n");
        f.ReadParams();
        f.ShowOptionsWindow();
        // Page index 2 holds the combo box, so the field is visible and can take the focus.
        f.PageControlOptions.SetActivePageIndex(2);
        ASSERT_EQ(Application.Title(), L"Sonaro") << c.what;
        if (c.before) f.ComboBox1.SetCaption(c.before);
        // In the last case, typing "у" turns "Рсский (Rus)" into item 0's exact text while the
        // list is open; the selection that follows must not stay.
        if (c.listOpen) SendMessageW(f.ComboBox1.Handle, CB_SHOWDROPDOWN, TRUE, 0);
        SetFocus(edit);
        // The caret or mark is set only after the focus arrives.
        SendMessageW(f.ComboBox1.Handle, CB_SETEDITSEL, 0, MAKELPARAM(c.from, c.to));

        // An lParam of 1 gives each WM_CHAR a repeat count of one.
        for (const wchar_t* ch = c.typed; *ch; ++ch) SendMessageW(edit, WM_CHAR, *ch, 1);

        // 99 is outside every expected position, so a reply that never fills these fails the
        // check.
        DWORD start = 99, end = 99;
        SendMessageW(f.ComboBox1.Handle, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.caret) << c.what;
        EXPECT_EQ(end, c.caret) << c.what;
        EXPECT_EQ(f.ComboBox1.Caption(), c.after) << c.what;
        EXPECT_EQ(f.ComboBox1.ItemIndex(), -1) << c.what;
        // ComboBox1Change ran: no item selected reads as Russian.
        EXPECT_EQ(Application.Title(), L"Сонаро") << c.what;
        // The list is closed again so the next case starts with it shut.
        if (c.listOpen) SendMessageW(f.ComboBox1.Handle, CB_SHOWDROPDOWN, FALSE, 0);
        f.HideOptionsWindow();
    }
}

TEST_F(OptionsWindow, ScreenshotsOfEveryPageInBothLanguages) {
    TForm1& f = form();
    f.ReadParams();
    for (int english = 0; english < 2; ++english) {
        // The language is picked by index and applied by calling ComboBox1Change directly, without
        // sending any notification.
        f.ComboBox1.SetItemIndex(english);
        f.ComboBox1Change();
        f.ShowOptionsWindow();
        // Four pages per language, saved as options-ru-page1.bmp through options-en-page4.bmp.
        for (int page = 0; page < 4; ++page) {
            f.PageControlOptions.SetActivePageIndex(page);
            // Every child is invalidated, erased and painted at once, and queued messages are
            // pumped, before the window is captured.
            RedrawWindow(f.Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            PumpMessages(300);
            const std::wstring name = std::wstring(L"options-") + (english ? L"en" : L"ru") + L"-page" +
                                      std::to_wstring(page + 1) + L".bmp";
            EXPECT_TRUE(SaveWindowShot(f.Handle, ArtifactPath(name)));
        }
        f.HideOptionsWindow();
    }
}

}  // namespace
}  // namespace sonaro::testing
