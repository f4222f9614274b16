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

// The commands. The first column is the number a command record carries (0 is no command,
// 1..9 are those an older running copy knows and never change); "wire" says whether a record
// may carry it at all. Columns: identifier, number, wire, command-line name (nullptr: none),
// value, usage lines (nullptr: none), why it could not be done (%s: the record's path).
#define SONARO_COMMANDS(V)                                                                                         \
    V(SetVolume, 1, true, L"volume", Percent, L"  /volume N  (0..100 %)\r\n",                                     \
      L"The sound system did not take the change: no sound device, or it refused.")                               \
    V(VolumeUp, 2, true, nullptr, StepPercent, L"  /volume +N, /volume -N  (1..100 %, as the keys)\r\n", nullptr) \
    V(VolumeDown, 3, true, nullptr, StepPercent, nullptr, nullptr)                                                 \
    V(Mute, 4, true, L"mute", Switch, L"  /mute on|off|toggle\r\n",                                                \
      L"The sound system did not take the change: no sound device, or it refused.")                               \
    V(MicMute, 5, true, L"micmute", Switch, L"  /micmute on|off|toggle\r\n",                                       \
      L"The microphone cannot be muted: there is no capture device.")                                             \
    V(NextDevice, 6, true, L"nextdevice", None, L"  /nextdevice  (next output device)\r\n",                        \
      L"No other output device can be chosen: there is none, or the system offers no way to choose one.")         \
    V(Options, 7, true, L"options", None, L"  /options  (the options window)\r\n", nullptr)                        \
    V(Exit, 8, true, L"exit", None, L"  /exit  (ends the running copy)\r\n", nullptr)                              \
    V(Diagnose, 9, true, L"diagnose", ReportFile, L"  /diagnose [FILE]  (a report of what Sonaro sees)\r\n",      \
      L"The report could not be written to %s.")                                                                   \
    V(Reboot, 10, false, nullptr, None, nullptr, nullptr)                                                          \
    V(ShutDown, 11, false, nullptr, None, nullptr, nullptr)                                                        \
    V(WinampNext, 12, false, nullptr, None, nullptr, nullptr)                                                      \
    V(WinampPrev, 13, false, nullptr, None, nullptr, nullptr)                                                      \
    V(PlayPause, 14, false, nullptr, None, nullptr, nullptr)                                                       \
    V(FrontVolumeUp, 15, false, nullptr, None, nullptr, nullptr)                                                   \
    V(FrontVolumeDown, 16, false, nullptr, None, nullptr, nullptr)                                                 \
    V(FrontMute, 17, false, nullptr, None, nullptr, nullptr)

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
    const wchar_t* usage;  // its lines of the usage text
    const wchar_t* cannotDo;
};

inline constexpr CommandInfo kCommands[] = {
#define SONARO_COMMAND_INFO(id, number, wire, name, value, usage, cannotDo) \
    {CommandId::id, wire, name, CommandValue::value, usage, cannotDo},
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
