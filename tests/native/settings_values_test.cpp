/*
 * Checks three value helpers against tables of inputs and expected results. The first is the
 * reader that turns a settings text into a 32-bit integer or nothing. The second makes the
 * settings file path from the program's path, and the third quotes the command stored for start
 * with Windows.
 */
#include "app/settings_values.h"

#include <gtest/gtest.h>

namespace sonaro {
namespace {

// Decimal is range-checked as a signed 32-bit number. Hex after $ or 0x takes up to eight digits
// as a 32-bit pattern, so $FFFFFFFF reads -1 and nine digits fail. Blanks and tabs around the
// value are dropped, while inside it they make it unreadable.
TEST(ParseSettingInteger, ReadsDecimalAndBothHexadecimalForms) {
    const struct {
        const wchar_t* text;
        std::optional<int32_t> value;
    } cases[] = {
        {L"0", 0},
        {L"49190", 49190},
        {L"+7", 7},
        {L"-1", -1},
        {L"$2041", 8257},
        {L"0x2041", 8257},
        {L"0X2041", 8257},
        {L"$C026", 49190},
        {L"$c026", 49190},           // hexadecimal digits in either case
        {L"0xabcdef", 0xABCDEF},
        {L"\t12", 12},               // a leading tab, as a hand-edited file may have
        {L"\t 0x10\t", 16},
        {L"$FFFFFFFF", -1},          // the 32-bit pattern
        {L"0x80000000", INT32_MIN},
        {L"2147483647", INT32_MAX},
        {L"-2147483648", INT32_MIN},
        {L" 12 ", 12},               // blanks around the value are not part of it
        {L"65537", 65537},
        // Not numbers: they count as missing.
        {L"", std::nullopt},
        {L"abc", std::nullopt},
        {L"12abc", std::nullopt},
        {L"2147483648", std::nullopt},
        {L"-2147483649", std::nullopt},
        {L"$", std::nullopt},
        {L"0x", std::nullopt},
        {L"$123456789", std::nullopt},
        {L"$G1", std::nullopt},
        {L"-", std::nullopt},
        {L"1.5", std::nullopt},
        {L"1 2", std::nullopt},
        {L"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSettingInteger(c.text), c.value) << "text \"" << c.text << "\"";
}

// Only the part after the last dot of the file name is replaced, or .ini is appended when the name
// has no dot. A trailing dot leaves an empty extension to replace.
TEST(SettingsPathForModule, ReplacesTheExtensionOfTheFileNameOnly) {
    const struct {
        const wchar_t* module;
        const wchar_t* settings;
    } cases[] = {
        {L"C:\\Program Files\\Sonaro\\sonaro.exe", L"C:\\Program Files\\Sonaro\\sonaro.ini"},
        {L"C:\\Tools\\sonaro.backup.exe", L"C:\\Tools\\sonaro.backup.ini"},
        {L"C:\\my.tools\\sonaro", L"C:\\my.tools\\sonaro.ini"},  // the dot in a folder name stays
        {L"C:\\Tools\\sonaro.", L"C:\\Tools\\sonaro.ini"},
        {L"sonaro.exe", L"sonaro.ini"},
        {L"C:\\Программы\\Сонаро.exe", L"C:\\Программы\\Сонаро.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsPathForModule(c.module), c.settings);
}

TEST(RunEntryValue, QuotesThePathSoBlanksCannotSplitIt) {
    // Expects the whole path in double quotes, with nothing added around them.
    EXPECT_EQ(RunEntryValue(L"C:\\Program Files\\Sonaro\\sonaro.exe"), L"\"C:\\Program Files\\Sonaro\\sonaro.exe\"");
}

}  // namespace
}  // namespace sonaro
