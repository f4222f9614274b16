#pragma once
// The outside mixer programs the tray's click action may start.
#include <string>

namespace sonaro {

// The "ProgramFilesDir" value of the system's CurrentVersion key (empty when missing);
// raises ProgramError "Invalid data type for 'ProgramFilesDir'" for a value that is no text.
void GetProgramFilesDir(std::wstring& dir);

}  // namespace sonaro
