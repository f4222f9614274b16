#include "app/diagnose_report.h"

#include <gtest/gtest.h>

namespace sonaro {
namespace {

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

TEST(HotKeyCombinationText, NamesTheModifiersAndTheKey) {
    const struct {
        uint16_t code;
        const wchar_t* text;
    } cases[] = {
        {0, L"none"},
        {0xC026, L"Ctrl+Alt+Up"},
        {0xC028, L"Ctrl+Alt+Down"},
        {0x2076, L"Shift+F7"},
        {0x4041, L"Ctrl+A"},
        {0xE030, L"Ctrl+Alt+Shift+0"},
        {0x00FF, L"key 0xFF"},
        {0x4087, L"Ctrl+F24"},
        {0x4060, L"Ctrl+Num 0"},
        {0xC069, L"Ctrl+Alt+Num 9"},
        {0x406A, L"Ctrl+Num *"},
        {0x405F, L"Ctrl+key 0x5F"},  // the key below Num 0
    };
    for (const auto& c : cases) EXPECT_EQ(HotKeyCombinationText(c.code), c.text) << c.code;
}

TEST(FailureRing, KeepsTheMostRecentFailuresFirstAndForgetsTheOldest) {
    FailureRing ring;
    EXPECT_EQ(ring.Count(), 0u);
    for (uint32_t i = 1; i <= FailureRing::kCapacity + 3; ++i) ring.Note("Call", i, i * 1000);
    ASSERT_EQ(ring.Count(), FailureRing::kCapacity);
    EXPECT_EQ(ring.Recent(0).code, FailureRing::kCapacity + 3);
    EXPECT_EQ(ring.Recent(FailureRing::kCapacity - 1).code, 4u) << "the three oldest are gone";
    EXPECT_EQ(FailureText(ring.Recent(0), 40'500), L"Call error 35, 5 s ago");
    EXPECT_EQ(FailureText(FailureEntry{"RegisterHotKey", 1409, 9000}, 1000), L"RegisterHotKey error 1409, 0 s ago");
}

}  // namespace
}  // namespace sonaro
