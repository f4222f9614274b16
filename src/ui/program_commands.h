#pragma once
// The running copy's side of the command line: a command that arrives from another copy
// (WM_COPYDATA carrying a CommandRecord), or the one this copy was started with, carried out
// as the keys and menu would; and the diagnostic report.
#include <windows.h>

#include <string>

#include "app/command_line.h"

namespace sonaro {

class TForm1;

// Checks what WM_COPYDATA brought (nothing of it is trusted) and carries out a valid command.
LRESULT ReceiveProgramCommand(TForm1& form, LPARAM copyData);

// Carries out a checked command; returns kCommandDone or kCommandCannotDo.
int RunProgramCommand(TForm1& form, const CommandRecord& record);

// Writes the diagnostic report (UTF-8, one "key: value" line each) to a file.
bool WriteDiagnoseReport(TForm1& form, const std::wstring& path);

}  // namespace sonaro
