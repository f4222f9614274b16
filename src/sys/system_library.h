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

}  // namespace sonaro
