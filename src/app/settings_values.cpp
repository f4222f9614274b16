/*
 * Turns text from the settings file into values and derives the file's path and the
 * start-with-Windows entry. ParseSettingInteger trims the text, then reads it as hexadecimal or as
 * signed decimal with the two local helpers.
 */
#include "app/settings_values.h"

namespace sonaro {
namespace {

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

std::wstring_view Trimmed(std::wstring_view s) {
    while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<int32_t> ParseSettingInteger(std::wstring_view text) {
    text = Trimmed(text);
    std::wstring_view digits;
    if (text.starts_with(L"$")) {
        digits = text.substr(1);
    } else if (text.starts_with(L"0x") || text.starts_with(L"0X")) {
        digits = text.substr(2);
    }
    // A non-null view means a hex prefix matched; a bare "$" or "0x" leaves it empty but non-null,
    // so it is rejected.
    if (digits.data() != nullptr) {
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        uint32_t value = 0;
        for (wchar_t c : digits) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(d);
        }
        // Eight digits always fit in 32 bits; "$FFFFFFFF" reads as -1.
        return static_cast<int32_t>(value);
    }

    bool negative = false;
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
        // The cap of INT32_MAX + 1 lets "-2147483648" through and stops long input from
        // overflowing.
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::wstring SettingsPathForModule(std::wstring_view modulePath) {
    const size_t nameStart = modulePath.find_last_of(L"\\/:");
    const size_t dot = modulePath.rfind(L'.');
    std::wstring path(modulePath);
    // A dot counts only after the last separator: "C:\a.b\prog" becomes "C:\a.b\prog.ini".
    if (dot != std::wstring_view::npos && (nameStart == std::wstring_view::npos || dot > nameStart)) {
        path.resize(dot);
    }
    return path + L".ini";
}

std::wstring RunEntryValue(std::wstring_view exePath) {
    std::wstring value = L"\"";
    value += exePath;
    value += L"\"";
    return value;
}

}  // namespace sonaro
