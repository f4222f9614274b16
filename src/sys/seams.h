#pragma once
// The narrow seams through which the program reaches the operating system wherever a test
// must be able to make a call fail or watch what was asked. Each member starts as the real
// call; tests replace members and put the real ones back.
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include "sys/failure_ring.h"
#include "sys/system_library.h"

namespace sonaro::seams {

// winmm and shell32 are not imported: their functions are looked up in the system folder's
// copies when first called (sys/system_library.cpp), so that nothing beside the executable
// can stand in for them.
MMRESULT WINAPI MixerOpenOfSystem(LPHMIXER mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT WINAPI MixerCloseOfSystem(HMIXER mixer);
MMRESULT WINAPI MixerGetLineInfoOfSystem(HMIXEROBJ mixer, LPMIXERLINEA line, DWORD flags);
MMRESULT WINAPI MixerGetLineControlsOfSystem(HMIXEROBJ mixer, LPMIXERLINECONTROLSA controls, DWORD flags);
MMRESULT WINAPI MixerGetControlDetailsOfSystem(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags);
MMRESULT WINAPI MixerSetControlDetailsOfSystem(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags);
BOOL WINAPI NotifyIconOfSystem(DWORD operation, PNOTIFYICONDATAW data);
HINSTANCE WINAPI ShellExecuteOfSystem(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                                      INT show);
HRESULT WINAPI FolderPathOfSystem(HWND window, int folder, HANDLE token, DWORD flags, LPWSTR path);

// Where a call through a seam fails, the caller notes it here for the diagnostic report.
inline void NoteFailure(const char* call, DWORD code) { RecentFailures.Note(call, code, GetTickCount64()); }
// A COM call's result, noted when it is a failure (one copy of the code for every call site).
HRESULT Noted(const char* call, HRESULT result);

struct MixerCalls {
    decltype(&::mixerOpen) Open = MixerOpenOfSystem;
    decltype(&::mixerClose) Close = MixerCloseOfSystem;
    decltype(&::mixerGetLineInfoA) GetLineInfo = MixerGetLineInfoOfSystem;
    decltype(&::mixerGetLineControlsA) GetLineControls = MixerGetLineControlsOfSystem;
    decltype(&::mixerGetControlDetailsA) GetControlDetails = MixerGetControlDetailsOfSystem;
    decltype(&::mixerSetControlDetails) SetControlDetails = MixerSetControlDetailsOfSystem;
};

struct TrayCalls {
    decltype(&::Shell_NotifyIconW) NotifyIcon = NotifyIconOfSystem;
    // NIM_SETVERSION, which asks for the keyboard-capable protocol after each add.
    decltype(&::Shell_NotifyIconW) SetVersion = NotifyIconOfSystem;
};

struct RegistryCalls {
    decltype(&::RegOpenKeyExW) OpenKeyEx = ::RegOpenKeyExW;
    decltype(&::RegCreateKeyExW) CreateKeyEx = ::RegCreateKeyExW;
    decltype(&::RegSetValueExW) SetValueEx = ::RegSetValueExW;
    decltype(&::RegDeleteValueW) DeleteValue = ::RegDeleteValueW;
    decltype(&::RegQueryValueExW) QueryValueEx = ::RegQueryValueExW;
    decltype(&::RegFlushKey) FlushKey = ::RegFlushKey;
    decltype(&::RegCloseKey) CloseKey = ::RegCloseKey;
};

struct ProfileCalls {
    decltype(&::GetPrivateProfileStringW) GetString = ::GetPrivateProfileStringW;
    decltype(&::WritePrivateProfileStringW) WriteString = ::WritePrivateProfileStringW;
};

// Copying, replacing and removing the staged copy of the settings file.
struct FileCalls {
    decltype(&::CopyFileW) Copy = ::CopyFileW;
    decltype(&::MoveFileExW) MoveEx = ::MoveFileExW;
    decltype(&::DeleteFileW) Delete = ::DeleteFileW;
    decltype(&::SetFileAttributesW) SetAttributes = ::SetFileAttributesW;
    // The staged copy's bytes brought to the disk before it replaces the file.
    decltype(&::FlushFileBuffers) FlushBuffers = ::FlushFileBuffers;
};

struct HotKeyCalls {
    decltype(&::RegisterHotKey) Register = ::RegisterHotKey;
    decltype(&::UnregisterHotKey) Unregister = ::UnregisterHotKey;
    decltype(&::GlobalAddAtomW) AddAtom = ::GlobalAddAtomW;
    decltype(&::GlobalDeleteAtom) DeleteAtom = ::GlobalDeleteAtom;
};

struct PlayerCalls {
    decltype(&::FindWindowW) FindWindow = ::FindWindowW;
    decltype(&::SendMessageTimeoutW) SendMessageTimeout = ::SendMessageTimeoutW;
    // The media keys for players other than Winamp, sent bare: the modifiers of the hot key
    // that sends them are let go around them.
    decltype(&::SendInput) SendInput = ::SendInput;
    decltype(&::GetAsyncKeyState) GetAsyncKeyState = ::GetAsyncKeyState;
};

// Where the shell shows a notification icon. The call exists from Windows 7 on, so it is
// looked up at run time; earlier systems answer E_NOTIMPL.
inline HRESULT WINAPI NotifyIconRectOfThisSystem(const NOTIFYICONIDENTIFIER* icon, RECT* rect) {
    static const auto call =
        SystemFunction<decltype(&::Shell_NotifyIconGetRect)>(Shell32Function("Shell_NotifyIconGetRect"));
    return call ? call(icon, rect) : E_NOTIMPL;
}

// The mouse wheel over the tray icon: raw input from the mouse while the cursor stays on the icon.
struct WheelCalls {
    decltype(&NotifyIconRectOfThisSystem) GetIconRect = NotifyIconRectOfThisSystem;
    decltype(&::RegisterRawInputDevices) RegisterRawInputDevices = ::RegisterRawInputDevices;
    decltype(&::GetRawInputData) GetRawInputData = ::GetRawInputData;
    decltype(&::GetCursorPos) GetCursorPos = ::GetCursorPos;
};

// What the user is doing, as the shell tells it (Vista on): the on-screen display keeps out of
// full-screen Direct3D programs and presentations.
inline HRESULT WINAPI UserNotificationStateOfThisSystem(QUERY_USER_NOTIFICATION_STATE* state) {
    static const auto call =
        SystemFunction<decltype(&::SHQueryUserNotificationState)>(Shell32Function("SHQueryUserNotificationState"));
    return call ? call(state) : E_NOTIMPL;
}

struct UserStateCalls {
    decltype(&UserNotificationStateOfThisSystem) Query = UserNotificationStateOfThisSystem;
};

struct PowerCalls {
    decltype(&::GetVersionExA) GetVersionEx = ::GetVersionExA;
    decltype(&::GetCurrentProcess) GetCurrentProcess = ::GetCurrentProcess;
    decltype(&::OpenProcessToken) OpenProcessToken = ::OpenProcessToken;
    decltype(&::LookupPrivilegeValueW) LookupPrivilegeValue = ::LookupPrivilegeValueW;
    decltype(&::AdjustTokenPrivileges) AdjustTokenPrivileges = ::AdjustTokenPrivileges;
    decltype(&::GetLastError) GetLastError = ::GetLastError;
    decltype(&::CloseHandle) CloseHandle = ::CloseHandle;
    // Under Wine this ends every process of the prefix: tests must always replace it.
    decltype(&::ExitWindowsEx) ExitWindowsEx = ::ExitWindowsEx;
};

struct ShellCalls {
    decltype(&::ShellExecuteW) ShellExecute = ShellExecuteOfSystem;
    decltype(&::GetWindowsDirectoryW) GetWindowsDirectory = ::GetWindowsDirectoryW;
};

// The top-level windows the program cannot run without: the application window and Form1.
struct WindowCalls {
    decltype(&::CreateWindowExW) CreateWindowEx = ::CreateWindowExW;
};

// Session change notifications (lock, unlock, console and remote connections) come from
// wtsapi32, which is loaded from the system folder when first asked (sys/system_library.cpp).
BOOL WINAPI RegisterSessionNotificationOfSystem(HWND window, DWORD flags);
BOOL WINAPI UnregisterSessionNotificationOfSystem(HWND window);

struct SessionCalls {
    decltype(&RegisterSessionNotificationOfSystem) RegisterNotification = RegisterSessionNotificationOfSystem;
    decltype(&UnregisterSessionNotificationOfSystem) UnregisterNotification = UnregisterSessionNotificationOfSystem;
};

// Starting the resident copy from a copy that was given a command (app/resident_copy.cpp).
HRESULT WINAPI ExecuteFromDesktopOfSystem(LPCWSTR file, LPCWSTR folder);

struct ProcessCalls {
    decltype(&::CreateProcessW) CreateProcess = ::CreateProcessW;
    decltype(&::IsProcessInJob) IsProcessInJob = ::IsProcessInJob;
    decltype(&ExecuteFromDesktopOfSystem) ExecuteFromDesktop = ExecuteFromDesktopOfSystem;
};

// Which messages from programs of lower integrity reach a window (Windows 7 on), looked up by
// name. A program running as administrator hears the taskbar's announcement only through it.
inline BOOL WINAPI WindowMessageFilterOfThisSystem(HWND window, UINT message, DWORD action,
                                                   PCHANGEFILTERSTRUCT status) {
    static const auto call = SystemFunction<decltype(&::ChangeWindowMessageFilterEx)>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx"));
    if (!call) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    return call(window, message, action, status);
}

struct MessageFilterCalls {
    decltype(&WindowMessageFilterOfThisSystem) ChangeForWindow = WindowMessageFilterOfThisSystem;
};

// The command handed to the running copy.
struct CommandCalls {
    decltype(&::SendMessageTimeoutW) SendMessageTimeout = ::SendMessageTimeoutW;
};

struct DialogCalls {
    decltype(&::MessageBoxW) MessageBox = ::MessageBoxW;
};

// The steady clock that the brake on pulling the level back to the limit counts with.
struct ClockCalls {
    decltype(&::GetTickCount64) Milliseconds = ::GetTickCount64;
};

inline MixerCalls Mixer;
inline TrayCalls Tray;
inline RegistryCalls Registry;
inline ProfileCalls Profile;
inline FileCalls Files;
inline HotKeyCalls HotKeys;
inline PlayerCalls Player;
inline WheelCalls Wheel;
inline UserStateCalls UserState;
inline PowerCalls Power;
inline ShellCalls Shell;
inline WindowCalls Windows;
inline SessionCalls Session;
inline ProcessCalls Processes;
inline DialogCalls Dialogs;
inline MessageFilterCalls MessageFilter;
inline CommandCalls Commands;
inline ClockCalls Clock;

}  // namespace sonaro::seams
