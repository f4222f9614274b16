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
    });
    EXPECT_EQ(text,
              "version: 1.2.0\r\n"
              "device: Speakers  backend: forged name\r\n"
              "settings: C:\\\xD0\x97\xD0\xB2\xD1\x83\xD0\xBA\\sonaro.ini\r\n"
              "odd:  x\r\n");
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
