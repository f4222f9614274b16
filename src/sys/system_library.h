#pragma once
// Functions of the system's libraries found by name at run time: calls that older systems lack,
// and libraries that are not loaded with the program.
#include <windows.h>

namespace sonaro {

// Converts what GetProcAddress found into the function's own type (through the generic function
// type, which converts to any other without a warning).
template <typename Function>
Function SystemFunction(FARPROC found) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// A library of the system folder, loaded by its full path: nothing beside the executable or in
// the current folder can stand in for it. Null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Functions of the libraries the program does not import: only a few system libraries (kernel32,
// user32, gdi32, advapi32, ole32, msvcrt) are known ones (KnownDLLs) on every supported
// Windows, loaded from the system folder whatever lies beside the executable. Imports are
// resolved before the entry restricts the library search, so winmm and shell32 (with what it
// pulls in, such as shlwapi and shcore) are loaded here by full path when first needed, as is
// version, which only the program-in-front keys need, and oleaut32, which only starting the
// resident copy through the desktop's shell needs. Null when the library or the function is
// missing.
FARPROC WinmmFunction(const char* name);
FARPROC Shell32Function(const char* name);
FARPROC VersionFunction(const char* name);
FARPROC OleAut32Function(const char* name);

}  // namespace sonaro
