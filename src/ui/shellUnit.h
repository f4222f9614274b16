#pragma once
// The main window TForm1: receiver of every message the program acts on (hot keys, tray
// callback, mixer notifications, system commands) and, when shown, the options window.
// Its controls are the live settings model: readers ask them at the moment of use.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/settings_table.h"
#include "hotkeys/hotkeys.h"
#include "sound/master_volume.h"
#include "sound/microphone.h"
#include "sound/sound_commands.h"
#include "sys/handles.h"
#include "ui/controls.h"
#include "ui/language_tables.h"
#include "ui/osd_window.h"
#include "ui/ui_rules.h"
#include "ui/tray_wheel.h"

namespace sonaro {

// Tray callback message: the shell sends mouse events on the icon with the mouse message in lParam.
inline constexpr UINT WM_TRAYICON = WM_USER + 123;  // $047B
// The identifier of the program's tray icon.
inline constexpr UINT kTrayIconId = 1;
// The microphone's icon beside it while the microphone is off; its callbacks come with the same
// message, in the first protocol (wParam the icon's identifier).
inline constexpr UINT kMicIconId = 2;

// Identifiers of the controls and menu items, as WM_COMMAND delivers them.
enum ControlId : int {
    idPageControlOptions = 100,
    idRadioButtonOptions,
    idRadioButtonSurMix,
    idRadioButtonKXMixer,
    idRadioButtonWinVolContr,
    idRadioGroup1Item0,
    idRadioGroup1Item1,
    idCheckBox3,
    idComboBox1,
    idCheckBox4,
    idCheckBox1,
    idRadioButton1,
    idRadioButton2,
    idCheckBox2,
    idOptionsButtonOk,
    idOptionsButtonCancel,
    // the page "More"
    idCheckBoxWheel,
    idEditStep,
    idUpDownStep,
    idCheckBoxAnyPlayer,
    idCheckBoxOsd,
    idCheckBoxLevelIcon,
    idCheckBoxMicIcon,
    idEditMaxLevel,
    idUpDownMaxLevel,
    idRadioButtonMicDefault,
    idRadioButtonMicAll,
    // the hot key fields, one per hot key row
    idHotKeyFirst = 150,
    // tray menu items
    idN4 = 200,
    idN3,
    idN7,
    idN6,
    idN5,
    idOptionsItem1,
    idN2,
    idAboutItem1,
    idN1,
    idFileExitItem1,
};

struct TMenuItem {
    UINT Id = 0;
    std::wstring Hint;  // kept for the language routines; the program shows hints nowhere
    void SetCaption(HMENU menu, std::wstring_view caption) const;
    std::wstring Caption(HMENU menu) const;
};

class InstanceCheck;

class TForm1 final {
public:
    HWND Handle = nullptr;
    std::wstring Hint;  // the current tray tip lives here between refreshes

private:
    WindowHotKeys hotKeySystem_{Handle};  // before the registry, which uses it to the end

public:
    // The master volume: the program's view of it, SoundOn, and the sound system behind it.
    MasterVolume Sound;
    // The global hot keys this window holds.
    HotKeyRegistry HotKeys{hotKeySystem_};
    // The single-instance test of start-up (the entry's own); without one, this is the first copy.
    InstanceCheck* Instances = nullptr;

