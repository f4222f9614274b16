/*
 * Turns UTF-8 translation files into texts indexed by one flat list of keys, and writes and checks
 * such files. LanguageKeys builds that list once, in a fixed order: caption rows, then
 * about-window rows, then the other texts, then command-line texts. The *KeyIndex functions find a
 * text's slot in the list by relying on that order. ParseLanguageFile reads a file line by line.
 * It decodes, trims and unescapes each line and stores each known key's text in its slot,
 * collecting problems rather than stopping. LanguageFile::Text falls back to English for every
 * empty slot, and EnglishTemplate and CheckShippedLanguage build on the same list and parser.
 */
#include "ui/language_file.h"

#include <algorithm>

#include "app/command_line.h"
#include "sys/decimal_text.h"
#include "sys/utf8.h"
#include "ui/about_texts.h"

namespace sonaro {

namespace {

// Each caption target maps to its key in a language file, except HotKeyLabel, which gives only the
// prefix that MakeKeys completes per hot key row. A value outside the switch gets the empty
// string.
const wchar_t* CaptionKey(CaptionTarget target) {
    using enum CaptionTarget;
    switch (target) {
    case ApplicationTitle: return L"app.title";
    case Form1Caption: return L"options.title";
    case OptionsButtonOk: return L"options.apply";
    case OptionsButtonCancel: return L"options.cancel";
    case TabSheet1: return L"page.hotkeys";
    case TabSheet2: return L"page.tray";
    case TabSheet3: return L"page.misc";
    case HotKeyLabel: return L"hotkey.";
    case GroupBox1: return L"tray.click_runs";
    case RadioButtonOptions: return L"tray.run_options";
    case RadioButtonWinVolContr: return L"tray.run_windows_mixer";
    case RadioGroup1Caption: return L"tray.click_kind";
    case RadioGroup1Item0: return L"tray.double_click";
    case RadioGroup1Item1: return L"tray.single_click";
    case Label1: return L"misc.language";
    case CheckBox1: return L"misc.up_from_mute";
    case CheckBox2: return L"misc.down_from_mute";
    case CheckBox3: return L"tray.tip_shows_volume";
    case RadioButton1: return L"misc.up_from_zero";
    case RadioButton2: return L"misc.up_from_current";
    case CheckBox4: return L"misc.start_with_windows";
    case N4Caption: return L"menu.shutdown";
    case N4Hint: return L"menu.shutdown_hint";
    case N3Caption: return L"menu.reboot";
    case N3Hint: return L"menu.reboot_hint";
    case N6Caption: return L"menu.mute";
    case OptionsItem1Caption: return L"menu.options";
    case AboutItem1Caption: return L"menu.about";
    case FileExitItem1Caption: return L"menu.exit";
    case InstanceMessage: return L"message.already_running";
    case TabSheet4: return L"page.more";
    case CheckBoxWheel: return L"more.wheel";
    case LabelStep: return L"more.step";
    case CheckBoxAnyPlayer: return L"more.any_player";
    case HotKeyTakenHint: return L"more.key_taken";
    case CheckBoxOsd: return L"more.level_on_screen";
    case CheckBoxLevelIcon: return L"more.level_on_icon";
    case CheckBoxMicIcon: return L"more.microphone_indicator";
    case LabelMaxLevel: return L"more.volume_limit";
    case MicOffTip: return L"microphone.tip_off";
    case OsdMicOff: return L"display.microphone_off";
    case OsdMicOn: return L"display.microphone_on";
    case HotKeySharedHint: return L"more.key_given_to";
    case OsdHotKeyHeld: return L"display.key_held";
    case OsdLimit: return L"display.limit";
    case RadioButtonMicDefault: return L"more.microphone_default";
    case RadioButtonMicAll: return L"more.microphone_all";
    }
    return L"";
}

// The about window's targets map to their keys in the same way, with the empty string for a value
// outside the switch.
const wchar_t* AboutKey(AboutTarget target) {
    using enum AboutTarget;
    switch (target) {
    case Button1Caption: return L"about.ok";
    case Form2Caption: return L"about.title";
    case Label2Caption: return L"about.name";
    case Label4Caption: return L"about.version";
    case Label1Caption: return L"about.author";
    case Label1Hint: return L"about.author_hint";
    case Label5Hint: return L"about.alias_hint";
    case Image4Hint: return L"about.picture_hint";
    case Image1Hint: return L"about.author_picture_hint";
    case Image2Hint: return L"about.mail_picture_hint";
    case Label3Hint: return L"about.mail_hint";
    case Label9Hint: return L"about.page_hint";
    case Image3Hint: return L"about.page_picture_hint";
    }
    return L"";
}

// A key and its English text, for texts that belong to neither the caption table nor the about
// table.
struct OtherRow {
    const wchar_t* key;
    const wchar_t* english;
};

// In the order of OtherText.
constexpr OtherRow kOtherTexts[] = {
    {L"tip.sound_on", L"Sound is On"},
    {L"tip.sound_off", L"Sound is Off"},
    {L"tip.volume", L"Volume: "},
    {L"display.no_sound_from", L"No sound from %s"},
};
// If this table and OtherText differed in length, OtherKeyIndex and CommandKeyIndex would point
// into the wrong rows.
static_assert(std::size(kOtherTexts) == static_cast<size_t>(OtherText::Count));

// The loop order is the key order: captions, about rows, other texts, command texts. The index
// functions further down assume exactly this order, so reordering these loops breaks every lookup.
std::vector<LanguageKey> MakeKeys() {
    std::vector<LanguageKey> keys;
    for (const CaptionRow& row : kCaptionTable) {
        std::wstring key = CaptionKey(row.target);
        // A hot key label is known by its row's settings key without "HotKey".
        if (row.target == CaptionTarget::HotKeyLabel) key += kHotKeyRows[row.hotKeyRow].atomName + 6;
        keys.push_back({std::move(key), row.english});
    }
    for (const AboutTextRow& row : kAboutTexts) {
        // The version is given to the text, so that one file serves every version.
        const bool version = row.target == AboutTarget::Label4Caption;
        // The stored English text for the version keeps only the placeholder, because
        // ParseLanguageFile demands the same placeholders in every translation.
        keys.push_back({AboutKey(row.target), version ? std::wstring(L"Version %s") : std::wstring(row.english)});
    }
    for (const OtherRow& row : kOtherTexts) keys.push_back({row.key, row.english});
    for (const CommandTextRow& row : kCommandTexts) {
        // The key is the widened command key after "command."; a row with no English text takes
        // kCommandUsage as its English.
        keys.push_back({L"command." + WidenedText(row.key), row.english ? WidenedText(row.english) : kCommandUsage});
    }
    return keys;
}

// Only space and tab count as blanks. A line's trailing carriage return is cut off before this is
// used.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Decodes one line of UTF-8 (without its line break) into wide characters: UTF-16 where
// wchar_t has 16 bits, code points where it has 32. False for anything that is not UTF-8
// (overlong forms, surrogates, beyond U+10FFFF, cut sequences, NUL).
bool DecodeUtf8(std::string_view bytes, std::wstring& out) {
    out.clear();
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        uint32_t c;
        size_t more;
        if (b < 0x80) {
            c = b;
            more = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            more = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            more = 3;
        } else {
            return false;
        }
        // A lead byte needs its continuation bytes inside the line. For example, the bytes E2 82
        // have more = 2 and i + 2 = 2 >= size 2, so they are rejected as a cut sequence.
        if (i + more >= bytes.size() && more != 0) return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // The lead byte ranges leave overlong three-byte and four-byte forms possible, and an F4
        // lead can reach beyond U+10FFFF, so these cases are checked after assembling the value.
        if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF))) return false;
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0) return false;
        // A code point above U+FFFF becomes a surrogate pair. For U+1F600, subtracting 0x10000
        // gives 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 +
        // 0x200 = 0xDE00.
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0x10000) {
                c -= 0x10000;
                out += static_cast<wchar_t>(0xD800 + (c >> 10));
                out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            } else {
                out += static_cast<wchar_t>(c);
            }
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += more + 1;
    }
    return true;
}

