/*
 * Picks the settings file: the one beside the executable when the probe finds it or can create it,
 * else sonaro.ini under the user's application-data folder, or the beside path when that folder is
 * unknown.
 */
#include "app/settings_place.h"

#include "app/settings_values.h"

namespace sonaro {

std::wstring UserSettingsFile(std::wstring_view appDataFolder) {
    std::wstring path(appDataFolder);
    // A separator is added only when missing, so "C:\Data" and "C:\Data\" both give
    // C:\Data\Sonaro\sonaro.ini; an empty folder gives the relative Sonaro\sonaro.ini.
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path + L"Sonaro\\sonaro.ini";
}

std::wstring_view ParentFolder(std::wstring_view path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash);
}

std::wstring ChooseSettingsFile(std::wstring_view modulePath, const SettingsFileProbe& probe) {
    std::wstring beside = SettingsPathForModule(modulePath);
    // CanCreate runs only when the file does not exist, since || stops at the first true.
    if (probe.Exists(beside) || probe.CanCreate(beside)) return beside;
    const std::wstring folder = probe.UserDataFolder();
    return folder.empty() ? beside : UserSettingsFile(folder);
}

}  // namespace sonaro
