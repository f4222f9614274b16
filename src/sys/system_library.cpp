/*
 * Loads system libraries from the system folder by full path and looks up their functions by name.
 * FunctionOf keeps one module per library in a static that is set on the first lookup, and the
 * per-library entry points share it. The seams' wrappers look up their function through these,
 * mostly once in a static, and answer the real call's own failure value when the library or
 * function is missing. Noted records failed COM results in the failure ring.
 */
#include "sys/system_library.h"

#include <string>

#include <shlobj.h>

#include "sys/seams.h"

namespace sonaro {

HMODULE LoadSystemLibrary(const wchar_t* name) {
    // GetSystemDirectoryW returns the length without its terminator, or the size needed when the
    // buffer is too small. So n >= MAX_PATH means the folder did not fit. Example: a 19-character
    // folder gives n = 19, and the path becomes that folder, a backslash and the name.
    std::wstring path(MAX_PATH, L'\0');
    const UINT n = GetSystemDirectoryW(path.data(), MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    path.resize(n);
    path += L'\\';
    path += name;
    return LoadLibraryW(path.c_str());
}

namespace {

// A function of a system library, loaded once, when the first of its functions is looked up.
template <const wchar_t* Library>
FARPROC FunctionOf(const char* name) {
    // Set once per library, on the first lookup. A failed load stays null and is not tried again,
    // so every later lookup in that library answers null.
    static const HMODULE library = LoadSystemLibrary(Library);
    return library ? GetProcAddress(library, name) : nullptr;
}

// Each array's address is a distinct template argument, so each library gets its own FunctionOf
// and its own cached module.
constexpr wchar_t kWinmm[] = L"winmm.dll", kShell32[] = L"shell32.dll", kVersion[] = L"version.dll",
                  kWtsapi32[] = L"wtsapi32.dll", kOleAut32[] = L"oleaut32.dll";

}  // namespace

FARPROC WinmmFunction(const char* name) { return FunctionOf<kWinmm>(name); }
FARPROC Shell32Function(const char* name) { return FunctionOf<kShell32>(name); }
FARPROC VersionFunction(const char* name) { return FunctionOf<kVersion>(name); }
FARPROC OleAut32Function(const char* name) { return FunctionOf<kOleAut32>(name); }

namespace seams {

namespace {

// wtsapi32 is not one of the libraries the system keeps for itself (KnownDLLs): imported by
// name, it would be looked for beside the executable first. It is loaded when first needed.
FARPROC SessionCall(const char* name) { return FunctionOf<kWtsapi32>(name); }

}  // namespace

BOOL WINAPI RegisterSessionNotificationOfSystem(HWND window, DWORD flags) {
    // No static here, unlike the mixer wrappers: the function is looked up on each call, though
    // the library is still loaded only once.
    const auto call = SystemFunction<BOOL(WINAPI*)(HWND, DWORD)>(SessionCall("WTSRegisterSessionNotification"));
    if (!call) {
        // Set so that a caller reading GetLastError sees a reason, as it would when the real call
        // fails.
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return call(window, flags);
}

// Each function is looked up once; a missing one answers as the call does when it fails.
MMRESULT WINAPI MixerOpenOfSystem(LPHMIXER mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
    // MMSYSERR_NODRIVER makes a missing winmm look to callers like a system with no mixer.
    static const auto call = SystemFunction<decltype(&::mixerOpen)>(WinmmFunction("mixerOpen"));
    return call ? call(mixer, id, callback, instance, flags) : MMSYSERR_NODRIVER;
}

MMRESULT WINAPI MixerCloseOfSystem(HMIXER mixer) {
    static const auto call = SystemFunction<decltype(&::mixerClose)>(WinmmFunction("mixerClose"));
    return call ? call(mixer) : MMSYSERR_NODRIVER;
}

MMRESULT WINAPI MixerGetLineInfoOfSystem(HMIXEROBJ mixer, LPMIXERLINEA line, DWORD flags) {
    static const auto call = SystemFunction<decltype(&::mixerGetLineInfoA)>(WinmmFunction("mixerGetLineInfoA"));
    return call ? call(mixer, line, flags) : MMSYSERR_NODRIVER;
}

MMRESULT WINAPI MixerGetLineControlsOfSystem(HMIXEROBJ mixer, LPMIXERLINECONTROLSA controls, DWORD flags) {
    static const auto call =
        SystemFunction<decltype(&::mixerGetLineControlsA)>(WinmmFunction("mixerGetLineControlsA"));
    return call ? call(mixer, controls, flags) : MMSYSERR_NODRIVER;
}

MMRESULT WINAPI MixerGetControlDetailsOfSystem(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags) {
    static const auto call =
        SystemFunction<decltype(&::mixerGetControlDetailsA)>(WinmmFunction("mixerGetControlDetailsA"));
    return call ? call(mixer, details, flags) : MMSYSERR_NODRIVER;
}

MMRESULT WINAPI MixerSetControlDetailsOfSystem(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags) {
    static const auto call =
        SystemFunction<decltype(&::mixerSetControlDetails)>(WinmmFunction("mixerSetControlDetails"));
    return call ? call(mixer, details, flags) : MMSYSERR_NODRIVER;
}

BOOL WINAPI NotifyIconOfSystem(DWORD operation, PNOTIFYICONDATAW data) {
    static const auto call = SystemFunction<decltype(&::Shell_NotifyIconW)>(Shell32Function("Shell_NotifyIconW"));
    return call ? call(operation, data) : FALSE;
}

HINSTANCE WINAPI ShellExecuteOfSystem(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                                      INT show) {
    static const auto call = SystemFunction<decltype(&::ShellExecuteW)>(Shell32Function("ShellExecuteW"));
    // ShellExecute reports failure as a value of 32 or less. SE_ERR_DLLNOTFOUND is such a value,
    // so a caller's usual test treats a missing shell32 as a failed call.
    return call ? call(window, verb, file, parameters, folder, show)
                : reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
}

HRESULT WINAPI FolderPathOfSystem(HWND window, int folder, HANDLE token, DWORD flags, LPWSTR path) {
    static const auto call = SystemFunction<decltype(&::SHGetFolderPathW)>(Shell32Function("SHGetFolderPathW"));
    return call ? call(window, folder, token, flags, path) : E_NOTIMPL;
}

BOOL WINAPI UnregisterSessionNotificationOfSystem(HWND window) {
    const auto call = SystemFunction<BOOL(WINAPI*)(HWND)>(SessionCall("WTSUnRegisterSessionNotification"));
    if (!call) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return call(window);
}

HRESULT Noted(const char* call, HRESULT result) {
    // The HRESULT's bits are kept as the code, so E_FAIL is noted as 0x80004005. The result comes
    // back unchanged, so the call can wrap another inline, for example hr =
    // Noted("CoCreateInstance", CoCreateInstance(...)).
    if (FAILED(result)) NoteFailure(call, static_cast<DWORD>(result));
    return result;
}

}  // namespace seams

}  // namespace sonaro