    // Controls, by their component names.
    TPageControl PageControlOptions;
    TControl TabSheet1, TabSheet2, TabSheet3;
    TControl PanelOptions, DblClickPanel, Panel1;
    // The hot key fields and their labels, in the order of the hot key rows.
    THotKey HotKeyFields[kHotKeyRowCount];
    TControl HotKeyLabels[kHotKeyRowCount];
    // The designed rows' controls by their names.
    THotKey &HotKeyVolumeUp = HotKeyFields[0], &HotKeyVolumeDown = HotKeyFields[1],
            &HotKeyVolumeMute = HotKeyFields[2], &HotKeyReboot = HotKeyFields[3], &HotKeyShutdown = HotKeyFields[4],
            &HotKeyWinampNext = HotKeyFields[5], &HotKeyWinampPrev = HotKeyFields[6];
    TControl &LabelVolumeUp = HotKeyLabels[0], &LabelVolumeDown = HotKeyLabels[1],
             &LabelVolumeMute = HotKeyLabels[2], &LabelReboot = HotKeyLabels[3], &LabelShutdown = HotKeyLabels[4],
             &LabelWinampNext = HotKeyLabels[5], &LabelWinampPrev = HotKeyLabels[6];
    TControl GroupBox1;
    TRadioButton RadioButtonOptions, RadioButtonSurMix, RadioButtonKXMixer, RadioButtonWinVolContr;
    TRadioGroup RadioGroup1;
    TCheckBox CheckBox3;
    TControl Label1;
    TComboBox ComboBox1;
    TCheckBox CheckBox4, CheckBox1, CheckBox2;
    TRadioButton RadioButton1, RadioButton2;
    TControl OptionsButtonOk, OptionsButtonCancel;
    // The page "More": settings beside the designed ones, kept in the section Extras.
    TControl TabSheet4, PanelMore;
    TCheckBox CheckBoxWheel, CheckBoxAnyPlayer;
    TControl LabelStep, EditStep, UpDownStep;
    THotKey &HotKeyPlayPause = HotKeyFields[7], &HotKeyNextDevice = HotKeyFields[8];
    TControl &LabelPlayPause = HotKeyLabels[7], &LabelNextDevice = HotKeyLabels[8];
    // The level on the screen when the volume changes, and on the tray icon.
    TCheckBox CheckBoxOsd, CheckBoxLevelIcon;
    // The microphone's key and its tray icon; the keys for the program in front.
    THotKey &HotKeyMicMute = HotKeyFields[9], &HotKeyAppVolumeUp = HotKeyFields[10],
            &HotKeyAppVolumeDown = HotKeyFields[11], &HotKeyAppMute = HotKeyFields[12];
    TControl &LabelMicMute = HotKeyLabels[9], &LabelAppVolumeUp = HotKeyLabels[10],
             &LabelAppVolumeDown = HotKeyLabels[11], &LabelAppMute = HotKeyLabels[12];
    TCheckBox CheckBoxMicIcon;
    // Which capture devices the key and the indicator act on: the defaults, or every active one.
    TRadioButton RadioButtonMicDefault, RadioButtonMicAll;
    // The highest master level the program's commands set, 1 to 100 per cent.
    TControl LabelMaxLevel, EditMaxLevel, UpDownMaxLevel;
    // The microphone's mute, looked up at each use and watched while its key or icon is wanted.
    Microphone Mic{Handle};
    // The microphone icon's tip and what the display says on a mic key, in the present language.
    std::wstring MicOffTip, OsdMicOffText, OsdMicOnText;
    // What the display says beside a level the limit held ("Limit %d %"), in the present language.
    std::wstring OsdLimitText;
    OsdWindow Osd;
    // The tool tip of a hot key label whose combination another program holds, and the start of
    // the one of a label whose combination another row has (that row's label follows it).
    std::wstring HotKeyTakenHint, HotKeySharedHint;
    // What the display says at start-up beside a combination another program holds.
    std::wstring OsdHotKeyHeldText;

    // The tray menu and its items.
    UniqueMenu PopupMenu1;
    TMenuItem N4, N3, N7, N6, N5, OptionsItem1, N2, AboutItem1, N1, FileExitItem1;

    bool OptionsShownOnce = false;

    // Creates the window and its controls hidden, in their designed state, then runs
    // FormCreate. Returns false when the window could not be created.
    bool Create(HINSTANCE instance);
    // Creates the window and its controls without running FormCreate (tests).
    bool CreateWindowOnly(HINSTANCE instance);

