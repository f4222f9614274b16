/*
 * Checks OSVersionText, which formats a version record as the platform name, "Version
 * major.minor", a CRLF, then "(Build n: service pack)". Platform 0 is Win32s, 1 is Windows 95, 2
 * is Windows NT, and any other platform gets no name. IsWindowsNTText decides NT from the
 * formatted text alone, by its exact start.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "hotkeys/os_version.h"

namespace sonaro {
namespace {

// Builds a record from its parts; strncpy fills servicePack from the given text and zero-fills the
// rest when the text is shorter.
OSVersionRecord Record(uint32_t platform, uint32_t major, uint32_t minor, uint32_t build, const char* servicePack) {
    OSVersionRecord r;
    r.platformId = platform;
    r.majorVersion = major;
    r.minorVersion = minor;
    r.buildNumber = build;
    std::strncpy(r.servicePack, servicePack, sizeof r.servicePack);
    return r;
}

TEST(OSVersionText, PiecesPerPlatform) {
    const struct {
        const char* what;
        OSVersionRecord record;
        const char* expected;
    } cases[] = {
        {"Win32s", Record(0, 3, 11, 0, ""), "Win32s Version 3.11\r\n (Build 0: )"},
        // The 95 family keeps version numbers in the high word of the build field: printed whole.
        {"Windows 95 family", Record(1, 4, 10, 0x040A08AE, " A "), "Windows 95 Version 4.10\r\n (Build 67766446:  A )"},
        {"Windows NT", Record(2, 5, 1, 2600, "Service Pack 3"),
         "Windows NT Version 5.1\r\n (Build 2600: Service Pack 3)"},
        {"unknown platform", Record(7, 10, 0, 19045, ""), " Version 10.0\r\n (Build 19045: )"},
        {"full 32-bit fields, unsigned", Record(2, 4294967295u, 0, 4000000000u, "x"),
         "Windows NT Version 4294967295.0\r\n (Build 4000000000: x)"},
    };
    // In the 95-family case the build field 0x040A08AE is printed as the decimal 67766446, with no
    // masking.
    for (const auto& c : cases) {
        EXPECT_EQ(OSVersionText(c.record), c.expected) << c.what;
    }
}

TEST(OSVersionText, ServicePackStopsAtTheFirstNulOrAfter128Characters) {
    OSVersionRecord full = Record(2, 6, 1, 7601, "");
    // Cycles the letters a to z over all 128 characters, so the field holds no NUL at all.
    for (int i = 0; i < kServicePackChars; ++i) full.servicePack[i] = static_cast<char>('a' + i % 26);
    const std::string text = OSVersionText(full);
    const std::string prefix = "Windows NT Version 6.1\r\n (Build 7601: ";
    // 128 characters plus the closing parenthesis: without a NUL the text stops at the end of the
    // field instead of reading past it.
    ASSERT_EQ(text.size(), prefix.size() + kServicePackChars + 1);
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(text.substr(prefix.size(), kServicePackChars), std::string(full.servicePack, kServicePackChars));
    EXPECT_EQ(text.back(), ')');

    OSVersionRecord early = full;
    // A NUL at index 3 cuts the service pack to its first three letters, "abc".
    early.servicePack[3] = '\0';
    EXPECT_EQ(OSVersionText(early), prefix + "abc)");
}

TEST(OSVersionText, OnlyATextStartingWithWindowsNTIsNT) {
    const struct {
        const char* text;
        bool nt;
    } cases[] = {
        {"Windows NT Version 6.2\r\n (Build 9200: )", true},
        {"Windows NT", true},
        {"Windows 95 Version 4.10\r\n (Build 2222: A)", false},
        {"Win32s Version 3.11\r\n (Build 0: )", false},
        {" Version 10.0\r\n (Build 1: Windows NT)", false},
        {"", false},
        {"Windows N", false},
        {"windows nt", false},
    };
    // The match is case-sensitive and only at the start, so "Windows NT" later in the text,
    // "windows nt", "Windows N" and the empty text all give false.
    for (const auto& c : cases) EXPECT_EQ(IsWindowsNTText(c.text), c.nt) << c.text;
}

}  // namespace
}  // namespace sonaro
