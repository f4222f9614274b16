#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace sonaro {

namespace {

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// A command's name without its / or --; empty when the argument is not written as a command.
std::wstring_view CommandWord(std::wstring_view argument) {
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
        value = std::min<int32_t>(value * 10 + (c - L'0'), 1000);
    }
    return value;
}

std::optional<CommandSwitch> SwitchValue(std::wstring_view text) {
    if (SameName(text, L"on")) return CommandSwitch::On;
    if (SameName(text, L"off")) return CommandSwitch::Off;
    if (SameName(text, L"toggle")) return CommandSwitch::Toggle;
    return std::nullopt;
}

// Fills the volume command from "30", "+5" or "-5"; else says what is wrong with the value.
CommandText VolumeValue(std::wstring_view text, CommandRecord& record) {
    CommandId command = CommandId::SetVolume;
    if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) {
        command = text[0] == L'+' ? CommandId::VolumeUp : CommandId::VolumeDown;
        text.remove_prefix(1);
    }
    const std::optional<int32_t> percent = Digits(text);
    if (!percent) return CommandText::NotVolume;
    if (*percent == 0 && command != CommandId::SetVolume) return CommandText::ZeroStep;
    if (!ValueInRange(CommandOf(command).value, *percent)) return CommandText::OutOfRange;
    record.command = static_cast<uint32_t>(command);
    record.value = *percent;
    return CommandText::Count;
}

// An argument as a message repeats it: an overlong one only in part.
std::wstring Shown(const std::wstring& argument) { return argument.substr(0, 64); }

ParsedCommandLine Bad(CommandText text, std::wstring first = {}, std::wstring second = {}, const wchar_t* third = L"",
                      const wchar_t* fourth = L"") {
    ParsedCommandLine parsed;
    parsed.kind = ParsedCommandLine::Kind::BadInput;
    parsed.problem = {text, {std::move(first), std::move(second), third, fourth}};
    return parsed;
}

// The command an argument names, written as one.
const CommandInfo* NamedCommand(const std::wstring& argument) {
    const std::wstring_view word = CommandWord(argument);
    for (const CommandInfo& entry : kCommands) {
        if (entry.name && !word.empty() && SameName(word, entry.name)) return &entry;
    }
    return nullptr;
}