    // The hot key fields and their labels in the order of the hot key rows.
    THotKey& HotKeyField(int row) { return HotKeyFields[row]; }
    TControl& HotKeyLabel(int row) { return HotKeyLabels[row]; }
    // Whether the row's label shows that another program, or another row, holds its combination.
    bool HotKeyRowMarked(int row) const { return hotKeyTaken_[row]; }
    // The tool tip of a marked row's label, in the present language (empty when not marked).
    std::wstring HotKeyRowMarkText(int row) const;
    // A combination as the hot key fields show it ("Ctrl + Alt + Page Up").
    static std::wstring HotKeyCombinationName(uint16_t code);
    // The tool tip of a hot key field: its combination when the field is too narrow to show it
    // whole, else nothing.
    std::wstring HotKeyFieldTip(int row) const;

    // The volume step chosen on the page "More", 1 to 20 per cent.
    int32_t StepPercent() const;
    void SetStepPercent(int32_t percent) const;
    // The volume step on the 0..65535 scale.
    uint32_t ChosenVolumeStep();
    // The volume limit the field on the page "More" shows, 1 to 100 per cent (100: no limit).
    // The one place its range is checked.
    int32_t MaxLevelPercent();
    void SetMaxLevelPercent(int32_t percent) const;
    // The limit the sound commands keep to: the field's as read from the settings file or
    // applied, never a number still being typed ("8" on the way to "80").
    int32_t AppliedMaxLevel() const { return appliedMaxLevel_; }
    // Pulling the level back to the limit after outside changes, braked against a tug of war.
    PullBackBrake PullBacks;

    // Start-up and every way out.
    void FormCreate();
    void FileExitItem1Click();
    bool FormCloseQuery();
    void FormDestroy();

    // Settings file.
    void ReadParams();
    void WriteParams();

    // Sound.
    void MixerControlChange();
    void VolumeUpCommand();
    void VolumeDownCommand();
    void ToggleMuteCommand();
    // The volume limit: a master level found above it is brought down and shown.
    void KeepUnderMaxLevel();

    // Hot keys and power.
    bool RegisterHotKeyRow(int row, uint16_t code);
    void RegisterHotKeys();
    void ReleaseHotKeys();
    void SuspendHotKeys();
    void ResumeHotKeys();
    void WMHotKey(WPARAM id);

    // The microphone: watched while its key is applied or its icon is wanted (at start-up,
    // Apply and Cancel); its state shown on its tray icon.
    void MicrophoneWanted();
    // A change the microphone's callbacks posted (WM_MICROPHONECHANGE).
    void MicrophoneChange(WPARAM what);
    // The icon shows while the microphone is muted and the icon is wanted.
    void ShowMicrophoneState(std::optional<bool> muted);
    // What a microphone command left: on its icon and on the display.
    void ShowMicMuteCommand(std::optional<bool> muted);
    bool MicIconShown() const { return micIconShown_; }
    // A mouse message on the microphone's icon: a click unmutes.
    void MicIconMessage(LPARAM mouseMessage);
    // The icon, if shown, with the present tip and at the present size (the modify fails when
    // the shell lost it: it is added again).
    void RefreshMicIcon();
    void RebootComputer();
    void ShutdownComputer();

    // Tray icon.
    void AddTrayIcon();
    void ShowSoundOnIcon();
    void ShowSoundOffIcon();
    void RemoveTrayIcon();
    void TaskbarCreated();

