// The options window's page "More" and the section Extras of the settings file: the display,
// the level and microphone icons, the wheel, the volume step and limit, the track keys for any
// player and the six hot keys beyond the designed seven.
#include "test_support.h"  // windows.h first

#include <commctrl.h>

#include <string>
#include <vector>

#include "hotkeys/hotkey_code.h"
#include "sound/master_volume.h"
#include "sound/sound_commands.h"

namespace sonaro::testing {
namespace {

class MorePage : public MainWindowTest {
protected:
    // Every control of the page away from its default, as a user might leave it.
    void ChangeEverything() {
        form().CheckBoxWheel.SetChecked(false);
        form().SetStepPercent(7);
        form().CheckBoxAnyPlayer.SetChecked(false);
        form().HotKeyPlayPause.SetHotKey(0xC050);
        form().HotKeyNextDevice.SetHotKey(0xA04E);
        form().CheckBoxOsd.SetChecked(false);
        form().CheckBoxLevelIcon.SetChecked(false);
        form().CheckBoxMicIcon.SetChecked(false);
        form().SetMaxLevelPercent(42);
        form().HotKeyMicMute.SetHotKey(0xC04D);
        form().HotKeyAppVolumeUp.SetHotKey(0xA026);
        form().HotKeyAppVolumeDown.SetHotKey(0xA028);
        form().HotKeyAppMute.SetHotKey(0xA04D);
        form().RadioButtonMicAll.SetChecked(true);
    }
};

// Checks the fourth page's layout against fixed pixel places in its panel, the parent chain from
// the page control down to the panel, the two number fields with their arrows, and the window
// class of the hot key fields.
TEST_F(MorePage, TheFourthPageHoldsItsControlsInTwoColumns) {
    TForm1& f = form();
    // The page's controls are checked only after this call; the other tests that look at handles
    // or arrows call it too.
    f.MakeMorePage();  // as the window's first show makes it
    // The index is zero-based, so 3 is the fourth tab. The Russian caption is expected without
    // setting the language here, while the captions test below picks English with item 1 and
    // Russian with item 0.
    EXPECT_EQ(f.PageControlOptions.PageCaption(3), L"Дополнительно");
    // The page control holds TabSheet4 and TabSheet4 holds PanelMore, which is the parent every
    // control of the page is checked against below.
    EXPECT_EQ(GetParent(f.TabSheet4.Handle), f.PageControlOptions.Handle);
    EXPECT_EQ(GetParent(f.PanelMore.Handle), f.TabSheet4.Handle);
    // The tick boxes and the microphones' choice at the top, the two numbers below them, then the
    // hot keys two to a row, each label above its field.
    const struct {
        // Each row gives the control's expected left, top, width and height in the panel's
        // coordinates, plus its caption, or nullptr where the caption is not compared.
        const TControl* control;
        int left, top, width, height;
        const wchar_t* caption;
    } rows[] = {
        {&f.CheckBoxOsd, 8, 1, 132, 14, L"Уровень на экране"},
        {&f.CheckBoxLevelIcon, 146, 1, 132, 14, L"Уровень на иконке"},
        {&f.CheckBoxMicIcon, 8, 15, 132, 14, L"Индикатор микрофона"},
        {&f.CheckBoxWheel, 146, 15, 132, 14, L"Колесо над иконкой"},
        {&f.CheckBoxAnyPlayer, 8, 29, 268, 14, L"Клавиши треков для любого плеера"},
        {&f.RadioButtonMicDefault, 8, 43, 132, 14, L"Основной микрофон"},
        {&f.RadioButtonMicAll, 146, 43, 132, 14, L"Все микрофоны"},
        {&f.LabelStep, 8, 61, 92, 13, L"Шаг громкости, %"},
        {&f.LabelMaxLevel, 146, 61, 78, 13, L"Предел, %"},
        {&f.LabelPlayPause, 8, 78, 130, 13, L"Пуск/пауза"},
        {&f.HotKeyPlayPause, 8, 92, 130, 19, nullptr},
        {&f.LabelNextDevice, 146, 78, 130, 13, L"След. устройство вывода"},
        {&f.HotKeyNextDevice, 146, 92, 130, 19, nullptr},
        {&f.LabelMicMute, 8, 111, 130, 13, L"Микрофон вкл./выкл."},
        {&f.HotKeyMicMute, 8, 125, 130, 19, nullptr},
        {&f.LabelAppVolumeUp, 146, 111, 130, 13, L"Активное окно громче"},
        {&f.HotKeyAppVolumeUp, 146, 125, 130, 19, nullptr},
        {&f.LabelAppVolumeDown, 8, 144, 130, 13, L"Активное окно тише"},
        {&f.HotKeyAppVolumeDown, 8, 158, 130, 19, nullptr},
        {&f.LabelAppMute, 146, 144, 130, 13, L"Звук активного окна"},
        {&f.HotKeyAppMute, 146, 158, 130, 19, nullptr},
    };
    // Controls are placed relative to the panel, so the panel's own width and height are the
    // bounds that each right and bottom edge must stay within.
    const RECT panel = f.PanelMore.PlaceInParent();
    std::vector<RECT> places;
    for (const auto& r : rows) {
        const std::string name = Narrow(r.control->Caption());
        EXPECT_EQ(GetParent(r.control->Handle), f.PanelMore.Handle) << name;
        const RECT place = r.control->PlaceInParent();
        EXPECT_EQ(place.left, r.left) << name;
        EXPECT_EQ(place.top, r.top) << name;
        EXPECT_EQ(place.right - place.left, r.width) << name;
        EXPECT_EQ(place.bottom - place.top, r.height) << name;
        EXPECT_LE(place.right, panel.right - panel.left) << name;
        EXPECT_LE(place.bottom, panel.bottom - panel.top) << name;
        // Each control is tested against every earlier one, so the 21 rows make 210 pairs.
        // Touching edges do not count as overlap: CheckBoxOsd at top 1 with height 14 ends at 15,
        // exactly where CheckBoxMicIcon begins.
        for (const RECT& other : places) {
            RECT overlap;
            EXPECT_FALSE(IntersectRect(&overlap, &place, &other)) << name << " overlaps another control";
        }
        places.push_back(place);
        // Hot key fields have no caption in the table, so only labels, tick boxes and radio
        // buttons have their text compared.
        if (r.caption) {
            EXPECT_EQ(r.control->Caption(), r.caption);
        }
    }
    // Each number field and its arrows share the place beside its label.
    const struct {
        const TControl *edit, *arrows;
        int left, right, low, high;
    } numbers[] = {{&f.EditStep, &f.UpDownStep, 100, 140, 1, 20}, {&f.EditMaxLevel, &f.UpDownMaxLevel, 224, 276, 1, 100}};
    for (const auto& n : numbers) {
        const RECT edit = n.edit->PlaceInParent(), arrows = n.arrows->PlaceInParent();
        EXPECT_EQ(edit.left, n.left);
        EXPECT_EQ(edit.top, 58);
        EXPECT_LE(arrows.right, n.right);  // both within the place given to the field
        // The arrows may not cover the whole field: at least 20 pixels of the edit stay to their
        // left for the typed number.
        EXPECT_GT(arrows.left, edit.left + 20);
        // With the next check, the arrows' left edge lies between two pixels inside the edit's
        // right edge and that edge itself.
        EXPECT_LE(arrows.left, edit.right);  // on the field's right edge, as the system places them
        EXPECT_GE(arrows.left, edit.right - 2);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(n.arrows->Handle, UDM_GETBUDDY, 0, 0)), n.edit->Handle);
        int low = 0, high = 0;
        // UDM_GETRANGE32 writes the low and high limits through the two pointers, so low and high
        // are filled in by this call.
        SendMessageW(n.arrows->Handle, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, n.low);
        EXPECT_EQ(high, n.high);
    }
    // Three of the page's six hot key fields are sampled to confirm they are real common-control
    // hot key windows.
    for (const THotKey* field : {&f.HotKeyPlayPause, &f.HotKeyMicMute, &f.HotKeyAppMute}) {
        wchar_t name[32] = {};
        GetClassNameW(field->Handle, name, 32);
        EXPECT_EQ(std::wstring(name), L"msctls_hotkey32");
    }
}

