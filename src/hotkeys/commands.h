#pragma once
// Every action the program carries out, declared once: its identifier, its number in the
// command record, its name and value on the command line, its lines of the usage text and why
// it can fail. The hot key rows (hotkey_code.h) name the command they run; the command line's
// parser and usage text, the record's checks and the one dispatcher (app/command_dispatch.*,
// which binds each identifier to the function Carry<Identifier>) all look commands up here.
// No Windows header: the table is unit-tested natively.
#include <cstdint>
#include <iterator>

namespace sonaro {

// What a command takes as its value, on the command line and in the record.
enum class CommandValue : uint8_t {
    None,         // nothing: the record's value is 0
    Percent,      // /volume N: 0..100; "+N" and "-N" choose VolumeUp and VolumeDown instead
    StepPercent,  // 1..100 per cent; a key or the menu gives none and the chosen step is used
    Switch,       // on, off or toggle (a CommandSwitch); a key or the menu toggles
    ReportFile,   // an optional file name, carried in the record's path
};

// What the command line says: its usage, the fault of bad input, why a command could not be
// done. Each is a text of the program's languages with a key in the language files
// (app/command_line.cpp holds the English and Russian ones, in this order).
enum class CommandText : uint8_t {
    Usage,
    Unknown,             // %s: the argument as given
    NeedsVolume,         // %s: the command's name (so are the first %s of those below)
    NeedsSwitch,
    OneFile,
    BadFileName,
    NoValue,
    NoMicrophone,
    NoOtherDevice,
    ReportNotWritten,    // %s: the report's path
    SoundRefused,
    Refused,
    NoReportPlace,
    ReportPathUnusable,
    RunningCopyRefused,
    OutOfRange,          // then %s: the value as given, %d..%d: the range it leaves
    ZeroStep,            // then %s: the value
    NotVolume,           // then %s: the value
    NotSwitch,           // then %s: the value
    ExtraValue,          // then %s: the value too many
    SecondCommand,       // %s: the second command as given
    NotTaken,
    Elevated,            // said after NotTaken
    LevelLimited,        // a volume command done, the limit holding the level lower than asked
    ReportNetworkPath,   // said after ReportNotWritten
    ReportNotEarlier,    // said after ReportNotWritten
    Count,
};

// The commands. The first column is the number a command record carries (0 is no command,
// 1..9 are those an older running copy knows and never change); "wire" says whether a record
// may carry it at all. Columns: identifier, number, wire, command-line name (nullptr: none),
// value, usage lines (nullptr: none), why it could not be done.
#define SONARO_COMMANDS(V)                                                                                         \
    V(SetVolume, 1, true, L"volume", Percent, L"  /volume N  (0..100 %)\r\n", SoundRefused)                       \
    V(VolumeUp, 2, true, nullptr, StepPercent, L"  /volume +N, /volume -N  (1..100 %, as the keys)\r\n", Refused)  \
    V(VolumeDown, 3, true, nullptr, StepPercent, nullptr, Refused)                                                 \
    V(Mute, 4, true, L"mute", Switch, L"  /mute on|off|toggle\r\n", SoundRefused)                                  \
    V(MicMute, 5, true, L"micmute", Switch, L"  /micmute on|off|toggle\r\n", NoMicrophone)                         \
    V(NextDevice, 6, true, L"nextdevice", None, L"  /nextdevice  (next output device)\r\n", NoOtherDevice)         \
    V(Options, 7, true, L"options", None, L"  /options  (the options window)\r\n", Refused)                        \
    V(Exit, 8, true, L"exit", None, L"  /exit  (ends the running copy)\r\n", Refused)                              \
    V(Diagnose, 9, true, L"diagnose", ReportFile, L"  /diagnose [FILE]  (a report of what Sonaro sees)\r\n",      \
      ReportNotWritten)                                                                                            \
    V(Reboot, 10, false, nullptr, None, nullptr, Refused)                                                          \
    V(ShutDown, 11, false, nullptr, None, nullptr, Refused)                                                        \
    V(WinampNext, 12, false, nullptr, None, nullptr, Refused)                                                      \
    V(WinampPrev, 13, false, nullptr, None, nullptr, Refused)                                                      \
    V(PlayPause, 14, false, nullptr, None, nullptr, Refused)                                                       \
    V(FrontVolumeUp, 15, false, nullptr, None, nullptr, Refused)                                                   \
    V(FrontVolumeDown, 16, false, nullptr, None, nullptr, Refused)                                                 \
    V(FrontMute, 17, false, nullptr, None, nullptr, Refused)

enum class CommandId : uint32_t {
    None = 0,
#define SONARO_COMMAND_ID(id, number, wire, name, value, usage, cannotDo) id = number,
    SONARO_COMMANDS(SONARO_COMMAND_ID)
#undef SONARO_COMMAND_ID
};

enum class CommandSwitch : int32_t { Off = 0, On = 1, Toggle = 2 };

struct CommandInfo {
    CommandId id;
    bool wire;             // a command record may carry it
    const wchar_t* name;   // on the command line, without / or --
    CommandValue value;
    CommandText cannotDo;  // why it could not be done (its usage lines are only in the usage text)
};

inline constexpr CommandInfo kCommands[] = {
#define SONARO_COMMAND_INFO(id, number, wire, name, value, usage, cannotDo) \
    {CommandId::id, wire, name, CommandValue::value, CommandText::cannotDo},
    SONARO_COMMANDS(SONARO_COMMAND_INFO)
#undef SONARO_COMMAND_INFO
};
inline constexpr int kCommandCount = static_cast<int>(std::size(kCommands));

// The command with that number, or nullptr.
constexpr const CommandInfo* FindCommand(uint32_t number) {
    for (const CommandInfo& c : kCommands) {
        if (static_cast<uint32_t>(c.id) == number) return &c;
    }
    return nullptr;
}
constexpr const CommandInfo& CommandOf(CommandId id) { return *FindCommand(static_cast<uint32_t>(id)); }

// Whether a value is one the command takes (a record's value, or one given on the command line).
constexpr bool ValueInRange(CommandValue rule, int32_t value) {
    switch (rule) {
    case CommandValue::Percent: return value >= 0 && value <= 100;
    case CommandValue::StepPercent: return value >= 1 && value <= 100;
    case CommandValue::Switch: return value >= 0 && value <= static_cast<int32_t>(CommandSwitch::Toggle);
    case CommandValue::None:
    case CommandValue::ReportFile: break;
    }
    return value == 0;
}

constexpr bool CommandNumbersAreDistinct() {
    for (int i = 0; i < kCommandCount; ++i) {
        for (int j = i + 1; j < kCommandCount; ++j) {
            if (kCommands[i].id == kCommands[j].id) return false;
        }
    }
    return true;
}
static_assert(CommandNumbersAreDistinct());

}  // namespace sonaro
