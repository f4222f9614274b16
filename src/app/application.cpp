#include "app/application.h"

#include "sys/program_error.h"
#include "sys/seams.h"

namespace sonaro {

TApplication Application;

namespace {
constexpr wchar_t kApplicationClass[] = L"TApplication";
}

bool TApplication::Initialize(HINSTANCE instance) {
    instance_ = instance;
    terminated_ = false;
    // The application window is made once and lives as long as the process.
    if (handle_) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kApplicationClass;
    RegisterClassExW(&wc);
    // A zero-sized captioned popup: it never shows anything of itself but its taskbar button.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    handle_ = seams::Windows.CreateWindowEx(0, kApplicationClass, title_.c_str(),
                                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x,
                                            y, 0, 0, nullptr, nullptr, instance, nullptr);
    return handle_ != nullptr;
}

void TApplication::SetTitle(std::wstring_view title) {
    title_ = title;
    if (handle_) SetWindowTextW(handle_, title_.c_str());
}

void TApplication::Run() {
    MSG msg;
    while (!terminated_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        // Keyboard navigation (Tab, arrows, mnemonics) inside the program's windows.
        const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && root != handle_ && ((KeyFilter && KeyFilter(msg)) || IsDialogMessageW(root, &msg))) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    terminated_ = true;
}

void TApplication::Terminate() {
    // Only posts the end of the loop: the caller finishes its own steps first.
    terminated_ = true;
    PostQuitMessage(0);
}

namespace {

struct ShownWindowSearch {
    HWND owner, shown;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<ShownWindowSearch*>(param);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != search.owner) return TRUE;
    search.shown = window;
    return FALSE;
}

}  // namespace

HWND TApplication::ModalOwner() const {
    if (!handle_) return nullptr;
    // The program's windows (the options and the About window, never shown together) are owned
    // by the application window: the shown one is the window the user works in.
    ShownWindowSearch search{handle_, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindShownWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.shown) return handle_;
    // A box already shown over that window has disabled it: the next one goes over that box.
    if (!IsWindowEnabled(search.shown)) {
        const HWND box = GetLastActivePopup(search.shown);
        if (box && IsWindowVisible(box)) return box;
    }
    return search.shown;
}

int TApplication::MessageBox(std::wstring_view text, UINT flags) {
    const std::wstring copy(text);
    // Modal to the window the user works in: nothing behind the box takes input until it is
    // closed, so Apply cannot be pressed again under an error box of Apply.
    return seams::Dialogs.MessageBox(ModalOwner(), copy.c_str(), title_.c_str(), flags);
}

void TApplication::ShowException(const ProgramError& error) {
    std::wstring text = error.Message();
    if (!text.empty() && text.back() != L'.') text += L'.';
    MessageBox(text, MB_OK | MB_ICONERROR);
}

void TApplication::HandleException() noexcept {
    try {
        throw;
    } catch (const ProgramError& e) {
        try {
            ShowException(e);
        } catch (...) {
        }
    } catch (...) {
        try {
            MessageBox(L"Unexpected error.", MB_OK | MB_ICONERROR);
        } catch (...) {
        }
    }
}

void TApplication::Destroy() {
    if (handle_) {
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
}

LRESULT CALLBACK TApplication::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        // A close request to the application window is a close request to the main window.
        if (Application.MainForm) PostMessageW(Application.MainForm, WM_CLOSE, 0, 0);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE && Application.ShowMainForm && Application.MainForm) {
            ShowWindow(hwnd, SW_RESTORE);
            ShowWindow(Application.MainForm, SW_SHOW);
            SetForegroundWindow(Application.MainForm);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // Clicking the taskbar button activates the application window: hand focus on.
        if (LOWORD(wParam) != WA_INACTIVE && Application.MainForm && IsWindowVisible(Application.MainForm)) {
            SetFocus(Application.MainForm);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace sonaro