TEST_F(MorePage, TabOrderRunsDownThePage) {
    TForm1& f = form();
    f.MakeMorePage();
    std::vector<HWND> order;
    // GW_CHILD and then GW_HWNDNEXT walk the panel's children in z-order, which is the order the
    // Tab key visits them in.
    for (HWND child = GetWindow(f.PanelMore.Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Labels and arrows carry no WS_TABSTOP and drop out. RadioButtonMicAll is missing from
        // the expected list, so only the first of the two radio buttons may be a tab stop.
        if (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) order.push_back(child);
    }
    // Row by row, left to right.
    EXPECT_EQ(order, (std::vector<HWND>{f.CheckBoxOsd.Handle, f.CheckBoxLevelIcon.Handle, f.CheckBoxMicIcon.Handle,
                                        f.CheckBoxWheel.Handle, f.CheckBoxAnyPlayer.Handle,
                                        f.RadioButtonMicDefault.Handle, f.EditStep.Handle,
                                        f.EditMaxLevel.Handle, f.HotKeyPlayPause.Handle, f.HotKeyNextDevice.Handle,
                                        f.HotKeyMicMute.Handle, f.HotKeyAppVolumeUp.Handle,
                                        f.HotKeyAppVolumeDown.Handle, f.HotKeyAppMute.Handle}));
}

TEST_F(MorePage, ItsCaptionsFollowTheLanguage) {
    TForm1& f = form();
    f.MakeMorePage();
    // Item 1 selects English; the change handler rewrites the page's captions and the texts used
    // by the tray tip and the on-screen display.
    f.ComboBox1.SetItemIndex(1);
    f.ComboBox1Change();
    EXPECT_EQ(f.PageControlOptions.PageCaption(3), L"More");
    EXPECT_EQ(f.CheckBoxWheel.Caption(), L"Wheel over the icon");
    EXPECT_EQ(f.LabelStep.Caption(), L"Volume step, %");
    EXPECT_EQ(f.CheckBoxAnyPlayer.Caption(), L"Track keys for any player");
    EXPECT_EQ(f.CheckBoxOsd.Caption(), L"Level on the screen");
    EXPECT_EQ(f.CheckBoxLevelIcon.Caption(), L"Level on the tray icon");
    EXPECT_EQ(f.CheckBoxMicIcon.Caption(), L"Microphone indicator");
    EXPECT_EQ(f.LabelMaxLevel.Caption(), L"Volume limit, %");
    EXPECT_EQ(f.LabelPlayPause.Caption(), L"Play/pause");
    EXPECT_EQ(f.LabelNextDevice.Caption(), L"Next output device");
    EXPECT_EQ(f.LabelMicMute.Caption(), L"Microphone on/off");
    EXPECT_EQ(f.LabelAppVolumeUp.Caption(), L"Front program louder");
    EXPECT_EQ(f.LabelAppVolumeDown.Caption(), L"Front program quieter");
    EXPECT_EQ(f.LabelAppMute.Caption(), L"Front program mute");
    // These strings are not captions of the page's controls but live on the form, and the same
    // language change switches them.
    EXPECT_EQ(f.HotKeyTakenHint, L"Used by another program");
    EXPECT_EQ(f.MicOffTip, L"Microphone is off");
    EXPECT_EQ(f.OsdMicOffText, L"Microphone off");
    EXPECT_EQ(f.OsdMicOnText, L"Microphone on");
    EXPECT_EQ(f.RadioButtonMicDefault.Caption(), L"Default microphone");
    EXPECT_EQ(f.RadioButtonMicAll.Caption(), L"All microphones");
    // A format string whose %d takes the limit's percentage.
    EXPECT_EQ(f.OsdLimitText, L"Limit %d %");
    // The labels above their fields keep their place in either language.
    EXPECT_EQ(f.LabelAppVolumeUp.PlaceInParent().left, 146);
    // Together with the left of 146, this keeps the width of 130 from the layout table, so the
    // longer English label is not resized.
    EXPECT_EQ(f.LabelAppVolumeUp.PlaceInParent().right, 276);
    // Item 0 switches back, proving each text is rewritten both ways rather than set once.
    f.ComboBox1.SetItemIndex(0);
    f.ComboBox1Change();
    EXPECT_EQ(f.PageControlOptions.PageCaption(3), L"Дополнительно");
    EXPECT_EQ(f.LabelNextDevice.Caption(), L"След. устройство вывода");
    EXPECT_EQ(f.LabelMicMute.Caption(), L"Микрофон вкл./выкл.");
    EXPECT_EQ(f.HotKeyTakenHint, L"Занято другой программой");
    EXPECT_EQ(f.MicOffTip, L"Микрофон выключен");
    EXPECT_EQ(f.OsdMicOffText, L"Микрофон выключен");
    EXPECT_EQ(f.OsdMicOnText, L"Микрофон включён");
    EXPECT_EQ(f.RadioButtonMicAll.Caption(), L"Все микрофоны");
    EXPECT_EQ(f.OsdLimitText, L"Предел %d %");
}

TEST_F(MorePage, AFileWithoutTheSectionGivesTheDefaults) {
    // Every control is moved off its default first, so the checks below can pass only if the read
    // itself restored the defaults.
    ChangeEverything();
    // The file has the HotKeys and Options sections but no Extras section.
    Load("[HotKeys]\r\nHotKeyVolumeUp=49190\r\n[Options]\r\nLang=0\r\n");
    EXPECT_TRUE(form().CheckBoxWheel.Checked());
    EXPECT_EQ(form().StepPercent(), 1);
    EXPECT_EQ(form().EditStep.Caption(), L"1");
    EXPECT_TRUE(form().CheckBoxAnyPlayer.Checked());
    EXPECT_EQ(form().HotKeyPlayPause.HotKey(), 0);
    EXPECT_EQ(form().HotKeyNextDevice.HotKey(), 0);
    EXPECT_TRUE(form().CheckBoxOsd.Checked());
    EXPECT_TRUE(form().CheckBoxLevelIcon.Checked());
    EXPECT_TRUE(form().CheckBoxMicIcon.Checked());
    EXPECT_EQ(form().MaxLevelPercent(), 100);
    EXPECT_EQ(form().EditMaxLevel.Caption(), L"100");
    EXPECT_TRUE(form().RadioButtonMicDefault.Checked());
    EXPECT_FALSE(form().RadioButtonMicAll.Checked());
    // These rows run from the first row after the designed ones up to the last, covering the added
    // hot keys.
    for (int row = kDesignedHotKeyRowCount; row < kHotKeyRowCount; ++row) EXPECT_EQ(form().HotKeyField(row).HotKey(), 0) << row;
    // No file at all: the same, and none is made.
    ChangeEverything();
    // With the file deleted, ReadParams has nothing to read, and the marker "<missing>" below
    // shows the read did not create one.
    DeleteFileW(settingsPath.c_str());
    form().ReadParams();
    EXPECT_TRUE(form().CheckBoxWheel.Checked());
    EXPECT_EQ(form().StepPercent(), 1);
    EXPECT_EQ(ReadWholeFile(settingsPath), L"<missing>");
}

// How each key of the section is read is the native SettingsTable's table; here that every
// control of the page takes what the file says, away from what the user left there: before the
// page is made (start-up's read) and after; a page made later shows what was read.
TEST_F(MorePage, ValuesAreReadAsTheOtherSettingsAre) {
    // On the first pass the page does not exist yet and is made after the read. On the second pass
    // it already exists from the first pass, so the read must update live controls.
    for (const bool madeBeforeTheRead : {false, true}) {
        ChangeEverything();
        // Step=$A is expected to read as 10, so the reader takes a $ prefix as hexadecimal. 49229
        // is 0xC04D and 49232 is 0xC050. MicDevices=1 selects all microphones.
        Load("[Extras]\r\nWheel=1\r\nStep=$A\r\nAnyPlayer=1\r\nHotKeyPlayPause=49229\r\nOSD=1\r\nLevelIcon=1\r\n"
             "MicIcon=1\r\nMaxLevel=50\r\nHotKeyMicMute=49232\r\nMicDevices=1\r\n");
        if (!madeBeforeTheRead) form().MakeMorePage();
        EXPECT_TRUE(form().CheckBoxWheel.Checked()) << madeBeforeTheRead;
        EXPECT_EQ(form().StepPercent(), 10);
        EXPECT_EQ(form().EditStep.Caption(), L"10");
        // The arrows' own position must agree with the edit's text, not just the caption.
        EXPECT_EQ(static_cast<int>(SendMessageW(form().UpDownStep.Handle, UDM_GETPOS32, 0, 0)), 10);
        EXPECT_TRUE(form().CheckBoxAnyPlayer.Checked());
        EXPECT_EQ(form().HotKeyPlayPause.HotKey(), 0xC04D);
        EXPECT_TRUE(form().CheckBoxOsd.Checked());
        EXPECT_TRUE(form().CheckBoxLevelIcon.Checked());
        EXPECT_TRUE(form().CheckBoxMicIcon.Checked());
        EXPECT_EQ(form().MaxLevelPercent(), 50);
        EXPECT_EQ(form().EditMaxLevel.Caption(), L"50");
        EXPECT_EQ(form().HotKeyMicMute.HotKey(), 0xC050);
        EXPECT_TRUE(form().RadioButtonMicAll.Checked());
        EXPECT_FALSE(form().RadioButtonMicDefault.Checked()) << madeBeforeTheRead;
    }
}

TEST_F(MorePage, TheSettingsRoundTripAndTheDesignedSectionsStayAsTheyWere) {
    // What the program wrote before it had the section.
    const std::string designed =
        "[HotKeys]\r\nHotKeyVolumeUp=49190\r\nHotKeyVolumeDown=0\r\nHotKeyVolumeMute=0\r\nHotKeyReboot=0\r\n"
        "HotKeyShutDown=0\r\nHotKeyWinampNext=0\r\nHotKeyWinampPrev=0\r\n"
        "[Options]\r\nOptions=1\r\nSurMix=0\r\nKXMixer=0\r\nWinVolContr=0\r\nDblClick=0\r\nSinglClick=0\r\n"
        "Lang=0\r\nUpFromMute=0\r\nDownFromMute=0\r\nShowHint=0\r\nFromState=0\r\nStartup=0\r\n";
    // The designed sections are loaded first, so the written file can be compared byte for byte
    // with them plus the appended Extras section.
    Load(designed);
    ChangeEverything();
    form().WriteParams();
    // The hot keys are written in decimal: 0xC050 is 49232, 0xA04E is 41038, 0xA026 is 40998 and
    // 0xA028 is 41000. Keys follow in a fixed order after the untouched designed text.
    EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)),
              designed +
                  "[Extras]\r\nWheel=0\r\nStep=7\r\nAnyPlayer=0\r\nHotKeyPlayPause=49232\r\nHotKeyNextDevice=41038\r\n"
                  "HotKeyMicMute=49229\r\nHotKeyAppVolumeUp=40998\r\nHotKeyAppVolumeDown=41000\r\n"
                  "HotKeyAppMute=41037\r\nOSD=0\r\nLevelIcon=0\r\nMicIcon=0\r\nMaxLevel=42\r\n"
                  "MicDevices=1\r\nLanguage=\r\n");

    // Every control is set back to its default, so the read below must bring back each written
    // value.
    form().CheckBoxWheel.SetChecked(true);
    form().SetStepPercent(1);
    form().CheckBoxAnyPlayer.SetChecked(true);
    form().HotKeyPlayPause.SetHotKey(0);
    form().HotKeyNextDevice.SetHotKey(0);
    form().CheckBoxOsd.SetChecked(true);
    form().CheckBoxLevelIcon.SetChecked(true);
    form().CheckBoxMicIcon.SetChecked(true);
    form().SetMaxLevelPercent(100);
    form().RadioButtonMicDefault.SetChecked(true);
    for (int row = kDesignedHotKeyRowCount; row < kHotKeyRowCount; ++row) form().HotKeyField(row).SetHotKey(0);
    form().ReadParams();
    EXPECT_FALSE(form().CheckBoxMicIcon.Checked());
    EXPECT_EQ(form().MaxLevelPercent(), 42);
    EXPECT_TRUE(form().RadioButtonMicAll.Checked());
    EXPECT_EQ(form().HotKeyMicMute.HotKey(), 0xC04D);
    EXPECT_EQ(form().HotKeyAppVolumeUp.HotKey(), 0xA026);
    EXPECT_EQ(form().HotKeyAppVolumeDown.HotKey(), 0xA028);
    EXPECT_EQ(form().HotKeyAppMute.HotKey(), 0xA04D);
    EXPECT_FALSE(form().CheckBoxOsd.Checked());
    EXPECT_FALSE(form().CheckBoxLevelIcon.Checked());
    EXPECT_FALSE(form().CheckBoxWheel.Checked());
    EXPECT_EQ(form().StepPercent(), 7);
    EXPECT_FALSE(form().CheckBoxAnyPlayer.Checked());
    EXPECT_EQ(form().HotKeyPlayPause.HotKey(), 0xC050);
    EXPECT_EQ(form().HotKeyNextDevice.HotKey(), 0xA04E);

    // Written again over itself: nothing moves.
    const std::string once = Narrow(ReadWholeFile(settingsPath));
    // A second write over the file it just read must give identical bytes.
    form().WriteParams();
    EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), once);
}

