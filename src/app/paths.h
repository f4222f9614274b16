#pragma once
// Where the program and its settings file are.
#include <string>

namespace sonaro {

// The full path of the running executable (any length).
std::wstring ExecutablePath();
// The settings file: the executable's path with the extension ".ini", unless that file can be
// neither read nor created (app/settings_place.h).
std::wstring SettingsFilePath();

}  // namespace sonaro
