// The settings file's place, decided against the real file system: see settings_place.h.
#include <windows.h>
#include <shlobj.h>

#include "app/settings_place.h"
#include "sys/seams.h"

namespace sonaro {

namespace {

class FileSystemProbe final : public SettingsFileProbe {
public:
    bool Exists(const std::wstring& path) const override {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        // Something there that may not be looked at still counts as there: the file is not
        // given up for another one because of a permission on it.
        const DWORD error = GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }

    // The file itself is created and gone again when its handle closes, so that exactly the
    // permissions that a save would meet are asked, and nothing is left behind if the
    // process dies in between.
    bool CanCreate(const std::wstring& path) const override {
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
        CloseHandle(file);
        return true;
    }

    std::wstring UserDataFolder() const override {
        wchar_t folder[MAX_PATH] = {};
        if (FAILED(seams::FolderPathOfSystem(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
        return folder;
    }
};

}  // namespace

std::wstring UsableSettingsFile(const std::wstring& exePath) {
    return ChooseSettingsFile(exePath, FileSystemProbe());
}

std::wstring PrepareSettingsFolder(const std::wstring& settingsFile) {
    const std::wstring folder(ParentFolder(settingsFile));
    if (!folder.empty() && GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryW(folder.c_str(), nullptr);  // a failure shows as the settings write error
    }
    return settingsFile;
}

}  // namespace sonaro
