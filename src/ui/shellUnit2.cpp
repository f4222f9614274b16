// The About window and the tray menu's About item that opens it.
#include "ui/shellUnit2.h"

#include <commctrl.h>

#include "../res/resource.h"
#include "app/application.h"
#include "ui/form_window.h"
#include "sys/seams.h"
#include "ui/language_files.h"
#include "ui/shellUnit.h"
#include "ui/ui_rules.h"

namespace sonaro {

TForm2* Form2 = nullptr;

namespace {

constexpr wchar_t kForm2Class[] = L"TForm2";
constexpr int kClientWidth = 193;
constexpr int kClientHeight = 171;
constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// Not IDOK or IDCANCEL: the button is neither the default nor the cancel button, so Enter
// and Esc elsewhere in the window do not press it.
enum : int { idButton1 = 100, idLabel3, idLabel9 };

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

// Labels take the size of their text, keeping their top-left corner.
void FitLabelToText(const TControl& label) {
    const SIZE extent = TextExtent(label.Handle, label.Caption());
    if (extent.cx == 0 && extent.cy == 0) return;
    SetWindowPos(label.Handle, nullptr, 0, 0, extent.cx, extent.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HideProgramWindows() {
    ShowWindow(Application.Handle(), SW_HIDE);
    if (Form1 && Form1->Handle) ShowWindow(Form1->Handle, SW_HIDE);
}

void OpenLink(const wchar_t* target) {
    // Visible, as the mixer launchers start their programs; the shell's answer is not examined.
    seams::Shell.ShellExecute(Application.Handle(), L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

bool TForm2::Create(HINSTANCE instance) {
    static const bool registered = RegisterFormClass(instance, kForm2Class, FormWindowProc<TForm2>);
    if (!registered) return false;

    formFont_ = MakeFont(L"MS Sans Serif", DEFAULT_CHARSET);
    labelFont_ = MakeFont(L"Arial", RUSSIAN_CHARSET);
    RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, 0);
    CreateWindowExW(0, kForm2Class, L"О программе", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, Application.Handle(), nullptr, instance, this);
    if (!Handle) return false;

    // One picture serves as the tray's sound-off icon and as this window's icon.
    icon_.reset(LoadProgramIcon(IDI_SOUND_OFF, GetSystemMetrics(SM_CXICON)));
    smallIcon_.reset(LoadProgramIcon(IDI_SOUND_OFF, GetSystemMetrics(SM_CXSMICON)));
    SendMessageW(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    SendMessageW(Handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));

    CreateControls();
    // The designed texts are the Russian ones.
    for (const AboutTextRow& row : kAboutTexts) SetText(row.target, row.Text(Language::Russian));
    return true;
}

void TForm2::CreateControls() {
    const HFONT font = labelFont_.get();
    // Tab order is creation order: the button first, then the panel.
    Button1.Handle = CreateChild(L"BUTTON", L"Ok", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, Handle,
                                 {60, 140, 75, 25}, idButton1, font);
    Panel1.Handle = CreateContainer(Handle, ContainerLook::Bevel, {8, 8, 178, 127}, L"", nullptr);

    HintWindow = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr,
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Handle, GWLP_HINSTANCE)), nullptr);

    struct Picture {
        TControl* control;
        int resourceId;
        ControlPlace place;
    };
    const Picture pictures[] = {
        {&Image4, IDI_ABOUT_INFO, {8, 8, 32, 32}},
        {&Image1, IDI_ABOUT_AUTHOR, {8, 39, 32, 32}},
        {&Image2, IDI_ABOUT_MAIL, {8, 66, 32, 32}},
        {&Image3, IDI_ABOUT_HOME, {8, 93, 32, 32}},
    };
    for (size_t i = 0; i < 4; ++i) {
        const Picture& p = pictures[i];
        // Notifying statics take the mouse, which the tool tips need.
        p.control->Handle = CreateChild(L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_NOTIFY, Panel1.Handle, p.place, 0,
                                        nullptr);
        pictures_[i].reset(LoadProgramIcon(p.resourceId, Scaled(32)));
        SendMessageW(p.control->Handle, STM_SETICON, reinterpret_cast<WPARAM>(pictures_[i].get()), 0);
        AddHintTool(*p.control);
    }

    struct Label {
        TControl* control;
        const wchar_t* text;
        ControlPlace place;
        int id;
        bool hinted;
    };
    const Label labels[] = {
        {&Label2, L"", {39, 7, 108, 14}, 0, false},
        {&Label4, L"", {39, 20, 55, 14}, 0, false},
        {&Label1, L"", {39, 38, 93, 14}, 0, true},
        {&Label5, kAuthorAliasText, {39, 52, 60, 14}, 0, true},
        {&Label3, kAuthorEmailText, {39, 71, 90, 14}, idLabel3, true},
        {&Label9, kWebPageText, {39, 98, 131, 14}, idLabel9, true},
    };
    for (const Label& l : labels) {
        const DWORD notify = l.hinted ? SS_NOTIFY : 0;
        l.control->Handle =
            CreateChild(L"STATIC", l.text, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | notify, Panel1.Handle, l.place, l.id, font);
        // A label made empty is fitted when its text is set, right after.
        if (*l.text) FitLabelToText(*l.control);
        if (l.hinted) AddHintTool(*l.control);
    }
}

TTTOOLINFOW TForm2::HintTool(const TControl& control) const {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle;
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle);
    tool.lpszText = const_cast<wchar_t*>(control.Hint.c_str());
    return tool;
}

void TForm2::SetHint(TControl& control, const wchar_t* text) {
    control.Hint = text;
    TTTOOLINFOW tool = HintTool(control);
    SendMessageW(HintWindow, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm2::AddHintTool(const TControl& control) {
    TTTOOLINFOW tool = HintTool(control);
    SendMessageW(HintWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm2::SetText(AboutTarget target, const wchar_t* text) {
    switch (target) {
    case AboutTarget::Button1Caption: Button1.SetCaption(text); break;
    case AboutTarget::Form2Caption: SetWindowTextW(Handle, text); break;
    case AboutTarget::Label2Caption:
        Label2.SetCaption(text);
        FitLabelToText(Label2);
        break;
    case AboutTarget::Label4Caption:
        Label4.SetCaption(text);
        FitLabelToText(Label4);
        break;
    case AboutTarget::Label1Caption:
        Label1.SetCaption(text);
        FitLabelToText(Label1);
        break;
    case AboutTarget::Label1Hint: SetHint(Label1, text); break;
    case AboutTarget::Label5Hint: SetHint(Label5, text); break;
    case AboutTarget::Image4Hint: SetHint(Image4, text); break;
    case AboutTarget::Image1Hint: SetHint(Image1, text); break;
    case AboutTarget::Image2Hint: SetHint(Image2, text); break;
    case AboutTarget::Label3Hint: SetHint(Label3, text); break;
    case AboutTarget::Label9Hint: SetHint(Label9, text); break;
    case AboutTarget::Image3Hint: SetHint(Image3, text); break;
    }
}

void TForm2::Hide() {
    if (Handle) ShowWindow(Handle, SW_HIDE);
}

void TForm2::FormShow() {
    // About stands alone on the desktop: no taskbar button, no options window beside it.
    HideProgramWindows();
}

void TForm2::Button1Click() {
    HideProgramWindows();
    Hide();
}

bool TForm2::WMSysCommand(WPARAM command) {
    // Compared as delivered: a close command with the system's low bits set goes on to the
    // default handling, whose close request is caught below and only hides the window too.
    if (command == SC_CLOSE) {
        Button1Click();
        return true;
    }
    return false;
}

void TForm2::Label3Click() { OpenLink(kMailLink); }
void TForm2::Label9Click() { OpenLink(kWebPageLink); }

LRESULT TForm2::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SYSCOMMAND:
        if (WMSysCommand(wParam)) return 0;
        break;
    case WM_CLOSE:
        // The window lives for the whole run: a close request from anywhere only hides it.
        Hide();
        return 0;
    case WM_GETFONT:
        // The window's own font; every control carries the label font of its own.
        return reinterpret_cast<LRESULT>(formFont_.get());
    case WM_SHOWWINDOW:
        // Sent before the window appears; lParam 0 means a show by the program itself.
        if (wParam && lParam == 0) FormShow();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            SetFocus(Button1.Handle);
            return 0;
        }
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == idButton1 && code == BN_CLICKED) Button1Click();
        if (id == idLabel3 && code == STN_CLICKED) Label3Click();
        if (id == idLabel9 && code == STN_CLICKED) Label9Click();
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        const HWND control = reinterpret_cast<HWND>(lParam);
        const HDC dc = reinterpret_cast<HDC>(wParam);
        const bool link = control == Label3.Handle || control == Label9.Handle;
        SetTextColor(dc, link ? kLinkColour : GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR: {
        // Children pass this up through the panel: the links get the hand.
        const HWND under = reinterpret_cast<HWND>(wParam);
        if (LOWORD(lParam) == HTCLIENT && (under == Label3.Handle || under == Label9.Handle)) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(Handle, msg, wParam, lParam);
}

}  // namespace sonaro
