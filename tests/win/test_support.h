#pragma once
// Shared pieces of the in-process Windows tests: a fresh main window per test, and recorders
// that stand in for the operating system at the program's seams.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "sys/seams.h"
#include "ui/shellUnit.h"

namespace sonaro::testing {

// The application as the program starts it: its window (made once per process, like in the
// program), hidden, titled, with no termination requested.
void InitApplication();

// Processes what is waiting in the queue of this thread (without leaving a quit request behind).
void PumpMessages(DWORD forMilliseconds = 0);

std::wstring ReadWholeFile(const std::wstring& path);
void WriteWholeFile(const std::wstring& path, const std::string& bytes);
std::string Narrow(const std::wstring& text);

// Global atoms outlive the process that added them: a copy of the program killed by an
// earlier test leaves the hot key rows' names behind, which would mislead the next test.
void ForgetLeftoverHotKeyAtoms();

// Starts a Linux program given by its Unix path; the arguments are split the Windows way
// (double quotes). Does not wait: Wine gives back no handle that follows the program.
bool RunUnixProgram(std::wstring commandLine);

// Presses keys on the test display as a user would (xdotool names, blank-separated:
// "ctrl+Tab Next"), into the window with the X focus, and runs pump() until done() holds.
::testing::AssertionResult PressKeys(const std::wstring& keys, const std::function<bool()>& done,
                                     const std::function<void()>& pump);

// What the shell says the user is doing, as a test decides it (the on-screen display keeps out
// of full-screen programs); FakeUserState answers it through the user state seam.
inline QUERY_USER_NOTIFICATION_STATE UserState = QUNS_ACCEPTS_NOTIFICATIONS;
inline HRESULT WINAPI FakeUserState(QUERY_USER_NOTIFICATION_STATE* state) {
    *state = UserState;
    return S_OK;
}

// Replaces one seam member for the life of the object.
template <typename T>
class SeamSwap {
public:
    SeamSwap(T& slot, T replacement) : slot_(slot), saved_(slot) { slot_ = replacement; }
    ~SeamSwap() { slot_ = saved_; }
    SeamSwap(const SeamSwap&) = delete;
    SeamSwap& operator=(const SeamSwap&) = delete;

private:
    T& slot_;
    T saved_;
};

struct RecordedBox {
    std::wstring text, caption;
    UINT flags;
    HWND owner;  // the window the box is modal to
};

// Message boxes are recorded instead of shown (a modal box would wait for a click).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    static std::vector<RecordedBox> Boxes;

private:
    decltype(seams::Dialogs.MessageBox) saved_;
};

struct RecordedTrayCall {
    DWORD operation;
    UINT id, flags, callbackMessage;
    HWND window;
    HICON icon;
    std::wstring tip;
    DWORD size;
};

// Records what the shell is told; the answer is configurable.
class TrayRecorder {
public:
    TrayRecorder();
    ~TrayRecorder();
    static std::vector<RecordedTrayCall> Calls;
    static std::function<BOOL(DWORD)> Answer;  // default: success
    // The versions asked for with NIM_SETVERSION, and whether the shell takes version 4
    // (default: no, the first protocol stays).
    static std::vector<UINT> VersionRequests;
    static bool TakesVersion4;

private:
    decltype(seams::Tray.NotifyIcon) saved_;
    decltype(seams::Tray.SetVersion) savedVersion_;
};

// A power or session notification as the system sends it to the main window.
struct SystemNotification {
    const char* what;
    UINT message;  // WM_POWERBROADCAST or WM_WTSSESSION_CHANGE
    WPARAM event;
};
// Resume from sleep and the returns to the session: unlock, console and remote connection.
extern const std::vector<SystemNotification> kReturnsToSession;
// Sent as the system sends it (a session change carries the session's number).
LRESULT SendNotification(HWND window, const SystemNotification& notification);

// A fresh main window with its controls in the designed state (no FormCreate), no settings
// file beside the test program, message boxes and tray calls recorded.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TForm1& form() { return *form_; }
    MasterVolume& sound() { return form_->Sound; }
    // A menu item chosen, as the window receives it.
    void MenuCommand(int id);
    // A real click through the control: it changes its own state and notifies the window.
    void Click(const TControl& control);
    // Writes the settings file and reads it into the controls, as start-up and Cancel do.
    void Load(const std::string& ini);

    std::wstring settingsPath;
    MessageBoxRecorder boxes;
    TrayRecorder tray;

private:
    std::unique_ptr<TForm1> form_;
};

}  // namespace sonaro::testing

namespace sonaro::testing {

// Where tests leave screenshots for people to look at: $SONARO_ARTIFACTS, else the folder
// artifacts in the current one.
std::wstring ArtifactPath(const std::wstring& name);
// Saves what the screen shows of a window (frame included) as a 24-bit BMP file.
bool SaveWindowShot(HWND window, const std::wstring& path);
// Saves rows of pixels (top row first) as a 24-bit BMP file.
bool SaveBitmapFile(const std::wstring& path, int width, int height, const std::vector<COLORREF>& pixels);

// The shipped language files, in the source tree.
std::wstring ShippedLanguageFolder();

}  // namespace sonaro::testing
