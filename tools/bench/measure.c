/* Benchmark driver for scripts/bench.sh; a Windows console program, run under Wine beside the
 * programs it measures. Paths are Windows paths.
 *
 *   measure startup RUNS WORKDIR EXE...
 *       Starts each EXE RUNS times, in turns, each time as a fresh copy in a folder of its
 *       own under WORKDIR (so that no copy sees another, nor the settings of an earlier
 *       run), and times CreateProcess until WaitForInputIdle returns: the moment the
 *       program first waits in its message loop. Each copy is then closed (WM_CLOSE to its
 *       top-level windows; terminated when that does not end it). One run of each before
 *       the counted ones warms the caches and Wine's own processes up.
 *       Prints "sample K RUN MICROSECONDS" per run and "startup K MEDIAN MIN MAX" per EXE.
 *   measure settle MILLISECONDS EXE...
 *       Waits until each running process of EXE waits for input, then MILLISECONDS more,
 *       and prints "memory K WORKING_SET PRIVATE_BYTES" from GetProcessMemoryInfo.
 *   measure close EXE...
 *       Closes each running process of EXE as above; prints "closed K HOW".
 *   measure osd EXE
 *       Has the running Sonaro started from EXE show its on-screen display (a volume down and
 *       a volume up, WM_HOTKEY of those rows posted to its main window, so the level ends where
 *       it was) and waits until the display has faded out again; prints "osd SHOWN GONE"
 *       (1 or 0 each). The idle period measured after it then covers a program whose display
 *       has been shown.
 *   measure growth UNIX_PID VOLUME APPLIES MENUS PROBE_DLL SAVE_DIR EXE
 *       Drives the running Sonaro started from EXE (its Wine process is UNIX_PID) the way the
 *       system and a user do, and counts what it holds: VOLUME volume commands (WM_HOTKEY of
 *       the volume down and up rows, posted to its main window, down and up in turns), APPLIES
 *       clicks on Apply (WM_COMMAND from the Apply button), MENUS openings of the tray menu (the
 *       tray callback with WM_RBUTTONDOWN, on which the program opens it; closed with Escape).
 *       Each is first warmed up, in batches until the resident memory stops moving
 *       ("growth-warmup NAME COUNT"), after a first count of what it holds (the reading of the
 *       GDI handle table makes the table resident in the program); the counted runs report the resident memory after each
 *       fifth ("growth-trace NAME PART RSS_KIB"). Prints "growth-method WHAT HOW" for
 *       handles, gdi and user; "growth-sample PHASE HANDLES GDI USER RSS_KIB" after the
 *       warm-up and after each counted run; where the USER objects are counted one by one,
 *       "growth-user PHASE WINDOWS MENUS ICONS ACCELERATORS" (-1: could not be counted). A
 *       copy of the process's /proc smaps is left in SAVE_DIR as smaps-PHASE at each sample.
 *       Ends with "growth-complete 1", or 0 when a run stopped short.
 *       Meanwhile a window of the media player's class stands in for the player: the
 *       next-track hot key, posted behind the others, tells when the program is through them.
 *
 * K is the index of the EXE among the arguments, from 0. Exit code 0 when every step
 * worked, 1 otherwise. */
#include <windows.h>
#include <winternl.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tlhelp32.h>
#include <wchar.h>

#define START_TIMEOUT_MS 30000
#define CLOSE_TIMEOUT_MS 10000

static void Fail(const char* what, const wchar_t* subject) {
    fprintf(stderr, "measure: %s: %ls (error %lu)\n", what, subject, GetLastError());
}

static BOOL CALLBACK PostCloseToWindow(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == (DWORD)processId) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

/* "closed" when the close request ended it, "terminated" otherwise. */
static const char* CloseProcess(HANDLE process, DWORD processId) {
    EnumWindows(PostCloseToWindow, (LPARAM)processId);
    if (WaitForSingleObject(process, CLOSE_TIMEOUT_MS) == WAIT_OBJECT_0) return "closed";
    TerminateProcess(process, 1);
    WaitForSingleObject(process, CLOSE_TIMEOUT_MS);
    return "terminated";
}

static const wchar_t* FileName(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p) {
        if (*p == L'\\' || *p == L'/') name = p + 1;
    }
    return name;
}

