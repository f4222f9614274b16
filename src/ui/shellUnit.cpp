#include "ui/shellUnit.h"

#include <commctrl.h>

#include <algorithm>

#include "../res/resource.h"
#include "app/application.h"
#include "app/product.h"
#include "sound/endpoint_volume.h"
#include "sys/seams.h"
#include "ui/dpi.h"
#include "ui/form_window.h"
#include "ui/language_files.h"
#include "ui/language_tables.h"
#include "ui/program_commands.h"
#include "ui/ui_rules.h"

namespace sonaro {

TForm1* Form1 = nullptr;
std::wstring InstanceMessage;

namespace {

constexpr int kClientWidth = 312;
constexpr int kClientHeight = 255;
constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;

}  // namespace

void TMenuItem::SetCaption(HMENU menu, std::wstring_view caption) const {
    std::wstring copy(caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = copy.data();
    SetMenuItemInfoW(menu, Id, FALSE, &info);
}

std::wstring TMenuItem::Caption(HMENU menu) const {
    wchar_t buffer[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_FTYPE;
    info.dwTypeData = buffer;
    info.cch = 128;
    if (!GetMenuItemInfoW(menu, Id, FALSE, &info)) return {};
    if (info.fType & MFT_SEPARATOR) return kMenuSeparator;
    return buffer;
}

HICON LoadProgramIcon(int resourceId, int size) {
    return static_cast<HICON>(
        LoadImageW(Application.Instance(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

bool TForm1::CreateWindowOnly(HINSTANCE instance) {
    static const bool registered = RegisterFormClass(instance, kMainWindowClass, FormWindowProc<TForm1>);
    if (!registered) return false;

    font_ = MakeFont(L"MS Sans Serif", DEFAULT_CHARSET);
    RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    seams::Windows.CreateWindowEx(kFormExStyle, kMainWindowClass, DesignedCaption(CaptionTarget::Form1Caption), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, Application.Handle(), nullptr,
                                  instance, this);
    if (!Handle) return false;
    Application.MainForm = Handle;

    soundOnIcon_.reset(LoadProgramIcon(IDI_SOUND_ON, GetSystemMetrics(SM_CXICON)));
    soundOnSmall_.reset(LoadProgramIcon(IDI_SOUND_ON, GetSystemMetrics(SM_CXSMICON)));
    LoadTrayPictures(TrayPictureSize());
    SendMessageW(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(soundOnIcon_.get()));
    SendMessageW(Handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(soundOnSmall_.get()));

    CreateControls();
    CreatePopupMenu1();
    // The shell announces a re-created taskbar with this registered message. Started as
    // administrator, the program would not hear it from Explorer, which runs with the user's
    // ordinary rights: Windows keeps registered messages from less trusted programs away unless
    // the window lets them in. Only this one is let in; the commands (WM_COPYDATA) stay filtered,
    // so that a program of lower rights cannot drive an elevated copy.
    taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated");
    if (taskbarCreatedMessage_ != 0 &&
        !seams::MessageFilter.ChangeForWindow(Handle, taskbarCreatedMessage_, MSGFLT_ALLOW, nullptr)) {
        seams::NoteFailure("ChangeWindowMessageFilterEx", GetLastError());
    }
    return true;
}

bool TForm1::Create(HINSTANCE instance) {
    if (!CreateWindowOnly(instance)) return false;
    FormCreate();
    return true;
}

namespace {

enum class FieldAnchor { Top, Middle };

// A hot key field writes its text one border below its top edge, whatever its height: scaled up,
// the designed height leaves the text at the top of a tall field. The field is made as tall as
// its text needs, kept on its label's line (the middle of its place beside a label, the top under
// one). At 100 % the designed height is what the text needs and nothing moves.
// textHeight: a line of the fields' font (they share it).
void FitHotKeyFieldToText(const THotKey& field, int textHeight, FieldAnchor anchor) {
    const RECT place = field.PlaceInParentPixels();
    RECT client{};
    if (textHeight <= 0 || !GetClientRect(field.Handle, &client)) return;
    const int height = place.bottom - place.top;
    const int frame = height - client.bottom;
    const int gap = GetSystemMetrics(SM_CYBORDER);
    const int wanted = textHeight + 2 * gap + frame;
    // One pixel more below than above is no visible difference.
    if (wanted <= 0 || height - wanted < 2) return;
    const int top = anchor == FieldAnchor::Middle ? place.top + (height - wanted) / 2 : place.top;
    SetWindowPos(field.Handle, nullptr, place.left, top, place.right - place.left, wanted, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void TForm1::CreateHotKeyRows(HotKeyPage page, HWND panel, HFONT font) {
    // The fields first: they are the tab stops, in the rows' order.
    int textHeight = 0;
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const HotKeyRowInfo& info = kHotKeyRows[row];
        if (info.page != page) continue;
        THotKey& field = HotKeyField(row);
        const HotKeyRowPlace place = HotKeyFieldPlace(info);
        const uint16_t held = field.HotKey();
        field.Handle = CreateChild(HOTKEY_CLASSW, L"", WS_VISIBLE | WS_TABSTOP | WS_GROUP, panel,
                                   {place.left, place.top, place.width, place.height}, idHotKeyFirst + row, font,
                                   WS_EX_CLIENTEDGE);
        // Any combination is acceptable, also a bare key.
        SendMessageW(field.Handle, HKM_SETRULES, 0, 0);
        if (held != 0) field.SetHotKey(held);
        if (textHeight == 0) textHeight = TextExtent(field.Handle, L"Ctrl").cy;
        FitHotKeyFieldToText(field, textHeight, page == HotKeyPage::HotKeys ? FieldAnchor::Middle : FieldAnchor::Top);
    }
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const HotKeyRowInfo& info = kHotKeyRows[row];
        if (info.page != page) continue;
        const HotKeyRowPlace place = HotKeyLabelPlace(info);
        const DWORD align = page == HotKeyPage::HotKeys ? SS_RIGHT : SS_LEFT;
        TControl& label = HotKeyLabel(row);
        label.Handle = CreateChild(L"STATIC", label.TakeHeldCaption(), WS_VISIBLE | align | SS_NOPREFIX, panel,
                                   {place.left, place.top, place.width, place.height}, 0, font);
    }
}

void TForm1::CreateControls() {
    const HFONT font = font_.get();
    const DWORD tab = WS_TABSTOP | WS_GROUP;

    // Children are created in tab order within their parent: the window manager's tab order
    // is the creation order. The hot key rows' labels are made with the captions they hold.
    for (int row = 0; row < kHotKeyRowCount; ++row) HotKeyLabel(row).SetCaption(kHotKeyRows[row].russian);
    PageControlOptions.Handle = CreateChild(WC_TABCONTROLW, L"", WS_VISIBLE | WS_CLIPCHILDREN | tab, Handle,
                                            {8, 8, 296, 212}, idPageControlOptions, font, WS_EX_CONTROLPARENT);
    const wchar_t* pageTitles[] = {DesignedCaption(CaptionTarget::TabSheet1), DesignedCaption(CaptionTarget::TabSheet2),
                                   DesignedCaption(CaptionTarget::TabSheet3), DesignedCaption(CaptionTarget::TabSheet4)};
    for (const wchar_t* title : pageTitles) PageControlOptions.AddPage(title);
    PageControlOptions.FitTabsInOneRow();
    RECT display;
    GetClientRect(PageControlOptions.Handle, &display);
    SendMessageW(PageControlOptions.Handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // The pages fill the tab control's display area (in screen pixels, the places in design pixels).
    const ControlPlace sheetPlace{Unscaled(display.left), Unscaled(display.top), Unscaled(display.right - display.left),
                                  Unscaled(display.bottom - display.top)};
    TControl* sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4};
    for (int i = 0; i < 4; ++i) {
        sheets[i]->Handle =
            CreateContainer(PageControlOptions.Handle, ContainerLook::Plain, sheetPlace, pageTitles[i], font);
        PageControlOptions.Sheets[i] = sheets[i]->Handle;
    }

    // Page 1: hot keys.
    PanelOptions.Handle = CreateContainer(TabSheet1.Handle, ContainerLook::Bevel, {2, 2, 284, 180}, L"", font);
    CreateHotKeyRows(HotKeyPage::HotKeys, PanelOptions.Handle, font);

    // Page 2: tray icon.
    DblClickPanel.Handle = CreateContainer(TabSheet2.Handle, ContainerLook::Bevel, {2, 2, 284, 180}, L"", font);
    RadioGroup1.Handle = CreateContainer(DblClickPanel.Handle, ContainerLook::GroupFrame, {8, 94, 267, 52},
                                         DesignedCaption(CaptionTarget::RadioGroup1Caption), font);
    RadioGroup1.Items[0].Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::RadioGroup1Item0), WS_VISIBLE | BS_AUTORADIOBUTTON | tab,
                                              RadioGroup1.Handle, {8, 15, 251, 17}, idRadioGroup1Item0, font);
    RadioGroup1.Items[1].Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::RadioGroup1Item1), WS_VISIBLE | BS_AUTORADIOBUTTON,
                                              RadioGroup1.Handle, {8, 32, 251, 17}, idRadioGroup1Item1, font);
    GroupBox1.Handle =
        CreateContainer(DblClickPanel.Handle, ContainerLook::GroupFrame, {8, 5, 267, 85}, kGroupBox1DesignedCaption, font);
    RadioButtonWinVolContr.Handle =
        CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::RadioButtonWinVolContr), WS_VISIBLE | BS_AUTORADIOBUTTON | tab, GroupBox1.Handle,
                    {8, 64, 185, 17}, idRadioButtonWinVolContr, font);
    RadioButtonSurMix.Handle = CreateChild(L"BUTTON", kRadioButtonSurMixCaption, WS_VISIBLE | BS_AUTORADIOBUTTON,
                                           GroupBox1.Handle, {8, 32, 137, 17}, idRadioButtonSurMix, font);
    RadioButtonOptions.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::RadioButtonOptions), WS_VISIBLE | BS_AUTORADIOBUTTON,
                                            GroupBox1.Handle, {8, 16, 145, 17}, idRadioButtonOptions, font);
    RadioButtonKXMixer.Handle = CreateChild(L"BUTTON", kRadioButtonKXMixerCaption, WS_VISIBLE | BS_AUTORADIOBUTTON,
                                            GroupBox1.Handle, {8, 48, 153, 17}, idRadioButtonKXMixer, font);
    CheckBox3.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::CheckBox3),
                                   WS_VISIBLE | BS_AUTOCHECKBOX | BS_MULTILINE | tab, DblClickPanel.Handle,
                                   {8, 149, 265, 25}, idCheckBox3, font);

    // Page 3: miscellaneous.
    Panel1.Handle = CreateContainer(TabSheet3.Handle, ContainerLook::Bevel, {2, 2, 284, 180}, L"", font);
    ComboBox1.Handle = CreateChild(L"COMBOBOX", L"", WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | tab,
                                   Panel1.Handle, {162, 12, 113, 120}, idComboBox1, font);
    FillLanguageBox(*this);
    SendMessageW(ComboBox1.Handle, CB_SETITEMHEIGHT, 0, Scaled(13));
    CheckBox1.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::CheckBox1),
                                   WS_VISIBLE | BS_AUTOCHECKBOX | BS_MULTILINE | tab, Panel1.Handle, {8, 64, 249, 31},
                                   idCheckBox1, font);
    CheckBox2.Handle = CreateChild(
        L"BUTTON", DesignedCaption(CaptionTarget::CheckBox2),
        WS_VISIBLE | BS_AUTOCHECKBOX | BS_MULTILINE | tab, Panel1.Handle, {8, 132, 265, 41}, idCheckBox2, font);
    RadioButton1.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::RadioButton1),
                                      WS_VISIBLE | WS_DISABLED | BS_AUTORADIOBUTTON | tab, Panel1.Handle,
                                      {24, 93, 161, 17}, idRadioButton1, font);
    RadioButton2.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::RadioButton2),
                                      WS_VISIBLE | WS_DISABLED | BS_AUTORADIOBUTTON, Panel1.Handle, {24, 109, 249, 17},
                                      idRadioButton2, font);
    CheckBox4.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::CheckBox4), WS_VISIBLE | BS_AUTOCHECKBOX | tab,
                                   Panel1.Handle, {8, 41, 137, 17}, idCheckBox4, font);
    Label1.Handle = CreateChild(L"STATIC", DesignedCaption(CaptionTarget::Label1), WS_VISIBLE | SS_NOPREFIX, Panel1.Handle,
                                {8, 16, 149, 13}, 0, font);
    FitComboBox1ToItems();

    HoldMorePage();
    WatchHotKeyFieldFocus(HotKeyPage::HotKeys);

    OptionsButtonOk.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::OptionsButtonOk), WS_VISIBLE | BS_PUSHBUTTON | tab, Handle,
                                         {144, 224, 75, 25}, idOptionsButtonOk, font);
    OptionsButtonCancel.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::OptionsButtonCancel), WS_VISIBLE | BS_PUSHBUTTON | tab, Handle,
                                             {229, 224, 75, 25}, idOptionsButtonCancel, font);

    NoteDesignedPlaces();

    // Designed state: the options window as click action, nothing else chosen.
    RadioButtonOptions.SetChecked(true);
    // The stored layout has the second page active; start-up selects the first.
    PageControlOptions.SetActivePageIndex(1);
}

