/*
 * Checks the caption table that drives the interface texts. Its first 36 rows must be the designed
 * captions in a fixed order, with rows 8 to 14 being the hot key labels tied to hot key rows 0 to
 * 6. Across the whole table each non-label target may appear only once, and each hot key row may
 * have only one label. The tests also look texts up by target and language through CaptionText,
 * DesignedCaption and CaptionRow::Text, check that the rows past the designed ones are translated
 * and that blanks at the ends appear only where expected, and pin LanguageForIndex to English for
 * index 1 alone.
 */
#include "ui/language_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sonaro {
namespace {

TEST(LanguageTables, TheDesignedTextsInTheirOrderThenTheOthers) {
    using enum CaptionTarget;
    // The designed 36, in the order the language routines set them; the seven hot key labels
    // come from the hot key table, in the order of its rows.
    const CaptionTarget designed[] = {
        ApplicationTitle, Form1Caption, OptionsButtonOk, OptionsButtonCancel, TabSheet1, TabSheet2, TabSheet3,
        HotKeyLabel, HotKeyLabel, HotKeyLabel, HotKeyLabel, HotKeyLabel, HotKeyLabel, HotKeyLabel,
        GroupBox1, RadioButtonOptions, RadioButtonWinVolContr, RadioGroup1Caption, RadioGroup1Item0,
        RadioGroup1Item1, Label1, CheckBox1, CheckBox2, CheckBox3, RadioButton1, RadioButton2, CheckBox4,
        N4Caption, N4Hint, N3Caption, N3Hint, N6Caption, OptionsItem1Caption, AboutItem1Caption,
        FileExitItem1Caption, InstanceMessage};
    // ASSERT rather than EXPECT, so a changed count ends the test before the loop reads past the
    // 36 entries of the designed array.
    ASSERT_EQ(kDesignedCaptionCount, 36);
    for (int i = 0; i < kDesignedCaptionCount; ++i) {
        // The message numbers rows from one, so index 0 is reported as row 1.
        EXPECT_EQ(kCaptionTable[i].target, designed[i]) << "row " << i + 1;
    }
    const struct {
        int row;
        const wchar_t* english;
        const wchar_t* russian;
    } labels[] = {
        {0, L"Increase volume", L"Увеличить громкость"},
        {1, L"Decrease volume", L"Уменьшить громкость"},
        {2, L"Mute (Sound On/Off)", L"Включить/выключить звук"},
        {3, L"Reboot computer", L"Перезагрузить компьютер"},
        {4, L"Shutdown computer", L"Выключить компьютер"},
        {5, L"Winamp/QCD next track", L"След. трек в Winamp/QCD"},
        {6, L"Winamp/QCD previous track", L"Пред. трек в Winamp/QCD"},
    };
    for (const auto& l : labels) {
        // The labels start at table index 7, right after the seven captions from ApplicationTitle
        // to TabSheet3: hot key row 0 is index 7 and row 6 is index 13.
        const CaptionRow& row = kCaptionTable[7 + l.row];
        // All seven labels share the target HotKeyLabel, so the hotKeyRow field is what tells them
        // apart.
        EXPECT_EQ(row.hotKeyRow, l.row);
        EXPECT_STREQ(row.english, l.english);
        EXPECT_STREQ(row.russian, l.russian);
    }

    // Every other target once, and the label of every other hot key row once.
    std::set<CaptionTarget> seen;
    // Labels are tracked by their hot key row rather than by target, since their shared target
    // would count as a duplicate after the first.
    std::set<int> labelRows;
    for (const CaptionRow& r : kCaptionTable) {
        if (r.target == HotKeyLabel) {
            // set::insert reports false in .second when the key is already there, which marks a
            // second label for the same row.
            EXPECT_TRUE(labelRows.insert(r.hotKeyRow).second) << "label of row " << r.hotKeyRow << " twice";
        } else {
            EXPECT_TRUE(seen.insert(r.target).second) << "target " << static_cast<int>(r.target) << " twice";
        }
    }
    // The expected count is the numeric value of RadioButtonMicAll, per the comment all targets
    // but HotKeyLabel. It holds only while the enumerators keep their current numbering, so adding
    // or reordering targets changes what this line demands.
    EXPECT_EQ(seen.size(), static_cast<size_t>(CaptionTarget::RadioButtonMicAll));  // all but HotKeyLabel
    // Together with the duplicate check above, this means each hot key row has exactly one label.
    EXPECT_EQ(labelRows.size(), static_cast<size_t>(kHotKeyRowCount));
}

TEST(LanguageTables, ATextIsFoundByItsTarget) {
    // CaptionText finds a row by its target, not by its position, so this keeps working if rows
    // are reordered.
    EXPECT_STREQ(CaptionText(CaptionTarget::TabSheet1, Language::Russian), L"Горячие клавиши");
    EXPECT_STREQ(CaptionText(CaptionTarget::TabSheet1, Language::English), L"Hot Keys");
    // DesignedCaption is expected to give the Russian wording for CheckBox4 here.
    EXPECT_STREQ(DesignedCaption(CaptionTarget::CheckBox4), L"Загружать с Windows");
}

TEST(LanguageTables, ThePageMoreInBothLanguages) {
    // The lambda only builds a CaptionRow from two CaptionText lookups so the checks read per
    // language; it tests the lookup, not the stored rows.
    const auto row = [](CaptionTarget t) {
        return CaptionRow{t, CaptionText(t, Language::English), CaptionText(t, Language::Russian)};
    };
    EXPECT_STREQ(row(CaptionTarget::TabSheet4).english, L"More");
    EXPECT_STREQ(row(CaptionTarget::TabSheet4).russian, L"Дополнительно");
    EXPECT_STREQ(row(CaptionTarget::HotKeyTakenHint).english, L"Used by another program");
    EXPECT_STREQ(row(CaptionTarget::HotKeyTakenHint).russian, L"Занято другой программой");
    EXPECT_STREQ(row(CaptionTarget::CheckBoxOsd).english, L"Level on the screen");
    EXPECT_STREQ(row(CaptionTarget::CheckBoxOsd).russian, L"Уровень на экране");
    EXPECT_STREQ(row(CaptionTarget::CheckBoxLevelIcon).english, L"Level on the tray icon");
    EXPECT_STREQ(row(CaptionTarget::CheckBoxLevelIcon).russian, L"Уровень на иконке");
    // The microphone's texts, as the tray tip and the display show them.
    EXPECT_STREQ(row(CaptionTarget::MicOffTip).english, L"Microphone is off");
    EXPECT_STREQ(row(CaptionTarget::MicOffTip).russian, L"Микрофон выключен");
    EXPECT_STREQ(row(CaptionTarget::OsdMicOff).english, L"Microphone off");
    EXPECT_STREQ(row(CaptionTarget::OsdMicOff).russian, L"Микрофон выключен");
    EXPECT_STREQ(row(CaptionTarget::OsdMicOn).english, L"Microphone on");
    EXPECT_STREQ(row(CaptionTarget::OsdMicOn).russian, L"Микрофон включён");
    EXPECT_STREQ(row(CaptionTarget::HotKeySharedHint).english, L"Already given to:");
    EXPECT_STREQ(row(CaptionTarget::HotKeySharedHint).russian, L"Уже задано для:");
    EXPECT_STREQ(row(CaptionTarget::OsdHotKeyHeld).english, L"Used by another program: choose another in Options");
    // Every row past the designed ones must differ between the two languages, so a row with the
    // English text copied into the Russian field fails here.
    for (size_t i = kDesignedCaptionCount; i < kCaptionTable.size(); ++i) {
        EXPECT_STRNE(kCaptionTable[i].english, kCaptionTable[i].russian) << "row " << i + 1 << " is not translated";
    }
}

TEST(LanguageTables, TextsWithBlanksAtTheEndsKeepThem) {
    const auto row = [](CaptionTarget t) {
        return CaptionRow{t, CaptionText(t, Language::English), CaptionText(t, Language::Russian)};
    };
    EXPECT_STREQ(row(CaptionTarget::GroupBox1).english, L" Run on tray icon click: ");
    EXPECT_STREQ(row(CaptionTarget::GroupBox1).russian, L" По клику на иконке в трее запускать: ");
    EXPECT_STREQ(row(CaptionTarget::RadioGroup1Caption).english, L" Use: ");
    // Unlike the English text, the Russian caption ends in two blanks, and the test keeps that
    // difference.
    EXPECT_STREQ(row(CaptionTarget::RadioGroup1Caption).russian, L" Для запуска использовать:  ");
    // The designed group box caption has two blanks after the colon; the routine sets one.
    EXPECT_STREQ(kGroupBox1DesignedCaption, L" По клику на иконке в трее запускать:  ");

    // No other text begins or ends with a blank.
    for (const CaptionRow& r : kCaptionTable) {
        // These two targets are the ones allowed leading or trailing blanks, so they are skipped.
        if (r.target == CaptionTarget::GroupBox1 || r.target == CaptionTarget::RadioGroup1Caption) continue;
        for (const wchar_t* text : {r.english, r.russian}) {
            const std::wstring s(text);
            // ASSERT stops before front() and back(), which must not be called on an empty string.
            ASSERT_FALSE(s.empty());
            EXPECT_NE(s.front(), L' ') << static_cast<int>(r.target);
            EXPECT_NE(s.back(), L' ') << static_cast<int>(r.target);
        }
    }
}

TEST(LanguageTables, SecondCopyMessageNamesTheProductInStraightQuotes) {
    // kDesignedCaptionCount - 1 is index 35, the last designed row, which must be the message
    // shown for a second running copy.
    const CaptionRow& row = kCaptionTable[kDesignedCaptionCount - 1];
    ASSERT_EQ(row.target, CaptionTarget::InstanceMessage);
    EXPECT_STREQ(row.english, L"One copy of \"Sonaro\" already running!");
    EXPECT_STREQ(row.russian, L"Одна копия программы \"Сонаро\" уже запущена!");
    // Text returns the english or russian field of the row according to the language given.
    EXPECT_STREQ(row.Text(Language::English), row.english);
    EXPECT_STREQ(row.Text(Language::Russian), row.russian);
}

TEST(LanguageTables, OnlyIndexOneIsEnglish) {
    EXPECT_EQ(LanguageForIndex(1), Language::English);
    // Any index other than 1, including negatives, zero and large values, falls to Russian.
    for (int index : {-1, 0, 2, 100}) EXPECT_EQ(LanguageForIndex(index), Language::Russian) << index;
}

}  // namespace
}  // namespace sonaro
