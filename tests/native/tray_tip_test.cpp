/*
 * Checks how the tray icon's tip text is built and how it is copied into the shell's fixed-size
 * tip field. TrayTipText takes a language, whether to show the sound lines, the sound state, a
 * volume and the full-scale value; the table pins its exact output, and a sweep keeps every
 * volume-bearing tip within 63 characters. CopyTip must cut text at the field's size, end it with
 * a zero and leave everything past the field alone.
 */
#include "ui/tray_tip.h"

#include <gtest/gtest.h>

namespace sonaro {
namespace {

// Without the sound lines the tip is only the name and version, whatever the sound state and
// volume. The percentage is the volume's share of 65535 rounded to nearest: 327 is 0.499% and
// shows 0, 328 is 0.5005% and shows 1, 65500 is 99.95% and shows 100.
TEST(TrayTipText, TableOfLanguagesStatesAndVolumes) {
    const struct {
        Language language;
        bool showVolume;
        bool soundOn;
        uint32_t volume;
        const wchar_t* tip;
    } cases[] = {
        {Language::Russian, false, true, 40000, L"Сонаро 1.2"},
        {Language::Russian, false, false, 40000, L"Сонаро 1.2"},
        {Language::English, false, true, 0, L"Sonaro 1.2"},
        {Language::English, false, false, 65535, L"Sonaro 1.2"},
        {Language::Russian, true, true, 65535, L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: 100%"},
        {Language::Russian, true, false, 65535, L"Сонаро 1.2\r\nЗвук выключен\r\nГромкость: 100%"},
        {Language::English, true, true, 655, L"Sonaro 1.2\r\nSound is On\r\nVolume: 1%"},
        {Language::English, true, false, 32767, L"Sonaro 1.2\r\nSound is Off\r\nVolume: 50%"},
        {Language::English, true, false, 40655, L"Sonaro 1.2\r\nSound is Off\r\nVolume: 62%"},
        {Language::Russian, true, true, 0, L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: 0%"},
        {Language::Russian, true, true, 327, L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: 0%"},
        {Language::Russian, true, true, 328, L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: 1%"},
        {Language::English, true, true, 1310, L"Sonaro 1.2\r\nSound is On\r\nVolume: 2%"},
        {Language::English, true, true, 64880, L"Sonaro 1.2\r\nSound is On\r\nVolume: 99%"},
        {Language::English, true, true, 65500, L"Sonaro 1.2\r\nSound is On\r\nVolume: 100%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayTipText(c.language, c.showVolume, c.soundOn, c.volume, 65535), c.tip)
            << "volume " << c.volume << " soundOn " << c.soundOn;
    }
}

// The shell's tip field holds 63 characters and a terminating zero: no tip the program makes
// is ever cut.
TEST(TrayTipText, EveryTipFitsTheFieldUncut) {
    for (const Language language : {Language::Russian, Language::English}) {
        for (const bool soundOn : {true, false}) {
            for (const uint32_t volume : {0u, 655u, 32767u, 65535u}) {
                const std::wstring tip = TrayTipText(language, true, soundOn, volume, 65535);
                EXPECT_LE(tip.size(), 63u) << static_cast<int>(language) << soundOn << volume;
            }
        }
    }
}

TEST(CopyTip, CutsAtTheBoundAndNeverOverruns) {
    // Four slots past the 64-character field are filled with '#' so that any write beyond the
    // bound would show at index 64.
    wchar_t field[64 + 4];
    for (auto& c : field) c = L'#';
    const std::wstring longText(100, L'x');
    // A 100-character text keeps 63 characters and the zero goes in the last slot; the return
    // value counts the characters copied, not the zero.
    EXPECT_EQ(CopyTip(field, 64, longText), 63u);
    EXPECT_EQ(field[62], L'x');
    EXPECT_EQ(field[63], L'\0');
    EXPECT_EQ(field[64], L'#');  // guard beyond the field untouched

    EXPECT_EQ(CopyTip(field, 64, L"Sonaro 1.2"), 10u);
    EXPECT_STREQ(field, L"Sonaro 1.2");

    const std::wstring exact(63, L'y');
    EXPECT_EQ(CopyTip(field, 64, exact), 63u);
    EXPECT_EQ(std::wstring(field), exact);
}

}  // namespace
}  // namespace sonaro
