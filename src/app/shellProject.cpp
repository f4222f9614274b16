// Program entry: the search path for libraries is restricted first, then the program runs.
#include <windows.h>

#include "app/program_entry.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Before anything loads a library at run time: a DLL dropped beside sonaro.exe (in a
    // downloads folder, say) must not be picked up by the program or by the system's libraries.
    sonaro::RestrictLibrarySearchToSystemFolder();
    return sonaro::RunProgram(instance);
}
