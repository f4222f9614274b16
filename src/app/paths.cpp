/*
 * Finds the running executable's path, doubling the buffer from MAX_PATH until
 * GetModuleFileNameW's answer fits, and passes that path to the settings-file placement rule.
 */
#include "app/paths.h"

#include <windows.h>

#include "app/settings_place.h"

namespace sonaro {

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // An answer as long as the buffer was cut short, so only a shorter one is the whole name.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);  // long paths: grow until the name fits
    }
}

std::wstring SettingsFilePath() { return UsableSettingsFile(ExecutablePath()); }

}  // namespace sonaro
