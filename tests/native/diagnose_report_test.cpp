/*
 * Tests the helpers behind the diagnostic report: how name and value pairs become UTF-8 lines, how
 * a network path is told from a local one, how the machine and program architectures are named,
 * how the user's profile folder is hidden, and how a fixed-size ring keeps recent failures. Each
 * helper is a pure function or a small value type tested alone, with no system calls.
 */
#include "app/diagnose_report.h"

#include <gtest/gtest.h>


namespace sonaro {
namespace {

// CR, LF, TAB and DEL each become a space, so a value cannot start a new line. A lone surrogate
// becomes a space too: 0xD800 before x gives "odd:  x", and a low-then-high pair gives two spaces.
// A proper high-low pair becomes a single four-byte UTF-8 character.
TEST(DiagnoseReportText, OneLinePerFactEvenWhenAValueHoldsLineBreaks) {
    const std::string text = DiagnoseReportText({
        {L"version", L"1.2.0"},
        {L"device", L"Speakers\r\nbackend: forged\tname"},
        {L"settings", L"C:\\Звук\\sonaro.ini"},
        {L"odd", std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x"},
        {L"pair", std::wstring{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDD0A)} + L"!"},
        {L"wide", std::wstring(1, static_cast<wchar_t>(0x1F50A))},
        {L"low first", std::wstring{static_cast<wchar_t>(0xDD0A), static_cast<wchar_t>(0xD83D)}},
        {L"del", L"a\x7f" L"b~"},
    });
    EXPECT_EQ(text,
              "version: 1.2.0\r\n"
              "device: Speakers  backend: forged name\r\n"
              "settings: C:\\\xD0\x97\xD0\xB2\xD1\x83\xD0\xBA\\sonaro.ini\r\n"
              "odd:  x\r\n"
              "pair: \xF0\x9F\x94\x8A!\r\n"  // U+1F50A, as Windows' 16-bit text holds it
              "wide: \xF0\x9F\x94\x8A\r\n"
              "low first:   \r\n"
              "del: a b~\r\n");
}

TEST(ReportTarget, ANetworkPathIsToldFromALocalOne) {
    const struct {
        const wchar_t* path;
        bool network;
    } cases[] = {
        {L"C:\\Users\\me\\report.txt", false},
        {L"\\\\server\\share\\report.txt", true},
        {L"//server/share/report.txt", true},
        {L"\\/server\\share\\report.txt", true},
        {L"\\\\?\\UNC\\server\\share\\report.txt", true},
        {L"\\\\?\\unc\\server\\share\\report.txt", true},
        {L"\\\\.\\UNC\\server\\share\\report.txt", true},
        {L"\\\\?\\C:\\report.txt", false},
        {L"\\\\.\\COM1", false},
        {L"\\\\?\\UNCX\\report.txt", false},
        {L"\\report.txt", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNetworkPath(c.path), c.network) << testing::PrintToString(std::wstring(c.path));
}

TEST(ReportArchitecture, NamesTheMachineWindowsRunsOnAndTheProgramsOwn) {
    // The PE machine values for x86, x64 and ARM64; 0x01C4 in the cases below is 32-bit ARM, and 0
    // names no known machine, shown as "other".
    constexpr uint16_t x86 = 0x014C, x64 = 0x8664, arm64 = 0xAA64;
    const struct {
        uint16_t native, program;
        const wchar_t* text;
    } cases[] = {
        {x86, x86, L"x86, 32-bit program (x86)"},
        {x64, x86, L"x64, 32-bit program (x86)"},
        {arm64, x86, L"arm64, 32-bit program (x86)"},
        {x64, x64, L"x64, 64-bit program (x64)"},
        {arm64, x64, L"arm64, 64-bit program (x64)"},
        {arm64, arm64, L"arm64, 64-bit program (arm64)"},
        {0x01C4, 0x01C4, L"arm, 32-bit program (arm)"},
        {0, x86, L"other, 32-bit program (x86)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ArchitectureText(c.native, c.program), c.text) << c.native << " " << c.program;

    // Without IsWow64Process2, the processor architecture GetNativeSystemInfo gives.
    const uint16_t machines[][2] = {{0, x86}, {9, x64}, {12, arm64}, {5, 0x01C4}, {6, 0}, {0xFFFF, 0}};
    for (const auto& m : machines) EXPECT_EQ(MachineOfProcessorArchitecture(m[0]), m[1]) << m[0];
}

// Every occurrence is replaced, matched without regard to case and only at a folder boundary
// (Alice2 stays). A trailing backslash on the profile is ignored, and a bare drive root or an
// empty profile replaces nothing.
TEST(ReportProfileFolder, ThePathsOfTheUsersOwnFolderNameItAsTheVariable) {
    const struct {
        const wchar_t* text;
        const wchar_t* profile;
        const wchar_t* shown;
    } cases[] = {
        {L"C:\\Users\\Alice\\AppData\\Roaming\\Sonaro\\sonaro.ini, fallback", L"C:\\Users\\Alice",
         L"%USERPROFILE%\\AppData\\Roaming\\Sonaro\\sonaro.ini, fallback"},
        {L"c:\\users\\alice\\x; C:\\USERS\\ALICE\\y", L"C:\\Users\\Alice\\", L"%USERPROFILE%\\x; %USERPROFILE%\\y"},
        {L"C:\\Users\\Alice", L"C:\\Users\\Alice", L"%USERPROFILE%"},
        {L"C:\\Users\\Alice2\\x", L"C:\\Users\\Alice", L"C:\\Users\\Alice2\\x"},
        {L"D:\\Tools\\Sonaro\\sonaro.ini", L"C:\\Users\\Alice", L"D:\\Tools\\Sonaro\\sonaro.ini"},
        {L"C:\\Tools\\x", L"C:\\", L"C:\\Tools\\x"},
        {L"C:\\Tools\\x", L"", L"C:\\Tools\\x"},
        {L"C:\\Users\\Алиса\\x", L"C:\\Users\\Алиса", L"%USERPROFILE%\\x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutProfileFolder(c.text, c.profile), c.shown) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(FailureRing, KeepsTheMostRecentFailuresFirstAndForgetsTheOldest) {
    FailureRing ring;
    EXPECT_EQ(ring.Count(), 0u);
    // Writes kCapacity + 3 failures with codes 1, 2, ... and times i * 1000, so the three oldest,
    // codes 1..3, drop out.
    for (uint32_t i = 1; i <= FailureRing::kCapacity + 3; ++i) ring.Note("Call", i, i * 1000);
    ASSERT_EQ(ring.Count(), FailureRing::kCapacity);
    EXPECT_EQ(ring.Recent(0).code, FailureRing::kCapacity + 3);
    EXPECT_EQ(ring.Recent(FailureRing::kCapacity - 1).code, 4u) << "the three oldest are gone";
    // Recent(0) is code 35, so kCapacity is 32 and the entry's time is 35000; at 40500 that is
    // 5500 ms, shown as 5 s because the seconds are rounded down.
    EXPECT_EQ(FailureText(ring.Recent(0), 40'500), L"Call error 35, 5 s ago");
    // The entry's time, 9000, is later than the current time, 1000, and the text shows 0 s rather
    // than a negative age.
    EXPECT_EQ(FailureText(FailureEntry{"RegisterHotKey", 1409, 9000}, 1000), L"RegisterHotKey error 1409, 0 s ago");
}

}  // namespace
}  // namespace sonaro
