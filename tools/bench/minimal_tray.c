/* The yardstick for Sonaro's benchmark: the least a tray utility can be. A hidden window, one
 * icon in the notification area, a message loop, and nothing else. Built by scripts/bench.sh
 * with the compiler and size flags of the program it is set beside. */
#include <windows.h>
#include <shellapi.h>

#define WM_TRAYICON (WM_APP + 1)

static void TrayIcon(HWND window, DWORD operation) {
    NOTIFYICONDATAW record;
    ZeroMemory(&record, sizeof record);
    record.cbSize = sizeof record;
    record.hWnd = window;
    record.uID = 1;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = WM_TRAYICON;
    record.hIcon = LoadIconW(NULL, (LPCWSTR)IDI_APPLICATION);
    lstrcpynW(record.szTip, L"Minimal tray", 64);
    Shell_NotifyIconW(operation, &record);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        TrayIcon(window, NIM_DELETE);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
    WNDCLASSW windowClass;
    HWND window;
    MSG message;
    (void)previous;
    (void)commandLine;
    (void)show;

    ZeroMemory(&windowClass, sizeof windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MinimalTray";
    if (!RegisterClassW(&windowClass)) return 1;
    /* A top-level window that is never shown (not a message-only one), as a tray program
       has: a close request from outside reaches it as WM_CLOSE, and DefWindowProc then
       destroys it. */
    window = CreateWindowExW(0, L"MinimalTray", L"Minimal tray", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, NULL, NULL, instance, NULL);
    if (!window) return 1;
    TrayIcon(window, NIM_ADD);

    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