bool PathCharsAllowed(std::u16string_view path) {
    for (char16_t c : path) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// An absolute path on a drive (C:\...) or a share (\\server\...), never a device name.
bool IsAbsoluteFilePath(std::u16string_view path) {
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (path.size() >= 4 && letter(path[0]) && path[1] == u':' && path[2] == u'\\') return true;
    if (path.size() >= 5 && path[0] == u'\\' && path[1] == u'\\') {
        return path[2] != u'.' && path[2] != u'?' && path[2] != u'\\';
    }
    return false;
}


// Short lines: a message box wraps long ones, and its font does not keep columns.
constexpr const wchar_t* kUsageHead = L"Usage: sonaro.exe /command [value]\r\n";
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

constexpr size_t TextLength(const wchar_t* text) {
    size_t n = 0;
    while (text && text[n] != 0) ++n;
    return n;
}

constexpr size_t UsageLength() {
    size_t n = TextLength(kUsageHead) + TextLength(kUsageTail);
    for (const wchar_t* line : kUsageLines) n += TextLength(line);
    return n;
}

// The usage text put together at compile time: the head, each command's lines in the table's
// order, the tail.
constexpr std::array<wchar_t, UsageLength() + 1> MakeUsage() {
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

constexpr std::array<wchar_t, UsageLength() + 1> kUsage = MakeUsage();

}  // namespace

const wchar_t* const kCommandUsage = kUsage.data();

// In the order of CommandText. The Russian texts speak as the program's other Russian texts do.
const CommandTextRow kCommandTexts[static_cast<size_t>(CommandText::Count)] = {
    {L"command.usage", nullptr,
     "Вызов: sonaro.exe /команда [значение]\r\n"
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
     "Коды выхода: 0 выполнено, 2 неверный ввод, 3 невыполнимо.\r\n"},
    {L"command.unknown", L"Unknown command: %s", "Неизвестная команда: %s"},
    {L"command.needs_volume", L"/%s needs a value: 0..100, +N or -N", "Команде /%s нужно значение: 0..100, +N или -N"},
    {L"command.needs_switch", L"/%s needs one value: on, off or toggle", "Команде /%s нужно значение: on, off или toggle"},
    {L"command.one_file", L"/%s takes at most one file name", "Команда /%s принимает не больше одного имени файла"},
    {L"command.bad_file_name", L"/%s: the file name is empty or too long", "/%s: имя файла пустое или слишком длинное"},
    {L"command.no_value", L"/%s takes no value", "Команда /%s не принимает значений"},
    {L"command.no_microphone", L"The microphone cannot be muted: there is no capture device.",
     "Нельзя отключить микрофон: нет устройства ввода."},
    {L"command.no_other_device",
     L"No other output device can be chosen: there is none, or the system offers no way to choose one.",
     "Нельзя выбрать другое устройство вывода: его нет, или система не даёт его выбрать."},
    {L"command.report_not_written", L"The report could not be written to %s.", "Не удалось записать отчёт в %s."},
    {L"command.sound_refused", L"The sound system did not take the change: no sound device, or it refused.",
     "Звуковая система не приняла изменение: нет звукового устройства, или оно отказало."},
    {L"command.refused", L"The command could not be done: the sound system refused it.",
     "Команду не удалось выполнить: звуковая система отказала."},
    {L"command.no_report_place", L"/diagnose: no usable place for the report", "/diagnose: нет подходящего места для отчёта"},
    {L"command.report_path_unusable", L"/diagnose: the report's file name is not a usable path",
     "/diagnose: имя файла отчёта не годится как путь"},
    {L"command.running_copy_refused", L"The running copy of Sonaro refused the command.",
     "Работающая копия Сонаро отклонила команду."},
    {L"command.out_of_range", L"/%s %s: out of range (%d..%d)", "/%s %s: вне допустимых пределов (%d..%d)"},
    {L"command.zero_step", L"/%s %s changes nothing: the step is 1..100", "/%s %s ничего не меняет: шаг 1..100"},
    {L"command.not_volume", L"/%s %s: not a volume (0..100, +N or -N)", "/%s %s: это не громкость (0..100, +N или -N)"},
    {L"command.not_switch", L"/%s %s: not on, off or toggle", "/%s %s: нужно on, off или toggle"},
    {L"command.extra_value", L"/%s takes one value: %s is one too many", "Команда /%s принимает одно значение: %s лишнее"},
    {L"command.second_command", L"One command per start: %s is a second one",
     "За один запуск выполняется одна команда: %s лишняя"},
    {L"command.not_taken", L"The running copy of Sonaro did not take the command.",
     "Работающая копия Сонаро не приняла команду."},
    {L"command.elevated",
     L"It runs as administrator, and Windows keeps commands from programs without those rights\r\n"
     L"away from it: give the command from a prompt started as administrator,\r\n"
     L"or start Sonaro as yourself.",
     "Она запущена от имени администратора, и Windows не пропускает к ней команды программ\r\n"
     "без этих прав: дайте команду из командной строки, запущенной от имени администратора,\r\n"
     "или запустите Сонаро от своего имени."},
};

CommandMessage CannotDoMessage(const CommandRecord& record) {
    const CommandInfo* command = FindCommand(record.command);
    return {command ? command->cannotDo : CommandText::Refused, {CommandPath(record)}};
}

RecordCheck CheckCommandRecord(const void* data, size_t size, CommandRecord& record) {
    if (!data || size != sizeof(CommandRecord)) return RecordCheck::WrongSize;
    CommandRecord copy;
    std::memcpy(&copy, data, sizeof copy);
    if (copy.magic != kCommandMagic) return RecordCheck::WrongMagic;
    if (copy.version != kCommandVersion) return RecordCheck::WrongVersion;
    const CommandInfo* command = FindCommand(copy.command);
    if (!command || !command->wire) return RecordCheck::UnknownCommand;
    if (!ValueInRange(command->value, copy.value)) return RecordCheck::ValueOutOfRange;

    size_t length = 0;
    while (length < kCommandPathChars && copy.path[length] != 0) ++length;
    if (length == kCommandPathChars) return RecordCheck::BadPath;  // no end within the field
    for (size_t i = length; i < kCommandPathChars; ++i) {
        if (copy.path[i] != 0) return RecordCheck::BadPath;
    }
    const std::u16string_view path(copy.path, length);
    if (command->value == CommandValue::ReportFile) {
        if (!IsAbsoluteFilePath(path) || !PathCharsAllowed(path)) return RecordCheck::BadPath;
    } else if (length != 0) {
        return RecordCheck::BadPath;
    }
    record = copy;
    return RecordCheck::Valid;
}

bool SetCommandPath(CommandRecord& record, std::wstring_view path) {
    if (path.size() >= kCommandPathChars) return false;
    char16_t field[kCommandPathChars] = {};
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<uint32_t>(path[i]);
        if (c == 0 || c > 0xFFFF) return false;
        field[i] = static_cast<char16_t>(c);
    }
    std::memcpy(record.path, field, sizeof field);
    return true;
}

