/*
 * Starts a private copy of sonaro.exe and watches it from outside. SonaroInstall copies the built
 * executable into a fresh temporary folder, and SonaroProcess launches that copy with an adjusted
 * environment. Its windows are found by listing the top-level windows of its process id and
 * matching class names. WaitUntil is the polling loop behind every wait, and it pumps this
 * thread's messages between checks; that pumping is what lets a TaskbarObserver's window receive
 * the shell's WM_COPYDATA while a test waits. The observer records every tray notification and
 * keeps a set of shown icons, so repeated adds, and changes to icons it has lost, are refused as a
 * taskbar would refuse them.
 */
#include "e2e_support.h"

#include <cstring>

#include "test_support.h"

namespace sonaro::testing {

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024];
    // GetWindowVariableW returns 0 for an unset variable and, when the buffer is too small, the
    // size it would need, so any n of 1024 or more means the value did not fit; both cases give an
    // empty string.
    const DWORD n = GetEnvironmentVariableW(name, value, 1024);
    return n > 0 && n < 1024 ? std::wstring(value, n) : std::wstring();
}

std::wstring ClassName(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

struct WindowSearch {
    DWORD pid;
    std::vector<HWND>* out;
};

// Returning TRUE keeps the enumeration going, so every window of the process is collected, hidden
// ones included.
BOOL CALLBACK CollectWindowOfProcess(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == search->pid) search->out->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
    std::vector<HWND> found;
    WindowSearch search{pid, &found};
    EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return found;
}

// Returns the first match in EnumWindows order, or nullptr when the process has no window of that
// class.
HWND FindOfClass(DWORD pid, const wchar_t* cls) {
    for (HWND hwnd : TopLevelWindows(pid)) {
        if (ClassName(hwnd) == cls) return hwnd;
    }
    return nullptr;
}

// The result is a block for CREATE_UNICODE_ENVIRONMENT: each NAME=value ends in a NUL and the
// block ends in a second one. Each extra entry replaces every existing variable of the same name,
// compared case-insensitively with the '=' included, so "LANG=C" removes "lang=en" but leaves
// "LANGUAGE=x".
std::wstring EnvironmentBlock(const std::vector<std::wstring>& extra) {
    std::vector<std::wstring> entries;
    const wchar_t* block = GetEnvironmentStringsW();
    // The system's block ends with an empty string, which stops this loop.
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1) entries.emplace_back(p);
    FreeEnvironmentStringsW(const_cast<wchar_t*>(block));
    for (const std::wstring& e : extra) {
        const std::wstring name = e.substr(0, e.find(L'=') + 1);
        std::erase_if(entries, [&](const std::wstring& x) { return _wcsnicmp(x.c_str(), name.c_str(), name.size()) == 0; });
        entries.push_back(e);
    }
    std::wstring out;
    for (const std::wstring& e : entries) {
        out += e;
        out += L'\0';
    }
    out += L'\0';
    return out;
}

}  // namespace

std::wstring SonaroExePath() { return PathFromEnvironment(L"SONARO_EXE"); }

std::wstring PathFromEnvironment(const wchar_t* name) {
    std::wstring path = Environment(name);
    if (!path.empty() && path[0] == L'/') {
        // A Unix path from the build: Wine maps the root of the Unix file system to Z:.
        for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
        path = L"Z:" + path;
    }
    return path;
}

SonaroInstall::SonaroInstall() {
    // The counter gives each install in one test process its own folder: in process 42 the first
    // is sonaro-e2e-42-1 and the next sonaro-e2e-42-2.
    static int counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"sonaro-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
    CreateDirectoryW(dir_.c_str(), nullptr);
    exe_ = dir_ + L"\\sonaro.exe";
    const std::wstring source = SonaroExePath();
    // EXPECT rather than ASSERT because a constructor cannot return early from the test; the
    // failure is still recorded.
    EXPECT_FALSE(source.empty()) << "SONARO_EXE is not set";
    EXPECT_TRUE(CopyFileW(source.c_str(), exe_.c_str(), FALSE)) << Narrow(source);
}

// The files go first because RemoveDirectoryW only removes an empty folder; anything else left
// inside keeps the folder on disk.
SonaroInstall::~SonaroInstall() {
    DeleteFileW(SettingsFile().c_str());
    DeleteFileW(exe_.c_str());
    RemoveDirectoryW(dir_.c_str());
}

std::wstring SonaroInstall::SettingsFile() const { return dir_ + L"\\sonaro.ini"; }

void SonaroInstall::WriteSettings(const std::string& ini) const { WriteWholeFile(SettingsFile(), ini); }