    // Options window.
    void ShowOptionsWindow();
    void HideOptionsWindow();
    void RestoreItemClick();
    void OptionsItem1Click();
    void OptionsButtonOkClick();
    void OptionsButtonCancelClick();
    bool WMSysCommand(WPARAM command);
    // The window's own keys, before the dialog navigation sees them: pages from the keyboard
    // and the tab row in the Tab order. True when the key was used.
    bool OptionsWindowKey(const MSG& msg);
    // The next showing comes from the keyboard (the tray's Enter or Space): focus cues visible.
    void NoteKeyboardOpening(bool fromKeyboard);
    // Gives the tab row the focus after a showing.
    void FocusTabRow();
    void ComboBox1Change();
    void CheckBox1Click();
    // Lays the captions of the present language out from the designed places (language.cpp):
    // each stays where it fits, else takes free room beside or below it, else shows shortened
    // with the whole text in a tool tip; tabs that do not fit in one row stand in rows.
    void FitCaptionsToTexts();
    void FitCaptionsToTextsOrWhenShown();

    // The level pictures (LevelIcon) or the two designed looks, redrawn at once.
    void CheckBoxLevelIconClick();
    void CheckBoxOsdClick();
    // Shows the on-screen display with the present level, if it is wanted (the name of a newly
    // chosen output device with it).
    // With `limited`, the name line says that the limit held the level.
    void ShowOsd(const std::wstring& deviceName = {}, bool limited = false);
    // The tray pictures at the size the shell now shows them, after a change of scaling.
    void TrayScalingChanged();
    // Whether the shell speaks the tray protocol of version 4 with the program.
    bool TrayVersion4() const { return trayVersion4_; }
    // The picture the tray icon shows for a look under the present options.
    HICON TrayPicture(bool soundOnLook) const;

    // Tray clicks and menu.
    // The tray callback as the shell sends it (either protocol version).
    void TrayCallbackMessage(WPARAM wParam, LPARAM lParam);
    void TrayIconMessage(LPARAM mouseMessage);
    // What a click on the icon runs: the options window or a mixer, as chosen.
    void RunClickAction();
    // The mouse wheel over the tray icon.
    void TrayMouseMove();
    void WMInput(LPARAM input);
    void StopWheelListening();
    void PopupTrayMenu();
    void PopupTrayMenuAt(POINT place);
    void N4Click();
    void N3Click();
    void N6Click();
    void AboutItem1Click();

    // Sleep, lock and remote sessions: what the system may have taken away meanwhile comes back.
    void WatchSessionEvents();
    void StopWatchingSessionEvents();
    // A refused request for session notifications made again on a message that came anyway.
    void WatchSessionEventsAgain(UINT msg);
    void SessionEvent(UINT msg, WPARAM event);
    void SessionResumed();

    // Mixer launchers.
    void RunSurroundMixer();
    void RunKXMixer();
    void RunWindowsMixerApplet();

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Makes the page "More" from what its wrappers hold, once; the window's first show does.
    void MakeMorePage();

    // The language box as wide as its longest item where the page has room (the language files'
    // names come after the window is made).
    void FitComboBox1ToItems() const;

private:
    void CreateControls();
    // The page "More" is made at the first show of the window (or the first fitting of its
    // captions): until then its wrappers hold what it shows, from the defaults on.
    void HoldMorePage();
    // The fields and labels of the hot key rows that stand on a page, in its panel.
    void CreateHotKeyRows(HotKeyPage page, HWND panel, HFONT font);
    // Remembers the places the window was made with, which fitting starts from.
    void NoteDesignedPlaces();
    void FitNumberLabel(const TControl& label, const TControl& edit, const TControl& arrows, int largest);
    void FollowTabRows();
    // Shows (or takes away) the whole caption of a control that shows it shortened.
    void ShowCaptionTip(const TControl& control, bool shown);
    HWND captionTip_ = nullptr;  // destroyed with the window
    SIZE designedClient_{};
    // The settings as the window was created, what a key missing from the file gives back.
    std::optional<SettingsSnapshot> createdSettings_;
    bool languageSetOnce_ = false;
    bool fittingPending_ = false;  // the captions set wait for the first show to be fitted
    void CreatePopupMenu1();
    void OnCommand(int id, int code, HWND control);
    void RefreshTrayIcon(DWORD operation, bool soundOnLook);
    // Runs a read of the sound system and shows a change of SoundOn it brought on the icon.
    void FollowSoundOn(void (MasterVolume::*read)());
    // Tells the shell the icon in its current look with the current tip (Hint).
    BOOL SendTrayIcon(DWORD operation);