void TForm1::FitComboBox1ToItems() const {
    // The language box shows its choice in an edit field, which scrolls a text longer than
    // itself to its end ("нглийский (Eng)"). In fonts wider than the designed one the box grows
    // to hold its longest item: into the page's right margin (half of it is kept), then towards
    // its label, whose text, in either language, it leaves clear.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(ComboBox1.Handle, &info) || !info.hwndItem) return;
    // Every item it holds: the designed two and the names of the language files beside them.
    int longest = 0;
    const int items = static_cast<int>(SendMessageW(ComboBox1.Handle, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < items; ++i) {
        wchar_t item[128] = {};
        if (SendMessageW(ComboBox1.Handle, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 128) continue;
        SendMessageW(ComboBox1.Handle, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        longest = std::max(longest, TextWidth(ComboBox1.Handle, item));
    }
    const DWORD margins = static_cast<DWORD>(SendMessageW(info.hwndItem, EM_GETMARGINS, 0, 0));
    const RECT box = ComboBox1.PlaceInParentPixels();
    RECT panel{}, field{};
    GetClientRect(Panel1.Handle, &panel);
    GetClientRect(info.hwndItem, &field);
    const int chrome = (box.right - box.left) - field.right;
    const int caret = 2 * GetSystemMetrics(SM_CXBORDER);
    const int needed = longest + chrome + LOWORD(margins) + HIWORD(margins) + caret;
    int label = 0;
    for (const Language language : {Language::Russian, Language::English}) {
        label = std::max(label, TextWidth(Label1.Handle, CaptionText(CaptionTarget::Label1, language)));
    }
    const RECT labelPlace = Label1.PlaceInParentPixels();
    constexpr int kGapToLabel = 4, kLeastRightMargin = 4;
    const Span span = WidenToHold({box.left, box.right}, needed, labelPlace.left + label + Scaled(kGapToLabel),
                                  panel.right - Scaled(kLeastRightMargin));
    if (span.left == box.left && span.right == box.right) return;
    SetWindowPos(ComboBox1.Handle, nullptr, span.left, box.top, span.right - span.left, box.bottom - box.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::CreatePopupMenu1() {
    PopupMenu1.reset(CreatePopupMenu());
    struct Item {
        TMenuItem* item;
        UINT id;
        const wchar_t* caption;
        const wchar_t* hint;
    };
    const Item items[] = {
        {&N4, idN4, DesignedCaption(CaptionTarget::N4Caption), DesignedCaption(CaptionTarget::N4Hint)},
        {&N3, idN3, DesignedCaption(CaptionTarget::N3Caption), DesignedCaption(CaptionTarget::N3Hint)},
        {&N7, idN7, nullptr, L""},
        {&N6, idN6, DesignedCaption(CaptionTarget::N6Caption), L""},
        {&N5, idN5, nullptr, L""},
        {&OptionsItem1, idOptionsItem1, DesignedCaption(CaptionTarget::OptionsItem1Caption), L""},
        {&N2, idN2, nullptr, L""},
        {&AboutItem1, idAboutItem1, DesignedCaption(CaptionTarget::AboutItem1Caption), L""},
        {&N1, idN1, nullptr, L""},
        {&FileExitItem1, idFileExitItem1, DesignedCaption(CaptionTarget::FileExitItem1Caption), L""},
    };
    for (const auto& i : items) {
        i.item->Id = i.id;
        i.item->Hint = i.hint;
        if (i.caption) {
            AppendMenuW(PopupMenu1.get(), MF_STRING, i.id, i.caption);
        } else {
            AppendMenuW(PopupMenu1.get(), MF_SEPARATOR, i.id, nullptr);
        }
    }
}

void TForm1::MixerControlChange() {
    FollowSoundOn(&MasterVolume::MixerControlChange);
    KeepUnderMaxLevel();
}

void TForm1::FollowSoundOn(void (MasterVolume::*read)()) {
    // The endpoint's own mute may have changed with the read (a keyboard's mute key, the
    // system's volume controls): the icon and its tip show it at once.
    const bool wasOn = Sound.SoundOn;
    (Sound.*read)();
    if (Sound.SoundOn != wasOn && trayIconWanted_) RefreshTrayIcon(NIM_MODIFY, Sound.SoundOn);
}

void TForm1::KeepUnderMaxLevel() {
    FormCommandHost host(*this);
    if (PullBackUnderMaxLevel(Sound, host, PullBacks, seams::Clock.Milliseconds())) RefreshIcon(Sound, host);
}

void TForm1::VolumeUpCommand() { CarryOutCommand(*this, CommandId::VolumeUp); }
void TForm1::VolumeDownCommand() { CarryOutCommand(*this, CommandId::VolumeDown); }
void TForm1::ToggleMuteCommand() { CarryOutCommand(*this, CommandId::Mute); }

void TForm1::ShowOsd(const std::wstring& deviceName, bool limited) {
    if (!CheckBoxOsd.Checked()) return;
    OsdContent content;
    content.band = BandForLevel(Sound.SoundOn, Sound.CurrentVolume, Sound.MaxVolume);
    content.volume = Sound.CurrentVolume;
    content.maxVolume = Sound.MaxVolume;
    content.deviceName = limited ? LimitNote(OsdLimitText, appliedMaxLevel_) : deviceName;
    Osd.Show(content);
}

void TForm1::CheckBoxOsdClick() {
    if (!CheckBoxOsd.Checked()) Osd.Hide();
}

void TForm1::OnCommand(int id, int code, HWND control) {
    if (control == nullptr) {  // menu item
        switch (id) {
        case idN4: N4Click(); break;
        case idN3: N3Click(); break;
        case idN6: N6Click(); break;
        case idOptionsItem1: OptionsItem1Click(); break;
        case idAboutItem1: AboutItem1Click(); break;
        case idFileExitItem1: FileExitItem1Click(); break;
        default: break;
        }
        return;
    }
    switch (id) {
    case idOptionsButtonOk:
        if (code == BN_CLICKED) OptionsButtonOkClick();
        break;
    case idOptionsButtonCancel:
        if (code == BN_CLICKED) OptionsButtonCancelClick();
        break;
    case idCheckBox1:
        if (code == BN_CLICKED) CheckBox1Click();
        break;
    case idCheckBoxOsd:
        if (code == BN_CLICKED) CheckBoxOsdClick();
        break;
    case idCheckBoxLevelIcon:
        if (code == BN_CLICKED) CheckBoxLevelIconClick();
        break;
    case idComboBox1:
        if (code == CBN_EDITCHANGE) {
            // Typed text is not an item: the selection goes, the text stays.
            ComboBox1.DeselectKeepingText();
            ComboBox1Change();
        } else if (code == CBN_SELCHANGE) {
            ComboBox1Change();
        }
        break;
    default:
        break;
    }
}

LRESULT TForm1::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    WatchSessionEventsAgain(msg);
    if (msg == taskbarCreatedMessage_ && msg != 0) {
        TaskbarCreated();
        return 0;
    }
    switch (msg) {
    case WM_HOTKEY:
        WMHotKey(wParam);
        return 0;
    case WM_TRAYICON:
        if (IsMicIconCallback(wParam, static_cast<uint64_t>(lParam), kMicIconId)) {
            MicIconMessage(lParam);
            return 0;
        }
        if (LOWORD(lParam) == WM_MOUSEMOVE) TrayMouseMove();
        TrayCallbackMessage(wParam, lParam);
        return 0;
    case WM_DPICHANGED:
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
        TrayScalingChanged();
        break;
    case WM_INPUT:
        WMInput(lParam);
        break;  // the system frees the report in the default handling
    case WM_CTLCOLORSTATIC: {
        LRESULT brush = 0;
        if (TakenLabelColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), brush)) return brush;
        break;
    }
    case MM_MIXM_CONTROL_CHANGE:
    case WM_ENDPOINTVOLUMECHANGE:
        MixerControlChange();
        return 0;
    case WM_ENDPOINTDEVICECHANGE:
        FollowSoundOn(&MasterVolume::MasterVolumeDeviceChanged);
        KeepUnderMaxLevel();
        return 0;
    case WM_MICROPHONECHANGE:
        MicrophoneChange(wParam);
        return 0;
    case WM_SYSCOMMAND:
        if (WMSysCommand(wParam)) return 0;
        break;
    case WM_POWERBROADCAST:
    case WM_WTSSESSION_CHANGE:
        SessionEvent(msg, wParam);
        break;  // the default answer, which also grants power requests
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (TakenTipText(header) || FieldTipText(header)) return 0;
        if (header->hwndFrom == PageControlOptions.Handle && header->code == TCN_SELCHANGE) {
            PageControlOptions.SyncSheets();
        }
        return 0;
    }
    case WM_COPYDATA:
        return ReceiveProgramCommand(*this, wParam, lParam);
    case WM_CLOSE:
        // A close request from another program (the close box never gets here).
        if (FormCloseQuery()) Application.Terminate();
        return 0;
    case WM_QUERYENDSESSION:
        // Only a question: another program may still cancel the log-off or shut-down, so
        // nothing is let go until Windows has decided.
        return TRUE;
    case WM_ENDSESSION:
        // Windows ends the process after this returns: leave nothing held. When the session
        // goes on (wParam FALSE), the program runs on untouched.
        if (wParam) FormDestroy();
        return 0;
    case WM_DESTROY:
        FormDestroy();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Handle, msg, wParam, lParam);
}

}  // namespace sonaro
