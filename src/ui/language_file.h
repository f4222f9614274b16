#pragma once
// Languages beyond the two built in, as UTF-8 text files in the folder "lang" beside the
// program: every text the program shows has a stable key, the file gives it in its language,
// and what a file lacks or gets wrong stays English. No Windows header: parsed and checked
// natively.
//
// A file reads:
//   ; a comment (a line starting with ; or #)
//   language.name=Deutsch            its own name, as the language box lists it
//   language.english=German          its name in English
//   language.ids=0x0407 0x0807       the Windows language identifiers it serves
//   language.rtl=no                  yes for a language written right to left
//   options.apply=Übernehmen         one text per line: key, '=', the text
// Blanks around a key and a text are dropped (a text keeps the English one's blanks at its
// ends); "\n" in a text is a line break and "\\" a backslash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/language_tables.h"

namespace sonaro {

// One text a language file can give: its key and the English text it replaces.
struct LanguageKey {
    std::wstring key;
    std::wstring english;
};

// Texts with a key that are neither captions of the language routines nor of the About window.
enum class OtherText : uint8_t {
    TipSoundOn,      // the tray tip's second line
    TipSoundOff,
    TipVolume,       // before the volume's per cent on the tip's third line
    NoSoundFrom,     // the display over a program in front without sound: %s is its name
    // The command line's messages.
    CommandUsage,
    CommandUnknown,
    CommandNeedsVolume,
    CommandNeedsSwitch,
    CommandOneFile,
    CommandBadFileName,
    CommandNoValue,
    CommandNoMicrophone,
    CommandNoOtherDevice,
    CommandReportNotWritten,
    CommandSoundRefused,
    CommandRefused,
    CommandNoReportPlace,
    CommandReportPathUnusable,
    CommandRunningCopyRefused,
    CommandLevelLimited,
    Count,
};

// Every key, in the order of the English template: the language routines' captions (in the
// order of the caption table), the About window's texts, then the others.
std::span<const LanguageKey> LanguageKeys();
// A key's place in LanguageKeys(), or -1.
int LanguageKeyIndex(std::wstring_view key);
size_t CaptionKeyIndex(size_t captionTableRow);
size_t AboutKeyIndex(size_t aboutTextRow);
size_t OtherKeyIndex(OtherText text);

// A language file as read: the header, the texts it gives and what was wrong with it.
struct LanguageFile {
    std::wstring name;         // its own name; empty when the header has none
    std::wstring englishName;
    std::vector<uint16_t> languageIds;
    bool rightToLeft = false;
    std::vector<std::wstring> texts;  // by key index; empty where the file gives none
    // What was skipped, one line each ("line 7: unknown key 'foo'"); the rest of the file counts.
    std::vector<std::wstring> problems;

    // The file's text for a key, or the English one where it has none.
    const std::wstring& Text(size_t keyIndex) const;
};

// Reads a file's bytes. Never fails: whatever cannot be taken is listed in problems.
LanguageFile ParseLanguageFile(std::string_view bytes);

// The %s and %d of a text, in order ("%s%d").
std::wstring Placeholders(std::wstring_view text);
// The text with each %s or %d replaced by the next argument, in order.
std::wstring FormatText(std::wstring_view pattern, std::span<const std::wstring> arguments);

// The English template every translation starts from, UTF-8, generated from the built-in texts.
std::string EnglishTemplate();

// What a file to be shipped must also be: every key given, no problem, no text longer than
// three times the longest English one. One line per fault; empty when it is fine.
std::vector<std::wstring> CheckShippedLanguage(std::string_view bytes);

std::string Utf8(std::wstring_view text);

}  // namespace sonaro
