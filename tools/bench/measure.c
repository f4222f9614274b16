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
 *
 * K is the index of the EXE among the arguments, from 0. Exit code 0 when every step
 * worked, 1 otherwise. */
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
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
    wchar_t folder[MAX_PATH * 2];
    int ok = 1;

    if (!samples || runs < 1) return 1;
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
            samples[k * runs + run - 1] = us;
            printf("sample %d %d %.0f\n", k, run, us);
            fflush(stdout);
        }
    }
    for (int k = 0; k < count; ++k) {
        double* mine = samples + k * runs;
        qsort(mine, (size_t)runs, sizeof *mine, CompareDoubles);
        const double median = runs % 2 ? mine[runs / 2] : (mine[runs / 2 - 1] + mine[runs / 2]) / 2;
        printf("startup %d %.0f %.0f %.0f\n", k, median, mine[0], mine[runs - 1]);
    }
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

int wmain(int argc, wchar_t** argv) {
    if (argc >= 5 && wcscmp(argv[1], L"startup") == 0) return Startup(_wtoi(argv[2]), argv[3], argc - 4, argv + 4);
    if (argc >= 4 && wcscmp(argv[1], L"settle") == 0) return Settle((DWORD)_wtoi(argv[2]), argc - 3, argv + 3);
    if (argc >= 3 && wcscmp(argv[1], L"close") == 0) return Close(argc - 2, argv + 2);
    fprintf(stderr,
            "usage: measure startup RUNS WORKDIR EXE... | settle MILLISECONDS EXE... | close EXE...\n");
    return 2;
}
