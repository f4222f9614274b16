#pragma once
// Driving the real sonaro.exe from outside, the way Windows and a user do: processes,
// window messages, message boxes, files, and a stand-in taskbar that sees what the
// program tells the shell.
#include <windows.h>

#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace sonaro::testing {

// The built sonaro.exe (SONARO_EXE, set by the test runner) as a Windows path.
std::wstring SonaroExePath();
// A path from the environment as Windows names it (a Unix path from the build becomes Z:...);
// empty when the variable is not set.
std::wstring PathFromEnvironment(const wchar_t* name);

// A private copy of sonaro.exe in a fresh folder, so that its settings file is its own.
class SonaroInstall {
public:
    SonaroInstall();
    ~SonaroInstall();
    const std::wstring& Exe() const { return exe_; }
    std::wstring SettingsFile() const;
    void WriteSettings(const std::string& ini) const;

private:
    std::wstring dir_, exe_;
};

inline constexpr wchar_t kNoStandardHandles[] = L"<no standard handles>";

class SonaroProcess {
public:
    // environment: extra NAME=value entries added to this process's environment; arguments:
    // the command line after the program's name; output: a file that receives its standard
    // output and error (as `sonaro.exe ... > file 2>&1` would); kNoStandardHandles starts it
    // with none at all, as Explorer starts a shortcut; empty leaves them to the system.
    SonaroProcess(const std::wstring& exe, const std::vector<std::wstring>& environment = {},
                  const std::wstring& arguments = {}, const std::wstring& output = {});
    ~SonaroProcess();  // kills a copy that is still running
    SonaroProcess(const SonaroProcess&) = delete;
    SonaroProcess& operator=(const SonaroProcess&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    bool Running() const;
    // Waits (pumping this thread's messages) for the process to end; returns its exit code
    // or STILL_ACTIVE on time-out.
    DWORD WaitExit(DWORD milliseconds);
    void Kill();

    // The program's main window (class TForm1) once start-up has finished, or nullptr.
    HWND WaitMainWindow(DWORD milliseconds);
    HWND ApplicationWindow() const;  // class TApplication
    // A message box (class #32770) of this process, or nullptr.
    HWND WaitMessageBox(DWORD milliseconds) const;
    // Every visible top-level window of the process.
    std::vector<HWND> VisibleWindows() const;

private:
    PROCESS_INFORMATION info_{};
};

std::wstring WindowText(HWND window);
std::wstring MessageBoxText(HWND box);
void PressOk(HWND box);
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds);
// Runs xdotool on the test display with the given arguments, as a user's mouse and keyboard
// (Wine starts a Linux program given by its Unix path). Does not wait for it.
bool RunXdotool(const std::wstring& arguments);
// A control of another process's window, at any depth, by its identifier; nullptr if none.
HWND ChildControl(HWND top, int id);

// One notification the shell passed on to the taskbar.
struct ShellNotification {
    DWORD operation;  // NIM_ADD, NIM_MODIFY, NIM_DELETE
    HWND window;
    UINT id, flags, callbackMessage;
    UINT version;  // asked for with NIM_SETVERSION
    std::wstring tip;
    std::vector<unsigned char> iconBits;  // the picture as the shell received it
};

// A top-level window of class Shell_TrayWnd: Wine's shell sends every tray notification to it
// (WM_COPYDATA), so a test sees the icon as the taskbar would.
class TaskbarObserver {
public:
    TaskbarObserver();
    ~TaskbarObserver();
    std::vector<ShellNotification> Notifications;
    // Waits until a notification for the given window, at index `from` or later, matches.
    std::optional<ShellNotification> WaitFor(HWND owner, DWORD operation, DWORD milliseconds, size_t from = 0);
    // Tells every top-level window that the taskbar was created anew.
    static void AnnounceTaskbarCreated();
    // Forgets every icon without telling anyone: until an icon is added again, changes to it
    // fail, as they do when the shell has lost it.
    void LoseIcons() {
        iconsLost_ = true;
        shown_.clear();
    }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND window_ = nullptr;
    bool iconsLost_ = false;
    std::set<std::pair<HWND, UINT>> shown_;  // icons added and not deleted
};

// A copy of the program started from outside, as far as the taskbar has its icon: the main
// window and the notification that added the icon (main is null when either did not come),
// once the version and the tip's flag that follow the add have come too.
struct StartedWithIcon {
    HWND main = nullptr;
    std::optional<ShellNotification> added;
};
StartedWithIcon WaitForIcon(SonaroProcess& sonaro, TaskbarObserver& taskbar, DWORD milliseconds);

}  // namespace sonaro::testing
