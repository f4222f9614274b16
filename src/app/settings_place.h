#pragma once
// Which settings file the program uses. No Windows header here: the rule is unit-tested
// natively; src/app/settings_place_win.cpp answers its questions with the real file system.
#include <string>
#include <string_view>

namespace sonaro {

// What the rule needs to know about one candidate file.
class SettingsFileProbe {
public:
    virtual ~SettingsFileProbe() = default;
    virtual bool Exists(const std::wstring& path) const = 0;
    // Whether the file could be created now (asked only when it does not exist).
    virtual bool CanCreate(const std::wstring& path) const = 0;
    // The user's roaming application-data folder, or empty when unknown (asked only when
    // the file beside the executable can be neither read nor created).
    virtual std::wstring UserDataFolder() const = 0;
};

// The settings file of the executable at modulePath. The file beside the executable is used
// whenever it exists or can be created, so a copy in a writable folder behaves as it always
// has and a file placed beside a read-only copy is still read. Only when neither holds (a
// copy in a folder the user may not write, with no file there) do the settings live in the
// user's application-data folder: UserSettingsFile(probe.UserDataFolder()). Without that
// folder the file beside the executable stays the answer, and saving reports that it cannot
// be written.
std::wstring ChooseSettingsFile(std::wstring_view modulePath, const SettingsFileProbe& probe);

// <appDataFolder>\Sonaro\sonaro.ini.
std::wstring UserSettingsFile(std::wstring_view appDataFolder);

// The folder part of a file path (everything before the last "\" or "/"), or empty.
std::wstring_view ParentFolder(std::wstring_view path);

}  // namespace sonaro

namespace sonaro {

// The Windows side (settings_place_win.cpp): the rule above for the running executable,
// asked of the real file system each time, and the one step saving needs first.
std::wstring UsableSettingsFile(const std::wstring& exePath);
// Creates the folder of a settings file in the application-data folder when it is missing
// (the folder beside the executable always exists); returns the path unchanged.
std::wstring PrepareSettingsFolder(const std::wstring& settingsFile);

}  // namespace sonaro
