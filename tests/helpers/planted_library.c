/* Stands in for a library someone dropped beside a program (the tests copy it under the names
   of system libraries). Loaded, it leaves "<own file name>.loaded" beside the program that
   loaded it, and refuses to stay. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    wchar_t mark[MAX_PATH], own[MAX_PATH];
    DWORD folder, name, i;
    HANDLE file;
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    folder = GetModuleFileNameW(NULL, mark, MAX_PATH);
    name = GetModuleFileNameW(self, own, MAX_PATH);
    while (folder > 0 && mark[folder - 1] != L'\\') --folder;
    for (i = name; i > 0 && own[i - 1] != L'\\'; --i) {
    }
    if (folder == 0 || folder + (name - i) + 8 >= MAX_PATH) return FALSE;
    lstrcpyW(mark + folder, own + i);
    lstrcatW(mark, L".loaded");
    file = CreateFileW(mark, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return FALSE;
}