TEST_F(MorePage, TheStepFieldIsALiveSettingOfTheVolumeCommands) {
    // With the range 0..65535, one percent is expected as 655 units. For "5" the step is 3275, so
    // 30000 goes up to 33275 and then back down.
    sound().MaxVolume = 65535;
    sound().MinVolume = 0;
    sound().SoundOn = true;
    const struct {
        const wchar_t* typed;
        int percent;
    } cases[] = {{L"5", 5}, {L"20", 20}, {L"25", 1}, {L"", 1}, {L"0", 1}, {L"12", 12}};
    for (const auto& c : cases) {
        form().EditStep.SetCaption(c.typed);
        EXPECT_EQ(form().StepPercent(), c.percent) << Narrow(c.typed);
        EXPECT_EQ(form().ChosenVolumeStep(), 655u * static_cast<uint32_t>(c.percent)) << Narrow(c.typed);
        // The volume is reset before each case so every up and down pair starts from 30000. At 20
        // percent it reaches 43100, below the maximum, so no clamping blurs the check.
        sound().CurrentVolume = 30000;
        form().VolumeUpCommand();
        EXPECT_EQ(sound().CurrentVolume, 30000u + 655u * static_cast<uint32_t>(c.percent)) << Narrow(c.typed);
        form().VolumeDownCommand();
        EXPECT_EQ(sound().CurrentVolume, 30000u) << Narrow(c.typed);
    }
    // The arrows move the number within 1..20.
    form().MakeMorePage();
    // From 19, the first up press gives 20 and the second stays at 20, the top of the arrows'
    // range.
    form().SetStepPercent(19);
    SendMessageW(form().EditStep.Handle, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(form().EditStep.Handle, WM_KEYUP, VK_UP, 0);
    SendMessageW(form().EditStep.Handle, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(form().EditStep.Handle, WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(form().StepPercent(), 20);
}

TEST_F(MorePage, TheLimitFieldTakesOneToAHundredAndAnythingElseIsNoLimit) {
    const struct {
        const wchar_t* typed;
        int percent;
    } cases[] = {{L"50", 50}, {L"1", 1}, {L"100", 100}, {L"", 100}, {L"0", 100}, {L"101", 100}, {L"7", 7}};
    for (const auto& c : cases) {
        form().EditMaxLevel.SetCaption(c.typed);
        EXPECT_EQ(form().MaxLevelPercent(), c.percent) << Narrow(c.typed);
    }
    // The arrows move the number within 1..100.
    form().MakeMorePage();
    // From 99, three up presses stop at 100. From 2, three down presses below stop at 1.
    form().SetMaxLevelPercent(99);
    for (int i = 0; i < 3; ++i) {
        SendMessageW(form().EditMaxLevel.Handle, WM_KEYDOWN, VK_UP, 0);
        SendMessageW(form().EditMaxLevel.Handle, WM_KEYUP, VK_UP, 0);
    }
    EXPECT_EQ(form().MaxLevelPercent(), 100);
    form().SetMaxLevelPercent(2);
    for (int i = 0; i < 3; ++i) {
        SendMessageW(form().EditMaxLevel.Handle, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageW(form().EditMaxLevel.Handle, WM_KEYUP, VK_DOWN, 0);
    }
    EXPECT_EQ(form().MaxLevelPercent(), 1);
}

// (The page's screenshots in both languages come from the options window's screenshot test.)
TEST_F(MorePage, ItsTabShowsItAloneAndTheWindowStillOpensOnTheFirstPage) {
    TForm1& f = form();
    f.ShowOptionsWindow();
    // Unlike TabCtrl_SetCurSel, TabCtrl_SetCurFocus makes the tab control send its
    // selection-change notifications, so the form switches pages as it does on a click.
    TabCtrl_SetCurFocus(f.PageControlOptions.Handle, 3);  // as a click on the tab does
    // The messages that the page switch posts are handled before the visibility checks.
    PumpMessages();
    EXPECT_EQ(f.PageControlOptions.ActivePageIndex(), 3);
    EXPECT_TRUE(IsWindowVisible(f.TabSheet4.Handle));
    for (const TControl* other : {&f.TabSheet1, &f.TabSheet2, &f.TabSheet3}) EXPECT_FALSE(IsWindowVisible(other->Handle));
    f.HideOptionsWindow();
    // Reopening the window after hiding it must start again on the first page, whatever tab was
    // last chosen.
    f.ShowOptionsWindow();
    EXPECT_EQ(f.PageControlOptions.ActivePageIndex(), 0);
    EXPECT_FALSE(IsWindowVisible(f.TabSheet4.Handle));
    f.HideOptionsWindow();
}

}  // namespace
}  // namespace sonaro::testing
