#include "ui/about_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace sonaro {
namespace {

TEST(AboutTexts, EveryTargetOnceInTheOrderTheyAreSet) {
    // Button, window caption, the three labels, then the hints.
    for (size_t i = 0; i < kAboutTexts.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(kAboutTexts[i].target), i) << "row " << i;
    }
    EXPECT_EQ(kAboutTexts.size(), static_cast<size_t>(AboutTarget::Image3Hint) + 1);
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
