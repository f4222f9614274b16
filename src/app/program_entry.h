#pragma once
// The program's entry sequence, callable apart from the executable's entry point.
#include <windows.h>

namespace sonaro {

// Limits the libraries loaded at run time, by the program or by the system's libraries on its
// behalf, to the system folder, where the system offers that. Runs before anything else.
void RestrictLibrarySearchToSystemFolder();

// A hidden application window, the two windows created hidden, then the message loop until
// termination is requested. Returns the process's exit code: 0, or the system's error code
// when a window the program cannot run without could not be made (after an error box).
int RunProgram(HINSTANCE instance);

}  // namespace sonaro
