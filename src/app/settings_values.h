#pragma once
// How settings values and the settings file's place are derived. No Windows header here:
// this is unit-tested natively.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonaro {

// A settings value as the program reads it: a 32-bit signed integer written in decimal
// with an optional sign, or in hexadecimal after "$" or "0x" (up to 8 digits, taken as the
// 32-bit pattern). Anything else, and a decimal out of range, is no value at all.
std::optional<int32_t> ParseSettingInteger(std::wstring_view text);

// The settings file of an executable: its full path with everything from the last "." of
// the file name onward replaced by ".ini"; a name without "." gets ".ini" appended.
std::wstring SettingsPathForModule(std::wstring_view modulePath);

// The data of the start-with-Windows entry: the executable's path in double quotes, so
// that the shell cannot take a shorter prefix of a path with blanks for the program.
std::wstring RunEntryValue(std::wstring_view exePath);

}  // namespace sonaro
