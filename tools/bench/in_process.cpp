// Sonaro timed from the inside: a benchmark driver for scripts/bench.sh, not a test and not
// part of the product. It builds the program as its entry does (library search restricted,
// COM apartment, the hidden application window, Form1 with its start-up, Form2) from the
// program's own code, and takes the times at the seams through which the program reaches the
// system (each seam wrapped to note the time around the real call), so nothing in the
// program changes.
//
//   bench_in_process hotkey COMMANDS [WARMUP]
//       The time from a posted WM_HOTKEY to the volume written and the tray icon refreshed.
//       The program runs its own message loop; a second thread stands in for the system: it
//       posts the volume-down or volume-up hot key to Form1 (the identifiers are the rows'
//       global atoms, as the system knows them), waits until the command has refreshed the
//       tray icon, rests a moment so that the user-interface thread goes back to sleep in its
//       loop, and posts the next one. The volume goes down and up in turns around the middle
//       of the scale, so that every command writes the volume and refreshes the icon. The
//       first WARMUP commands (100 by default, at least 4) are not counted.
//       Prints "hotkey COUNT P50_US P99_US MAX_US MEAN_US"; per phase of a command (queue
//       to handler, player look-up, to the volume write, the write, to the tray call, the
//       tray call) "hotkey-phase NAME COUNT P50_US P99_US"; the shell's tray call alone,
//       with the record of the last refresh as it is and with the tip alone,
//       "tray-call-alone HOW COUNT P50_US P99_US"; and "hotkey-check CHANGED WRITES
//       FAILED_REFRESHES TIMEOUTS", where CHANGED counts the timed commands that moved the
//       volume and WRITES the volume writes through the winmm mixer (the endpoint volume has
//       no seam; under Wine the program uses the mixer). Exit code 0 when every command was
//       timed and moved the volume.
//
//   bench_in_process startup
//       Where the start-up goes, up to the moment the message loop would begin:
//       "startup-phase NAME MICROSECONDS" for loading (process creation to the entry:
//       executable, libraries, runtime), com, application-window, main-window (Form1 and its
//       controls), and inside FormCreate settings (the settings file and the language),
//       hot-keys (with the single-instance test before them), core-audio (choosing the sound system: the endpoint volume is tried
//       first), winmm-mixer (opening it and reading the volume), tray-icon, microphone (its
//       watch, when its key or icon is wanted) and rest; then about-window (Form2) and total.
//       Finer parts, within those: main:frame, main:tab-row, main:page-hot-keys, main:page-tray,
//       main:page-misc, main:page-more and main:own-controls (the main window by the page its
//       windows sit on, each window charged with the time to the next one's creation, fitting
//       and measuring included); settings:captions (from the first caption the language sets
//       to the last); about:frame and about:controls. "startup windows" also prints
//       "startup-window CLASS MICROSECONDS" for every window of the main window, in order.
//       The copy then ends without running its loop.
//
//   bench_in_process front PRESSES
//       The cost of a program-in-front key with 300 processes: the process list read through
//       its seam from a snapshot answered as the system's one pass answers (a browser with 40
//       children and many threads, services, two folders' copies of one tool), the rules
//       over it and 40 audio sessions given as listed (the Core Audio listing itself is not
//       timed: Wine has no sessions of other programs). Two programs in front: the browser,
//       whose idle main process and playing child change together ("family"), and a tool with
//       no session of its own, found through its executable's path ("executable", the paths of
//       its file name's processes read through their seam). Prints "front-key CASE PRESSES
//       P50_US P99_US PROCESSES"; exit code 0 when every press found the program's sessions.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "app/application.h"
#include "app/program_entry.h"
#include "app/single_instance.h"
#include "sound/front_program_audio.h"
#include "sound/master_volume.h"
#include "sys/seams.h"
#include "ui/language_tables.h"
#include "ui/shellUnit.h"
#include "ui/shellUnit2.h"
#include "win/process_snapshot.h"

using namespace sonaro;

