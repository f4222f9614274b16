#include "app/command_line.h"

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

// 0..999 from one to three decimal digits; anything else is not a number here.
std::optional<int32_t> SmallNumber(std::wstring_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return value;
}

std::optional<CommandSwitch> SwitchValue(std::wstring_view text) {
    if (SameName(text, L"on")) return CommandSwitch::On;
    if (SameName(text, L"off")) return CommandSwitch::Off;
    if (SameName(text, L"toggle")) return CommandSwitch::Toggle;
    return std::nullopt;
}

// Fills the volume command from "30", "+5" or "-5"; false for anything else.
bool VolumeValue(std::wstring_view text, CommandRecord& record) {
    CommandId command = CommandId::SetVolume;
    if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) {
        command = text[0] == L'+' ? CommandId::VolumeUp : CommandId::VolumeDown;
        text.remove_prefix(1);
    }
    const std::optional<int32_t> percent = SmallNumber(text);
    if (!percent || !ValueInRange(CommandOf(command).value, *percent)) return false;
    record.command = static_cast<uint32_t>(command);
    record.value = *percent;
    return true;
}

ParsedCommandLine Bad(std::wstring problem) {
    ParsedCommandLine parsed;
    parsed.kind = ParsedCommandLine::Kind::BadInput;
    parsed.problem = std::move(problem);
    return parsed;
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

constexpr size_t TextLength(const wchar_t* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

constexpr size_t UsageLength() {
    size_t n = TextLength(kUsageHead) + TextLength(kUsageTail);
    for (const CommandInfo& c : kCommands) n += c.usage ? TextLength(c.usage) : 0;
    return n;
}

// The usage text put together at compile time: the head, each command's lines in the table's
// order, the tail.
constexpr std::array<wchar_t, UsageLength() + 1> MakeUsage() {
    std::array<wchar_t, UsageLength() + 1> text{};
    size_t n = 0;
    const auto append = [&](const wchar_t* part) {
        for (size_t i = 0; part[i] != 0; ++i) text[n++] = part[i];
    };
    append(kUsageHead);
    for (const CommandInfo& c : kCommands) {
        if (c.usage) append(c.usage);
    }
    append(kUsageTail);
    return text;
}

constexpr std::array<wchar_t, UsageLength() + 1> kUsage = MakeUsage();

}  // namespace

const wchar_t* const kCommandUsage = kUsage.data();

std::wstring CannotDoText(const CommandRecord& record) {
    const CommandInfo* command = FindCommand(record.command);
    const std::wstring_view text = command && command->cannotDo
                                       ? std::wstring_view(command->cannotDo)
                                       : std::wstring_view(L"The command could not be done: the sound system refused it.");
    const size_t place = text.find(L"%s");
    if (place == std::wstring_view::npos) return std::wstring(text);
    return std::wstring(text.substr(0, place)) + CommandPath(record) + std::wstring(text.substr(place + 2));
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
    const std::wstring_view word = CommandWord(arguments[0]);
    const CommandInfo* found = nullptr;
    for (const CommandInfo& entry : kCommands) {
        if (entry.name && !word.empty() && SameName(word, entry.name)) found = &entry;
    }
    if (!found) return Bad(L"Unknown command: " + arguments[0].substr(0, 64));

    ParsedCommandLine parsed;
    parsed.kind = ParsedCommandLine::Kind::Command;
    parsed.record.command = static_cast<uint32_t>(found->id);
    const size_t values = arguments.size() - 1;
    const std::wstring name(word);
    switch (found->value) {
    case CommandValue::Percent:
        if (values != 1 || !VolumeValue(arguments[1], parsed.record)) {
            return Bad(L"/" + name + L" needs a value: 0..100, +N or -N");
        }
        break;
    case CommandValue::Switch: {
        const std::optional<CommandSwitch> value = values == 1 ? SwitchValue(arguments[1]) : std::nullopt;
        if (!value) return Bad(L"/" + name + L" needs one value: on, off or toggle");
        parsed.record.value = static_cast<int32_t>(*value);
        break;
    }
    case CommandValue::ReportFile:
        if (values > 1) return Bad(L"/" + name + L" takes at most one file name");
        if (values == 1) {
            if (arguments[1].empty() || arguments[1].size() >= kCommandPathChars) {
                return Bad(L"/" + name + L": the file name is empty or too long");
            }
            parsed.reportFile = arguments[1];
        }
        break;
    case CommandValue::None:
    case CommandValue::StepPercent:
        if (values != 0) return Bad(L"/" + name + L" takes no value");
        break;
    }
    return parsed;
}

}  // namespace sonaro
