#pragma once
// Decimal text of an integer, without the C library's formatted output (which would bring
// a whole printf engine into a program that only ever prints integers).
#include <cstdint>
#include <string>

namespace sonaro {

inline std::wstring DecimalText(int64_t value) {
    wchar_t buffer[24];
    wchar_t* end = buffer + 24;
    wchar_t* p = end;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--p = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = L'-';
    return std::wstring(p, end);
}

// A number as 0x and `digits` hexadecimal digits: eight for error codes (HRESULTs are read that way).
inline std::wstring HexText(uint32_t value, int digits = 8) {
    std::wstring text = L"0x";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += L"0123456789ABCDEF"[(value >> shift) & 15];
    return text;
}

}  // namespace sonaro
