/* Counts the USER objects of the process it is loaded into; a helper of tools/bench/measure.c
 * for systems whose GetGuiResources cannot count them (Wine answers 0 with
 * ERROR_CALL_NOT_IMPLEMENTED). measure.exe loads it into the program it watches and starts
 * CountUserObjects there on a thread of its own, which counts once each time it is asked to
 * and stays for the next time: a new thread per count would leave traces of its own in the
 * memory being measured (Wine keeps the blocks of ended threads for later ones).
 *
 * Wine numbers USER handles by slot: the low word is 0x20 + 2 * slot, and a handle whose high
 * word is 0 stands for whatever object holds the slot now. Each slot is asked, with calls
 * that create nothing, whether it holds a window of this process, a menu, a cursor or icon, or
 * an accelerator table. (Meant for Wine only: Windows numbers its handles otherwise, and
 * there GetGuiResources works.) */
#include <windows.h>

typedef HCURSOR(WINAPI* CursorFrameInfo)(HCURSOR cursor, DWORD reserved, DWORD step, DWORD* rate, DWORD* steps);

/* Windows, menus, cursors and icons, accelerator tables: the last count, read by measure.exe. */
__declspec(dllexport) volatile DWORD UserObjectCounts[4];

/* Events in this process, put here by measure.exe: it sets Go to ask for a count, the probe
   sets Done when UserObjectCounts holds it. */
typedef struct {
    HANDLE go, done;
} ProbeSignals;

static void Count(void) {
    const CursorFrameInfo frameInfo =
        (CursorFrameInfo)(void (*)(void))GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetCursorFrameInfo");
    const DWORD self = GetCurrentProcessId();
    DWORD counts[4] = {0, 0, 0, 0};

    for (UINT_PTR low = 0x20; low <= 0xFFEE; low += 2) {
        const HANDLE handle = (HANDLE)low;
        DWORD owner = 0, rate, steps;
        if (IsWindow((HWND)handle)) {
            GetWindowThreadProcessId((HWND)handle, &owner);
            if (owner == self) ++counts[0];
        } else if (IsMenu((HMENU)handle)) {
            ++counts[1];
        } else if (frameInfo && frameInfo((HCURSOR)handle, 0, 0, &rate, &steps)) {
            ++counts[2];
        } else if (CopyAcceleratorTableW((HACCEL)handle, NULL, 0) > 0) {
            ++counts[3];
        }
    }
    for (int i = 0; i < 4; ++i) UserObjectCounts[i] = counts[i];
}

/* Counts, signals, and waits for the next request, until the process ends. */
__declspec(dllexport) DWORD WINAPI CountUserObjects(void* parameter) {
    const ProbeSignals* signals = parameter;
    do {
        Count();
        SetEvent(signals->done);
    } while (WaitForSingleObject(signals->go, INFINITE) == WAIT_OBJECT_0);
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
