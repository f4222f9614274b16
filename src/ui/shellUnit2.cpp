#include "ui/shellUnit2.h"

#include "../res/resource.h"
#include "app/application.h"
#include "ui/shellUnit.h"

namespace sonaro {

TForm2* Form2 = nullptr;

namespace {

constexpr wchar_t kForm2Class[] = L"TForm2";

LRESULT CALLBACK Form2Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* form = static_cast<TForm2*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Handle = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm2*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, msg, wParam, lParam);
    const LRESULT result = Guarded([&] { return form->WndProc(msg, wParam, lParam); });
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->Handle = nullptr;
    }
    return result;
}

}  // namespace

bool TForm2::Create(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Form2Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kForm2Class;
    RegisterClassExW(&wc);
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame{0, 0, Scaled(193), Scaled(171)};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    CreateWindowExW(WS_EX_DLGMODALFRAME, kForm2Class, L"О программе", style, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, Application.Handle(), nullptr, instance, this);
    if (!Handle) return false;
    icon_.reset(LoadProgramIcon(IDI_SOUND_OFF, GetSystemMetrics(SM_CXICON)));
    smallIcon_.reset(LoadProgramIcon(IDI_SOUND_OFF, GetSystemMetrics(SM_CXSMICON)));
    SendMessageW(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    SendMessageW(Handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    return true;
}

void TForm2::Hide() {
    if (Handle) ShowWindow(Handle, SW_HIDE);
}

void TForm2::FormShow() {}
void TForm2::Button1Click() { Hide(); }
bool TForm2::WMSysCommand(WPARAM command) {
    if (command == SC_CLOSE) {
        Button1Click();
        return true;
    }
    return false;
}
void TForm2::Label3Click() {}
void TForm2::Label9Click() {}

LRESULT TForm2::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SYSCOMMAND:
        if (WMSysCommand(wParam)) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(Handle, msg, wParam, lParam);
}

}  // namespace sonaro
