#pragma once
// The starting copy's side of the command line: its arguments, the command sent to the
// running copy, and the answer shown where the user started it (the console it was started
// from, or a message box when there is none).
#include <windows.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace sonaro {

// The arguments after the program's name, split as the C runtime would.
std::vector<std::wstring> ProgramArguments();

// Fills in what the record needs from this process: for the report, the full path of FILE
// or, without one, %TEMP%\sonaro-diagnose.txt. False when that cannot be done (bad input). A
// network path is refused: the command then cannot be done, and SendToRunningCopy says so.
bool PrepareCommand(ParsedCommandLine& command);

// Marks the main window of the copy that runs as the one that takes commands.
void TakeCommands(HWND mainWindow);

// Sends the command to the running copy and waits until it is done; returns the exit code,
// or kCommandNotTaken when no running copy took it. A copy that is starting is waited for; with
// none at all, the resident copy is started as a process of its own first, except for /exit,
// which then has nothing to do and is done. The report comes back from the running copy and is
// written here, by the process of the user who asked.
int SendToRunningCopy(const CommandRecord& record);

// A message in the words of the program's language, ending with a line break.
using CommandWords = std::wstring (*)(const CommandMessage& message);

// Tells the user the outcome in those words: the fault and the usage on bad input, why on
// "cannot do", and for a report without FILE the report itself on the console, or the report
// opened when there is none.
void AnswerCommand(const ParsedCommandLine& command, int code, CommandWords words);

}  // namespace sonaro