static int CompareDoubles(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

/* Microseconds from CreateProcess to WaitForInputIdle, or a negative number on failure. The
 * copy runs LINGER_MS more before it is closed. */
static double TimeOneStart(const wchar_t* exe, const wchar_t* folder, DWORD lingerMs) {
    wchar_t copy[MAX_PATH * 2];
    wchar_t commandLine[MAX_PATH * 2 + 2];
    STARTUPINFOW startup;
    PROCESS_INFORMATION info;
    LARGE_INTEGER frequency, begin, end;
    DWORD idle;
    const char* how;

    if (!CreateDirectoryW(folder, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        Fail("cannot create folder", folder);
        return -1;
    }
    swprintf(copy, MAX_PATH * 2, L"%ls\\%ls", folder, FileName(exe));
    if (!CopyFileW(exe, copy, FALSE)) {
        Fail("cannot copy", exe);
        return -1;
    }
    swprintf(commandLine, MAX_PATH * 2 + 2, L"\"%ls\"", copy);
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;

    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    if (!CreateProcessW(copy, commandLine, NULL, NULL, FALSE, 0, NULL, folder, &startup, &info)) {
        Fail("cannot start", copy);
        return -1;
    }
    idle = WaitForInputIdle(info.hProcess, START_TIMEOUT_MS);
    QueryPerformanceCounter(&end);
    Sleep(lingerMs);

    how = CloseProcess(info.hProcess, info.dwProcessId);
    if (how[0] == 't') fprintf(stderr, "measure: %ls did not end on WM_CLOSE; terminated\n", copy);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    if (idle != 0) {
        fprintf(stderr, "measure: %ls never waited for input (%lu)\n", copy, idle);
        return -1;
    }
    return (double)(end.QuadPart - begin.QuadPart) * 1e6 / (double)frequency.QuadPart;
}

static int Startup(int runs, const wchar_t* workDir, int count, wchar_t** exes) {
    double* samples = calloc((size_t)(runs * count), sizeof *samples);
    int* timed = calloc((size_t)count, sizeof *timed); /* per EXE: starts that were timed */
    wchar_t folder[MAX_PATH * 2];
    int ok = 1;

    if (!samples || !timed || runs < 1) return 1;
    for (int run = 0; run <= runs; ++run) {
        for (int k = 0; k < count; ++k) {
            double us;
            swprintf(folder, MAX_PATH * 2, L"%ls\\start-%d-%d", workDir, k, run);
            /* Wine lets WaitForInputIdle return the first time the main thread waits on
               its message queue. For the first program that opens a window in a fresh
               prefix that happens well before its message loop (a program sleeping 1.5 s
               before its loop was reported idle after 0.8 s), presumably while Wine's
               desktop process starts. The warm-up copy gets time to reach its loop
               before it is asked to close. */
            us = TimeOneStart(exes[k], folder, run == 0 ? 2000 : 0);
            if (us < 0) {
                ok = 0;
                continue;
            }
            if (run == 0) continue; /* warm-up */
            samples[k * runs + timed[k]++] = us;
            printf("sample %d %d %.0f\n", k, run, us);
            fflush(stdout);
        }
    }
    for (int k = 0; k < count; ++k) {
        /* A start that failed has no time: the figures are of those that worked. */
        double* mine = samples + k * runs;
        const int n = timed[k];
        if (n == 0) continue;
        qsort(mine, (size_t)n, sizeof *mine, CompareDoubles);
        const double median = n % 2 ? mine[n / 2] : (mine[n / 2 - 1] + mine[n / 2]) / 2;
        printf("startup %d %.0f %.0f %.0f\n", k, median, mine[0], mine[n - 1]);
    }
    free(timed);
    free(samples);
    return ok ? 0 : 1;
}

/* The running process started from PATH (the first one found), opened with ACCESS. */
static HANDLE OpenRunning(const wchar_t* path, DWORD access, DWORD* processId) {
    wchar_t wanted[MAX_PATH * 2];
    HANDLE snapshot;
    PROCESSENTRY32W entry;
    HANDLE found = NULL;

    if (!GetFullPathNameW(path, MAX_PATH * 2, wanted, NULL)) return NULL;
    snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return NULL;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        wchar_t image[MAX_PATH * 2];
        DWORD size = MAX_PATH * 2;
        HANDLE process;
        if (lstrcmpiW(entry.szExeFile, FileName(wanted)) != 0) continue;
        process = OpenProcess(access | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;
        if (QueryFullProcessImageNameW(process, 0, image, &size) && lstrcmpiW(image, wanted) == 0) {
            found = process;
            *processId = entry.th32ProcessID;
        } else {
            CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
    return found;
}

static int Settle(DWORD settleMs, int count, wchar_t** exes) {
    HANDLE* processes = calloc((size_t)count, sizeof *processes);
    int ok = 1;

    if (!processes) return 1;
    for (int k = 0; k < count; ++k) {
        DWORD id;
        processes[k] = OpenRunning(exes[k], SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, &id);
        for (int tries = 0; !processes[k] && tries < 100; ++tries) {
            Sleep(100);
            processes[k] =
                OpenRunning(exes[k], SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, &id);
        }
        if (!processes[k]) {
            Fail("not running", exes[k]);
            ok = 0;
            continue;
        }
        if (WaitForInputIdle(processes[k], START_TIMEOUT_MS) != 0) {
            Fail("never waited for input", exes[k]);
            ok = 0;
        }
    }
    Sleep(settleMs);
    for (int k = 0; k < count; ++k) {
        PROCESS_MEMORY_COUNTERS_EX counters;
        if (!processes[k]) continue;
        ZeroMemory(&counters, sizeof counters);
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(processes[k], (PROCESS_MEMORY_COUNTERS*)&counters, sizeof counters)) {
            printf("memory %d %llu %llu\n", k, (unsigned long long)counters.WorkingSetSize,
                   (unsigned long long)counters.PrivateUsage);
        } else {
            Fail("GetProcessMemoryInfo failed", exes[k]);
            ok = 0;
        }
        CloseHandle(processes[k]);
    }
    free(processes);
    return ok ? 0 : 1;
}

static int Close(int count, wchar_t** exes) {
    int ok = 1;
    for (int k = 0; k < count; ++k) {
        DWORD id = 0;
        HANDLE process = OpenRunning(exes[k], SYNCHRONIZE | PROCESS_TERMINATE, &id);
        if (!process) {
            Fail("not running", exes[k]);
            ok = 0;
            continue;
        }
        printf("closed %d %s\n", k, CloseProcess(process, id));
        CloseHandle(process);
    }
    return ok ? 0 : 1;
}

/* --- growth ------------------------------------------------------------------------------ */

/* Sonaro's window messages and control (see src/ui/shellUnit.h). */
#define SONARO_WM_TRAYICON (WM_USER + 123)
#define SYNC_TIMEOUT_MS 10000

static BOOL CALLBACK FindApply(HWND child, LPARAM found) {
    wchar_t name[64] = L"";
    GetWindowTextW(child, name, 64);
    if (lstrcmpW(name, L"Применить") != 0 && lstrcmpW(name, L"Apply") != 0) return TRUE;
    *(HWND*)found = child;
    return FALSE;
}
#define MENU_TIMEOUT_MS 10000
#define SYSTEM_HANDLE_INFORMATION_CLASS 16
#define PEB_GDI_SHARED_HANDLE_TABLE 0xF8 /* x86_64 layout */
#define GDI_HANDLE_COUNT 0x10000

/* Entries of NtQuerySystemInformation(16), and of the GDI handle table Wine keeps in each
   process (its address is in the PEB, as on Windows). */
typedef struct {
    ULONG ownerProcessId;
    UCHAR objectType, flags;
    USHORT handle;
    void* object;
    ACCESS_MASK access;
} SystemHandleEntry;
typedef struct {
    ULONG count;
    SystemHandleEntry entries[1];
} SystemHandleList;
typedef struct {
    ULONGLONG object;
    ULONG owner;
    USHORT unique;
    UCHAR type, flags;
    ULONGLONG user;
} GdiHandleEntry;

typedef struct {
    HANDLE process;
    DWORD id;
    DWORD unixPid;
    HWND main, apply;
    ATOM up, down, next;
    /* How each figure is taken: the system's own count where it gives one. */
    BOOL ownHandleCount, ownGdiCount, ownUserCount;
    void* gdiTable;
    LPTHREAD_START_ROUTINE probe; /* CountUserObjects inside the process */
    void* probeCounts;            /* UserObjectCounts inside the process */
    HANDLE probeGo, probeDone;    /* the probe's events, as seen from here */
    HANDLE probeThread;
    unsigned volumeCommands; /* sent so far: even ones go down, odd ones up */
} Target;

typedef struct {
    long handles, gdi, user, rssKib;
    long userKinds[4];
} Sample;

typedef struct {
    DWORD processId;
    const wchar_t* className;
    BOOL visibleOnly;
    HWND found;
} WindowSearch;

static BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
    WindowSearch* search = (WindowSearch*)parameter;
    DWORD owner = 0;
    wchar_t name[64];
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || (search->visibleOnly && !IsWindowVisible(window))) return TRUE;
    if (!GetClassNameW(window, name, 64)) return TRUE;
    if (lstrcmpW(name, search->className) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

static HWND FindTopLevel(DWORD processId, const wchar_t* className, BOOL visibleOnly) {
    WindowSearch search = {processId, className, visibleOnly, NULL};
    EnumWindows(MatchWindow, (LPARAM)&search);
    return search.found;
}

/* A stand-in for the media player: Sonaro sends its track commands to the window of this class.
   The next-track hot key, posted behind other messages, tells when the program has handled
   everything posted before it (posted messages are handled in order; sent ones overtake
   them, so a sent message proves nothing about what was posted). */
#define PLAYER_CLASS L"Winamp v1.x"
#define WINAMP_NEXT_TRACK 40048
static LONG PlayerCommands;

static LRESULT CALLBACK PlayerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == WINAMP_NEXT_TRACK) {
        ++PlayerCommands;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static HWND CreatePlayer(void) {
    WNDCLASSW player;
    ZeroMemory(&player, sizeof player);
    player.lpfnWndProc = PlayerProc;
    player.hInstance = GetModuleHandleW(NULL);
    player.lpszClassName = PLAYER_CLASS;
    RegisterClassW(&player);
    return CreateWindowExW(0, PLAYER_CLASS, L"Player", WS_POPUP, 0, 0, 1, 1, NULL, NULL, player.hInstance, NULL);
}

/* Handles what arrives for this thread (the player's commands). Called often: the program
   sends to a player only while its thread has looked at its messages within the last few
   seconds (SMTO_ABORTIFHUNG). */
static void Pump(void) {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

/* Returns when the program has handled everything posted to it so far. */
static BOOL Drain(const Target* target) {
    LONG before;
    DWORD start;
    Pump();
    before = PlayerCommands;
    start = GetTickCount();
    if (!PostMessageW(target->main, WM_HOTKEY, target->next, 0)) return FALSE;
    while (PlayerCommands == before) {
        if (GetTickCount() - start >= SYNC_TIMEOUT_MS) {
            fprintf(stderr, "measure: the program did not get through its messages in time\n");
            return FALSE;
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return TRUE;
}

static long HandleCount(const Target* target) {
    static SystemHandleList* list;
    static ULONG size = 1 << 20;
    DWORD count = 0;
    ULONG needed = 0;
    NTSTATUS status;
    long own = 0;

    if (target->ownHandleCount) return GetProcessHandleCount(target->process, &count) ? (long)count : -1;
    for (;;) {
        if (!list && !(list = malloc(size))) return -1;
        status = NtQuerySystemInformation((SYSTEM_INFORMATION_CLASS)SYSTEM_HANDLE_INFORMATION_CLASS, list, size,
                                          &needed);
        if (status != (NTSTATUS)0xC0000004L /* STATUS_INFO_LENGTH_MISMATCH */) break;
        free(list);
        list = NULL;
        size *= 2;
    }
    if (status != 0) return -1;
    for (ULONG i = 0; i < list->count; ++i) {
        if (list->entries[i].ownerProcessId == target->id) ++own;
    }
    return own;
}

static long GdiCount(const Target* target) {
    static GdiHandleEntry table[GDI_HANDLE_COUNT];
    SIZE_T got = 0;
    long used = 0;
    if (target->ownGdiCount) return (long)GetGuiResources(target->process, GR_GDIOBJECTS);
    if (!target->gdiTable || !ReadProcessMemory(target->process, target->gdiTable, table, sizeof table, &got) ||
        got != sizeof table)
        return -1;
    for (int i = 0; i < GDI_HANDLE_COUNT; ++i) {
        if (table[i].type) ++used;
    }
    return used;
}

/* Starts the probe's thread in the process, which makes its first count. */
static BOOL StartProbe(Target* target) {
    HANDLE theirs[2];
    void* remote;
    target->probeGo = CreateEventW(NULL, FALSE, FALSE, NULL);
    target->probeDone = CreateEventW(NULL, FALSE, FALSE, NULL);
    if (!target->probeGo || !target->probeDone ||
        !DuplicateHandle(GetCurrentProcess(), target->probeGo, target->process, &theirs[0], 0, FALSE,
                         DUPLICATE_SAME_ACCESS) ||
        !DuplicateHandle(GetCurrentProcess(), target->probeDone, target->process, &theirs[1], 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return FALSE;
    remote = VirtualAllocEx(target->process, NULL, sizeof theirs, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(target->process, remote, theirs, sizeof theirs, NULL)) return FALSE;
    target->probeThread = CreateRemoteThread(target->process, NULL, 0, target->probe, remote, 0, NULL);
    return target->probeThread && WaitForSingleObject(target->probeDone, 60000) == WAIT_OBJECT_0;
}

static long UserCount(const Target* target, long kinds[4]) {
    SIZE_T got = 0;
    DWORD counts[4];
    long total = 0;
    for (int i = 0; i < 4; ++i) kinds[i] = -1;
    if (target->ownUserCount) return (long)GetGuiResources(target->process, GR_USEROBJECTS);
    if (!target->probeThread) return -1;
    SetEvent(target->probeGo);
    if (WaitForSingleObject(target->probeDone, 60000) != WAIT_OBJECT_0 ||
        !ReadProcessMemory(target->process, target->probeCounts, counts, sizeof counts, &got))
        return -1;
    for (int i = 0; i < 4; ++i) total += kinds[i] = (long)counts[i];
    return total;
}

static long ResidentKib(const Target* target) {
    wchar_t path[64];
    char text[8192];
    DWORD got = 0;
    const char* line;
    HANDLE file;
    /* The Wine process's /proc entry, through the drive that maps the Unix root. */
    swprintf(path, 64, L"Z:\\proc\\%lu\\status", target->unixPid);
    file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return -1;
    ReadFile(file, text, sizeof text - 1, &got, NULL);
    CloseHandle(file);
    text[got] = 0;
    line = strstr(text, "VmRSS:");
    return line ? atol(line + 6) : -1;
}

/* Keeps a copy of the process's /proc smaps as SAVE_DIR\smaps-PHASE, to see later where
   resident memory grew. */
static void SaveMappings(const Target* target, const wchar_t* saveDir, const char* phase) {
    wchar_t from[64], to[MAX_PATH * 2];
    char buffer[65536];
    DWORD got = 0, written;
    HANDLE in, out;
    swprintf(from, 64, L"Z:\\proc\\%lu\\smaps", target->unixPid);
    swprintf(to, MAX_PATH * 2, L"%ls\\smaps-%hs", saveDir, phase);
    in = CreateFileW(from, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (in == INVALID_HANDLE_VALUE) return;
    out = CreateFileW(to, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    while (out != INVALID_HANDLE_VALUE && ReadFile(in, buffer, sizeof buffer, &got, NULL) && got > 0)
        WriteFile(out, buffer, got, &written, NULL);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    CloseHandle(in);
}

static void TakeSample(const Target* target, const wchar_t* saveDir, const char* phase) {
    Sample s;
    Drain(target);
    /* Memory first: counting USER objects runs a thread inside the process. */
    s.rssKib = ResidentKib(target);
    SaveMappings(target, saveDir, phase);
    s.handles = HandleCount(target);
    s.gdi = GdiCount(target);
    s.user = UserCount(target, s.userKinds);
    printf("growth-sample %s %ld %ld %ld %ld\n", phase, s.handles, s.gdi, s.user, s.rssKib);
    if (!target->ownUserCount)
        printf("growth-user %s %ld %ld %ld %ld\n", phase, s.userKinds[0], s.userKinds[1], s.userKinds[2],
               s.userKinds[3]);
    fflush(stdout);
}

/* Loads PROBE_DLL into the target and finds CountUserObjects and its result there. */
static BOOL LoadProbe(Target* target, const wchar_t* dll) {
    const SIZE_T bytes = (wcslen(dll) + 1) * sizeof *dll;
    HMODULE local = LoadLibraryW(dll), modules[1024];
    wchar_t localName[MAX_PATH], name[MAX_PATH];
    DWORD needed = 0;
    void* remote;
    HANDLE thread;
    char* base = NULL;

    if (!local || !GetModuleFileNameW(local, localName, MAX_PATH)) return FALSE;
    remote = VirtualAllocEx(target->process, NULL, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(target->process, remote, dll, bytes, NULL)) return FALSE;
    thread = CreateRemoteThread(target->process, NULL, 0,
                                (LPTHREAD_START_ROUTINE)(void (*)(void))GetProcAddress(
                                    GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"),
                                remote, 0, NULL);
    if (!thread) return FALSE;
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
    VirtualFreeEx(target->process, remote, 0, MEM_RELEASE);
    /* Its address there, from the target's list of modules (a thread's exit code holds only
       32 bits of it). */
    if (!EnumProcessModulesEx(target->process, modules, sizeof modules, &needed, LIST_MODULES_ALL)) return FALSE;
    for (DWORD i = 0; i < needed / sizeof *modules && i < 1024; ++i) {
        if (GetModuleFileNameExW(target->process, modules[i], name, MAX_PATH) &&
            lstrcmpiW(FileName(name), FileName(localName)) == 0)
            base = (char*)modules[i];
    }
    if (!base) return FALSE;
    target->probe = (LPTHREAD_START_ROUTINE)(void (*)(void))(
        base + ((char*)(void (*)(void))GetProcAddress(local, "CountUserObjects") - (char*)local));
    target->probeCounts = base + ((char*)GetProcAddress(local, "UserObjectCounts") - (char*)local);
    return TRUE;
}

static void ChooseMethods(Target* target, const wchar_t* probeDll) {
    DWORD count = 0;
    PROCESS_BASIC_INFORMATION basic;
    ULONG got = 0;
    /* Wine's GetProcessHandleCount succeeds with 0, and its GetGuiResources answers 0: no
       running program holds none of these. */
    target->ownHandleCount = GetProcessHandleCount(target->process, &count) && count > 0;
    target->ownGdiCount = GetGuiResources(target->process, GR_GDIOBJECTS) > 0;
    target->ownUserCount = GetGuiResources(target->process, GR_USEROBJECTS) > 0;
    if (!target->ownGdiCount &&
        NtQueryInformationProcess(target->process, ProcessBasicInformation, &basic, sizeof basic, &got) == 0) {
        ReadProcessMemory(target->process, (char*)basic.PebBaseAddress + PEB_GDI_SHARED_HANDLE_TABLE,
                          &target->gdiTable, sizeof target->gdiTable, NULL);
    }
    if (!target->ownUserCount && !(LoadProbe(target, probeDll) && StartProbe(target)))
        Fail("cannot start the USER object probe", probeDll);
    printf("growth-method handles %s\n", target->ownHandleCount ? "GetProcessHandleCount" : "system-handle-list");
    printf("growth-method gdi %s\n", target->ownGdiCount ? "GetGuiResources" : "gdi-handle-table");
    printf("growth-method user %s\n", target->ownUserCount ? "GetGuiResources" : "slot-probe");
}

#define VOLUME_BATCH 25

/* Volume commands, down and up in turns, so that each one moves the volume. */
static int VolumeCommands(Target* target, int count) {
    for (int i = 0; i < count; ++i) {
        const ATOM id = target->volumeCommands++ % 2 == 0 ? target->down : target->up;
        if (!PostMessageW(target->main, WM_HOTKEY, id, 0)) return 0;
        /* Posted as the system does, a few at a time, and let through before more come. */
        if ((i + 1) % VOLUME_BATCH == 0 && !Drain(target)) return 0;
    }
    return Drain(target);
}

static int Applies(Target* target, int count) {
    DWORD_PTR answer;
    for (int i = 0; i < count; ++i) {
        if (!SendMessageTimeoutW(target->main, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(target->apply), BN_CLICKED),
                                 (LPARAM)target->apply, SMTO_NORMAL, SYNC_TIMEOUT_MS, &answer)) {
            Fail("Apply did not return (an error box?)", L"");
            return 0;
        }
        Pump();
    }
    return 1;
}

/* Whether the tray menu is shown (a visible menu window of the program), or, for a closed
   one, also whether the program has left the menu's loop: messages sent to it are handled
   inside that loop too, so only the thread's menu mode tells that it has returned. */
static BOOL WaitMenu(const Target* target, BOOL shown, HWND* menu) {
    const DWORD until = GetTickCount() + MENU_TIMEOUT_MS;
    const DWORD thread = GetWindowThreadProcessId(target->main, NULL);
    for (;;) {
        GUITHREADINFO info;
        ZeroMemory(&info, sizeof info);
        info.cbSize = sizeof info;
        *menu = FindTopLevel(target->id, L"#32768", TRUE);
        if (shown && *menu) return TRUE;
        if (!shown && !*menu && GetGUIThreadInfo(thread, &info) && !(info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)))
            return TRUE;
        if ((LONG)(until - GetTickCount()) <= 0) return FALSE;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
        Pump();
    }
}

static int MenuOpenings(Target* target, int count) {
    HWND menu;
    for (int i = 0; i < count; ++i) {
        PostMessageW(target->main, SONARO_WM_TRAYICON, 0, WM_RBUTTONDOWN);
        if (!WaitMenu(target, TRUE, &menu)) {
            GUITHREADINFO info;
            ZeroMemory(&info, sizeof info);
            info.cbSize = sizeof info;
            GetGUIThreadInfo(GetWindowThreadProcessId(target->main, NULL), &info);
            fprintf(stderr, "measure: the tray menu did not open (opening %d; menu %p, flags %lx, owner %p, active %p, focus %p, capture %p, fg %p)\n", i + 1, (void*)FindTopLevel(target->id, L"#32768", FALSE), info.flags, (void*)info.hwndMenuOwner, (void*)info.hwndActive, (void*)info.hwndFocus, (void*)info.hwndCapture, (void*)GetForegroundWindow());
            return 0;
        }
        /* The menu's own loop takes the keys of its thread: Escape closes it. */
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        if (!WaitMenu(target, FALSE, &menu)) {
            fprintf(stderr, "measure: the tray menu did not close on Escape (opening %d)\n", i + 1);
            return 0;
        }
        if (!Drain(target)) return 0;
    }
    return 1;
}

/* One way the program is used, run in batches. */
typedef struct {
    const char* name;
    int (*run)(Target* target, int count);
    int warmUpStep, warmUpLeast, warmUpMost;
} Use;

/* Warm-up: batches until the resident memory stays put over one (and at least the least
   number), so that what the program and the libraries under it fill once (heaps, caches)
   is not taken for growth. A leak still shows: the counted run is far longer than a batch.
   Prints "growth-warmup NAME COUNT". */
static int WarmUp(Target* target, const Use* use) {
    long before = ResidentKib(target), after;
    int done = 0;
    while (done < use->warmUpMost) {
        if (!use->run(target, use->warmUpStep)) return 0;
        done += use->warmUpStep;
        after = ResidentKib(target);
        if (done >= use->warmUpLeast && after == before) break;
        before = after;
    }
    printf("growth-warmup %s %d\n", use->name, done);
    return 1;
}

/* The counted run in five parts, with the resident memory after each:
   "growth-trace NAME PART RSS_KIB". */
static int CountedRun(Target* target, const Use* use, int count) {
    for (int part = 1; part <= 5; ++part) {
        if (!use->run(target, count * part / 5 - count * (part - 1) / 5)) return 0;
        printf("growth-trace %s %d %ld\n", use->name, part, ResidentKib(target));
    }
    fflush(stdout);
    return 1;
}

static int Growth(DWORD unixPid, int volume, int applies, int menus, const wchar_t* probeDll, const wchar_t* saveDir,
                  const wchar_t* exe) {
    /* Wine's Linux-side heap (X11, fonts, files) grows in single pages now and then over the
       first few hundred Applies and the first thousand or so menu openings, too seldom to
       show in one batch: those warm-ups are the longest. */
    const Use kinds[3] = {{"volume", VolumeCommands, 500, volume / 10 > 1000 ? volume / 10 : 1000, 10000},
                          {"apply", Applies, 50, applies / 5 > 200 ? applies / 5 : 200, 1000},
                          {"menu", MenuOpenings, 50, 2 * menus > 100 ? 2 * menus : 100, 2000}};
    const int counts[3] = {volume, applies, menus};
    Target target;
    int ok;
    ZeroMemory(&target, sizeof target);
    target.unixPid = unixPid;
    target.process = OpenRunning(exe,
                                 SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                     PROCESS_VM_OPERATION | PROCESS_CREATE_THREAD | PROCESS_DUP_HANDLE,
                                 &target.id);
    if (!target.process) {
        Fail("not running", exe);
        return 1;
    }
    WaitForInputIdle(target.process, START_TIMEOUT_MS);
    target.main = FindTopLevel(target.id, L"TForm1", FALSE);
    /* The Apply button is found by its caption, in either language: its identifier is the
       program's own business. */
    if (target.main) EnumChildWindows(target.main, FindApply, (LPARAM)&target.apply);
    target.up = GlobalFindAtomW(L"HotKeyVolumeUp");
    target.down = GlobalFindAtomW(L"HotKeyVolumeDown");
    target.next = GlobalFindAtomW(L"HotKeyWinampNext");
    if (!target.main || !target.apply ||
        !target.up || !target.down || !target.next || !CreatePlayer()) {
        Fail("no main window, Apply button or hot keys (or no stand-in player) for", exe);
        return 1;
    }
    ChooseMethods(&target, probeDll);
    /* The counting itself first, before anything is warmed up: reading the GDI handle table
       (65,536 entries of 24 bytes, committed by the system at the program's start and untouched
       beyond its first entries) makes all of its 1.5 MB resident in the program, once. Read
       first at the sample after the warm-up, it showed as growth in the counted run after it. */
    {
        long kinds[4];
        HandleCount(&target);
        GdiCount(&target);
        UserCount(&target, kinds);
    }

    /* Twenty steps down first leave the volume where both steps act. */
    ok = VolumeCommands(&target, 20);
    for (int i = 0; ok && i < 3; ++i) ok = WarmUp(&target, &kinds[i]);
    TakeSample(&target, saveDir, "warmed-up");
    for (int i = 0; ok && i < 3; ++i) {
        ok = CountedRun(&target, &kinds[i], counts[i]);
        TakeSample(&target, saveDir, kinds[i].name);
    }
    printf("growth-complete %d\n", ok);
    /* The probe's thread stays in the program, waiting, until the program ends. */
    if (target.probeThread) CloseHandle(target.probeThread);
    CloseHandle(target.process);
    return ok ? 0 : 1;
}

/* --- the on-screen display ----------------------------------------------------------------- */

#define OSD_CLASS L"SonaroOsd"

static int Osd(const wchar_t* exe) {
    DWORD id = 0;
    HANDLE process = OpenRunning(exe, SYNCHRONIZE, &id);
    if (!process) {
        Fail("not running", exe);
        return 1;
    }
    CloseHandle(process);
    const HWND main = FindTopLevel(id, L"TForm1", FALSE);
    const ATOM down = GlobalFindAtomW(L"HotKeyVolumeDown"), up = GlobalFindAtomW(L"HotKeyVolumeUp");
    if (!main || !down || !up) {
        Fail("no main window or hot key rows", exe);
        return 1;
    }
    PostMessageW(main, WM_HOTKEY, down, 0);
    PostMessageW(main, WM_HOTKEY, up, 0);
    int shown = 0, gone = 0;
    for (int waited = 0; waited < 10000 && !gone; waited += 20) {
        const BOOL visible = FindTopLevel(id, OSD_CLASS, TRUE) != NULL;
        if (visible) shown = 1;
        if (shown && !visible) gone = 1;
        Sleep(20);
    }
    printf("osd %d %d\n", shown, gone);
    return shown && gone ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
    if (argc >= 5 && wcscmp(argv[1], L"startup") == 0) return Startup(_wtoi(argv[2]), argv[3], argc - 4, argv + 4);
    if (argc >= 4 && wcscmp(argv[1], L"settle") == 0) return Settle((DWORD)_wtoi(argv[2]), argc - 3, argv + 3);
    if (argc >= 3 && wcscmp(argv[1], L"close") == 0) return Close(argc - 2, argv + 2);
    if (argc == 3 && wcscmp(argv[1], L"osd") == 0) return Osd(argv[2]);
    if (argc == 9 && wcscmp(argv[1], L"growth") == 0)
        return Growth((DWORD)_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), argv[6], argv[7], argv[8]);
    fprintf(stderr,
            "usage: measure startup RUNS WORKDIR EXE... | settle MILLISECONDS EXE... | close EXE... | osd EXE |\n"
            "       growth UNIX_PID VOLUME APPLIES MENUS PROBE_DLL SAVE_DIR EXE\n");
    return 2;
}