SonaroProcess::SonaroProcess(const std::wstring& exe, const std::vector<std::wstring>& environment,
                             const std::wstring& arguments, const std::wstring& output) {
    // The quotes keep a path with spaces in one piece. CreateProcessW may write into the command
    // line, hence data().
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    std::wstring env = EnvironmentBlock(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE outputFile = INVALID_HANDLE_VALUE;
    // STARTF_USESTDHANDLES with all three handles left null starts the child with no standard
    // handles at all.
    if (output == kNoStandardHandles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
    } else if (!output.empty()) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        outputFile = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                 CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(outputFile, INVALID_HANDLE_VALUE) << Narrow(output);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = outputFile;
    }
    const std::wstring dir = exe.substr(0, exe.find_last_of(L'\\'));
    // Handles are inherited only when an output file was opened. The working folder is the
    // executable's own.
    EXPECT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, outputFile != INVALID_HANDLE_VALUE,
                               CREATE_UNICODE_ENVIRONMENT, env.data(), dir.c_str(), &startup, &info_))
        << "cannot start " << Narrow(exe) << ": " << GetLastError();
    // The child holds its own inherited copy of the file handle, so this one can be closed at
    // once.
    if (outputFile != INVALID_HANDLE_VALUE) CloseHandle(outputFile);
}

SonaroProcess::~SonaroProcess() {
    // info_ starts zeroed, so after a failed start hProcess stays null and nothing is closed.
    if (info_.hProcess) {
        if (Running()) Kill();
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
    }
}

bool SonaroProcess::Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD SonaroProcess::WaitExit(DWORD milliseconds) {
    // Gives STILL_ACTIVE both for a copy that never started and for one still running at the
    // time-out.
    if (!info_.hProcess) return STILL_ACTIVE;
    WaitUntil([&] { return !Running(); }, milliseconds);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

void SonaroProcess::Kill() {
    // Waiting after the kill means a copy started next sees this one gone.
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, 5000);
}

HWND SonaroProcess::WaitMainWindow(DWORD milliseconds) {
    if (!info_.hProcess) return nullptr;
    // Idle for input means the message loop runs: start-up has finished.
    WaitForInputIdle(info_.hProcess, milliseconds);
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindOfClass(Id(), L"TForm1")) != nullptr; }, milliseconds);
    return found;
}

HWND SonaroProcess::ApplicationWindow() const { return FindOfClass(Id(), L"TApplication"); }

HWND SonaroProcess::WaitMessageBox(DWORD milliseconds) const {
    HWND found = nullptr;
    // Found only once it shows its text: the box exists a moment before its controls do.
    WaitUntil(
        [&] {
            found = FindOfClass(Id(), L"#32770");
            return found && IsWindowVisible(found) && !MessageBoxText(found).empty();
        },
        milliseconds);
    // A time-out leaves the last candidate in found; it is returned only if it has its text by
    // then. With 0 ms the condition is checked exactly once.
    return found && !MessageBoxText(found).empty() ? found : nullptr;
}

std::vector<HWND> SonaroProcess::VisibleWindows() const {
    std::vector<HWND> visible;
    for (HWND hwnd : TopLevelWindows(Id())) {
        if (IsWindowVisible(hwnd)) visible.push_back(hwnd);
    }
    return visible;
}

std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring MessageBoxText(HWND box) {
    wchar_t text[1024] = {};
    // In a standard message box, the static control holding the text has the identifier 0xFFFF.
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    return text;
}

void PressOk(HWND box) {
    HWND button = GetDlgItem(box, IDOK);
    // Falls back to Cancel for a box without an OK button. BM_CLICK is sent, so the click is
    // handled before this returns.
    if (!button) button = GetDlgItem(box, IDCANCEL);
    SendMessageW(button, BM_CLICK, 0, 0);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    for (;;) {
        if (condition()) return true;
        // The signed difference survives the wrap of GetTickCount: with until at 0x10 and now at
        // 0xFFFFFFF0, the difference is 0x20 and the wait goes on. The condition is always checked
        // once, even with 0 ms.
        if (static_cast<LONG>(until - GetTickCount()) <= 0) return false;
        PumpMessages();
        Sleep(10);
    }
}

bool RunXdotool(const std::wstring& arguments) { return RunUnixProgram(L"/usr/bin/xdotool " + arguments); }

namespace {
struct ControlSearch {
    int id;
    HWND found;
};

// Returning FALSE stops at the first child with the id. EnumChildWindows walks children at every
// depth.
BOOL CALLBACK MatchControlId(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ControlSearch*>(param);
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
}
}  // namespace

