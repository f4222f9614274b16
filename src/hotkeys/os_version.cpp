/*
 * Builds the version text from a copied version record and tests that text for the NT family.
 */
#include "hotkeys/os_version.h"

namespace sonaro {

namespace {

void AppendUnsigned(std::string& text, uint32_t value) {
    // Ten places hold any uint32_t, since 4294967295 has ten digits. Digits are collected least
    // significant first and appended in reverse, and the do-while writes 0 as "0".
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) text += digits[--n];
}

std::string_view PlatformName(uint32_t platformId) {
    switch (platformId) {
    case 0: return "Win32s";
    case 1: return "Windows 95";
    case 2: return "Windows NT";
    // An unknown platform yields an empty name, so the text then begins with " Version".
    default: return {};
    }
}

}  // namespace

std::string OSVersionText(const OSVersionRecord& record) {
    std::string text(PlatformName(record.platformId));
    text += " Version ";
    AppendUnsigned(text, record.majorVersion);
    text += '.';
    AppendUnsigned(text, record.minorVersion);
    text += "\r\n (Build ";
    AppendUnsigned(text, record.buildNumber);
    text += ": ";
    // The record's text field is filled by the system; a full field has no terminating NUL.
    size_t length = 0;
    while (length < kServicePackChars && record.servicePack[length] != '\0') ++length;
    text.append(record.servicePack, length);
    text += ')';
    return text;
}

// A case-sensitive prefix match, so the empty text of a failed version read counts as not NT.
bool IsWindowsNTText(std::string_view versionText) { return versionText.starts_with("Windows NT"); }

}  // namespace sonaro
