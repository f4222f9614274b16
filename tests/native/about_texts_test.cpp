#include "ui/about_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace sonaro {
namespace {

const AboutTextRow& Row(AboutTarget target) {
    for (const AboutTextRow& row : kAboutTexts) {
        if (row.target == target) return row;
    }
    static const AboutTextRow missing{target, L"<missing>", L"<missing>"};
    return missing;
}

TEST(AboutTexts, EveryTargetOnceInTheOrderTheyAreSet) {
    // Button, window caption, the three labels, then the hints.
    for (size_t i = 0; i < kAboutTexts.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(kAboutTexts[i].target), i) << "row " << i;
    }
    EXPECT_EQ(kAboutTexts.size(), static_cast<size_t>(AboutTarget::Image3Hint) + 1);
}

TEST(AboutTexts, LanguageFollowsComboBoxIndex) {
    const struct {
        int itemIndex;
        const wchar_t *caption, *label2, *label4, *label1, *image4Hint, *image2Hint, *label9Hint, *image3Hint;
    } cases[] = {
        {1, L"About", L"Sonaro", L"Version 1.2", L"Sonaro Team", L"About Programm", L"E-mail",
         L"Visit Page of Programm", L"Page of Programm"},
        {0, L"О программе", L"Сонаро", L"Версия 1.2", L"Команда Сонаро", L"Сведения о программе", L"E-mail автора",
         L"Посетить страницу программы", L"Страница программы"},
        {-1, L"О программе", L"Сонаро", L"Версия 1.2", L"Команда Сонаро", L"Сведения о программе", L"E-mail автора",
         L"Посетить страницу программы", L"Страница программы"},
    };
    for (const auto& c : cases) {
        const Language language = LanguageForIndex(c.itemIndex);
        const auto text = [&](AboutTarget t) { return std::wstring(Row(t).Text(language)); };
        SCOPED_TRACE(c.itemIndex);
        EXPECT_EQ(text(AboutTarget::Button1Caption), L"Ok");
        EXPECT_EQ(text(AboutTarget::Form2Caption), c.caption);
        EXPECT_EQ(text(AboutTarget::Label2Caption), c.label2);
        EXPECT_EQ(text(AboutTarget::Label4Caption), c.label4);
        EXPECT_EQ(text(AboutTarget::Label1Caption), c.label1);
        EXPECT_EQ(text(AboutTarget::Image4Hint), c.image4Hint);
        EXPECT_EQ(text(AboutTarget::Image2Hint), c.image2Hint);
        EXPECT_EQ(text(AboutTarget::Label3Hint), c.image2Hint);
        EXPECT_EQ(text(AboutTarget::Label9Hint), c.label9Hint);
        EXPECT_EQ(text(AboutTarget::Image3Hint), c.image3Hint);
        // The author's three hints read alike.
        const std::wstring author = language == Language::English ? L"Author" : L"Автор";
        EXPECT_EQ(text(AboutTarget::Label1Hint), author);
        EXPECT_EQ(text(AboutTarget::Label5Hint), author);
        EXPECT_EQ(text(AboutTarget::Image1Hint), author);
    }
}

TEST(AboutTexts, LinksOpenWhatTheLabelsShow) {
    const std::wstring email = kAuthorEmailText;
    const std::wstring page = kWebPageText;
    EXPECT_EQ(std::wstring(kMailLink), L"mailto:" + email);
    EXPECT_EQ(std::wstring(kWebPageLink), L"https://" + page);
    // The label shows the address without its scheme; the address ends in a slash.
    EXPECT_EQ(page.find(L"://"), std::wstring::npos);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.back(), L'/');
    EXPECT_EQ(std::wstring(kAuthorAliasText).rfind(L"aka ", 0), 0u);
    EXPECT_GT(std::wstring(kAuthorAliasText).size(), 4u);
}

TEST(AboutTexts, AuthorAndLinksUseReservedExampleNames) {
    // The program names no real person and points to no real site.
    const std::wstring email = kAuthorEmailText;
    const std::wstring page = kWebPageText;
    EXPECT_NE(email.find(L"@"), std::wstring::npos);
    EXPECT_TRUE(email.ends_with(L".example.org") || email.ends_with(L"@example.org")) << email;
    EXPECT_TRUE(page.ends_with(L".example.org/") || page == L"example.org/") << page;
    EXPECT_EQ(std::wstring(kAuthorNameLatin), L"Sonaro Team");
    EXPECT_EQ(std::wstring(kAuthorNameCyrillic), L"Команда Сонаро");
}

}  // namespace
}  // namespace sonaro
