/* Keeps the Wine desktop of a test run up between the tests' processes.
 *
 * wineserver closes a desktop one second after the last program using it has gone, and tells
 * its owner (Wine's explorer) to quit. A test process that starts at that moment makes its
 * first window on the dying desktop and its next one fails with ERROR_INVALID_WINDOW_HANDLE.
 * This program holds one hidden top-level window, so the desktop always has a user; it creates
 * the file named by its argument once the window exists, and waits until it is ended. */
#include <windows.h>

static LRESULT CALLBACK KeeperProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) return 0; /* only the environment's teardown ends it */
    return DefWindowProcW(window, msg, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
    (void)previous;
    (void)show;
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = KeeperProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"SonaroTestDesktopKeeper";
    if (!RegisterClassW(&windowClass)) return 1;
    if (!CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, NULL, NULL, instance,
                         NULL)) {
        return 2;
    }
    if (commandLine && *commandLine) {
        HANDLE ready = CreateFileW(commandLine, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (ready == INVALID_HANDLE_VALUE) return 3;
        CloseHandle(ready);
    }
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