std::wstring CommandPath(const CommandRecord& record) {
    std::wstring path;
    for (size_t i = 0; i < kCommandPathChars && record.path[i] != 0; ++i) path += static_cast<wchar_t>(record.path[i]);
    return path;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments) {
    if (arguments.empty()) return {};
    const CommandInfo* found = NamedCommand(arguments[0]);
    if (!found) return Bad(CommandText::Unknown, Shown(arguments[0]));
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (NamedCommand(arguments[i])) return Bad(CommandText::SecondCommand, Shown(arguments[i]));
    }

    ParsedCommandLine parsed;
    parsed.kind = ParsedCommandLine::Kind::Command;
    parsed.record.command = static_cast<uint32_t>(found->id);
    const size_t values = arguments.size() - 1;
    const std::wstring name(found->name);
    const bool missing = values == 0 || arguments[1].empty();
    if (values > 1 && (found->value == CommandValue::Percent || found->value == CommandValue::Switch)) {
        return Bad(CommandText::ExtraValue, name, Shown(arguments[2]));
    }
    switch (found->value) {
    case CommandValue::Percent: {
        if (missing) return Bad(CommandText::NeedsVolume, name);
        const CommandText problem = VolumeValue(arguments[1], parsed.record);
        if (problem == CommandText::OutOfRange) {
            const bool step = arguments[1][0] == L'+' || arguments[1][0] == L'-';
            return Bad(problem, name, Shown(arguments[1]), step ? L"1" : L"0", L"100");
        }
        if (problem != CommandText::Count) return Bad(problem, name, Shown(arguments[1]));
        break;
    }
    case CommandValue::Switch: {
        if (missing) return Bad(CommandText::NeedsSwitch, name);
        const std::optional<CommandSwitch> value = SwitchValue(arguments[1]);
        if (!value) return Bad(CommandText::NotSwitch, name, Shown(arguments[1]));
        parsed.record.value = static_cast<int32_t>(*value);
        break;
    }
    case CommandValue::ReportFile:
        if (values > 1) return Bad(CommandText::OneFile, name);
        if (values == 1) {
            if (arguments[1].empty() || arguments[1].size() >= kCommandPathChars) return Bad(CommandText::BadFileName, name);
            parsed.reportFile = arguments[1];
        }
        break;
    case CommandValue::None:
    case CommandValue::StepPercent:
        if (values != 0) return Bad(CommandText::NoValue, name);
        break;
    }
    return parsed;
}

}  // namespace sonaro
