#pragma once
// The version text that tells the power actions which family of Windows runs. Built from a
// plain copy of the system's version record, so it needs no Windows header and is
// unit-tested natively.
#include <cstdint>
#include <string>
#include <string_view>

namespace sonaro {

inline constexpr int kServicePackChars = 128;

// The fields of OSVERSIONINFOA that the text uses.
struct OSVersionRecord {
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    uint32_t platformId = 0;
    char servicePack[kServicePackChars] = {};  // need not end in a NUL
};

// "<platform> Version <major>.<minor>\r\n (Build <build>: <service pack>)". Platform 0 is
// "Win32s", 1 "Windows 95" (the whole 95/98/Me family), 2 "Windows NT", anything else
// nothing. The numbers are the whole 32-bit fields in unsigned decimal.
std::string OSVersionText(const OSVersionRecord& record);

// Whether the text names the NT family: "Windows NT" stands at its very start.
bool IsWindowsNTText(std::string_view versionText);

}  // namespace sonaro
