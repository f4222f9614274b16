#include "ui/language_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sonaro {
namespace {

TEST(LanguageTables, EveryTargetOnceInItsOrder) {
    std::set<CaptionTarget> seen;
    for (size_t i = 0; i < kCaptionTable.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(kCaptionTable[i].target), i) << "row " << i + 1 << " out of order";
        seen.insert(kCaptionTable[i].target);
    }
    // None missing at the end: the last target has the last row.
    EXPECT_EQ(seen.size(), static_cast<size_t>(CaptionTarget::CheckBoxLevelIcon) + 1);
    EXPECT_EQ(seen.size(), static_cast<size_t>(kCaptionCount));
    // The designed texts are the first 36, ending with the second-copy message.
    EXPECT_EQ(kDesignedCaptionCount, 36);
    EXPECT_EQ(static_cast<int>(CaptionTarget::InstanceMessage), kDesignedCaptionCount - 1);
}

TEST(LanguageTables, ThePageMoreInBothLanguages) {
    const auto row = [](CaptionTarget t) { return kCaptionTable[static_cast<size_t>(t)]; };
    EXPECT_STREQ(row(CaptionTarget::TabSheet4).english, L"More");
    EXPECT_STREQ(row(CaptionTarget::TabSheet4).russian, L"Дополнительно");
    EXPECT_STREQ(row(CaptionTarget::HotKeyTakenHint).english, L"Used by another program");
    EXPECT_STREQ(row(CaptionTarget::HotKeyTakenHint).russian, L"Занято другой программой");
    EXPECT_STREQ(row(CaptionTarget::CheckBoxOsd).english, L"Show the level on screen");
    EXPECT_STREQ(row(CaptionTarget::CheckBoxOsd).russian, L"Показывать уровень на экране");
    EXPECT_STREQ(row(CaptionTarget::CheckBoxLevelIcon).english, L"Show the level on the tray icon");
    EXPECT_STREQ(row(CaptionTarget::CheckBoxLevelIcon).russian, L"Уровень громкости на иконке");
    for (size_t i = kDesignedCaptionCount; i < kCaptionTable.size(); ++i) {
        EXPECT_STRNE(kCaptionTable[i].english, kCaptionTable[i].russian) << "row " << i + 1 << " is not translated";
    }
}

TEST(LanguageTables, TextsWithBlanksAtTheEndsKeepThem) {
    const auto row = [](CaptionTarget t) { return kCaptionTable[static_cast<size_t>(t)]; };
    EXPECT_STREQ(row(CaptionTarget::GroupBox1).english, L" Run on tray icon click: ");
    EXPECT_STREQ(row(CaptionTarget::GroupBox1).russian, L" По клику на иконке в трее запускать: ");
    EXPECT_STREQ(row(CaptionTarget::RadioGroup1Caption).english, L" Use: ");
    EXPECT_STREQ(row(CaptionTarget::RadioGroup1Caption).russian, L" Для запуска использовать:  ");
    // The designed group box caption has two blanks after the colon; the routine sets one.
    EXPECT_STREQ(kGroupBox1DesignedCaption, L" По клику на иконке в трее запускать:  ");

    // No other text begins or ends with a blank.
    for (const CaptionRow& r : kCaptionTable) {
        if (r.target == CaptionTarget::GroupBox1 || r.target == CaptionTarget::RadioGroup1Caption) continue;
        for (const wchar_t* text : {r.english, r.russian}) {
            const std::wstring s(text);
            ASSERT_FALSE(s.empty());
            EXPECT_NE(s.front(), L' ') << static_cast<int>(r.target);
            EXPECT_NE(s.back(), L' ') << static_cast<int>(r.target);
        }
    }
}

TEST(LanguageTables, SecondCopyMessageNamesTheProductInStraightQuotes) {
    const CaptionRow& row = kCaptionTable[static_cast<size_t>(CaptionTarget::InstanceMessage)];
    EXPECT_STREQ(row.english, L"One copy of \"Sonaro\" already running!");
    EXPECT_STREQ(row.russian, L"Одна копия программы \"Сонаро\" уже запущена!");
    EXPECT_STREQ(row.Text(Language::English), row.english);
    EXPECT_STREQ(row.Text(Language::Russian), row.russian);
}

TEST(LanguageTables, OnlyIndexOneIsEnglish) {
    EXPECT_EQ(LanguageForIndex(1), Language::English);
    for (int index : {-1, 0, 2, 100}) EXPECT_EQ(LanguageForIndex(index), Language::Russian) << index;
}

}  // namespace
}  // namespace sonaro