// A text as the file writes it: a line break as "\n", a backslash as "\\".
std::wstring Escaped(std::wstring_view text) {
    // Both CR LF and a lone LF become the two characters \n, while a lone CR is copied unchanged.
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\') {
            out += L"\\\\";
        } else if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            out += L"\\n";
            ++i;
        } else if (text[i] == L'\n') {
            out += L"\\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The two characters \n become CR LF, and a doubled backslash becomes one backslash. A backslash
// before any other character is kept as it stands. Because pairs are consumed left to right, an
// escaped backslash followed by the letter n gives a backslash and then n, not a line break.
std::wstring Unescaped(std::wstring_view text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.size() && (text[i + 1] == L'n' || text[i + 1] == L'\\')) {
            out += text[i + 1] == L'n' ? L"\r\n" : L"\\";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The English text's blanks at its ends around a translation: the captions that keep a blank
// from a frame keep it in every language.
std::wstring WithEnglishBlanks(std::wstring_view english, std::wstring_view text) {
    // Only spaces are counted, not tabs. For example, the English text "  Mute " has lead 2 and
    // trail 7 - 1 - 5 = 1, so the translation "Stumm" becomes "  Stumm ". An English text made
    // only of spaces returns the translation unchanged.
    const size_t lead = english.find_first_not_of(L' ');
    if (lead == std::wstring_view::npos) return std::wstring(text);
    const size_t trail = english.size() - 1 - english.find_last_not_of(L' ');
    return std::wstring(lead, L' ') + std::wstring(text) + std::wstring(trail, L' ');
}

std::wstring Number(size_t n) { return DecimalText(static_cast<int64_t>(n)); }

// Words are separated by blanks or commas, and each word is decimal or 0x-prefixed hexadecimal.
// For example, "0x0409, 1033" gives two entries of the same value. A bare "0x" is read as decimal
// and fails on the x. On any bad word, ids is left untouched and the result is false; empty text
// gives true with an empty list.
bool ParseLanguageIds(std::wstring_view text, std::vector<uint16_t>& ids) {
    std::vector<uint16_t> found;
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i]) || text[i] == L',') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != L',') ++end;
        std::wstring_view word = text.substr(i, end - i);
        int base = 10;
        if (word.size() > 2 && word[0] == L'0' && (word[1] == L'x' || word[1] == L'X')) {
            word.remove_prefix(2);
            base = 16;
        }
        uint32_t value = 0;
        for (const wchar_t c : word) {
            int digit;
            if (c >= L'0' && c <= L'9') digit = c - L'0';
            else if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
            else if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
            else return false;
            value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
            // The check runs after every digit, so the value fails as soon as it passes 0xFFFF and
            // never grows far enough to wrap.
            if (value > 0xFFFF) return false;
        }
        found.push_back(static_cast<uint16_t>(value));
        i = end;
    }
    ids = std::move(found);
    return true;
}

}  // namespace

