/*
 * Turns the arguments after the program's name into a command record, or into a message that says
 * what is wrong with them, and checks a record that arrives from another copy before it is used.
 * ParseCommandLine finds the command word in kCommands, and ReadCommand reads its value by the
 * kind the table gives. A fault becomes a CommandMessage whose arguments fill the text's %s and %d
 * in order. The usage text is built at compile time from each command's usage lines, and the
 * Russian texts from UTF-8 literals packed to one byte a letter, which WidenedText reads back.
 * CheckCommandRecord, SetCommandPath and CommandPath keep the path field's rule: one end zero,
 * with zeros after it.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace sonaro {

namespace {

// Only A..Z are folded, so a name matches in any ASCII case while every other character must match
// exactly.
wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameName(std::wstring_view a, std::wstring_view b) {
    // Different lengths never match, so a shortened name such as "vol" is not taken for "volume".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// A command's name without its / or --; empty when the argument is not written as a command.
std::wstring_view CommandWord(std::wstring_view argument) {
    // Both marks need at least one letter after them, so "--" or "/" alone gives an empty word,
    // which NamedCommand treats as no command; a single "-" is not a mark at all.
    if (argument.size() > 2 && argument.substr(0, 2) == L"--") return argument.substr(2);
    if (argument.size() > 1 && argument[0] == L'/') return argument.substr(1);
    return {};
}

// The value of decimal digits, held at 1000 for anything larger; nothing when the text is not
// digits alone.
std::optional<int32_t> Digits(std::wstring_view text) {
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        // Clamping at each digit keeps the value from overflowing however many digits follow:
        // "123456" goes 1, 12, 123, then 1000 and stays there, so the range check rejects it as
        // too large rather than as not a number.
        value = std::min<int32_t>(value * 10 + (c - L'0'), 1000);
    }
    return value;
}

std::optional<CommandSwitch> SwitchValue(std::wstring_view text) {
    // Matching ignores ASCII case, so "ON" and "Toggle" are taken; ReadCommand stores the switch
    // in the record as its enum's number.
    if (SameName(text, L"on")) return CommandSwitch::On;
    if (SameName(text, L"off")) return CommandSwitch::Off;
    if (SameName(text, L"toggle")) return CommandSwitch::Toggle;
    return std::nullopt;
}

// Fills the volume command from "30", "+5" or "-5"; else says what is wrong with the value.
CommandText VolumeValue(std::wstring_view text, CommandRecord& record) {
    CommandId command = CommandId::SetVolume;
    // A leading sign picks the step command and is dropped before the digits are read: "+5" gives
    // VolumeUp with 5, "-5" VolumeDown with 5, "30" SetVolume with 30, and "+" alone leaves no
    // digits and is NotVolume.
    if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) {
        command = text[0] == L'+' ? CommandId::VolumeUp : CommandId::VolumeDown;
        text.remove_prefix(1);
    }
    const std::optional<int32_t> percent = Digits(text);
    if (!percent) return CommandText::NotVolume;
    // A step of zero gets its own text rather than falling to the range check, so "+0" reports
    // zero_step while "0" stays a valid setting.
    if (*percent == 0 && command != CommandId::SetVolume) return CommandText::ZeroStep;
    // The range is that of the chosen command, which may be a step command rather than the one
    // that was named.
    if (!ValueInRange(CommandOf(command).value, *percent)) return CommandText::OutOfRange;
    record.command = static_cast<uint32_t>(command);
    record.value = *percent;
    // Count stands for no problem here, as it does in Fault and CommandMessage.
    return CommandText::Count;
}

// The command an argument names, written as one.
const CommandInfo* NamedCommand(const std::wstring& argument) {
    // The empty-word test keeps a plain value such as "30" from ever counting as a command, and
    // entries without a name cannot be named here.
    const std::wstring_view word = CommandWord(argument);
    for (const CommandInfo& entry : kCommands) {
        if (entry.name && !word.empty() && SameName(word, entry.name)) return &entry;
    }
    return nullptr;
}

// What is wrong with a command line: the text that says it, and the argument it names (-1: none).
struct Fault {
    // shown indexes the argument whose text the message quotes; -1 quotes none.
    CommandText text = CommandText::Count;
    int shown = -1;
};

// Fills the record from the command and its values; or finds what is wrong with them.
Fault ReadCommand(const std::vector<std::wstring>& arguments, const CommandInfo* found, ParsedCommandLine& parsed) {
    // An unknown first word is reported at index 0, so its own text is quoted.
    if (!found) return {CommandText::Unknown, 0};
    // Any later argument that names a command fails the whole line before any value is read, so
    // "/mute /exit" reports "/exit" as a second command.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (NamedCommand(arguments[i])) return {CommandText::SecondCommand, static_cast<int>(i)};
    }
    // The number is set before the value is read; for a Percent command VolumeValue may replace it
    // with a step command.
    parsed.record.command = static_cast<uint32_t>(found->id);
    const size_t values = arguments.size() - 1;
    // An empty first value counts as missing, so an empty string after /mute asks for a value
    // instead of calling it not a switch.
    const bool missing = values == 0 || arguments[1].empty();
    switch (found->value) {
    case CommandValue::Percent:
    case CommandValue::Switch: {
        const bool percent = found->value == CommandValue::Percent;
        if (missing) return {percent ? CommandText::NeedsVolume : CommandText::NeedsSwitch};
        // The extra value is quoted from index 2, the first one past what the command takes.
        if (values > 1) return {CommandText::ExtraValue, 2};
        if (percent) {
            const CommandText problem = VolumeValue(arguments[1], parsed.record);
            return {problem, problem == CommandText::Count ? -1 : 1};
        }
        const std::optional<CommandSwitch> value = SwitchValue(arguments[1]);
        if (!value) return {CommandText::NotSwitch, 1};
        parsed.record.value = static_cast<int32_t>(*value);
        break;
    }
    case CommandValue::ReportFile:
        // With no file the command is left without a report file; an empty name, or one of
        // kCommandPathChars characters or more (no room left for the end zero), is refused.
        if (values > 1) return {CommandText::OneFile};
        if (values == 1) {
            if (missing || arguments[1].size() >= kCommandPathChars) return {CommandText::BadFileName};
            parsed.reportFile = arguments[1];
        }
        break;
    case CommandValue::None:
    case CommandValue::StepPercent:
        // StepPercent commands, like those without a value, accept nothing on the command line.
        if (values != 0) return {CommandText::NoValue};
        break;
    }
    return {};
}

bool PathCharsAllowed(std::u16string_view path) {
    for (char16_t c : path) {
        // Any C0 control character below 0x20, or DEL, makes the path unusable.
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// An absolute path on a drive (C:\...) or a share (\\server\...), never a device name.
bool IsAbsoluteFilePath(std::u16string_view path) {
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    // A drive path needs at least one character after the drive, colon and backslash, hence four;
    // a drive-relative form such as "C:file" is not taken.
    if (path.size() >= 4 && letter(path[0]) && path[1] == u':' && path[2] == u'\\') return true;
    if (path.size() >= 5 && path[0] == u'\\' && path[1] == u'\\') {
        return path[2] != u'.' && path[2] != u'?' && path[2] != u'\\';
    }
    return false;
}


// Short lines: a message box wraps long ones, and its font does not keep columns.
constexpr const wchar_t* kUsageHead = L"Usage: sonaro.exe /command [value]\r\n";
// The exit codes named here are the values of kCommandDone, kCommandBadInput and kCommandCannotDo.
constexpr const wchar_t* kUsageTail =
    L"Names take / or --, in any case.\r\n"
    L"A command goes to the running copy;\r\n"
    L"without one, Sonaro starts and does it.\r\n"
    L"Exit codes: 0 done, 2 bad input, 3 cannot be done.\r\n";

// Each command's usage lines, read only while the usage text is put together at compile time.
constexpr const wchar_t* kUsageLines[] = {
#define SONARO_USAGE_LINES(id, number, wire, name, value, usage, cannotDo) usage,
    SONARO_COMMANDS(SONARO_USAGE_LINES)
#undef SONARO_USAGE_LINES
};

// A null part counts as empty, so a command whose usage entry is null adds nothing.
constexpr size_t TextLength(const wchar_t* text) {
    size_t n = 0;
    while (text && text[n] != 0) ++n;
    return n;
}

// Sizes the array that MakeUsage fills; both walk the same parts in the same order, so the counts
// agree and one slot is left for the end zero.
constexpr size_t UsageLength() {
    size_t n = TextLength(kUsageHead) + TextLength(kUsageTail);
    for (const wchar_t* line : kUsageLines) n += TextLength(line);
    return n;
}

// The usage text put together at compile time: the head, each command's lines in the table's
// order, the tail.
constexpr std::array<wchar_t, UsageLength() + 1> MakeUsage() {
    // Value-initialised, so the slot after the last part is already the end zero.
    std::array<wchar_t, UsageLength() + 1> text{};
    size_t n = 0;
    const auto append = [&](const wchar_t* part) {
        for (size_t i = 0; i < TextLength(part); ++i) text[n++] = part[i];
    };
    append(kUsageHead);
    for (const wchar_t* line : kUsageLines) append(line);
    append(kUsageTail);
    return text;
}

// Built once at compile time; kCommandUsage points into it.
constexpr std::array<wchar_t, UsageLength() + 1> kUsage = MakeUsage();

// The Russian texts are written in UTF-8 here and kept in one byte a letter, as WidenedText
// reads them: put into that form at compile time, where anything but ASCII and the Russian
// letters stops the build.
template <size_t N>
struct Utf8Literal {
    // A class type that can be a template argument, so each literal gets its own packed array.
    char bytes[N];
    consteval Utf8Literal(const char (&text)[N]) {
        for (size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

template <size_t N>
consteval size_t PackedLength(const Utf8Literal<N>& text) {
    size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), one per character,
    // leaving out the literal's end zero: a two-byte Cyrillic letter counts once.
    for (size_t i = 0; i + 1 < N; ++i) n += (static_cast<unsigned char>(text.bytes[i]) & 0xC0) != 0x80;
    return n;
}

template <Utf8Literal text>
consteval std::array<char, PackedLength(text) + 1> Packed() {
    std::array<char, PackedLength(text) + 1> out{};
    size_t n = 0;
    // A two-byte lead takes the byte after it by advancing i inside the loop.
    for (size_t i = 0; i + 1 < sizeof text.bytes; ++i) {
        const auto lead = static_cast<unsigned char>(text.bytes[i]);
        if (lead < 0x80) {
            out[n++] = static_cast<char>(lead);
            continue;
        }
        // Reaching a throw in a consteval function cannot be evaluated, so any three- or four-byte
        // character, or a two-byte one outside the letters below, stops the build.
        if ((lead & 0xE0) != 0xC0) throw "only ASCII and Russian letters";
        const unsigned c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text.bytes[++i]) & 0x3Fu);
        // The letters go where WidenedText reads them back: the run from А to я in order from
        // 0xC0, and Ё and ё on bytes of their own.
        if (c >= 0x410 && c <= 0x44F) out[n++] = static_cast<char>(0xC0 + (c - 0x410));
        else if (c == 0x401) out[n++] = static_cast<char>(0xA8);
        else if (c == 0x451) out[n++] = static_cast<char>(0xB8);
        else throw "only ASCII and Russian letters";
    }
    return out;
}

template <Utf8Literal text>
inline constexpr std::array<char, PackedLength(text) + 1> kPacked = Packed<text>();

#define SONARO_RU(text) kPacked<text>.data()

}  // namespace

std::wstring WidenedText(const char* text) {
    std::wstring out;
    for (; *text != 0; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        // Bytes from 0xC0 go back to А..я by a single offset, 0xA8 and 0xB8 to Ё and ё, and every
        // other byte, ASCII included, keeps its value.
        out += static_cast<wchar_t>(c >= 0xC0 ? c + (0x410 - 0xC0) : c == 0xA8 ? 0x401 : c == 0xB8 ? 0x451 : c);
    }
    return out;
}

const wchar_t* const kCommandUsage = kUsage.data();

// In the order of CommandText. The Russian texts speak as the program's other Russian texts do.
const CommandTextRow kCommandTexts[static_cast<size_t>(CommandText::Count)] = {
    {"usage", nullptr,
     SONARO_RU("Вызов: sonaro.exe /команда [значение]\r\n"
     "  /volume N  (0..100 %)\r\n"
     "  /volume +N, /volume -N  (1..100 %, как клавиши)\r\n"
     "  /mute on|off|toggle\r\n"
     "  /micmute on|off|toggle\r\n"
     "  /nextdevice  (следующее устройство вывода)\r\n"
     "  /options  (окно настроек)\r\n"
     "  /exit  (завершает работающую копию)\r\n"
     "  /diagnose [ФАЙЛ]  (отчёт о том, что видит Сонаро)\r\n"
     "Имена пишутся с / или --, в любом регистре.\r\n"
     "Команда идёт работающей копии;\r\n"
     "без неё Сонаро запускается и выполняет команду.\r\n"
     "Коды выхода: 0 выполнено, 2 неверный ввод, 3 невыполнимо.\r\n")},
    {"unknown", "Unknown command: %s", SONARO_RU("Неизвестная команда: %s")},
    {"needs_volume", "/%s needs a value: 0..100, +N or -N", SONARO_RU("Команде /%s нужно значение: 0..100, +N или -N")},
    {"needs_switch", "/%s needs one value: on, off or toggle", SONARO_RU("Команде /%s нужно значение: on, off или toggle")},
    {"one_file", "/%s takes at most one file name", SONARO_RU("Команда /%s принимает не больше одного имени файла")},
    {"bad_file_name", "/%s: the file name is empty or too long", SONARO_RU("/%s: имя файла пустое или слишком длинное")},
    {"no_value", "/%s takes no value", SONARO_RU("Команда /%s не принимает значений")},
    {"no_microphone", "The microphone cannot be muted: there is no capture device.",
     SONARO_RU("Нельзя отключить микрофон: нет устройства ввода.")},
    {"no_other_device",
     "No other output device can be chosen: there is none, or the system offers no way to choose one.",
     SONARO_RU("Нельзя выбрать другое устройство вывода: его нет, или система не даёт его выбрать.")},
    {"report_not_written", "The report could not be written to %s.", SONARO_RU("Не удалось записать отчёт в %s.")},
    {"sound_refused", "The sound system did not take the change: no sound device, or it refused.",
     SONARO_RU("Звуковая система не приняла изменение: нет звукового устройства, или оно отказало.")},
    {"refused", "The command could not be done: the sound system refused it.",
     SONARO_RU("Команду не удалось выполнить: звуковая система отказала.")},
    {"no_report_place", "/diagnose: no usable place for the report", SONARO_RU("/diagnose: нет подходящего места для отчёта")},
    {"report_path_unusable", "/diagnose: the report's file name is not a usable path",
     SONARO_RU("/diagnose: имя файла отчёта не годится как путь")},
    {"running_copy_refused", "The running copy of Sonaro refused the command.",
     SONARO_RU("Работающая копия Сонаро отклонила команду.")},
    {"out_of_range", "/%s %s: out of range (%d..%d)", SONARO_RU("/%s %s: вне допустимых пределов (%d..%d)")},
    {"zero_step", "/%s %s changes nothing: the step is 1..100", SONARO_RU("/%s %s ничего не меняет: шаг 1..100")},
    {"not_volume", "/%s %s: not a volume (0..100, +N or -N)", SONARO_RU("/%s %s: это не громкость (0..100, +N или -N)")},
    {"not_switch", "/%s %s: not on, off or toggle", SONARO_RU("/%s %s: нужно on, off или toggle")},
    {"extra_value", "/%s takes one value: %s is one too many", SONARO_RU("Команда /%s принимает одно значение: %s лишнее")},
    {"second_command", "One command per start: %s is a second one",
     SONARO_RU("За один запуск выполняется одна команда: %s лишняя")},
    {"not_taken", "The running copy of Sonaro did not take the command.",
     SONARO_RU("Работающая копия Сонаро не приняла команду.")},
    {"elevated",
     "It runs as administrator, and Windows keeps commands from programs without those rights\r\n"
     "away from it: give the command from a prompt started as administrator,\r\n"
     "or start Sonaro as yourself.",
     SONARO_RU("Она запущена от имени администратора, и Windows не пропускает к ней команды программ\r\n"
     "без этих прав: дайте команду из командной строки, запущенной от имени администратора,\r\n"
     "или запустите Сонаро от своего имени.")},
    {"level_limited", "The volume limit held the level lower than asked.",
     SONARO_RU("Предел громкости удержал уровень ниже запрошенного.")},
    {"report_network_path", "Reports go to no network path.", SONARO_RU("Отчёт не записывается по сетевому пути.")},
    {"report_not_earlier", "The file there is not an earlier report.",
     SONARO_RU("Там уже есть файл, и это не прежний отчёт.")},
};

// A number the table does not know falls back to the refused text; the path goes in as the first
// argument for texts, such as report_not_written, that name it.
CommandMessage CannotDoMessage(const CommandRecord& record) {
    const CommandInfo* command = FindCommand(record.command);
    return {command ? command->cannotDo : CommandText::Refused, {CommandPath(record)}};
}

RecordCheck CheckCommandRecord(const void* data, size_t size, CommandRecord& record) {
    // Only the exact size is taken, so data of any other length never reaches the later checks.
    if (!data || size != sizeof(CommandRecord)) return RecordCheck::WrongSize;
    CommandRecord copy;
    // The data is copied before it is read, so its alignment does not matter, and record stays
    // untouched on every failure.
    std::memcpy(&copy, data, sizeof copy);
    if (copy.magic != kCommandMagic) return RecordCheck::WrongMagic;
    if (copy.version != kCommandVersion) return RecordCheck::WrongVersion;
    const CommandInfo* command = FindCommand(copy.command);
    // A command the table knows but marks as not wire cannot arrive by record.
    if (!command || !command->wire) return RecordCheck::UnknownCommand;
    if (!ValueInRange(command->value, copy.value)) return RecordCheck::ValueOutOfRange;

    size_t length = 0;
    while (length < kCommandPathChars && copy.path[length] != 0) ++length;
    if (length == kCommandPathChars) return RecordCheck::BadPath;  // no end within the field
    // After the end zero, every character must be zero too, which is the layout SetCommandPath
    // writes.
    for (size_t i = length; i < kCommandPathChars; ++i) {
        if (copy.path[i] != 0) return RecordCheck::BadPath;
    }
    const std::u16string_view path(copy.path, length);
    if (command->value == CommandValue::ReportFile) {
        if (!IsAbsoluteFilePath(path) || !PathCharsAllowed(path)) return RecordCheck::BadPath;
    } else if (length != 0) {
        return RecordCheck::BadPath;
    }
    // record is written only here, after every check has passed.
    record = copy;
    return RecordCheck::Valid;
}

bool SetCommandPath(CommandRecord& record, std::wstring_view path) {
    // The field keeps one slot for the end zero, so a path of 260 characters or more is refused.
    if (path.size() >= kCommandPathChars) return false;
    char16_t field[kCommandPathChars] = {};
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<uint32_t>(path[i]);
        // A zero inside would end the path early, and a value above 0xFFFF, possible where wchar_t
        // is 32 bits, does not fit one UTF-16 unit; either refuses the whole path.
        if (c == 0 || c > 0xFFFF) return false;
        field[i] = static_cast<char16_t>(c);
    }
    // The whole field is copied, so zeros overwrite anything that lay after the new end.
    std::memcpy(record.path, field, sizeof field);
    return true;
}

std::wstring CommandPath(const CommandRecord& record) {
    std::wstring path;
    // Reading stops at the field's end even when no zero is found.
    for (size_t i = 0; i < kCommandPathChars && record.path[i] != 0; ++i) path += static_cast<wchar_t>(record.path[i]);
    return path;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments) {
    // One object returned on every path, made in place in the caller's.
    ParsedCommandLine parsed;
    // No arguments leaves Kind::NoCommand, the program's ordinary start.
    if (arguments.empty()) return parsed;
    parsed.kind = ParsedCommandLine::Kind::Command;
    const CommandInfo* found = NamedCommand(arguments[0]);
    const Fault fault = ReadCommand(arguments, found, parsed);
    // A fault of Count means the record is filled and Kind::Command stands.
    if (fault.text == CommandText::Count) return parsed;

    // The message names the command (but for an unknown or a second one), then the argument at
    // fault as given, an overlong one only in part.
    parsed.kind = ParsedCommandLine::Kind::BadInput;
    CommandMessage& problem = parsed.problem;
    problem.text = fault.text;
    size_t next = 0;
    // An unknown or second command has no table name to give, so only the argument at fault is
    // quoted.
    if (fault.text != CommandText::Unknown && fault.text != CommandText::SecondCommand) {
        problem.arguments[next++] = found->name;
    }
    // Each quote keeps at most 64 characters of the argument.
    if (fault.shown >= 0) problem.arguments[next++] = arguments[static_cast<size_t>(fault.shown)].substr(0, 64);
    if (fault.text == CommandText::OutOfRange) {
        // OutOfRange comes only from VolumeValue, so a non-empty first value exists; its sign
        // picks the bounds for %d..%d, 1..100 for a step and 0..100 for a setting.
        const bool step = arguments[1][0] == L'+' || arguments[1][0] == L'-';
        problem.arguments[next++] = step ? L"1" : L"0";
        problem.arguments[next] = L"100";
    }
    return parsed;
}

}  // namespace sonaro
