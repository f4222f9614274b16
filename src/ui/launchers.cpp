// Starting the outside mixer programs of the tray click actions.
#include "ui/shellUnit.h"  // windows.h first

#include <algorithm>

#include "sys/handles.h"
#include "sys/program_error.h"
#include "sys/seams.h"
#include "ui/launchers.h"

namespace sonaro {

namespace {

constexpr wchar_t kCurrentVersionKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr wchar_t kProgramFilesValue[] = L"ProgramFilesDir";

// The shell finds the bare file name itself (registered application paths, the search
// path); whether the program starts is not examined.
void Launch(HWND owner, const wchar_t* file, const wchar_t* directory) {
    seams::Shell.ShellExecute(owner, L"open", file, nullptr, directory, SW_SHOWNORMAL);
}

void LaunchFromProgramFiles(HWND owner, const wchar_t* file) {
    std::wstring dir;
    GetProgramFilesDir(dir);
    Launch(owner, file, dir.empty() ? nullptr : dir.c_str());
}

}  // namespace

void GetProgramFilesDir(std::wstring& dir) {
    dir.clear();
    // Read access is all a read needs; asking for full access would fail for every ordinary
    // user, and the mixers would then always start without a working directory.
    UniqueHKey key;
    if (seams::Registry.OpenKeyEx(HKEY_LOCAL_MACHINE, kCurrentVersionKey, 0, KEY_READ, key.put()) !=
        ERROR_SUCCESS) {
        key.release();
        return;
    }
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (seams::Registry.QueryValueEx(key.get(), kProgramFilesValue, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0) {
        return;  // no such value, or an empty one of any type
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        throw ProgramError(std::wstring(L"Invalid data type for '") + kProgramFilesValue + L"'");
    }
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (seams::Registry.QueryValueEx(key.get(), kProgramFilesValue, nullptr, &type,
                                      reinterpret_cast<BYTE*>(text.data()), &got) != ERROR_SUCCESS) {
        return;
    }
    // Stored strings need not end in a zero, and may hold one early: the text ends at the first.
    text.resize(std::min<size_t>(got / sizeof(wchar_t), text.size()));
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    dir = std::move(text);
}

void TForm1::RunSurroundMixer() { LaunchFromProgramFiles(Handle, L"SurMixer.exe"); }

void TForm1::RunKXMixer() { LaunchFromProgramFiles(Handle, L"kxmixer.exe"); }

void TForm1::RunWindowsMixerApplet() {
    // Should the call fail, the buffer stays empty and the applet starts wherever the shell puts it.
    wchar_t windows[MAX_PATH] = {};
    seams::Shell.GetWindowsDirectory(windows, MAX_PATH);
    Launch(Handle, L"sndvol32.exe", windows);
}

}  // namespace sonaro
