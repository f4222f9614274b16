#include "sys/system_library.h"

#include <string>

#include "sys/seams.h"

namespace sonaro {

HMODULE LoadSystemLibrary(const wchar_t* name) {
    std::wstring path(MAX_PATH, L'\0');
    const UINT n = GetSystemDirectoryW(path.data(), MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    path.resize(n);
    path += L'\\';
    path += name;
    return LoadLibraryW(path.c_str());
}

namespace seams {

namespace {

// wtsapi32 is not one of the libraries the system keeps for itself (KnownDLLs): imported by
// name, it would be looked for beside the executable first. It is loaded when first needed.
FARPROC SessionCall(const char* name) {
    static const HMODULE library = LoadSystemLibrary(L"wtsapi32.dll");
    return library ? GetProcAddress(library, name) : nullptr;
}

}  // namespace

BOOL WINAPI RegisterSessionNotificationOfSystem(HWND window, DWORD flags) {
    const auto call = SystemFunction<BOOL(WINAPI*)(HWND, DWORD)>(SessionCall("WTSRegisterSessionNotification"));
    if (!call) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return call(window, flags);
}

BOOL WINAPI UnregisterSessionNotificationOfSystem(HWND window) {
    const auto call = SystemFunction<BOOL(WINAPI*)(HWND)>(SessionCall("WTSUnRegisterSessionNotification"));
    if (!call) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return call(window);
}

}  // namespace seams

}  // namespace sonaro
