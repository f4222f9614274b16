// Restart and shut-down, forcing only the programs that do not answer.
#include "hotkeys/hotkeys.h"

#include <cstring>

#include "hotkeys/os_version.h"
#include "sys/handles.h"
#include "sys/seams.h"

namespace sonaro {

namespace {

// The request record and the previous-state buffer hold one privilege: 4 + 8 + 4 bytes.
static_assert(sizeof(TOKEN_PRIVILEGES) == 16);
static_assert(sizeof(OSVERSIONINFOA) == 148);

struct TokenTraits {
    using Handle = HANDLE;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { seams::Power.CloseHandle(h); }
};
using UniqueToken = UniqueResource<TokenTraits>;

// On the NT family a process may end Windows only with the shutdown privilege enabled in its
// own token. Every failure is silent: the caller just does not get its restart.
bool EnableShutdownPrivilege() {
    DWORD returnedLength = 0;
    UniqueToken token;
    if (!seams::Power.OpenProcessToken(seams::Power.GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                                       token.put())) {
        return false;
    }
    TOKEN_PRIVILEGES request{};
    if (!seams::Power.LookupPrivilegeValue(nullptr, L"SeShutdownPrivilege", &request.Privileges[0].Luid)) {
        return false;
    }
    request.PrivilegeCount = 1;
    request.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    TOKEN_PRIVILEGES previous{};
    seams::Power.AdjustTokenPrivileges(token.get(), FALSE, &request, sizeof previous, &previous, &returnedLength);
    // The call's own result says nothing about a privilege the user does not hold: that is
    // ERROR_NOT_ALL_ASSIGNED with a successful return.
    return seams::Power.GetLastError() == ERROR_SUCCESS;
}

void RequestExitWindows(UINT flags) {
    if (IsWindowsNTText(GetOSVersionText()) && !EnableShutdownPrivilege()) return;
    seams::Power.ExitWindowsEx(flags, 0);
}

}  // namespace

std::string GetOSVersionText() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!seams::Power.GetVersionEx(&info)) return {};
    OSVersionRecord record;
    record.majorVersion = info.dwMajorVersion;
    record.minorVersion = info.dwMinorVersion;
    record.buildNumber = info.dwBuildNumber;
    record.platformId = info.dwPlatformId;
    static_assert(sizeof record.servicePack == sizeof info.szCSDVersion);
    std::memcpy(record.servicePack, info.szCSDVersion, sizeof record.servicePack);
    return OSVersionText(record);
}

// Only programs that do not respond are forced to close: EWX_FORCE would close every program at
// once, and an editor would lose the work the user had not saved instead of asking about it.
// The shut-down stops where the power may be switched off; it asks for no power-off.
void RebootComputer() { RequestExitWindows(EWX_REBOOT | EWX_FORCEIFHUNG); }
void ShutdownComputer() { RequestExitWindows(EWX_SHUTDOWN | EWX_FORCEIFHUNG); }

}  // namespace sonaro