namespace {

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Puts a timing wrapper in a seam, keeping the real call for the wrapper to make.
template <typename Call>
void Wrap(Call& seam, Call& real, Call wrapper) {
    real = seam;
    seam = wrapper;
}

// The real calls behind the seams wrapped here.
decltype(seams::Tray.NotifyIcon) RealNotifyIcon;
decltype(seams::Mixer.SetControlDetails) RealSetControlDetails;
decltype(seams::Player.FindWindow) RealFindWindow;

// The two windows, made as the program's entry makes them. COM stays initialised for the
// life of the process, as in the program.
struct Program {
    HRESULT com = E_FAIL;
    NamedEventInstanceCheck instances;
    TForm1 form1;
    TForm2 form2;
};

void StartCom(Program& program) { program.com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void MakeApplicationWindow(Program& program, HINSTANCE instance) {
    Application.Initialize(instance);
    Application.ShowMainForm = false;
    ShowWindow(Application.Handle(), SW_HIDE);
    Application.SetTitle(kInitialApplicationTitle);
    program.form1.Instances = &program.instances;
    Form1 = &program.form1;
    Form2 = &program.form2;
}

void EndProgram(Program& program) {
    if (program.form1.Handle) DestroyWindow(program.form1.Handle);
    if (program.form2.Handle) DestroyWindow(program.form2.Handle);
    Application.Destroy();
    program.form1.Sound.UseBackend(nullptr);  // sound objects go before COM does
    if (SUCCEEDED(program.com)) CoUninitialize();
}

// --- hot key latency -------------------------------------------------------------------------

constexpr DWORD kCommandTimeoutMs = 5000;
constexpr DWORD kRestMs = 2;  // between commands: the program goes back to waiting for messages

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
    if (AwaitingRefresh) Moments[moment] = Now();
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
        VolumeAtRefresh = Form1->Sound.CurrentVolume;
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

struct HotKeyRun {
    HWND window;
    WPARAM up, down;
    int commands, warmup;
    uint32_t startVolume, maxVolume;
    std::vector<double> microseconds;
    std::vector<double> phases[kMoments - 1];
    // The shell's tray call alone, with the record of the last refresh: as the program sends
    // it (picture and tip), and with the tip alone.
    std::vector<double> trayFull, trayTipOnly;
    int changed = 0, writes = 0, timeouts = 0;
};

DWORD WINAPI DriveHotKeys(void* parameter) {
    HotKeyRun& run = *static_cast<HotKeyRun*>(parameter);
    // Toward the middle of the scale first (at least two steps away from either end, where a
    // step would do nothing), then down and up in turns.
    bool down = true;
    uint32_t volume = run.startVolume;
    for (int i = 0; i < run.warmup + run.commands; ++i) {
        const bool timed = i >= run.warmup;
        down = i < run.warmup / 2 ? volume > run.maxVolume / 2 : !down;
        const int writesBefore = MixerWrites;
        for (LARGE_INTEGER& m : Moments) m.QuadPart = 0;
        AwaitingRefresh = true;
        Moments[kPosted] = Now();
        PostMessageW(run.window, WM_HOTKEY, down ? run.down : run.up, 0);
        if (WaitForSingleObject(Refreshed, kCommandTimeoutMs) != WAIT_OBJECT_0) {
            AwaitingRefresh = false;
            if (timed) ++run.timeouts;
        } else if (timed) {
            run.microseconds.push_back(Microseconds(Moments[kPosted], Moments[kRefreshed]));
            // A phase whose moments were not both seen (no mixer write under another sound
            // system) is left out.
            for (int m = kPosted; m < kRefreshed; ++m) {
                if (Moments[m].QuadPart && Moments[m + 1].QuadPart) {
                    run.phases[m].push_back(Microseconds(Moments[m], Moments[m + 1]));
                }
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
        const LARGE_INTEGER begin = Now();
        RealNotifyIcon(NIM_MODIFY, &record);
        (i % 2 ? run.trayTipOnly : run.trayFull).push_back(Microseconds(begin, Now()));
        Sleep(kRestMs);
    }
    PostMessageW(run.window, WM_CLOSE, 0, 0);  // the program's own way out
    return 0;
}

void PrintPercentiles(const char* label, const char* name, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    std::printf("%s %s %zu %.0f %.0f\n", label, name, samples.size(), Percentile(samples, 0.50),
                Percentile(samples, 0.99));
}

int HotKeyLatency(int commands, int warmup) {
    HotKeyRun run{};
    run.commands = commands;
    run.warmup = warmup;
    Refreshed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    Wrap(seams::Tray.NotifyIcon, RealNotifyIcon, TimedNotifyIcon);
    Wrap(seams::Mixer.SetControlDetails, RealSetControlDetails, TimedSetControlDetails);
    Wrap(seams::Player.FindWindow, RealFindWindow, TimedFindWindow);

    static Program program;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    StartCom(program);
    MakeApplicationWindow(program, instance);
    if (!program.form1.Create(instance) || Application.Terminated()) {
        std::fputs("bench_in_process: the main window could not start (is another copy running?)\n", stderr);
        return 1;
    }
    program.form2.Create(instance);

    run.window = program.form1.Handle;
    run.up = GlobalFindAtomW(L"HotKeyVolumeUp");
    run.down = GlobalFindAtomW(L"HotKeyVolumeDown");
    run.startVolume = program.form1.Sound.CurrentVolume;
    run.maxVolume = program.form1.Sound.MaxVolume;
    if (!run.up || !run.down) {
        std::fputs("bench_in_process: the volume hot keys have no identifiers\n", stderr);
        return 1;
    }
    const HANDLE driver = CreateThread(nullptr, 0, DriveHotKeys, &run, 0, nullptr);
    Application.Run();
    WaitForSingleObject(driver, INFINITE);
    CloseHandle(driver);
    EndProgram(program);

    std::vector<double> sorted = run.microseconds;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double us : sorted) sum += us;
    std::printf("hotkey %zu %.0f %.0f %.0f %.0f\n", sorted.size(), Percentile(sorted, 0.50), Percentile(sorted, 0.99),
                sorted.empty() ? 0.0 : sorted.back(), sorted.empty() ? 0.0 : sum / static_cast<double>(sorted.size()));
    for (int m = 0; m < kMoments - 1; ++m) PrintPercentiles("hotkey-phase", kPhaseNames[m], run.phases[m]);
    PrintPercentiles("tray-call-alone", "picture-and-tip", run.trayFull);
    PrintPercentiles("tray-call-alone", "tip-only", run.trayTipOnly);
    std::printf("hotkey-check %d %d %d %d\n", run.changed, run.writes, FailedRefreshes.load(), run.timeouts);
    return static_cast<int>(sorted.size()) == run.commands && run.changed == run.commands ? 0 : 1;
}

// --- start-up phases -------------------------------------------------------------------------

// During start-up: when the settings file was last read, a hot key row last taken, the mixer
// first reached, the tray icon added.
struct StartupMarks {
    LARGE_INTEGER settingsRead{}, hotKeysTaken{}, mixerEntered{}, trayEntered{}, trayLeft{}, sessionEntered{};
} Marks;

decltype(seams::Profile.GetString) RealGetString;
decltype(seams::HotKeys.AddAtom) RealAddAtom;
decltype(seams::HotKeys.Register) RealRegister;
decltype(seams::Mixer.Open) RealMixerOpen;
decltype(seams::Mixer.GetLineInfo) RealGetLineInfo;
decltype(seams::Mixer.GetLineControls) RealGetLineControls;
decltype(seams::Mixer.GetControlDetails) RealGetControlDetails;
decltype(seams::Mixer.Close) RealMixerClose;

void EnterMixer() {
    if (!Marks.mixerEntered.QuadPart) Marks.mixerEntered = Now();
}

DWORD WINAPI NotedGetString(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size, LPCWSTR file) {
    const DWORD n = RealGetString(section, key, fallback, out, size, file);
    Marks.settingsRead = Now();
    return n;
}

ATOM WINAPI NotedAddAtom(LPCWSTR name) {
    const ATOM atom = RealAddAtom(name);
    Marks.hotKeysTaken = Now();
    return atom;
}

BOOL WINAPI NotedRegister(HWND window, int id, UINT modifiers, UINT key) {
    const BOOL done = RealRegister(window, id, modifiers, key);
    Marks.hotKeysTaken = Now();
    return done;
}

MMRESULT WINAPI NotedMixerOpen(LPHMIXER mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
    EnterMixer();
    return RealMixerOpen(mixer, id, callback, instance, flags);
}

MMRESULT WINAPI NotedGetLineInfo(HMIXEROBJ mixer, LPMIXERLINEA line, DWORD flags) {
    EnterMixer();
    return RealGetLineInfo(mixer, line, flags);
}

MMRESULT WINAPI NotedGetLineControls(HMIXEROBJ mixer, LPMIXERLINECONTROLSA controls, DWORD flags) {
    EnterMixer();
    return RealGetLineControls(mixer, controls, flags);
}

MMRESULT WINAPI NotedGetControlDetails(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags) {
    EnterMixer();
    return RealGetControlDetails(mixer, details, flags);
}

MMRESULT WINAPI NotedMixerClose(HMIXER mixer) {
    EnterMixer();
    return RealMixerClose(mixer);
}

decltype(seams::Session.RegisterNotification) RealRegisterSession;

BOOL WINAPI NotedRegisterSession(HWND window, DWORD flags) {
    if (!Marks.sessionEntered.QuadPart) Marks.sessionEntered = Now();
    return RealRegisterSession(window, flags);
}

BOOL WINAPI NotedNotifyIcon(DWORD operation, PNOTIFYICONDATAW record) {
    if (operation == NIM_ADD) Marks.trayEntered = Now();
    const BOOL done = RealNotifyIcon(operation, record);
    if (operation == NIM_ADD) Marks.trayLeft = Now();
    return done;
}

// Every window the thread creates, noted by a CBT hook as it is about to be made: the time from
// one creation to the next is charged to the first (its own creation and whatever the program
// did after it, fitting and measuring included), so the time of building a window divides by
// the page of the options window its controls sit on, without a change to the program.
struct Creation {
    LARGE_INTEGER at;
    HWND window, parent;
    wchar_t className[32];
};
std::vector<Creation> Creations;
// WM_SETTEXT sent to the thread's windows: the first and the last while the settings are read
// bound the language's captions being set.
LARGE_INTEGER FirstSetText{}, LastSetText{};
bool ListWindows = false;  // "startup-window CLASS MICROSECONDS" for each window made
bool NotingSetText = false;

LRESULT CALLBACK NoteCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        Creation c{Now(), reinterpret_cast<HWND>(wParam), reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->hwndParent, {}};
        GetClassNameW(c.window, c.className, 32);
        Creations.push_back(c);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK NoteSetText(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && NotingSetText && reinterpret_cast<CWPSTRUCT*>(lParam)->message == WM_SETTEXT) {
        LastSetText = Now();
        if (!FirstSetText.QuadPart) FirstSetText = LastSetText;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The creations from FROM on, up to END, charged to parts of the main window: "frame" before its
// first control, "tab-row" for the tab control and its four pages' sheets, "page-N" for what sits
// on sheet N (hot-keys, tray, misc, more), "own-controls" for the buttons and anything else; a
// window of no known part (a combo box's list) continues the part before it.
void PrintMainWindowParts(size_t from, LARGE_INTEGER begin, LARGE_INTEGER end) {
    static const char* const kPages[] = {"main:page-hot-keys", "main:page-tray", "main:page-misc", "main:page-more"};
    struct Part {
        const char* name;
        double us;
    };
    std::vector<Part> parts;
    const auto charge = [&](const char* name, double us) {
        for (Part& p : parts)
            if (p.name == name) return void(p.us += us);
        parts.push_back({name, us});
    };
    HWND form = nullptr, tabs = nullptr;
    std::vector<std::pair<HWND, int>> pageOf;  // window, page index
    int sheets = 0;
    const char* current = "main:frame";
    LARGE_INTEGER mark = begin;
    for (size_t i = from; i < Creations.size() && Creations[i].at.QuadPart < end.QuadPart; ++i) {
        const Creation& c = Creations[i];
        charge(current, Microseconds(mark, c.at));
        mark = c.at;
        int page = -1;
        for (const auto& [window, index] : pageOf)
            if (window == c.parent) page = index;
        if (!form && std::wcscmp(c.className, L"TForm1") == 0) {
            form = c.window;
        } else if (form && !tabs && c.parent == form && std::wcscmp(c.className, WC_TABCONTROLW) == 0) {
            tabs = c.window;
            current = "main:tab-row";
        } else if (tabs && c.parent == tabs && sheets < 4 && std::wcscmp(c.className, L"TSonaroPanel") == 0) {
            pageOf.emplace_back(c.window, sheets++);
            current = "main:tab-row";
        } else if (page >= 0) {
            pageOf.emplace_back(c.window, page);
            current = kPages[page];
        } else if (form && c.parent == form) {
            current = "main:own-controls";
        }
    }
    charge(current, Microseconds(mark, end));
    if (ListWindows) {
        for (size_t i = from; i < Creations.size() && Creations[i].at.QuadPart < end.QuadPart; ++i) {
            LARGE_INTEGER next = i + 1 < Creations.size() ? Creations[i + 1].at : end;
            if (next.QuadPart > end.QuadPart) next = end;
            std::printf("startup-window %ls %.0f\n", Creations[i].className, Microseconds(Creations[i].at, next));
        }
    }
    for (const Part& p : parts) std::printf("startup-phase %s %.0f\n", p.name, p.us);
}

// Microseconds from process creation (as the system noted it) to now.
double SinceProcessCreation() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(now) - ticks(created)) / 10.0;  // 100 ns units
}

int StartupPhases() {
    const double loading = SinceProcessCreation();
    const LARGE_INTEGER entered = Now();
    Wrap(seams::Profile.GetString, RealGetString, NotedGetString);
    Wrap(seams::HotKeys.AddAtom, RealAddAtom, NotedAddAtom);
    Wrap(seams::HotKeys.Register, RealRegister, NotedRegister);
    Wrap(seams::Mixer.Open, RealMixerOpen, NotedMixerOpen);
    Wrap(seams::Mixer.GetLineInfo, RealGetLineInfo, NotedGetLineInfo);
    Wrap(seams::Mixer.GetLineControls, RealGetLineControls, NotedGetLineControls);
    Wrap(seams::Mixer.GetControlDetails, RealGetControlDetails, NotedGetControlDetails);
    Wrap(seams::Mixer.Close, RealMixerClose, NotedMixerClose);
    Wrap(seams::Tray.NotifyIcon, RealNotifyIcon, NotedNotifyIcon);
    Wrap(seams::Session.RegisterNotification, RealRegisterSession, NotedRegisterSession);
    Creations.reserve(256);
    const HHOOK creationHook = SetWindowsHookExW(WH_CBT, NoteCreation, nullptr, GetCurrentThreadId());
    const HHOOK setTextHook = SetWindowsHookExW(WH_CALLWNDPROC, NoteSetText, nullptr, GetCurrentThreadId());

    static Program program;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const LARGE_INTEGER start = Now();
    StartCom(program);
    const LARGE_INTEGER comDone = Now();
    MakeApplicationWindow(program, instance);
    const LARGE_INTEGER applicationDone = Now();
    // Create is these two steps; apart, they can be timed apart.
    if (!program.form1.CreateWindowOnly(instance)) return 1;
    const LARGE_INTEGER windowDone = Now();
    NotingSetText = true;
    program.form1.FormCreate();
    const LARGE_INTEGER formCreateDone = Now();
    NotingSetText = false;
    if (Application.Terminated()) {
        std::fputs("bench_in_process: start-up ended early (is another copy running?)\n", stderr);
        return 1;
    }
    program.form2.Create(instance);
    const LARGE_INTEGER aboutDone = Now();
    UnhookWindowsHookEx(creationHook);
    UnhookWindowsHookEx(setTextHook);

    // Inside FormCreate the phases follow each other in the program's order; a seam never
    // reached (no mixer where the endpoint volume serves, say) leaves its phase empty and the
    // time to the next one.
    const auto orElse = [](const LARGE_INTEGER& mark, const LARGE_INTEGER& fallback) {
        return mark.QuadPart ? mark : fallback;
    };
    const LARGE_INTEGER settingsDone = orElse(Marks.settingsRead, windowDone);
    const LARGE_INTEGER hotKeysDone = orElse(Marks.hotKeysTaken, settingsDone);
    const LARGE_INTEGER trayStart = orElse(Marks.trayEntered, formCreateDone);
    const LARGE_INTEGER mixerStart = orElse(Marks.mixerEntered, trayStart);
    const LARGE_INTEGER trayDone = orElse(Marks.trayLeft, trayStart);
    std::printf("startup-phase loading %.0f\n", loading);
    std::printf("startup-phase com %.0f\n", Microseconds(start, comDone));
    std::printf("startup-phase application-window %.0f\n", Microseconds(comDone, applicationDone));
    std::printf("startup-phase main-window %.0f\n", Microseconds(applicationDone, windowDone));
    size_t formCreation = 0;
    while (formCreation < Creations.size() && std::wcscmp(Creations[formCreation].className, L"TForm1") != 0)
        ++formCreation;
    PrintMainWindowParts(formCreation, applicationDone, windowDone);
    std::printf("startup-phase settings %.0f\n", Microseconds(windowDone, settingsDone));
    if (FirstSetText.QuadPart && LastSetText.QuadPart <= settingsDone.QuadPart)
        std::printf("startup-phase settings:captions %.0f\n", Microseconds(FirstSetText, LastSetText));
    std::printf("startup-phase hot-keys %.0f\n", Microseconds(settingsDone, hotKeysDone));
    std::printf("startup-phase core-audio %.0f\n", Microseconds(hotKeysDone, mixerStart));
    std::printf("startup-phase winmm-mixer %.0f\n", Microseconds(mixerStart, trayStart));
    std::printf("startup-phase tray-icon %.0f\n", Microseconds(trayStart, trayDone));
    // After the icon: the microphone's watch (when its key or icon is wanted), then the session
    // notifications, then the page selected.
    const LARGE_INTEGER sessionStart = orElse(Marks.sessionEntered, formCreateDone);
    std::printf("startup-phase microphone %.0f\n", Microseconds(trayDone, sessionStart));
    std::printf("startup-phase rest %.0f\n", Microseconds(sessionStart, formCreateDone));
    std::printf("startup-phase about-window %.0f\n", Microseconds(formCreateDone, aboutDone));
    // The About window: up to its first control (fonts, the window, its icons), then its controls.
    for (size_t i = 0; i + 1 < Creations.size(); ++i) {
        if (std::wcscmp(Creations[i].className, L"TForm2") != 0) continue;
        std::printf("startup-phase about:frame %.0f\n", Microseconds(formCreateDone, Creations[i + 1].at));
        std::printf("startup-phase about:controls %.0f\n", Microseconds(Creations[i + 1].at, aboutDone));
        break;
    }
    std::printf("startup-phase total %.0f\n", loading + Microseconds(entered, aboutDone));
    EndProgram(program);
    return 0;
}

// --- the program-in-front keys --------------------------------------------------------------

std::vector<testing::SnapshotProcess> FrontSnapshot;

LONG WINAPI FrontSnapshotAnswer(ULONG infoClass, void* buffer, ULONG length, ULONG* returned) {
    return testing::AnswerProcessSnapshot(FrontSnapshot, infoClass, buffer, length, returned);
}

std::wstring FrontImagePath(uint32_t pid) noexcept {
    return pid % 2 ? L"C:\\Program Files\\Tool\\tool.exe" : L"C:\\Users\\me\\Tool\\tool.exe";
}

// The system as the key sees it: the process list and the paths through their seams, the
// sessions as listed.
struct FrontSystem final : FrontProgramAudio {
    ForegroundRecord front;
    std::vector<SessionRecord> sessions;
    ForegroundRecord Foreground() override { return front; }
    std::vector<ProcessRecord> Processes() override { return seams::FrontProgram.Processes(); }
    std::vector<SessionRecord> Sessions() override { return sessions; }
    bool SetSession(size_t index, uint32_t volume, bool muted) override {
        sessions[index].volume = volume;
        sessions[index].muted = muted;
        return true;
    }
    std::wstring FileDescription(uint32_t) override { return L"Program"; }
    std::wstring ImagePath(uint32_t pid) override { return seams::FrontProgram.ImagePath(pid); }
};

int FrontKeyCost(int presses) {
    // 300 processes: the idle process and the system, the shell, 160 services, a browser and its
    // 40 children, 20 copies of one tool (odd ids in one folder, even ids in another), 76 others.
    FrontSnapshot = {{0, 0, 0, L"", 8}, {4, 0, 100, L"System", 200}, {600, 4, 200, L"explorer.exe", 60}};
    uint64_t created = 1000;
    for (uint32_t i = 0; i < 160; ++i) FrontSnapshot.push_back({1000 + 4 * i, 4, created++, L"svchost.exe", 12});
    FrontSnapshot.push_back({3000, 600, created++, L"browser.exe", 70});
    for (uint32_t i = 0; i < 40; ++i) FrontSnapshot.push_back({3004 + 4 * i, 3000, created++, L"browser.exe", 20});
    for (uint32_t i = 0; i < 20; ++i) FrontSnapshot.push_back({5001 + 2 * i, 600, created++, L"tool.exe", 4});
    for (uint32_t i = 0; i < 76; ++i) FrontSnapshot.push_back({6000 + 4 * i, 600, created++, L"other.exe", 6});
    // 40 sessions: the browser's idle one and its audio child's, a tool copy's in the other
    // folder and one in the tool's own, the rest other programs'.
    std::vector<SessionRecord> sessions = {{3000, 0, L"", 30000, false}, {3080, 0, L"", 40000, false},
                                           {5002, 0, L"", 10000, false}, {5003, 0, L"", 20000, false}};
    for (uint32_t i = 0; sessions.size() < 40; ++i) sessions.push_back({6000 + 8 * i, i % 2, L"", 50000, false});
    seams::FrontProgram.QuerySystemInformation = FrontSnapshotAnswer;
    seams::FrontProgram.ImagePath = FrontImagePath;
    const size_t processes = ProcessesOfThisSystem().size();

    int status = 0;
    const struct {
        const char* name;
        uint32_t front;
    } cases[] = {{"family", 3000}, {"executable", 5001}};
    for (const auto& c : cases) {
        FrontSystem system;
        system.front = {c.front, 0};
        system.sessions = sessions;
        std::vector<double> times;
        for (int i = 0; i < presses; ++i) {
            const LARGE_INTEGER start = Now();
            const FrontProgramResult result = ChangeFrontProgram(system, {i % 2 ? -655 : 655});
            times.push_back(Microseconds(start, Now()));
            if (!result.found) status = 1;
        }
        std::sort(times.begin(), times.end());
        std::printf("front-key %s %d %.1f %.1f %zu\n", c.name, presses, Percentile(times, 0.5), Percentile(times, 0.99),
                    processes);
    }
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // As the program's entry does first.
    RestrictLibrarySearchToSystemFolder();
    if (argc >= 3 && std::wcscmp(argv[1], L"hotkey") == 0) {
        const int commands = _wtoi(argv[2]);
        const int warmup = argc > 3 ? _wtoi(argv[3]) : 100;
        if (commands >= 1 && warmup >= 4) return HotKeyLatency(commands, warmup);
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"startup") == 0) {
        ListWindows = argc == 3 && std::wcscmp(argv[2], L"windows") == 0;
        return StartupPhases();
    }
    if (argc == 3 && std::wcscmp(argv[1], L"front") == 0 && _wtoi(argv[2]) >= 1) return FrontKeyCost(_wtoi(argv[2]));
    std::fputs("usage: bench_in_process hotkey COMMANDS [WARMUP >= 4] | startup | front PRESSES\n", stderr);
    return 2;
}
