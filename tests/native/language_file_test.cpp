/*
 * Tests reading a UTF-8 language file into one text per key, where a bad line is skipped and
 * listed as a problem while the rest of the file still counts. Texts are looked up by index into
 * LanguageKeys(), and a key the file leaves out or gets wrong keeps its English text. The header's
 * name, direction and language identifiers, placeholder filling, the command line's messages with
 * their built-in English and Russian, and the stricter checks for a shipped file are covered as
 * well.
 */
#include "ui/language_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/command_line.h"
#include "ui/about_texts.h"

namespace sonaro {
namespace {

using ::testing::HasSubstr;

// Looks up a key name's index in LanguageKeys(); an unknown name records a failure naming the key
// in UTF-8, and the test goes on.
size_t Key(const wchar_t* key) {
    const int index = LanguageKeyIndex(key);
    EXPECT_GE(index, 0) << Utf8(key);
    return static_cast<size_t>(index);
}

// Keys must be unique and each needs an English text; the total must equal the caption table, the
// about texts and both enumerations' counts together, so a text added to any of them without its
// key shows up here.
TEST(LanguageFile, EveryTextHasOneKeyAndItsEnglishText) {
    std::set<std::wstring> seen;
    for (const LanguageKey& key : LanguageKeys()) {
        EXPECT_TRUE(seen.insert(key.key).second) << Utf8(key.key) << " twice";
        EXPECT_FALSE(key.english.empty()) << Utf8(key.key);
    }
    EXPECT_EQ(LanguageKeys().size(), kCaptionTable.size() + kAboutTexts.size() + static_cast<size_t>(OtherText::Count) +
                                         static_cast<size_t>(CommandText::Count));
    for (size_t i = 0; i < kCaptionTable.size(); ++i) {
        EXPECT_EQ(LanguageKeys()[CaptionKeyIndex(i)].english, kCaptionTable[i].english);
    }
    EXPECT_EQ(LanguageKeys()[Key(L"hotkey.VolumeUp")].english, L"Increase volume");
    EXPECT_EQ(LanguageKeys()[Key(L"hotkey.AppMute")].english, L"Front program mute");
    EXPECT_EQ(LanguageKeys()[AboutKeyIndex(3)].english, L"Version %s");
    // The command line's texts are the ones it shows.
    EXPECT_EQ(LanguageKeys()[CommandKeyIndex(CommandText::Usage)].english, kCommandUsage);
    // An unknown option's message is the Unknown key's English text with the option filled into
    // its placeholder and one CRLF added, so the command line and the language file share a single
    // text.
    EXPECT_EQ(CommandLineText(ParseCommandLine({L"/frobnicate"}).problem, Language::English, nullptr),
              FormatText(LanguageKeys()[CommandKeyIndex(CommandText::Unknown)].english,
                         std::vector<std::wstring>{L"/frobnicate"}) +
                  L"\r\n");
}

// One file, what it gives and what is listed as skipped.
struct Case {
    const char* what;
    // A std::string, so a case can hold NUL bytes, as the UTF-16 one does with its length of 6
    // given explicitly.
    std::string bytes;
    const wchar_t* key;       // a key to look at afterwards
    const wchar_t* expected;  // the text the program then shows for it
    const char* problem;      // what the list of problems says, or nullptr for none
};

TEST(LanguageFile, EachLineIsTakenOrSkippedAlone) {
    const Case cases[] = {
        {"a text", "options.apply=Übernehmen\n", L"options.apply", L"Übernehmen", nullptr},
        {"blanks around key and text, CRLF", "  options.apply  =  Übernehmen \r\n", L"options.apply", L"Übernehmen",
         nullptr},
        {"the English text's blanks at the ends", "tray.click_kind=Verwenden:", L"tray.click_kind", L" Verwenden: ",
         nullptr},
        {"comments and empty lines", "; options.apply=x\n# options.apply=y\n\noptions.apply=z", L"options.apply",
         L"z", nullptr},
        {"a byte-order mark", "\xEF\xBB\xBFoptions.apply=Ok", L"options.apply", L"Ok", nullptr},
        {"a line break and a backslash", "command.no_value=/%s a\\nb\\\\c", L"command.no_value", L"/%s a\r\nb\\c",
         nullptr},
        {"an empty text stays English", "options.apply=", L"options.apply", L"Apply", nullptr},
        {"a missing key stays English", "options.cancel=Abbrechen", L"options.apply", L"Apply", nullptr},
        {"an unknown key", "options.aply=X\noptions.cancel=Abbrechen", L"options.cancel", L"Abbrechen",
         "line 1: unknown key 'options.aply'"},
        {"a line without '='", "options.apply Übernehmen\noptions.cancel=Abbrechen", L"options.apply", L"Apply",
         "line 1: no '='"},
        {"a line that is not UTF-8", "options.apply=\xC3\x28\noptions.cancel=Abbrechen", L"options.apply", L"Apply",
         "line 1: not UTF-8"},
        {"an overlong form is not UTF-8", "options.apply=\xC0\xAF", L"options.apply", L"Apply", "not UTF-8"},
        {"a surrogate is not UTF-8", "options.apply=\xED\xA0\x80", L"options.apply", L"Apply", "not UTF-8"},
        {"a cut sequence is not UTF-8", "options.apply=\xE2\x82", L"options.apply", L"Apply", "not UTF-8"},
        {"Latin-1 is not UTF-8", "options.apply=\xDC" "bernehmen", L"options.apply", L"Apply", "not UTF-8"},
        {"UTF-16 is taken not at all", std::string("\xFF\xFEo\0p\0", 6), L"options.apply", L"Apply", "UTF-16"},
        {"a placeholder lost", "display.no_sound_from=Kein Ton", L"display.no_sound_from", L"No sound from %s",
         "must hold %s"},
        {"a placeholder changed", "about.version=Version %d", L"about.version", L"Version %s", "must hold %s"},
        {"a placeholder added", "options.apply=%s", L"options.apply", L"Apply", "no %s or %d"},
        {"a lone per cent sign is text", "more.step=Schrittweite, %", L"more.step", L"Schrittweite, %", nullptr},
        {"placeholders kept", "display.no_sound_from=Kein Ton von %s", L"display.no_sound_from",
         L"Kein Ton von %s", nullptr},
        {"a key given twice keeps the first", "options.apply=A\noptions.apply=B", L"options.apply", L"A",
         "line 2: 'options.apply' given again"},
        {"four-byte characters", "options.apply=\xF0\x9F\x94\x8A", L"options.apply", L"\U0001F50A", nullptr},
        {"the last line without a line break", "a\noptions.apply=Ok", L"options.apply", L"Ok", "line 1: no '='"},
    };
    for (const Case& c : cases) {
        // Attaches the case's description to every failure inside this iteration.
        SCOPED_TRACE(c.what);
        const LanguageFile file = ParseLanguageFile(c.bytes);
        EXPECT_EQ(file.Text(Key(c.key)), c.expected);
        if (c.problem) {
            // ASSERT ends the test at the first wrong count, so problems[0] is read only when
            // there is exactly one problem.
            ASSERT_EQ(file.problems.size(), 1u);
            EXPECT_THAT(Utf8(file.problems[0]), HasSubstr(c.problem));
        } else {
            // The conditional keeps problems[0] from being read when the list is empty.
            EXPECT_TRUE(file.problems.empty()) << Utf8(file.problems.empty() ? L"" : file.problems[0]);
        }
    }
}

// language.ids takes hexadecimal and decimal numbers separated by blanks or a comma; a value above
// 16 bits or a word is one problem and leaves the list empty. language.rtl sets rightToLeft from
// yes or no.
TEST(LanguageFile, TheHeaderNamesTheLanguage) {
    const struct {
        const char* bytes;
        const wchar_t* name;
        bool rightToLeft;
        std::vector<uint16_t> ids;
        bool problem;
    } cases[] = {
        {"language.name=Deutsch\nlanguage.english=German\nlanguage.ids=0x0407 0x0807, 3079\nlanguage.rtl=no\n",
         L"Deutsch", false, {0x0407, 0x0807, 3079}, false},
        {"language.name=עברית\nlanguage.rtl=yes\nlanguage.ids=0x040D", L"עברית", true, {0x040D}, false},
        {"language.ids=0x1FFFF", L"", false, {}, true},
        {"language.ids=German", L"", false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const LanguageFile file = ParseLanguageFile(c.bytes);
        EXPECT_EQ(file.name, c.name);
        EXPECT_EQ(file.rightToLeft, c.rightToLeft);
        EXPECT_EQ(file.languageIds, c.ids);
        EXPECT_EQ(file.problems.size(), c.problem ? 1u : 0u);
    }
}

// Each %s or %d takes the next argument in order, whatever its letter; a placeholder without an
// argument becomes empty and a lone % stays. Placeholders keeps only %s and %d in order, so "%q"
// and the trailing "5%" are dropped.
TEST(LanguageFile, FormatFillsThePlaceholdersInOrder) {
    const std::vector<std::wstring> args{L"one", L"2"};
    EXPECT_EQ(FormatText(L"a %s b %d c %", args), L"a one b 2 c %");
    EXPECT_EQ(FormatText(L"%s", {}), L"");
    EXPECT_EQ(Placeholders(L"x %s %q %d 5%"), L"%s%d");
}

// The command line's messages: from a file's key, English for what the file lacks or gets wrong,
// Russian and English compiled in; each ends with one line break.
TEST(LanguageFile, ACommandLineMessageComesFromTheFileAndFallsBackToEnglish) {
    // Three lines; command.second_command lacks the %s of its English text, so it is rejected and
    // is the file's only problem, checked after the loop.
    const LanguageFile german = ParseLanguageFile(
        "command.out_of_range=/%s %s: außerhalb des Bereichs (%d..%d)\n"
        "command.second_command=Nur ein Befehl je Start\n"  // its %s lost: skipped
        "command.not_taken=Zwei\\nZeilen\\n\n");
    const CommandMessage outOfRange{CommandText::OutOfRange, {L"volume", L"101", L"0", L"100"}};
    const CommandMessage second{CommandText::SecondCommand, {L"/mute"}};
    const CommandMessage zeroStep{CommandText::ZeroStep, {L"volume", L"+0"}};
    const struct {
        const char* what;
        CommandMessage message;
        Language language;
        const LanguageFile* file;
        const wchar_t* expected;
    } cases[] = {
        {"the file's text", outOfRange, Language::English, &german, L"/volume 101: außerhalb des Bereichs (0..100)\r\n"},
        {"a key the file lacks", zeroStep, Language::English, &german, L"/volume +0 changes nothing: the step is 1..100\r\n"},
        {"a key the file gets wrong", second, Language::English, &german, L"One command per start: /mute is a second one\r\n"},
        {"a text that ends with its own line break", {CommandText::NotTaken, {}}, Language::English, &german,
         L"Zwei\r\nZeilen\r\n"},
        {"English built in", outOfRange, Language::English, nullptr, L"/volume 101: out of range (0..100)\r\n"},
        {"Russian built in", outOfRange, Language::Russian, nullptr, L"/volume 101: вне допустимых пределов (0..100)\r\n"},
        {"Russian with its ё", {CommandText::ReportNotWritten, {L"C:\\r.txt"}}, Language::Russian, nullptr,
         L"Не удалось записать отчёт в C:\\r.txt.\r\n"},
        {"Russian usage", {CommandText::Usage, {}}, Language::Russian, nullptr, nullptr},
    };
    // A case with a null expected text only checks that the Russian usage text begins with its
    // first line.
    for (const auto& c : cases) {
        const std::wstring text = CommandLineText(c.message, c.language, c.file);
        if (c.expected) {
            EXPECT_EQ(text, c.expected) << c.what;
        } else {
            EXPECT_EQ(text.rfind(L"Вызов: sonaro.exe /команда [значение]\r\n", 0), 0u) << c.what;
        }
    }
    EXPECT_EQ(german.problems.size(), 1u);
}

// Every Russian text holds the placeholders of the English one, as a file's must.
TEST(LanguageFile, TheRussianCommandLineTextsKeepTheEnglishPlaceholders) {
    // Formatting with %s, %s, %d, %d as arguments puts placeholders back into the text in the
    // order they are filled, so Placeholders on the result can be compared with the English key's;
    // each Russian text must also differ from the English one.
    for (size_t i = 0; i < static_cast<size_t>(CommandText::Count); ++i) {
        const CommandMessage message{static_cast<CommandText>(i), {}};
        const size_t key = CommandKeyIndex(message.text);
        const std::wstring russian = CommandLineText({message.text, {L"%s", L"%s", L"%d", L"%d"}}, Language::Russian, nullptr);
        EXPECT_EQ(Placeholders(russian), Placeholders(LanguageKeys()[key].english)) << Utf8(LanguageKeys()[key].key);
        EXPECT_NE(russian, CommandLineText(message, Language::English, nullptr)) << Utf8(LanguageKeys()[key].key);
    }
}

// The English template read back as a file must give no problem, name the language English,
// reproduce every built-in text at its index, and pass the shipped-file check.
TEST(LanguageFile, TheEnglishTemplateGivesEveryTextAsBuiltIn) {
    const std::string english = EnglishTemplate();
    const LanguageFile file = ParseLanguageFile(english);
    EXPECT_TRUE(file.problems.empty());
    EXPECT_EQ(file.name, L"English");
    for (size_t i = 0; i < LanguageKeys().size(); ++i) {
        EXPECT_EQ(file.texts[i], LanguageKeys()[i].english) << Utf8(LanguageKeys()[i].key);
    }
    EXPECT_TRUE(CheckShippedLanguage(english).empty());
}

// CheckShippedLanguage names a key that is missing. A 400-character text added after the key's own
// line is reported first as given again; added where the key is missing, its first problem is the
// length one, which mentions three times.
TEST(LanguageFile, AShippedFileMustGiveEveryKeyWithinItsLength) {
    std::string english = EnglishTemplate();
    // One key dropped.
    std::string missing = english;
    const size_t at = missing.find("options.apply=");
    // Erases from the key to just past its line break, so the whole line goes.
    missing.erase(at, missing.find('\n', at) + 1 - at);
    EXPECT_THAT(CheckShippedLanguage(missing), ::testing::Contains(std::wstring(L"'options.apply' missing")));
    // One text far too long.
    EXPECT_THAT(Utf8(CheckShippedLanguage(english + "options.apply=" + std::string(400, 'x') + "\n").at(0)),
                HasSubstr("given again"));
    std::string tooLong = missing + "options.apply=" + std::string(400, 'x') + "\n";
    EXPECT_THAT(Utf8(CheckShippedLanguage(tooLong).at(0)), HasSubstr("three times"));
    // A file without a header.
    EXPECT_THAT(CheckShippedLanguage("options.apply=Ok\n"), ::testing::Contains(std::wstring(L"no language.name")));
}

}  // namespace
}  // namespace sonaro
