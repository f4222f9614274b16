#pragma once
// Commands given on the command line (sonaro.exe /volume 30) and the record that carries one
// to the running copy. No Windows header: the parser and the record's checks are tested natively.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hotkeys/commands.h"

namespace sonaro {

// The process's exit codes for a command.
inline constexpr int kCommandDone = 0;
inline constexpr int kCommandBadInput = 2;
inline constexpr int kCommandCannotDo = 3;
// Not an exit code: no running copy took the command (it ends as kCommandCannotDo).
inline constexpr int kCommandNotTaken = -1;
// Not an exit code: the running copy's answer for a volume command done with the level held at
// the volume limit, lower than asked (it ends as kCommandDone, and says so).
inline constexpr int kCommandLimited = 0x10;
// The running copy answers WM_COPYDATA with this plus the exit code, so that a window which
// does not know the message (its answer 0) is never taken for success.
inline constexpr int kCommandAnswer = 0x5300;

// The highest number a command record carries.
constexpr uint32_t LastWireCommand() {
    uint32_t last = 0;
    for (const CommandInfo& c : kCommands) {
        if (c.wire && static_cast<uint32_t>(c.id) > last) last = static_cast<uint32_t>(c.id);
    }
    return last;
}
inline constexpr uint32_t kLastProgramCommand = LastWireCommand();

inline constexpr uint32_t kCommandMagic = 0x436E6F53;  // "SonC" in memory
inline constexpr uint32_t kCommandVersion = 1;
inline constexpr size_t kCommandPathChars = 260;

// The record a copy started with a command sends to the running one. Fixed size and layout on
// every target; the path is UTF-16 and ends with a zero within the field, the rest zero-filled.
struct CommandRecord {
    uint32_t magic = kCommandMagic;
    uint32_t version = kCommandVersion;
    uint32_t command = 0;
    int32_t value = 0;
    char16_t path[kCommandPathChars] = {};
};
static_assert(sizeof(CommandRecord) == 16 + 2 * kCommandPathChars, "the record has no padding");

enum class RecordCheck {
    Valid,
    WrongSize,
    WrongMagic,
    WrongVersion,
    UnknownCommand,
    ValueOutOfRange,
    BadPath,
};

// Checks what arrived as a record, trusting nothing: the size, the magic and version, the
// command number (one a record may carry), the value's range for that command, and the path (for the report only: an
// absolute drive or network path ending within its field, without control characters; empty
// for every other command). Copies it to `record` only when it is valid.
RecordCheck CheckCommandRecord(const void* data, size_t size, CommandRecord& record);

// Puts a path into the record's field; false when it does not fit or cannot be a path there.
bool SetCommandPath(CommandRecord& record, std::wstring_view path);
std::wstring CommandPath(const CommandRecord& record);

// A message of the command line: which text, and what goes into its %s and %d, in order.
struct CommandMessage {
    CommandText text = CommandText::Count;  // Count: none
    std::wstring arguments[4];
};

// The command line's texts by CommandText: the key a language file gives them by (after
// "command."), English (the usage's is kCommandUsage) and Russian, each in one byte a letter.
struct CommandTextRow {
    const char* key;
    const char* english;
    const char* russian;
};
extern const CommandTextRow kCommandTexts[static_cast<size_t>(CommandText::Count)];

// A text of that table in wide characters: ASCII as it is, and the Russian letters the table
// keeps in one byte each as code page 1251 has them (А..я 0xC0..0xFF, Ё 0xA8, ё 0xB8).
std::wstring WidenedText(const char* text);

// What the command line asks for.
struct ParsedCommandLine {
    enum class Kind { NoCommand, Command, BadInput } kind = Kind::NoCommand;
    CommandRecord record;
    std::wstring reportFile;  // /diagnose FILE, as given (made absolute by the caller)
    CommandMessage problem;   // for bad input: what is wrong
};

// Parses the arguments after the program's name. No arguments: no command, the program
// starts as it always has. One command per start; names with / or --, any case.
ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments);

// Why a command could not be done (exit code 3).
CommandMessage CannotDoMessage(const CommandRecord& record);

// The usage in English, put together from the command table: every command and the exit codes.
extern const wchar_t* const kCommandUsage;

}  // namespace sonaro