HWND ChildControl(HWND top, int id) {
    ControlSearch search{id, nullptr};
    EnumChildWindows(top, MatchControlId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace {
// Only one observer hears the shell at a time: the newest constructor takes over, and any
// destructor clears it.
TaskbarObserver* CurrentObserver = nullptr;

// The layout in which Wine's shell passes a notification on (internal to Wine 8).
constexpr size_t kTipOffset = 16;
// 128 wide characters, so a message must carry at least 16 + 256 = 272 bytes to be read.
constexpr size_t kTipChars = 128;
constexpr size_t kVersionOffset = 792;  // uVersion, after the state and the balloon text
constexpr size_t kIconBitsOffset = 960;
}  // namespace

// A second observer's RegisterClassW fails because the class exists, but the window is still
// created with it, and with the same Proc.
TaskbarObserver::TaskbarObserver() {
    CurrentObserver = this;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Shell_TrayWnd";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              wc.hInstance, nullptr);
}

TaskbarObserver::~TaskbarObserver() {
    if (window_) DestroyWindow(window_);
    CurrentObserver = nullptr;
}

// The data starts with four 32-bit fields: owner window, id, flags and callback message. The owner
// is sign-extended to a full HWND. The tip buffer is one character longer than the copy, so a full
// tip is still terminated. Shorter messages are ignored but still answered with TRUE.
LRESULT CALLBACK TaskbarObserver::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA && CurrentObserver) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* bytes = static_cast<const unsigned char*>(copy->lpData);
        if (copy->cbData >= kTipOffset + kTipChars * 2) {
            ShellNotification n{};
            n.operation = static_cast<DWORD>(copy->dwData);
            LONG owner;
            std::memcpy(&owner, bytes, 4);
            n.window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(owner));
            std::memcpy(&n.id, bytes + 4, 4);
            std::memcpy(&n.flags, bytes + 8, 4);
            std::memcpy(&n.callbackMessage, bytes + 12, 4);
            wchar_t tip[kTipChars + 1] = {};
            std::memcpy(tip, bytes + kTipOffset, kTipChars * 2);
            n.tip = tip;
            if (copy->cbData > kIconBitsOffset) n.iconBits.assign(bytes + kIconBitsOffset, bytes + copy->cbData);
            if (n.operation == NIM_SETVERSION) std::memcpy(&n.version, bytes + kVersionOffset, 4);
            const DWORD operation = n.operation;
            const std::pair<HWND, UINT> icon{n.window, n.id};
            // Every notification is recorded before its answer is chosen, so tests also see the
            // ones that were refused.
            CurrentObserver->Notifications.push_back(std::move(n));
            auto& shown = CurrentObserver->shown_;
            // While icons are lost, changes are refused, and the first add ends that state for
            // every icon.
            if (CurrentObserver->iconsLost_) {
                if (operation == NIM_ADD) CurrentObserver->iconsLost_ = false;
                if (operation == NIM_MODIFY) return FALSE;
            }
            // As Windows: an icon that is shown is not added a second time.
            if (operation == NIM_ADD && !shown.insert(icon).second) return FALSE;
            if (operation == NIM_DELETE) shown.erase(icon);
        }
        return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::optional<ShellNotification> TaskbarObserver::WaitFor(HWND owner, DWORD operation, DWORD milliseconds,
                                                          size_t from) {
    std::optional<ShellNotification> found;
    // seen persists across polls, so each notification is examined once. The first match at or
    // after from is returned; nullopt after the time-out.
    size_t seen = from;
    WaitUntil(
        [&] {
            for (; seen < Notifications.size(); ++seen) {
                const ShellNotification& n = Notifications[seen];
                if (n.window == owner && n.operation == operation) {
                    found = n;
                    return true;
                }
            }
            return false;
        },
        milliseconds);
    return found;
}

void TaskbarObserver::AnnounceTaskbarCreated() {
    // RegisterWindowMessageW gives the same number to every process for the same name, so the
    // program recognises the broadcast and answers by adding its icon again.
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
}

StartedWithIcon WaitForIcon(SonaroProcess& sonaro, TaskbarObserver& taskbar, DWORD milliseconds) {
    StartedWithIcon started;
    const HWND main = sonaro.WaitMainWindow(milliseconds);
    if (!main) return started;
    started.added = taskbar.WaitFor(main, NIM_ADD, milliseconds);
    if (!started.added) return started;
    started.main = main;
    // The add is followed by the request for version 4 and, where the shell takes it, the
    // modify that keeps the standard tip: a test's later marks come after both.
    if (!taskbar.WaitFor(main, NIM_SETVERSION, 2000)) return started;
    // This finds the first NIM_SETVERSION for main; WaitFor has just seen one, so the scan ends
    // within the list.
    size_t version = 0;
    while (taskbar.Notifications[version].window != main || taskbar.Notifications[version].operation != NIM_SETVERSION) {
        ++version;
    }
    // The result is ignored because the modify may not come; the wait only moves later marks past
    // it.
    taskbar.WaitFor(main, NIM_MODIFY, 2000, version + 1);
    return started;
}

}  // namespace sonaro::testing
