// Hot key latency, measured inside the program: the time from a posted WM_HOTKEY to the
// volume written and the tray icon refreshed. A benchmark driver for scripts/bench.sh, not a
// test and not part of the product.
//
//   hotkey_latency COMMANDS [WARMUP]
//
// Builds the program as its entry does (COM apartment, the hidden application window, Form1
// with its start-up, Form2) and runs the program's own message loop. A second thread stands
// in for the system: it posts the volume-down or volume-up hot key to Form1 (the identifiers
// are the rows' global atoms, as the system knows them), waits until the command has
// refreshed the tray icon, rests a moment so that the user-interface thread goes back to
// sleep in its loop, and posts the next one. The volume goes down and up in turns around the
// middle of the scale, so that every command writes the volume and refreshes the icon.
// Times come from QueryPerformanceCounter: the post on the driver thread, the return of the
// shell's tray call on the user-interface thread (the seam through which the program tells
// the shell, wrapped here to take the time after the real call).
//
// Prints "hotkey COUNT P50_US P99_US MAX_US MEAN_US", per phase of a command (queue to
// handler, player look-up, to the volume write, the write, to the tray call, the tray call)
// "hotkey-phase NAME COUNT P50_US P99_US", and "hotkey-check CHANGED WRITES
// FAILED_REFRESHES TIMEOUTS", where CHANGED counts the measured commands that moved the
// volume and WRITES the volume writes that went through the winmm mixer (the endpoint volume
// has no seam; under Wine the program uses the mixer). Exit code 0 when every command was
// measured, 1 otherwise.
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "app/application.h"
#include "sound/master_volume.h"
#include "sys/seams.h"
#include "ui/language_tables.h"
#include "ui/shellUnit.h"
#include "ui/shellUnit2.h"

using namespace sonaro;