// The list is built on the first call and lives for the rest of the program, so the returned span
// never dangles.
std::span<const LanguageKey> LanguageKeys() {
    static const std::vector<LanguageKey> keys = MakeKeys();
    return keys;
}

// A linear search with an exact, case-sensitive comparison, returning -1 for a key that is not in
// the list.
int LanguageKeyIndex(std::wstring_view key) {
    const std::span<const LanguageKey> keys = LanguageKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].key == key) return static_cast<int>(i);
    }
    return -1;
}

// Captions come first in the key list, so a caption row's position is also its key index.
size_t CaptionKeyIndex(size_t captionTableRow) { return captionTableRow; }
size_t AboutKeyIndex(size_t aboutTextRow) { return kCaptionTable.size() + aboutTextRow; }
size_t OtherKeyIndex(OtherText text) { return kCaptionTable.size() + kAboutTexts.size() + static_cast<size_t>(text); }
size_t CommandKeyIndex(CommandText text) { return OtherKeyIndex(OtherText::Count) + static_cast<size_t>(text); }

// A file that was rejected or left a key out or empty gives the English text. keyIndex must still
// be below the number of keys.
const std::wstring& LanguageFile::Text(size_t keyIndex) const {
    if (keyIndex < texts.size() && !texts[keyIndex].empty()) return texts[keyIndex];
    return LanguageKeys()[keyIndex].english;
}

