/*
 * Shared helpers for the Windows tests: starting the application object, pumping messages,
 * whole-file input and output, UTF-8 conversion, screenshots and paths. The recorders replace the
 * message-box and tray seams with functions that log each call into static vectors. Each
 * recorder's constructor clears those logs and swaps the seam in, and its destructor puts the
 * saved function back, so a recorder must outlive the code it watches. MainWindowTest builds a
 * fresh TForm1 for each test and deletes the settings file before and after it, so every test
 * starts from the designed state.
 */
#include "test_support.h"

#include <fstream>

#include "hotkeys/hotkey_code.h"
#include "app/paths.h"
#include "ui/shellUnit2.h"

namespace sonaro::testing {

// Static logs shared by the recorder functions and the tests; each recorder's constructor empties
// its own.
std::vector<RecordedBox> MessageBoxRecorder::Boxes;
std::vector<RecordedTrayCall> TrayRecorder::Calls;
std::function<BOOL(DWORD)> TrayRecorder::Answer;
std::vector<UINT> TrayRecorder::VersionRequests;
bool TrayRecorder::TakesVersion4 = false;

void InitApplication() {
    Application.Initialize(GetModuleHandleW(nullptr));
    Application.ShowMainForm = false;
    // Tests compare captions and titles against this Russian title.
    Application.SetTitle(L"Сонаро");
}

// Dispatches every waiting message at least once; with zero it makes one pass and never sleeps.
void PumpMessages(DWORD forMilliseconds) {
    const DWORD until = GetTickCount() + forMilliseconds;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A quit posted by the code under test is dropped, so the loop keeps pumping until the
            // deadline.
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (forMilliseconds) Sleep(5);
    } while (static_cast<LONG>(until - GetTickCount()) > 0);
}

std::wstring ReadWholeFile(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // Tests compare against this marker; an existing empty file gives an empty string instead.
    if (file == INVALID_HANDLE_VALUE) return L"<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    // Each byte becomes one wide character with no code page, so Narrow gives back the same bytes
    // only for ASCII.
    return std::wstring(bytes.begin(), bytes.end());  // the settings file is ASCII
}

void WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file; the assertion only leaves this helper, not the
    // calling test.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string Narrow(const std::wstring& text) {
    // The first call only measures; empty input gives n = 0 and an empty result.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

namespace {

int WINAPI RecordMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) {
    MessageBoxRecorder::Boxes.push_back({text ? text : L"", caption ? caption : L"", flags, owner});
    // Answering IDOK lets the code under test go on as if the user pressed OK.
    return IDOK;
}

BOOL WINAPI RecordTrayCall(DWORD operation, PNOTIFYICONDATAW data) {
    TrayRecorder::Calls.push_back({operation, data->uID, data->uFlags, data->uCallbackMessage, data->hWnd,
                                   data->hIcon, operation == NIM_DELETE ? std::wstring() : std::wstring(data->szTip),
                                   data->cbSize});
    // A test may set Answer to fail chosen operations; without it every call succeeds.
    return TrayRecorder::Answer ? TrayRecorder::Answer(operation) : TRUE;
}

BOOL WINAPI RecordTrayVersion(DWORD operation, PNOTIFYICONDATAW data) {
    // Only a version request can succeed, and only when the test allows version 4 and that is what
    // was asked; every request is logged first.
    if (operation != NIM_SETVERSION) return FALSE;
    TrayRecorder::VersionRequests.push_back(data->uVersion);
    return TrayRecorder::TakesVersion4 && data->uVersion == NOTIFYICON_VERSION_4;
}

}  // namespace

const std::vector<SystemNotification> kReturnsToSession = {
    {"resume from sleep", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC},
    {"resume from sleep, a user present", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND},
    {"unlock", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK},
    {"console connect", WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT},
    {"remote connect", WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT},
};

LRESULT SendNotification(HWND window, const SystemNotification& notification) {
    constexpr LPARAM kSessionId = 1;
    return SendMessageW(window, notification.message, notification.event,
                        notification.message == WM_WTSSESSION_CHANGE ? kSessionId : 0);
}

// Returns whether the process started, without waiting for it to end; callers poll for its effect.
// The command line is taken by value because CreateProcessW may write into its buffer.
bool RunUnixProgram(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // For a Linux program Wine fills the process information with whatever its own stack
    // held: the "handles" there are not this program's and must never be closed (closing one
    // can close a handle of this process, such as its desktop, and no window can be made).
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &info) != FALSE;
}

::testing::AssertionResult PressKeys(const std::wstring& keys, const std::function<bool()>& done,
                                     const std::function<void()>& pump) {
    // Keys go through xdotool with 40 ms between them.
    if (!RunUnixProgram(L"/usr/bin/xdotool key --delay 40 " + keys)) {
        return ::testing::AssertionFailure() << "cannot start xdotool, error " << GetLastError();
    }
    const DWORD start = GetTickCount();
    // Polls done for up to 20 seconds, pumping between checks so the window under test can react.
    while (!done()) {
        if (GetTickCount() - start > 20000) return ::testing::AssertionFailure() << Narrow(keys) << " had no effect";
        pump();
        Sleep(5);
    }
    return ::testing::AssertionSuccess();
}

