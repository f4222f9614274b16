// The command table: the numbers a command record carries, which commands a record may carry,
// the hot key rows' commands and the usage text put together from the table.
#include "hotkeys/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/command_line.h"
#include "ui/language_file.h"
#include "hotkeys/hotkey_code.h"

namespace sonaro {
namespace {

// A running copy from an older build reads these numbers from the record, so 1..9 must not move,
// and each of them must be marked wire.
TEST(CommandTable, TheNumbersAnOlderRunningCopyKnowsStayAsTheyWere) {
    const struct {
        CommandId id;
        uint32_t number;
    } cases[] = {{CommandId::SetVolume, 1}, {CommandId::VolumeUp, 2}, {CommandId::VolumeDown, 3},
                 {CommandId::Mute, 4},      {CommandId::MicMute, 5},  {CommandId::NextDevice, 6},
                 {CommandId::Options, 7},   {CommandId::Exit, 8},     {CommandId::Diagnose, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(c.id), c.number);
        EXPECT_TRUE(CommandOf(c.id).wire) << c.number;
    }
    // CheckCommandRecord refuses any number above kLastProgramCommand, as the "command after the
    // last" case in the record tests shows.
    EXPECT_EQ(kLastProgramCommand, 9u);
}

// Commands only a hot key runs are not wire, so a record carrying one must come back
// UnknownCommand.
TEST(CommandTable, ARecordCarriesNoCommandThatOnlyAKeyRuns) {
    for (const CommandInfo& c : kCommands) {
        CommandRecord record;
        record.command = static_cast<uint32_t>(c.id);
        // 1 passes for both a plain percent (0..100) and a step (1..100), while 0 would fail for a
        // step.
        record.value = c.value == CommandValue::Percent || c.value == CommandValue::StepPercent ? 1 : 0;
        // A ReportFile command needs an absolute path, or the record check would give BadPath
        // instead of Valid.
        if (c.value == CommandValue::ReportFile) SetCommandPath(record, L"C:\\report.txt");
        CommandRecord checked;
        const RecordCheck expected = c.wire ? RecordCheck::Valid : RecordCheck::UnknownCommand;
        EXPECT_EQ(CheckCommandRecord(&record, sizeof record, checked), expected) << static_cast<uint32_t>(c.id);
        // Only what a record carries has a name on the command line.
        EXPECT_TRUE(!c.name || c.wire) << static_cast<uint32_t>(c.id);
    }
}

// The set catches two hot key rows sharing a command, and FindCommand returning null catches a row
// whose command is not in kCommands.
TEST(CommandTable, EachHotKeyRowRunsItsOwnCommandOfTheTable) {
    std::set<CommandId> seen;
    for (const HotKeyRowInfo& row : kHotKeyRows) {
        EXPECT_NE(FindCommand(static_cast<uint32_t>(row.command)), nullptr);
        EXPECT_TRUE(seen.insert(row.command).second) << static_cast<uint32_t>(row.command);
    }
}

// The usage text is put together from the table, so adding, renaming or reordering a named command
// changes this expected string.
TEST(CommandTable, TheUsageTextNamesEveryCommandOfTheCommandLineInTheTablesOrder) {
    EXPECT_EQ(std::wstring(kCommandUsage),
              L"Usage: sonaro.exe /command [value]\r\n"
              L"  /volume N  (0..100 %)\r\n"
              L"  /volume +N, /volume -N  (1..100 %, as the keys)\r\n"
              L"  /mute on|off|toggle\r\n"
              L"  /micmute on|off|toggle\r\n"
              L"  /nextdevice  (next output device)\r\n"
              L"  /options  (the options window)\r\n"
              L"  /exit  (ends the running copy)\r\n"
              L"  /diagnose [FILE]  (a report of what Sonaro sees)\r\n"
              L"Names take / or --, in any case.\r\n"
              L"A command goes to the running copy;\r\n"
              L"without one, Sonaro starts and does it.\r\n"
              L"Exit codes: 0 done, 2 bad input, 3 cannot be done.\r\n");
}

// What the user reads, in English.
std::wstring CannotDoText(const CommandRecord& record) {
    // Each message ends in CRLF; the helper checks that ending and strips it, so the cases compare
    // only the sentence.
    std::wstring text = CommandLineText(CannotDoMessage(record), Language::English, nullptr);
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n") << "a message ends with a line break";
    return text.substr(0, text.size() - 2);
}

// Diagnose's message carries the record's path; commands without a message of their own, such as
// VolumeUp and Options here, get the general refusal text.
TEST(CommandTable, WhyACommandCouldNotBeDoneComesFromItsRow) {
    CommandRecord record;
    record.command = static_cast<uint32_t>(CommandId::Diagnose);
    ASSERT_TRUE(SetCommandPath(record, L"C:\\r.txt"));
    EXPECT_EQ(CannotDoText(record), L"The report could not be written to C:\\r.txt.");
    const struct {
        CommandId id;
        const wchar_t* text;
    } cases[] = {
        {CommandId::SetVolume, L"The sound system did not take the change: no sound device, or it refused."},
        {CommandId::Mute, L"The sound system did not take the change: no sound device, or it refused."},
        {CommandId::MicMute, L"The microphone cannot be muted: there is no capture device."},
        {CommandId::NextDevice,
         L"No other output device can be chosen: there is none, or the system offers no way to choose one."},
        {CommandId::VolumeUp, L"The command could not be done: the sound system refused it."},
        {CommandId::Options, L"The command could not be done: the sound system refused it."},
    };
    for (const auto& c : cases) {
        CommandRecord r;
        r.command = static_cast<uint32_t>(c.id);
        EXPECT_EQ(CannotDoText(r), c.text) << static_cast<uint32_t>(c.id);
    }
}

}  // namespace
}  // namespace sonaro