// Collects the %s and %d sequences in order, so "%s of %d" gives "%s%d". Comparing two such
// results checks the placeholders' count, kinds and order at once.
std::wstring Placeholders(std::wstring_view text) {
    std::wstring found;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'%' && (text[i + 1] == L's' || text[i + 1] == L'd')) {
            found += text.substr(i, 2);
            ++i;
        }
    }
    return found;
}

// Each placeholder takes the next argument, and %d takes a string just as %s does. Placeholders
// left over once the arguments run out become nothing, and extra arguments are ignored.
std::wstring FormatText(std::wstring_view pattern, std::span<const std::wstring> arguments) {
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'%' && i + 1 < pattern.size() && (pattern[i + 1] == L's' || pattern[i + 1] == L'd')) {
            if (next < arguments.size()) out += arguments[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The pattern comes from the file if one is given, else from the Russian table when Russian is
// chosen, else from English.
std::wstring CommandLineText(const CommandMessage& message, Language language, const LanguageFile* file) {
    const size_t key = CommandKeyIndex(message.text);
    std::wstring pattern;
    if (file) {
        pattern = file->Text(key);
    } else if (language == Language::Russian) {
        pattern = WidenedText(kCommandTexts[static_cast<size_t>(message.text)].russian);
    } else {
        pattern = LanguageKeys()[key].english;
    }
    std::wstring text = FormatText(pattern, message.arguments);
    // Text that does not end in LF gets CR LF, so an empty result becomes just a line break.
    if (text.empty() || text.back() != L'\n') text += L"\r\n";
    return text;
}

LanguageFile ParseLanguageFile(std::string_view bytes) {
    LanguageFile file;
    const std::span<const LanguageKey> keys = LanguageKeys();
    // Slots are made before any early return, so even a rejected file answers every key, with
    // English.
    file.texts.resize(keys.size());
    // A UTF-16 byte order mark, in either byte order, rejects the whole file.
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        file.problems.push_back(L"the file is UTF-16, not UTF-8: nothing taken");
        return file;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // A key counts as given even when its text is empty, so a later repeat of it is still
    // reported.
    std::vector<bool> given(keys.size());
    std::wstring line;
    size_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const size_t end = bytes.find('\n');
        std::string_view raw = bytes.substr(0, end);
        // A last line without a line break takes the rest of the bytes and ends the loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::wstring where = L"line " + Number(number) + L": ";
        if (!DecodeUtf8(raw, line)) {
            file.problems.push_back(where + L"not UTF-8");
            continue;
        }
        const std::wstring_view content = Trimmed(line);
        if (content.empty() || content[0] == L';' || content[0] == L'#') continue;
        // The first '=' divides the key from its text, so a text may itself contain '='.
        const size_t equals = content.find(L'=');
        if (equals == std::wstring_view::npos) {
            file.problems.push_back(where + L"no '=' between a key and its text");
            continue;
        }
        const std::wstring key(Trimmed(content.substr(0, equals)));
        const std::wstring text = Unescaped(Trimmed(content.substr(equals + 1)));
        // The language.* header keys are not tracked in given, so a repeated header line
        // overwrites the earlier one silently.
        if (key == L"language.name") {
            file.name = text;
        } else if (key == L"language.english") {
            file.englishName = text;
        } else if (key == L"language.ids") {
            if (!ParseLanguageIds(text, file.languageIds)) file.problems.push_back(where + L"language.ids: not a list of numbers");
        } else if (key == L"language.rtl") {
            // Any value other than these three leaves the file left-to-right.
            file.rightToLeft = text == L"yes" || text == L"1" || text == L"true";
        } else {
            const int index = LanguageKeyIndex(key);
            if (index < 0) {
                file.problems.push_back(where + L"unknown key '" + key + L"'");
                continue;
            }
            const auto at = static_cast<size_t>(index);
            if (given[at]) {
                file.problems.push_back(where + L"'" + key + L"' given again: the first one kept");
                continue;
            }
            given[at] = true;
            if (text.empty()) continue;  // English stays
            // A translation whose placeholders differ from the English text is dropped, so English
            // shows instead of formatting with the wrong arguments.
            if (Placeholders(text) != Placeholders(keys[at].english)) {
                file.problems.push_back(where + L"'" + key + L"' must hold " +
                                        (Placeholders(keys[at].english).empty() ? std::wstring(L"no %s or %d")
                                                                                : Placeholders(keys[at].english)) +
                                        L" as the English text does");
                continue;
            }
            file.texts[at] = WithEnglishBlanks(keys[at].english, text);
        }
    }
    return file;
}

std::string Utf8(std::wstring_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<uint32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // A high surrogate is combined with the next unit into one code point before encoding.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[++i]) - 0xDC00);
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string EnglishTemplate() {
    std::wstring text =
        L"; Sonaro's texts in English: the template for a translation.\n"
        L"; Copy it under the language's code (de.txt, pt-BR.txt), translate what stands after each '=',\n"
        L"; keep every %s and %d, and check it: scripts/check-language.sh lang/xx.txt\n"
        L"; A line break in a text is \\n. Blanks at a text's ends are dropped.\n"
        L"language.name=English\n"
        L"language.english=English\n"
        L"language.ids=0x0409 0x0809 0x0C09 0x1009\n"
        L"language.rtl=no\n";
    // Every key is written in list order with its English text trimmed and escaped. When such a
    // file is read back, WithEnglishBlanks restores the trimmed spaces.
    for (const LanguageKey& key : LanguageKeys()) text += key.key + L"=" + Escaped(Trimmed(key.english)) + L"\n";
    return Utf8(text);
}

// Stricter than loading: shipped files must name themselves, list their ids, and give every key.
// Any problem from parsing is kept as well.
std::vector<std::wstring> CheckShippedLanguage(std::string_view bytes) {
    const LanguageFile file = ParseLanguageFile(bytes);
    std::vector<std::wstring> faults = file.problems;
    if (file.name.empty()) faults.push_back(L"no language.name");
    if (file.englishName.empty()) faults.push_back(L"no language.english");
    if (file.languageIds.empty()) faults.push_back(L"no language.ids");
    const std::span<const LanguageKey> keys = LanguageKeys();
    size_t longest = 0;
    for (const LanguageKey& key : keys) {
        size_t line = 0;
        for (const wchar_t c : key.english) {
            // Line lengths restart after each LF, so the limit applies per line. For example, if
            // the longest English line has 40 characters, a translated line over 120 is reported
            // once for its key.
            line = c == L'\n' ? 0 : line + 1;
            longest = std::max(longest, line);
        }
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (file.texts[i].empty()) {
            faults.push_back(L"'" + keys[i].key + L"' missing");
            continue;
        }
        size_t line = 0;
        for (const wchar_t c : file.texts[i]) {
            line = c == L'\n' ? 0 : line + 1;
            if (line > 3 * longest) {
                faults.push_back(L"'" + keys[i].key + L"' longer than three times the longest English text");
                break;
            }
        }
    }
    return faults;
}

}  // namespace sonaro