void ForgetLeftoverHotKeyAtoms() {
    for (const auto& row : kHotKeyRows) {
        // Each name is deleted until no atom of that name is found, since one delete may only
        // lower its count; 1000 bounds the loop.
        for (int i = 0; i < 1000 && GlobalFindAtomW(row.atomName); ++i) GlobalDeleteAtom(GlobalFindAtomW(row.atomName));
    }
}

// The current seam is kept so the destructor restores whatever was there, even another
// replacement.
MessageBoxRecorder::MessageBoxRecorder() : saved_(seams::Dialogs.MessageBox) {
    Boxes.clear();
    seams::Dialogs.MessageBox = RecordMessageBox;
}

MessageBoxRecorder::~MessageBoxRecorder() { seams::Dialogs.MessageBox = saved_; }

TrayRecorder::TrayRecorder() : saved_(seams::Tray.NotifyIcon), savedVersion_(seams::Tray.SetVersion) {
    Calls.clear();
    Answer = nullptr;
    VersionRequests.clear();
    TakesVersion4 = false;
    seams::Tray.NotifyIcon = RecordTrayCall;
    seams::Tray.SetVersion = RecordTrayVersion;
}

TrayRecorder::~TrayRecorder() {
    seams::Tray.NotifyIcon = saved_;
    seams::Tray.SetVersion = savedVersion_;
}

void MainWindowTest::SetUp() {
    InitApplication();
    // The settings path is taken after the application is initialised and the file removed before
    // the form exists, so nothing earlier leaks in.
    settingsPath = SettingsFilePath();
    DeleteFileW(settingsPath.c_str());
    form_ = std::make_unique<TForm1>();
    // Code that reaches the form through the global Form1 sees this test's form.
    Form1 = form_.get();
    ASSERT_TRUE(form_->CreateWindowOnly(GetModuleHandleW(nullptr))) << "error " << GetLastError();
}

void MainWindowTest::TearDown() {
    // The window is destroyed and its messages pumped before the form object is freed, so no
    // message reaches a deleted form.
    if (form_->Handle) DestroyWindow(form_->Handle);
    PumpMessages();
    Form1 = nullptr;
    form_.reset();
    DeleteFileW(settingsPath.c_str());
}

void MainWindowTest::MenuCommand(int id) { SendMessageW(form_->Handle, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void MainWindowTest::Click(const TControl& control) {
    // What a user clicks stands on a page that is made: the page "More" is made at the
    // window's first show.
    if (!control.Handle) form_->MakeMorePage();
    SendMessageW(control.Handle, BM_CLICK, 0, 0);
}

// Keys absent from ini leave their controls as they were before the read.
void MainWindowTest::Load(const std::string& ini) {
    WriteWholeFile(settingsPath, ini);
    form_->ReadParams();
}

}  // namespace sonaro::testing

namespace sonaro::testing {

std::wstring ArtifactPath(const std::wstring& name) {
    wchar_t dir[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"SONARO_ARTIFACTS", dir, MAX_PATH);
    // Never the current folder itself: screenshots there would be taken for sources.
    std::wstring base = (n > 0 && n < MAX_PATH) ? std::wstring(dir) : std::wstring(L"artifacts");
    CreateDirectoryW(base.c_str(), nullptr);
    return base + L"\\" + name;
}

// Copies the window's rectangle from the screen, so anything covering it is captured too; pixels
// are stored row by row from the top.
bool SaveWindowShot(HWND window, const std::wstring& path) {
    RECT rc;
    if (!GetWindowRect(window, &rc)) return false;
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rc.left, rc.top, SRCCOPY);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return SaveBitmapFile(path, width, height, pixels);
}

bool SaveBitmapFile(const std::wstring& path, int width, int height, const std::vector<COLORREF>& pixels) {
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    // Rows are padded to four bytes: width 5 needs 15 bytes, and (15 + 3) & ~3 gives 16.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = stride * static_cast<DWORD>(height);
    // The BMP signature; a positive biHeight marks bottom-up rows.
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + info.biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    for (int y = height - 1; y >= 0; --y) {  // a BMP file stores the bottom row first
        std::string row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixels[static_cast<size_t>(y * width + x)];
            row[static_cast<size_t>(x * 3)] = static_cast<char>(GetBValue(c));
            row[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(GetGValue(c));
            row[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(GetRValue(c));
        }
        bytes += row;
    }
    WriteWholeFile(path, bytes);
    return true;
}

// Two levels let a macro argument expand before L is pasted onto it.
#define SONARO_WIDEN2(text) L##text
#define SONARO_WIDEN(text) SONARO_WIDEN2(text)

std::wstring ShippedLanguageFolder() {
    // A Unix path: Wine maps the root to Z:.
    std::wstring path = L"Z:" SONARO_WIDEN(SONARO_SHIPPED_LANG_DIR);
    // A value such as /opt/lang becomes Z:\opt\lang.
    for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
    return path;
}

}  // namespace sonaro::testing