    int32_t appliedMaxLevel_ = kNoMaxLevelPercent;
    UniqueFont font_;
    UniqueIcon soundOnIcon_, soundOnSmall_;
    // The tray's pictures, one for each band of the level (muted and high are the two designed looks).
    UniqueIcon trayPictures_[kLevelBandCount];
    int trayPictureSize_ = 0;
    void LoadTrayPictures(int size);
    bool trayVersion4_ = false;     // the shell took version 4 for the icon
    bool trayTipFlagSent_ = false;  // and was told to keep the standard tip under it
    void TrayPopupWanted();
    HICON traySentPicture_ = nullptr;  // the picture the shell was last given
    TrayEchoFilter trayEcho_;
    // Asks the shell for version 4 after an add; without it the first protocol stays.
    void SetTrayVersion();
    UINT taskbarCreatedMessage_ = 0;
    bool trayIconWanted_ = false;      // added and not removed on purpose
    bool trayIconSoundOnLook_ = true;  // the look the icon should have
    bool sessionWatched_ = false;      // session change notifications registered
    bool sessionWanted_ = false;       // and asked for, from start-up to the end
    void WatchHotKeyFieldFocus(HotKeyPage page);
    // Rows whose last registration another program or another row held, shown on their labels.
    bool hotKeyTaken_[kHotKeyRowCount] = {};
    int hotKeySharedWith_[kHotKeyRowCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    static_assert(kHotKeyRowCount == 13, "one -1 per row above");
    std::wstring takenTipText_;  // the text handed to the tool tip last
    HWND takenTip_ = nullptr;  // the tool tip of those labels; destroyed with the window
    HWND fieldTip_ = nullptr;  // the tool tip of the hot key fields; destroyed with the window
    std::wstring fieldTipText_;
    void AddHotKeyFieldTips();
    bool FieldTipText(NMHDR* header);
    void MarkHotKeyRow(int row, bool taken, int sharedWith);
    // The mark of a row as its label shows it: colour and tool tip.
    void ShowRowMark(int row);
    // At start-up, the display names once the combinations other programs hold.
    void TellHeldHotKeys();
    // Shows on the labels which rows the registry found taken by another program.
    void ShowTakenRows();
    // The label colours and tool tip texts of marked rows; false when not theirs.
    bool TakenLabelColors(HDC dc, HWND label, LRESULT& brush);
    bool TakenTipText(NMHDR* header);

    TrayWheelListening trayWheel_;

    bool micIconShown_ = false;  // added to the tray and not removed since
    UniqueIcon micIcon_;         // at the size of the tray pictures
    int micIconSize_ = 0;
    BOOL SendMicIcon(DWORD operation);
};

extern TForm1* Form1;

// A hot key field's last settled combination (a key with its modifiers, or none), kept while
// modifiers alone are held (options_keys.cpp).
void NoteHotKeyFieldValue(HWND field);
void ForgetHotKeyFieldValue(HWND field);

void SetEnglishInterface();
void SetRussianInterface();

// Where the language routines take the texts from: one text for each row of the caption table
// (the designed languages' own tables, or any other language). A text is copied before the next
// one is asked for.
class CaptionSource {
public:
    virtual const wchar_t* Text(const CaptionRow& row) const = 0;

protected:
    ~CaptionSource() = default;
};
// Sets every text of the caption table from the source, in the table's order, then fits the
// options window to them.
void SetInterface(const CaptionSource& texts);

// The text a second copy shows, in the current language.
extern std::wstring InstanceMessage;

// Loads one of the program's pictures at the given size (shared by both windows and the tray).
HICON LoadProgramIcon(int resourceId, int size);

}  // namespace sonaro
