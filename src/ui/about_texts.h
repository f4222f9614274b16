#pragma once
// What the About window says: the author and the two link targets (one place for all of
// them), and the captions and hints it takes in each language. No Windows header: checked
// natively.
#include <array>
#include <cstdint>

#include "app/product.h"
#include "ui/language_tables.h"

namespace sonaro {

// The link texts are spelled once here and joined below, so that what a label shows and what
// its click opens cannot drift apart.
#define SONARO_AUTHOR_ALIAS L"sonaro"
#define SONARO_AUTHOR_EMAIL L"sonaro@example.org"
#define SONARO_WEB_PAGE L"sonaro.example.org/"

inline constexpr const wchar_t* kAuthorNameLatin = L"Sonaro Team";
inline constexpr const wchar_t* kAuthorNameCyrillic = L"Команда Сонаро";
// Label5, Label3 and Label9 read the same in both languages.
inline constexpr const wchar_t* kAuthorAliasText = L"aka " SONARO_AUTHOR_ALIAS;
inline constexpr const wchar_t* kAuthorEmailText = SONARO_AUTHOR_EMAIL;
inline constexpr const wchar_t* kWebPageText = SONARO_WEB_PAGE;  // the address without its scheme
inline constexpr const wchar_t* kMailLink = L"mailto:" SONARO_AUTHOR_EMAIL;
inline constexpr const wchar_t* kWebPageLink = L"https://" SONARO_WEB_PAGE;

#undef SONARO_AUTHOR_ALIAS
#undef SONARO_AUTHOR_EMAIL
#undef SONARO_WEB_PAGE

enum class AboutTarget : uint8_t {
    Button1Caption,
    Form2Caption,
    Label2Caption,
    Label4Caption,
    Label1Caption,
    Label1Hint,
    Label5Hint,
    Image4Hint,
    Image1Hint,
    Image2Hint,
    Label3Hint,
    Label9Hint,
    Image3Hint,
};

using AboutTextRow = TextRow<AboutTarget>;

// In the order the About item sets them; the Russian column is the window as designed.
inline constexpr std::array<AboutTextRow, 13> kAboutTexts{{
    {AboutTarget::Button1Caption, L"Ok", L"Ok"},
    {AboutTarget::Form2Caption, L"About", L"О программе"},
    {AboutTarget::Label2Caption, L"" SONARO_PRODUCT_NAME, L"Сонаро"},
    {AboutTarget::Label4Caption, L"Version " SONARO_VERSION_TEXT, L"Версия " SONARO_VERSION_TEXT},
    {AboutTarget::Label1Caption, kAuthorNameLatin, kAuthorNameCyrillic},
    {AboutTarget::Label1Hint, L"Author", L"Автор"},
    {AboutTarget::Label5Hint, L"Author", L"Автор"},
    {AboutTarget::Image4Hint, L"About Programm", L"Сведения о программе"},
    {AboutTarget::Image1Hint, L"Author", L"Автор"},
    {AboutTarget::Image2Hint, L"E-mail", L"E-mail автора"},
    {AboutTarget::Label3Hint, L"E-mail", L"E-mail автора"},
    {AboutTarget::Label9Hint, L"Visit Page of Programm", L"Посетить страницу программы"},
    {AboutTarget::Image3Hint, L"Page of Programm", L"Страница программы"},
}};

}  // namespace sonaro