namespace {

constexpr DWORD kCommandTimeoutMs = 5000;
constexpr DWORD kRestMs = 2;  // between commands: the program goes back to waiting for messages

decltype(seams::Tray.NotifyIcon) RealNotifyIcon;
decltype(seams::Mixer.SetControlDetails) RealSetControlDetails;
decltype(seams::Player.FindWindow) RealFindWindow;

// The moments of one command, in the order they happen. The program's first call on a hot key
// is the look-up of the media player's window, so its entry marks the start of the handler.
enum Moment { kPosted, kHandlerEntered, kPlayerFound, kWriteStarted, kWritten, kTrayCalled, kRefreshed, kMoments };
constexpr const char* kPhaseNames[kMoments - 1] = {"queue-to-handler", "player-lookup", "to-volume-write",
                                                   "volume-write", "to-tray-call", "tray-call"};

// Written by the user-interface thread before it signals Refreshed, read by the driver after.
HANDLE Refreshed;
LARGE_INTEGER Moments[kMoments];
uint32_t VolumeAtRefresh;
NOTIFYICONDATAW LastRecord;
std::atomic<bool> AwaitingRefresh{false};
std::atomic<int> FailedRefreshes{0};
std::atomic<int> MixerWrites{0};

void Mark(Moment moment) {
    if (AwaitingRefresh) QueryPerformanceCounter(&Moments[moment]);
}

BOOL WINAPI TimedNotifyIcon(DWORD operation, PNOTIFYICONDATAW record) {
    if (operation == NIM_MODIFY) {
        Mark(kTrayCalled);
        LastRecord = *record;
    }
    const BOOL done = RealNotifyIcon(operation, record);
    if (operation == NIM_MODIFY && AwaitingRefresh) {
        Mark(kRefreshed);
        AwaitingRefresh = false;
        VolumeAtRefresh = CurrentVolume;
        if (!done) ++FailedRefreshes;
        SetEvent(Refreshed);
    }
    return done;
}

MMRESULT WINAPI TimedSetControlDetails(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags) {
    ++MixerWrites;
    Mark(kWriteStarted);
    const MMRESULT r = RealSetControlDetails(mixer, details, flags);
    Mark(kWritten);
    return r;
}

HWND WINAPI TimedFindWindow(LPCWSTR className, LPCWSTR title) {
    Mark(kHandlerEntered);
    const HWND found = RealFindWindow(className, title);
    Mark(kPlayerFound);
    return found;
}

double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

struct Run {
    HWND window;
    WPARAM up, down;
    int commands, warmup;
    uint32_t startVolume;
    std::vector<double> microseconds;
    std::vector<double> phases[kMoments - 1];
    // The shell's tray call alone, with the record of the last refresh: as the program sends
    // it (picture and tip), and with the tip alone.
    std::vector<double> trayFull, trayTipOnly;
    int changed = 0, writes = 0, timeouts = 0;
};

DWORD WINAPI Drive(void* parameter) {
    Run& run = *static_cast<Run*>(parameter);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Toward the middle of the scale first (at least two steps away from either end, where a
    // step would do nothing), then down and up in turns.
    bool down = true;
    uint32_t volume = run.startVolume;
    for (int i = 0; i < run.warmup + run.commands; ++i) {
        const bool measured = i >= run.warmup;
        down = i < run.warmup / 2 ? volume > MaxVolume / 2 : !down;
        const int writesBefore = MixerWrites;
        for (LARGE_INTEGER& m : Moments) m.QuadPart = 0;
        AwaitingRefresh = true;
        QueryPerformanceCounter(&Moments[kPosted]);
        PostMessageW(run.window, WM_HOTKEY, down ? run.down : run.up, 0);
        if (WaitForSingleObject(Refreshed, kCommandTimeoutMs) != WAIT_OBJECT_0) {
            AwaitingRefresh = false;
            if (measured) ++run.timeouts;
        } else if (measured) {
            auto us = [&](Moment from, Moment to) {
                return static_cast<double>(Moments[to].QuadPart - Moments[from].QuadPart) * 1e6 /
                       static_cast<double>(frequency.QuadPart);
            };
            run.microseconds.push_back(us(kPosted, kRefreshed));
            // A phase whose moments were not both seen (no mixer write under another sound
            // system) is left out.
            for (int m = kPosted; m < kRefreshed; ++m) {
                const Moment from = static_cast<Moment>(m), to = static_cast<Moment>(m + 1);
                if (Moments[from].QuadPart && Moments[to].QuadPart) run.phases[m].push_back(us(from, to));
            }
            if (VolumeAtRefresh != volume) ++run.changed;
            run.writes += MixerWrites - writesBefore;
        }
        volume = VolumeAtRefresh;
        Sleep(kRestMs);
    }
    // What the platform charges for a refresh, without the program around it. The tip changes
    // every time, as the volume in it does.
    NOTIFYICONDATAW records[2] = {LastRecord, LastRecord};
    records[1].uFlags = NIF_TIP;
    for (int i = 0; i < 2 * run.commands; ++i) {
        NOTIFYICONDATAW& record = records[i % 2];
        record.szTip[0] = i % 4 < 2 ? L'-' : L'+';
        LARGE_INTEGER begin, end;
        QueryPerformanceCounter(&begin);
        RealNotifyIcon(NIM_MODIFY, &record);
        QueryPerformanceCounter(&end);
        (i % 2 ? run.trayTipOnly : run.trayFull).push_back(Microseconds(begin, end));
        Sleep(kRestMs);
    }
    PostMessageW(run.window, WM_CLOSE, 0, 0);  // the program's own way out
    return 0;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Run run{};
    run.commands = argc > 1 ? _wtoi(argv[1]) : 1000;
    run.warmup = argc > 2 ? _wtoi(argv[2]) : 100;
    if (run.commands < 1 || run.warmup < 4) {
        std::fputs("usage: hotkey_latency COMMANDS [WARMUP >= 4]\n", stderr);
        return 2;
    }
    Refreshed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    RealNotifyIcon = seams::Tray.NotifyIcon;
    seams::Tray.NotifyIcon = TimedNotifyIcon;
    RealSetControlDetails = seams::Mixer.SetControlDetails;
    seams::Mixer.SetControlDetails = TimedSetControlDetails;
    RealFindWindow = seams::Player.FindWindow;
    seams::Player.FindWindow = TimedFindWindow;

    // As the program's entry builds itself.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Application.Initialize(instance);
    Application.ShowMainForm = false;
    ShowWindow(Application.Handle(), SW_HIDE);
    Application.SetTitle(kInitialApplicationTitle);
    static TForm1 form1;
    Form1 = &form1;
    static TForm2 form2;
    Form2 = &form2;
    if (!form1.Create(instance) || Application.Terminated()) {
        std::fputs("hotkey_latency: the main window could not start (is another copy running?)\n", stderr);
        return 1;
    }
    form2.Create(instance);

    run.window = form1.Handle;
    run.up = GlobalFindAtomW(L"HotKeyVolumeUp");
    run.down = GlobalFindAtomW(L"HotKeyVolumeDown");
    run.startVolume = CurrentVolume;
    if (!run.up || !run.down) {
        std::fputs("hotkey_latency: the volume hot keys have no identifiers\n", stderr);
        return 1;
    }
    const HANDLE driver = CreateThread(nullptr, 0, Drive, &run, 0, nullptr);
    Application.Run();
    WaitForSingleObject(driver, INFINITE);
    CloseHandle(driver);

    if (form1.Handle) DestroyWindow(form1.Handle);
    if (form2.Handle) DestroyWindow(form2.Handle);
    Application.Destroy();
    UseMasterVolumeBackend(nullptr);
    if (SUCCEEDED(com)) CoUninitialize();

    std::vector<double> sorted = run.microseconds;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double us : sorted) sum += us;
    std::printf("hotkey %zu %.0f %.0f %.0f %.0f\n", sorted.size(), Percentile(sorted, 0.50), Percentile(sorted, 0.99),
                sorted.empty() ? 0.0 : sorted.back(), sorted.empty() ? 0.0 : sum / static_cast<double>(sorted.size()));
    for (int m = 0; m < kMoments - 1; ++m) {
        std::sort(run.phases[m].begin(), run.phases[m].end());
        std::printf("hotkey-phase %s %zu %.0f %.0f\n", kPhaseNames[m], run.phases[m].size(),
                    Percentile(run.phases[m], 0.50), Percentile(run.phases[m], 0.99));
    }
    for (auto* floor : {&run.trayFull, &run.trayTipOnly}) {
        std::sort(floor->begin(), floor->end());
        std::printf("tray-call-alone %s %zu %.0f %.0f\n", floor == &run.trayFull ? "picture-and-tip" : "tip-only",
                    floor->size(), Percentile(*floor, 0.50), Percentile(*floor, 0.99));
    }
    std::printf("hotkey-check %d %d %d %d\n", run.changed, run.writes, FailedRefreshes.load(), run.timeouts);
    return static_cast<int>(sorted.size()) == run.commands && run.changed == run.commands ? 0 : 1;
}
