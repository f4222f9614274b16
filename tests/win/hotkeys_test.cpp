// The global hot keys against the real RegisterHotKey of Wine: registration from the settings
// file, Apply, release, suspension while a combination is edited, and what each row does.
// Key presses are real X key events (xdotool on the test display), so they travel the whole
// way a user's key press does.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "hotkeys/hotkeys.h"
#include "sound/master_volume.h"
#include "sound/output_devices.h"
#include "sound/sound_commands.h"
#include "common/recording_backend.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// ---- the other program that holds a combination -------------------------------------------
// This test program doubles as that other program: started with SONARO_TEST_HOLD_HOTKEY set,
// it takes the combination before any test runs, says so, and keeps it until released or
// until the test process that started it ends.
constexpr wchar_t kHoldVariable[] = L"SONARO_TEST_HOLD_HOTKEY";
const std::wstring kHolderReady = L"SonaroTestHotKeyHolderReady";
const std::wstring kHolderRelease = L"SonaroTestHotKeyHolderRelease";

[[maybe_unused]] const bool kRanAsHolder = [] {
    wchar_t held[64];
    const DWORD n = GetEnvironmentVariableW(kHoldVariable, held, 64);
    if (n == 0 || n >= 64) return false;
    // "<modifiers> <key> <parent process id> <holder number>"
    wchar_t* end = nullptr;
    const auto modifiers = static_cast<UINT>(wcstoul(held, &end, 10));
    const auto key = static_cast<UINT>(wcstoul(end, &end, 10));
    const auto parentId = static_cast<DWORD>(wcstoul(end, &end, 10));
    const std::wstring holder = std::to_wstring(wcstoul(end, &end, 10));
    const HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, parentId);
    const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, (kHolderReady + holder).c_str());
    const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, (kHolderRelease + holder).c_str());
    if (!parent || !ready || !release || !RegisterHotKey(nullptr, 1, modifiers, key)) ExitProcess(2);
    SetEvent(ready);
    const HANDLE ends[] = {release, parent};
    WaitForMultipleObjects(2, ends, FALSE, 120000);
    ExitProcess(0);
}();

class OtherProgramHolding {
public:
    explicit OtherProgramHolding(uint16_t code) {
        // Events of its own, so that several holders may run at once.
        static unsigned holders = 0;
        const std::wstring holder = std::to_wstring(++holders);
        ready_ = CreateEventW(nullptr, TRUE, FALSE, (kHolderReady + holder).c_str());
        release_ = CreateEventW(nullptr, TRUE, FALSE, (kHolderRelease + holder).c_str());
        const HotKeyRegistration r = RegistrationForCode(code);
        const std::wstring held = std::to_wstring(r.modifiers) + L" " + std::to_wstring(r.key) + L" " +
                                  std::to_wstring(GetCurrentProcessId()) + L" " + holder;
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring commandLine = L"\"" + std::wstring(exe) + L"\" --gtest_list_tests";
        SetEnvironmentVariableW(kHoldVariable, held.c_str());
        STARTUPINFOW si{};
        si.cb = sizeof si;
        started_ = CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
        SetEnvironmentVariableW(kHoldVariable, nullptr);
        if (started_) {
            const HANDLE waitFor[] = {ready_, pi_.hProcess};
            holding_ = WaitForMultipleObjects(2, waitFor, FALSE, 30000) == WAIT_OBJECT_0;
        }
    }
    ~OtherProgramHolding() {
        SetEvent(release_);
        if (started_) {
            WaitForSingleObject(pi_.hProcess, 30000);
            CloseHandle(pi_.hThread);
            CloseHandle(pi_.hProcess);
        }
        CloseHandle(ready_);
        CloseHandle(release_);
    }
    bool Holding() const { return holding_; }

private:
    HANDLE ready_ = nullptr, release_ = nullptr;
    PROCESS_INFORMATION pi_{};
    bool started_ = false, holding_ = false;
};

// ---- what the program does, in order --------------------------------------------------------
std::mutex eventsLock;
std::vector<std::string> events;

void Record(std::string what) {
    const std::lock_guard<std::mutex> hold(eventsLock);
    events.push_back(std::move(what));
}

std::vector<std::string> TakeEvents() {
    const std::lock_guard<std::mutex> hold(eventsLock);
    return std::exchange(events, {});
}

BOOL WINAPI VersionUnreadable(LPOSVERSIONINFOA) { return FALSE; }
BOOL WINAPI RefuseExitWindows(UINT flags, DWORD reason) {
    Record("exit " + std::to_string(flags) + " reason " + std::to_string(reason));
    return FALSE;
}

// ---- a Winamp-class player, on a thread of its own as a player would be -------------------
class PlayerWindow {
public:
    enum class Mode { Answers, Hangs };

    explicit PlayerWindow(Mode mode) : mode_(mode) {
        release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, ready] { Run(ready); });
        WaitForSingleObject(ready, 30000);
        CloseHandle(ready);
    }
    ~PlayerWindow() {
        SetEvent(release_);
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(release_);
    }
    HWND Handle() const { return handle_; }
    // Whether the blocked thread is still blocked (nobody released it, not even its watchdog).
    bool StillBlocked() const { return mode_ == Mode::Hangs && !unblocked_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_COMMAND) {
            Record("player " + std::to_string(wParam) + " " + std::to_string(lParam));
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    void Run(HANDLE ready) {
        threadId_ = GetCurrentThreadId();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kPlayerWindowClass;
        RegisterClassExW(&wc);  // a second player in the same process finds it registered
        handle_ = CreateWindowExW(0, kPlayerWindowClass, L"1. Artist - Title - Winamp", WS_OVERLAPPEDWINDOW, 0, 0,
                                  275, 116, nullptr, nullptr, wc.hInstance, nullptr);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here on
        SetEvent(ready);
        if (mode_ == Mode::Hangs) {
            // Busy with something else, not reading its messages; a long watchdog only so that
            // a failing test ends.
            WaitForSingleObject(release_, 60000);
            unblocked_ = true;
        }
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        DestroyWindow(handle_);
    }

    Mode mode_;
    HANDLE release_ = nullptr;
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    HWND handle_ = nullptr;
    std::atomic<bool> unblocked_{false};
};

// ---- the keyboard -----------------------------------------------------------------------
// A visible window of "another application" that has the focus while hot keys are pressed
// (the X server hands key events to the window with the focus; Wine then finds the hot key).
// (Ctrl+Alt+F1..F12 never reach Wine: the X keymap turns them into console switches.)
// It also holds a probe combination of its own: the probe pressed after the keys under test
// arrives only after everything they caused, which is how a test sees that a key did nothing.
constexpr wchar_t kProbeKeys[] = L"ctrl+shift+F10";
constexpr int kProbeId = 0x0B0B;

class Keyboard {
public:
    Keyboard() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SonaroTestOtherApplication";
        RegisterClassExW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"Other application", WS_OVERLAPPEDWINDOW, 40, 40, 300, 200,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        // The test before may still be ending, its probe not yet given back: wait for it.
        for (int attempt = 0; attempt < 100 && !probeHeld_; ++attempt) {
            probeHeld_ = RegisterHotKey(window_, kProbeId, MOD_CONTROL | MOD_SHIFT, VK_F10);
            if (!probeHeld_) Sleep(50);
        }
    }
    ~Keyboard() {
        UnregisterHotKey(window_, kProbeId);
        DestroyWindow(window_);
    }
    bool Ready() const { return window_ && probeHeld_; }

    void FocusOtherApplication() {
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
        Settle();
    }

    // Presses the combinations (xdotool names, blank-separated) one after the other and returns
    // once the program has handled whatever they caused.
    ::testing::AssertionResult Press(const std::wstring& keys) {
        probeSeen_ = false;
        return Type(keys + L" " + kProbeKeys, [] { return probeSeen_; });
    }

    // Presses the combinations into the window with the focus and returns once done() holds.
    // (The probe cannot serve here: a hot key field would take its modifiers as an edit.)
    ::testing::AssertionResult Type(const std::wstring& keys, const std::function<bool()>& done) {
        const ::testing::AssertionResult pressed = PressKeys(keys, done, [] { PumpMessages(); });
        PumpMessages();
        return pressed;
    }

    // Lets Wine hand the X focus to the window that was just activated.
    static void Settle() { PumpMessages(200); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_HOTKEY && wParam == kProbeId) {
            probeSeen_ = true;
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    HWND window_ = nullptr;
    bool probeHeld_ = false;
    static inline bool probeSeen_ = false;
};

// ---- the rows -------------------------------------------------------------------------------
struct Combination {
    uint16_t code;
    const wchar_t* keys;  // the same as xdotool presses it
};

constexpr std::array<Combination, kHotKeyRowCount> kStandard{{
    {0xC026, L"ctrl+alt+Up"},
    {0xC028, L"ctrl+alt+Down"},
    {0xE04D, L"ctrl+alt+shift+m"},
    {0xC024, L"ctrl+alt+Home"},
    {0xA023, L"alt+shift+End"},
    {0xC027, L"ctrl+alt+Right"},
    {0x207A, L"shift+F11"},
    {0xC050, L"ctrl+alt+p"},
    {0xC04E, L"ctrl+alt+n"},
    {0xC04D, L"ctrl+alt+m"},
    {0x6026, L"ctrl+shift+Up"},
    {0x6028, L"ctrl+shift+Down"},
    {0x604D, L"ctrl+shift+m"},
}};

std::array<uint16_t, kHotKeyRowCount> StandardCodes() {
    std::array<uint16_t, kHotKeyRowCount> codes{};
    for (int row = 0; row < kHotKeyRowCount; ++row) codes[row] = kStandard[row].code;
    return codes;
}

// The rows' combinations as xdotool presses them, one after the other.
std::wstring KeysOf(std::initializer_list<int> rows) {
    std::wstring keys;
    for (int row : rows) keys += (keys.empty() ? L"" : L" ") + std::wstring(kStandard[row].keys);
    return keys;
}

// Whether some program holds the combination: Windows refuses it to anybody else then.
bool Taken(uint16_t code) {
    const HotKeyRegistration r = RegistrationForCode(code);
    if (RegisterHotKey(nullptr, 0x0BAD, r.modifiers, r.key)) {
        UnregisterHotKey(nullptr, 0x0BAD);
        return false;
    }
    return true;
}

class HotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        settingsPath = SettingsFilePath();
        DeleteFileW(settingsPath.c_str());
        ForgetLeftoverHotKeyAtoms();
        TakeEvents();
        TrayRecorder::Answer = [](DWORD operation) -> BOOL {
            if (operation == NIM_DELETE) Record("tray delete");
            return TRUE;
        };
        ASSERT_TRUE(keyboard.Ready());
    }

    void TearDown() override {
        if (form_ && form_->Handle) DestroyWindow(form_->Handle);
        PumpMessages();
        Form1 = nullptr;
        form_.reset();
        DeleteFileW(settingsPath.c_str());
        ForgetLeftoverHotKeyAtoms();
    }

    // Starts the program's main window as the entry does, with the hot keys in the settings file.
    void Start(const std::array<uint16_t, kHotKeyRowCount>& codes) {
        std::string ini = "[HotKeys]\r\n";
        for (int row = 0; row < kHotKeyRowCount; ++row) {
            // The rows beyond the designed seven keep their keys in a section of their own.
            if (row == kDesignedHotKeyRowCount) ini += "[Extras]\r\n";
            ini += Narrow(kHotKeyRows[row].atomName) + "=" + std::to_string(codes[row]) + "\r\n";
        }
        WriteWholeFile(settingsPath, ini);
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        ASSERT_TRUE(form_->Create(GetModuleHandleW(nullptr)));
        // The sound commands write to a recorder from here on.
        sound().UseBackend(std::make_unique<RecordingBackend>(Record));
        sound().CurrentVolume = 30000;
        TakeEvents();
    }

    TForm1& form() { return *form_; }
    MasterVolume& sound() { return form_->Sound; }
    const std::array<uint32_t, kHotKeyRowCount>& HotKeyIds() const { return form_->HotKeys.HotKeyIds; }
    void Post(int row) { PostMessageW(form_->Handle, WM_HOTKEY, HotKeyIds()[row], 0); PumpMessages(); }

    std::wstring settingsPath;
    MessageBoxRecorder boxes;
    TrayRecorder tray;
    Keyboard keyboard;
    SeamSwap<decltype(seams::Power.GetVersionEx)> version{seams::Power.GetVersionEx, VersionUnreadable};
    SeamSwap<decltype(seams::Power.ExitWindowsEx)> exitWindows{seams::Power.ExitWindowsEx, RefuseExitWindows};

private:
    std::unique_ptr<TForm1> form_;
};

using Events = std::vector<std::string>;

// The fields that edit the combinations.
class HotKeyFields : public MainWindowTest {
protected:
    static LRESULT Shown(const THotKey& field) { return SendMessageW(field.Handle, HKM_GETHOTKEY, 0, 0); }
};

TEST_F(HotKeyFields, KeysSentAsExtendedAreShownWithTheFlagAndStoredWithout) {
    WriteWholeFile(settingsPath,
                   "[HotKeys]\r\nHotKeyVolumeUp=49190\r\nHotKeyVolumeDown=8238\r\nHotKeyVolumeMute=16461\r\n");
    form().ReadParams();
    // Windows then names them "Up" and "Delete", not the keypad's "Num 8" and "Num Del".
    EXPECT_EQ(Shown(form().HotKeyVolumeUp), 0x0E26) << "Ctrl+Alt+Up";
    EXPECT_EQ(Shown(form().HotKeyVolumeDown), 0x092E) << "Shift+Delete";
    EXPECT_EQ(Shown(form().HotKeyVolumeMute), 0x024D) << "Ctrl+M: not extended";
    EXPECT_EQ(form().HotKeyVolumeUp.HotKey(), 49190u);
    form().WriteParams();
    const std::wstring file = ReadWholeFile(settingsPath);
    EXPECT_NE(file.find(L"HotKeyVolumeUp=49190\r\n"), std::wstring::npos) << Narrow(file);
    EXPECT_NE(file.find(L"HotKeyVolumeDown=8238\r\n"), std::wstring::npos) << Narrow(file);
}

TEST_F(HotKeyFields, BackspaceOrDeleteAloneClearTheField) {
    // (With a modifier held the key goes on to the field itself, whose answer is the system's.)
    const THotKey& field = form().HotKeyVolumeUp;
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    for (const WPARAM key : {WPARAM(VK_BACK), WPARAM(VK_DELETE)}) {
        field.SetHotKey(0xC026);
        SendMessageW(field.Handle, WM_KEYDOWN, key, 1);
        EXPECT_EQ(Shown(field), 0) << key;
        EXPECT_EQ(field.HotKey(), 0u) << key;
    }
}

TEST_F(HotKeys, StartUpRegistersTheSevenCombinationsOfTheSettingsFile) {
    PlayerWindow player(PlayerWindow::Mode::Answers);
    Start(StandardCodes());

    // Each row is known by the value of its own global atom.
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        EXPECT_EQ(HotKeyIds()[row], GlobalFindAtomW(kHotKeyRows[row].atomName)) << row;
        EXPECT_NE(HotKeyIds()[row], 0u) << row;
        EXPECT_EQ(std::count(HotKeyIds().begin(), HotKeyIds().end(), HotKeyIds()[row]), 1) << row;
    }

    keyboard.FocusOtherApplication();
    ASSERT_TRUE(keyboard.Press(KeysOf({0, 1, 2, 5, 6})));
    EXPECT_EQ(TakeEvents(), (Events{"volume 30655", "volume 30000", "mute on", "player 40048 0", "player 40044 0"}));

    ASSERT_TRUE(keyboard.Press(KeysOf({3, 4})));
    EXPECT_EQ(TakeEvents(), (Events{"mixer close", "tray delete", "exit 18 reason 0", "mixer close", "tray delete",
                                    "exit 17 reason 0"}));
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(HotKeys, CombinationHeldByAnotherProgramFailsSilentlyAndTheOthersWork) {
    OtherProgramHolding other(kStandard[0].code);
    ASSERT_TRUE(other.Holding());
    Start(StandardCodes());
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_FALSE(form().RegisterHotKeyRow(0, kStandard[0].code));

    keyboard.FocusOtherApplication();
    ASSERT_TRUE(keyboard.Press(KeysOf({0, 1, 2})));
    EXPECT_EQ(TakeEvents(), (Events{"volume 29345", "mute on"}));
}

TEST_F(HotKeys, OfTwoRowsWithTheSameCombinationOnlyTheEarlierReacts) {
    PlayerWindow player(PlayerWindow::Mode::Answers);
    auto codes = StandardCodes();
    codes[1] = codes[0];  // volume down on volume up's combination
    codes[6] = codes[5];  // previous track on next track's
    Start(codes);

    keyboard.FocusOtherApplication();
    ASSERT_TRUE(keyboard.Press(KeysOf({0, 5})));
    EXPECT_EQ(TakeEvents(), (Events{"volume 30655", "player 40048 0"}));

    // The same after Apply, with the later row changed back to a combination of its own.
    form().HotKeyVolumeDown.SetHotKey(kStandard[1].code);
    form().OptionsButtonOkClick();
    sound().CurrentVolume = 30000;
    ASSERT_TRUE(keyboard.Press(KeysOf({0, 1, 5})));
    EXPECT_EQ(TakeEvents(), (Events{"volume 30655", "volume 30000", "player 40048 0"}));
}

// Registrations the program asks for, passed on to the real calls.
std::vector<UINT> registeredIds;
std::vector<std::string> hotKeyCalls;
BOOL WINAPI SpyRegisterHotKey(HWND window, int id, UINT modifiers, UINT key) {
    registeredIds.push_back(static_cast<UINT>(id));
    hotKeyCalls.push_back("register " + std::to_string(id));
    return RegisterHotKey(window, id, modifiers, key);
}
BOOL WINAPI SpyUnregisterHotKey(HWND window, int id) {
    hotKeyCalls.push_back("unregister " + std::to_string(id));
    return UnregisterHotKey(window, id);
}

TEST_F(HotKeys, AChangedCombinationActsOnlyAfterApplyAndTheOldOneStops) {
    Start(StandardCodes());
    keyboard.FocusOtherApplication();

    form().HotKeyVolumeUp.SetHotKey(0xC021);  // ctrl+alt+Prior
    ASSERT_TRUE(keyboard.Press(L"ctrl+alt+Prior ctrl+alt+Up"));
    EXPECT_EQ(TakeEvents(), (Events{"volume 30655"}));

    hotKeyCalls.clear();
    {
        SeamSwap<decltype(seams::HotKeys.Register)> r(seams::HotKeys.Register, SpyRegisterHotKey);
        SeamSwap<decltype(seams::HotKeys.Unregister)> u(seams::HotKeys.Unregister, SpyUnregisterHotKey);
        form().OptionsButtonOkClick();
    }
    // Every row gives its combination back before it takes one again. (Wine would replace a
    // registration under the same identifier by itself; Windows would keep the old one too.)
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const std::string id = std::to_string(HotKeyIds()[row]);
        const auto unregister = std::find(hotKeyCalls.begin(), hotKeyCalls.end(), "unregister " + id);
        const auto reregister = std::find(hotKeyCalls.begin(), hotKeyCalls.end(), "register " + id);
        EXPECT_TRUE(unregister < reregister && reregister != hotKeyCalls.end()) << row;
    }
    keyboard.FocusOtherApplication();
    EXPECT_FALSE(Taken(kStandard[0].code));
    ASSERT_TRUE(keyboard.Press(L"ctrl+alt+Up ctrl+alt+Prior"));
    EXPECT_EQ(TakeEvents(), (Events{"volume 31310"}));
}

TEST_F(HotKeys, ApplyLetsRowsTradeCombinations) {
    Start(StandardCodes());
    form().HotKeyVolumeUp.SetHotKey(kStandard[1].code);
    form().HotKeyVolumeDown.SetHotKey(kStandard[0].code);
    form().OptionsButtonOkClick();

    keyboard.FocusOtherApplication();
    ASSERT_TRUE(keyboard.Press(KeysOf({1, 0})));
    EXPECT_EQ(TakeEvents(), (Events{"volume 30655", "volume 30000"}));
}


TEST_F(HotKeys, ARowWithoutAKeyRegistersNothing) {
    registeredIds.clear();
    SeamSwap<decltype(seams::HotKeys.Register)> spy(seams::HotKeys.Register, SpyRegisterHotKey);
    auto codes = StandardCodes();
    codes[2] = 0;       // no hot key
    codes[4] = 0x6000;  // modifiers without a key
    Start(codes);

    EXPECT_EQ(registeredIds, (std::vector<UINT>{HotKeyIds()[0], HotKeyIds()[1], HotKeyIds()[3], HotKeyIds()[5],
                                                HotKeyIds()[6], HotKeyIds()[7], HotKeyIds()[8], HotKeyIds()[9],
                                                HotKeyIds()[10], HotKeyIds()[11], HotKeyIds()[12]}));
    EXPECT_NE(HotKeyIds()[2], 0u);  // the row keeps its identifier for a later combination
    EXPECT_FALSE(form().RegisterHotKeyRow(2, 0));
    EXPECT_TRUE(boxes.Boxes.empty());

    // A combination given to the row later works.
    form().HotKeyVolumeMute.SetHotKey(kStandard[2].code);
    form().OptionsButtonOkClick();
    keyboard.FocusOtherApplication();
    ASSERT_TRUE(keyboard.Press(KeysOf({2})));
    EXPECT_EQ(TakeEvents(), (Events{"mute on"}));
}

TEST_F(HotKeys, AfterAHundredAppliesTheExitRoutineLeavesNoAtom) {
    Start(StandardCodes());
    const auto ids = HotKeyIds();
    for (int i = 0; i < 100; ++i) form().OptionsButtonOkClick();
    EXPECT_EQ(HotKeyIds(), ids);
    for (int row = 0; row < kHotKeyRowCount; ++row) EXPECT_TRUE(Taken(kStandard[row].code)) << row;

    form().FileExitItem1Click();
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        EXPECT_EQ(GlobalFindAtomW(kHotKeyRows[row].atomName), 0) << row;
        EXPECT_FALSE(Taken(kStandard[row].code)) << row;
    }
    EXPECT_EQ(HotKeyIds(), ids);  // identifiers are kept after the release
}

TEST_F(HotKeys, TheExitRoutineRunTwiceDeletesNoReferenceItDoesNotHold) {
    // Someone else holds one reference of each name; it must survive the program.
    for (const auto& row : kHotKeyRows) ASSERT_NE(GlobalAddAtomW(row.atomName), 0);
    Start(StandardCodes());
    form().OptionsButtonOkClick();
    form().OptionsButtonOkClick();

    form().FileExitItem1Click();
    form().FileExitItem1Click();
    DestroyWindow(form().Handle);  // FormDestroy runs it a third time
    for (const auto& row : kHotKeyRows) {
        const ATOM atom = GlobalFindAtomW(row.atomName);
        EXPECT_NE(atom, 0) << Narrow(row.atomName);
        GlobalDeleteAtom(atom);
        EXPECT_EQ(GlobalFindAtomW(row.atomName), 0) << Narrow(row.atomName);
    }
}

TEST_F(HotKeys, EditingAFieldSuspendsTheHotKeysUntilTheFocusLeavesTheFields) {
    Start(StandardCodes());
    form().ShowOptionsWindow();
    SetFocus(form().HotKeyReboot.Handle);
    Keyboard::Settle();
    ASSERT_EQ(GetFocus(), form().HotKeyReboot.Handle);

    // Another row's combination and the restart combination itself go into the field.
    // (Had a hot key taken them, the field would never show them.)
    TForm1& f = form();
    ASSERT_TRUE(keyboard.Type(KeysOf({0}), [&] { return f.HotKeyReboot.HotKey() == kStandard[0].code; }));
    ASSERT_TRUE(keyboard.Type(KeysOf({3}), [&] { return f.HotKeyReboot.HotKey() == kStandard[3].code; }));
    EXPECT_EQ(TakeEvents(), Events{});

    // On to the next field: nothing comes back in between.
    registeredIds.clear();
    {
        SeamSwap<decltype(seams::HotKeys.Register)> spy(seams::HotKeys.Register, SpyRegisterHotKey);
        SetFocus(form().HotKeyShutdown.Handle);
        Keyboard::Settle();
        EXPECT_TRUE(registeredIds.empty());
        for (const auto& c : kStandard) EXPECT_FALSE(Taken(c.code)) << c.code;
        ASSERT_TRUE(keyboard.Type(KeysOf({3}), [&] { return f.HotKeyShutdown.HotKey() == kStandard[3].code; }));
        EXPECT_EQ(TakeEvents(), Events{});

        // Leaving the fields brings back the combinations last applied, not what the fields show.
        SetFocus(form().OptionsButtonOk.Handle);
        Keyboard::Settle();
        EXPECT_EQ(registeredIds, std::vector<UINT>(HotKeyIds().begin(), HotKeyIds().end()));
    }
    for (const auto& c : kStandard) EXPECT_TRUE(Taken(c.code)) << c.code;
    ASSERT_TRUE(keyboard.Press(KeysOf({0, 3})));
    EXPECT_EQ(TakeEvents(), (Events{"volume 30655", "mixer close", "tray delete", "exit 18 reason 0"}));
}

TEST_F(HotKeys, HidingTheWindowFromAFieldBringsTheHotKeysBack) {
    Start(StandardCodes());
    form().ShowOptionsWindow();
    SetFocus(form().HotKeyVolumeUp.Handle);
    PumpMessages();
    EXPECT_FALSE(Taken(kStandard[0].code));

    form().OptionsButtonCancelClick();
    PumpMessages();
    for (const auto& c : kStandard) EXPECT_TRUE(Taken(c.code)) << c.code;
}

TEST_F(HotKeys, ApplyWhileAFieldIsFocusedWaitsForTheFocusToLeave) {
    Start(StandardCodes());
    form().ShowOptionsWindow();
    SetFocus(form().HotKeyVolumeUp.Handle);
    PumpMessages();
    form().HotKeyVolumeUp.SetHotKey(0xC021);
    form().RegisterHotKeys();  // Apply's registration, with the focus still in the field
    EXPECT_FALSE(Taken(0xC021));

    SetFocus(form().OptionsButtonCancel.Handle);
    PumpMessages();
    EXPECT_TRUE(Taken(0xC021));
    EXPECT_FALSE(Taken(kStandard[0].code));
}

TEST_F(HotKeys, TheExitRoutineDuringAnEditLeavesNothingToComeBack) {
    Start(StandardCodes());
    form().ShowOptionsWindow();
    SetFocus(form().HotKeyVolumeUp.Handle);
    PumpMessages();
    form().FileExitItem1Click();
    SetFocus(form().OptionsButtonOk.Handle);
    PumpMessages();
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        EXPECT_FALSE(Taken(kStandard[row].code)) << row;
        EXPECT_EQ(GlobalFindAtomW(kHotKeyRows[row].atomName), 0) << row;
    }
}

TEST_F(HotKeys, TheTrackKeysSendExactlyThePlayersCommands) {
    PlayerWindow player(PlayerWindow::Mode::Answers);
    Start(StandardCodes());
    Post(5);
    Post(6);
    EXPECT_EQ(TakeEvents(), (Events{"player 40048 0", "player 40044 0"}));
}

struct PlayerCalls {
    std::vector<std::wstring> lookups;
    std::vector<HWND> sentTo;
    UINT flags = 0, timeout = 0;
};
PlayerCalls playerCalls;

HWND WINAPI SpyFindWindow(LPCWSTR className, LPCWSTR title) {
    playerCalls.lookups.push_back(std::wstring(className ? className : L"<null>") + L"|" +
                                  (title ? title : L"<null>"));
    return FindWindowW(className, title);
}

LRESULT WINAPI SpySend(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                       PDWORD_PTR result) {
    playerCalls.sentTo.push_back(window);
    playerCalls.flags = flags;
    playerCalls.timeout = timeout;
    return SendMessageTimeoutW(window, msg, wParam, lParam, flags, timeout, result);
}

TEST_F(HotKeys, EveryHotKeyLooksForThePlayerFirstAndWithoutOneNothingIsSent) {
    playerCalls = {};
    SeamSwap<decltype(seams::Player.FindWindow)> find(seams::Player.FindWindow, SpyFindWindow);
    SeamSwap<decltype(seams::Player.SendMessageTimeout)> send(seams::Player.SendMessageTimeout, SpySend);
    Start(StandardCodes());
    for (int row : {0, 5, 6}) Post(row);
    EXPECT_EQ(playerCalls.lookups, (std::vector<std::wstring>(3, L"Winamp v1.x|<null>")));
    EXPECT_TRUE(playerCalls.sentTo.empty());
    EXPECT_EQ(TakeEvents(), Events{"volume 30655"});
}

TEST_F(HotKeys, AHungPlayerDoesNotHoldTheProgramBeyondTheBound) {
    playerCalls = {};
    SeamSwap<decltype(seams::Player.SendMessageTimeout)> send(seams::Player.SendMessageTimeout, SpySend);
    PlayerWindow player(PlayerWindow::Mode::Hangs);
    Start(StandardCodes());
    form().WMHotKey(HotKeyIds()[5]);
    // Back here while the player still sits blocked: the send gave up on it.
    EXPECT_TRUE(player.StillBlocked());
    ASSERT_EQ(playerCalls.sentTo, std::vector<HWND>{player.Handle()});
    EXPECT_TRUE(playerCalls.flags & SMTO_ABORTIFHUNG);
    EXPECT_GT(playerCalls.timeout, 0u);
    EXPECT_LE(playerCalls.timeout, 10000u);
    // The send that gave up is recorded for the report.
    ASSERT_GT(RecentFailures.Count(), 0u);
    EXPECT_STREQ(RecentFailures.Recent(0).call, "SendMessageTimeout player");
    // The program goes on handling its keys.
    Post(0);
    EXPECT_EQ(TakeEvents(), Events{"volume 30655"});
}

TEST_F(HotKeys, RestartAndShutDownKeysTearDownFirstAndStayResidentWhenRefused) {
    const struct {
        int row;
        const char* exit;
    } cases[] = {{3, "exit 18 reason 0"}, {4, "exit 17 reason 0"}};
    Start(StandardCodes());
    for (const auto& c : cases) {
        Post(c.row);
        EXPECT_EQ(TakeEvents(), (Events{"mixer close", "tray delete", c.exit})) << c.row;
        EXPECT_FALSE(Application.Terminated()) << c.row;
        EXPECT_TRUE(IsWindow(form().Handle)) << c.row;
        for (int row = 0; row < kHotKeyRowCount; ++row) {
            EXPECT_TRUE(Taken(kStandard[row].code)) << c.row << " " << row;
            EXPECT_EQ(GlobalFindAtomW(kHotKeyRows[row].atomName), HotKeyIds()[row]) << c.row << " " << row;
        }
    }
}

TEST_F(HotKeys, AnIdentifierOfNoRowDoesNothing) {
    PlayerWindow player(PlayerWindow::Mode::Answers);
    Start(StandardCodes());
    for (WPARAM id : {WPARAM{0}, WPARAM{1}, static_cast<WPARAM>(-1), static_cast<WPARAM>(-2)}) {
        PostMessageW(form().Handle, WM_HOTKEY, id, 0);
    }
    PumpMessages();
    EXPECT_EQ(TakeEvents(), Events{});
}

// ---- rows 8 and 9, and the track keys for players other than Winamp ----------------------
// What the program sends as media keys: "key B0 down", "key B0 up" per input, one call per line.
std::vector<std::string> mediaKeyCalls;
bool SendInputInjects = true;  // false: a window of higher integrity is in front
UINT WINAPI RecordSendInput(UINT count, LPINPUT inputs, int size) {
    std::string call;
    for (UINT i = 0; i < count; ++i) {
        const KEYBDINPUT& k = inputs[i].ki;
        char text[64];
        wsprintfA(text, "%s%s %X %s%s", call.empty() ? "" : ", ", inputs[i].type == INPUT_KEYBOARD ? "key" : "?",
                  k.wVk, (k.dwFlags & KEYEVENTF_KEYUP) ? "up" : "down",
                  (k.dwFlags & KEYEVENTF_EXTENDEDKEY) ? " extended" : "");
        call += text;
    }
    mediaKeyCalls.push_back(call + (size == static_cast<int>(sizeof(INPUT)) ? "" : " (wrong size)"));
    return SendInputInjects ? count : 0;
}

// The modifiers the user holds while the hot key fires, as the system tells them.
std::vector<int> HeldKeys;
SHORT WINAPI HeldKeyState(int key) {
    return std::find(HeldKeys.begin(), HeldKeys.end(), key) != HeldKeys.end() ? SHORT(0x8000) : SHORT(0);
}

// Stands in for the system's sound settings object: its creation shows that the row ran.
HRESULT NoPolicyConfig(IPolicyConfig** config) noexcept {
    Record("next device asked");
    *config = nullptr;
    return REGDB_E_CLASSNOTREG;
}

class HotKeysBeyondTheSeven : public HotKeys {
protected:
    void SetUp() override {
        HotKeys::SetUp();
        mediaKeyCalls.clear();
        HeldKeys.clear();
        SendInputInjects = true;
    }
    SeamSwap<decltype(seams::Player.SendInput)> sendInput{seams::Player.SendInput, RecordSendInput};
    SeamSwap<decltype(seams::Player.GetAsyncKeyState)> keyState{seams::Player.GetAsyncKeyState, HeldKeyState};
    SeamSwap<decltype(seams::OutputDevices.CreatePolicyConfig)> policy{seams::OutputDevices.CreatePolicyConfig,
                                                                       NoPolicyConfig};
};

TEST_F(HotKeysBeyondTheSeven, RowsEightAndNineRegisterAndFireFromTheirOwnAtoms) {
    PlayerWindow player(PlayerWindow::Mode::Answers);
    Start(StandardCodes());
    for (int row : {7, 8}) {
        EXPECT_NE(HotKeyIds()[row], 0u) << row;
        EXPECT_EQ(HotKeyIds()[row], GlobalFindAtomW(kHotKeyRows[row].atomName)) << row;
        EXPECT_EQ(std::count(HotKeyIds().begin(), HotKeyIds().end(), HotKeyIds()[row]), 1) << row;
    }
    keyboard.FocusOtherApplication();
    ASSERT_TRUE(keyboard.Press(KeysOf({7, 8, 0})));
    EXPECT_EQ(TakeEvents(), (Events{"player 40046 0", "next device asked", "volume 30655"}));
    EXPECT_TRUE(mediaKeyCalls.empty());
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(HotKeysBeyondTheSeven, RowsTradeCombinationsWithTheDesignedOnes) {
    PlayerWindow player(PlayerWindow::Mode::Answers);
    Start(StandardCodes());
    form().HotKeyVolumeUp.SetHotKey(kStandard[7].code);
    form().HotKeyPlayPause.SetHotKey(kStandard[8].code);
    form().HotKeyNextDevice.SetHotKey(kStandard[0].code);
    form().OptionsButtonOkClick();

    keyboard.FocusOtherApplication();
    ASSERT_TRUE(keyboard.Press(KeysOf({7, 8, 0})));
    EXPECT_EQ(TakeEvents(), (Events{"volume 30655", "player 40046 0", "next device asked"}));
}

TEST_F(HotKeysBeyondTheSeven, WithAWinampWindowOnlyItsCommandsArriveAndNoKeyIsSent) {
    PlayerWindow player(PlayerWindow::Mode::Answers);
    Start(StandardCodes());
    for (int row : {5, 6, 7}) Post(row);
    EXPECT_EQ(TakeEvents(), (Events{"player 40048 0", "player 40044 0", "player 40046 0"}));
    EXPECT_TRUE(mediaKeyCalls.empty());
}

TEST_F(HotKeysBeyondTheSeven, WithoutAWinampWindowEachPressSendsOneMediaKey) {
    Start(StandardCodes());
    ASSERT_EQ(FindWindowW(kPlayerWindowClass, nullptr), nullptr);
    for (int row : {5, 6, 7, 5}) Post(row);
    EXPECT_EQ(mediaKeyCalls, (std::vector<std::string>{
                                 "key B0 down extended, key B0 up extended",  // next track
                                 "key B1 down extended, key B1 up extended",  // previous track
                                 "key B3 down extended, key B3 up extended",  // play/pause
                                 "key B0 down extended, key B0 up extended",
                             }));
    EXPECT_EQ(TakeEvents(), Events{});

    // Unticked, the track keys do nothing without Winamp, as designed.
    mediaKeyCalls.clear();
    form().CheckBoxAnyPlayer.SetChecked(false);
    for (int row : {5, 6, 7}) Post(row);
    EXPECT_TRUE(mediaKeyCalls.empty());
}

TEST_F(HotKeysBeyondTheSeven, TheMediaKeyGoesBareWithTheHeldModifiersLetGoAndPutBack) {
    Start(StandardCodes());
    const struct {
        std::vector<int> held;
        int row;
        const char* sent;
    } cases[] = {
        {{VK_LCONTROL, VK_LMENU}, 5,
         "key A2 up, key A4 up, key B0 down extended, key B0 up extended, key A2 down, key A4 down, "
         "key E8 down, key E8 up"},  // Alt put back: its later release alone must not open a menu
        {{VK_RSHIFT}, 7, "key A1 up, key B3 down extended, key B3 up extended, key A1 down"},
        {{VK_RCONTROL, VK_RWIN}, 6,
         "key A3 up extended, key 5C up extended, key B1 down extended, key B1 up extended, key A3 down extended, "
         "key 5C down extended, key E8 down, key E8 up"},
        {{}, 5, "key B0 down extended, key B0 up extended"},
    };
    for (const auto& c : cases) {
        HeldKeys = c.held;
        mediaKeyCalls.clear();
        Post(c.row);
        EXPECT_EQ(mediaKeyCalls, std::vector<std::string>{c.sent});
    }
    // A window of higher integrity in front takes nothing injected: nothing else is done or said.
    SendInputInjects = false;
    HeldKeys = {VK_LCONTROL};
    mediaKeyCalls.clear();
    Post(5);
    EXPECT_EQ(mediaKeyCalls.size(), 1u);
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(HotKeysBeyondTheSeven, MediaKeysAreNeverTakenAsHotKeys) {
    registeredIds.clear();
    SeamSwap<decltype(seams::HotKeys.Register)> spy(seams::HotKeys.Register, SpyRegisterHotKey);
    auto codes = StandardCodes();
    codes[5] = 0xB0;           // the media next-track key itself
    codes[7] = 0x4000 | 0xB3;  // Ctrl + play/pause
    codes[0] = 0xB1;
    Start(codes);
    for (int row : {0, 5, 7}) {
        EXPECT_EQ(std::count(registeredIds.begin(), registeredIds.end(), HotKeyIds()[row]), 0) << row;
        EXPECT_FALSE(form().RegisterHotKeyRow(row, codes[row])) << row;
        EXPECT_FALSE(form().HotKeyRowMarked(row)) << row;
    }
    EXPECT_EQ(std::count(registeredIds.begin(), registeredIds.end(), HotKeyIds()[1]), 1);
}

TEST_F(HotKeysBeyondTheSeven, EditingAFieldOfThePageMoreSuspendsEveryRow) {
    Start(StandardCodes());
    form().ShowOptionsWindow();
    form().PageControlOptions.SetActivePageIndex(3);
    SetFocus(form().HotKeyNextDevice.Handle);
    PumpMessages();
    ASSERT_EQ(GetFocus(), form().HotKeyNextDevice.Handle);
    for (const auto& c : kStandard) EXPECT_FALSE(Taken(c.code)) << c.code;
    SetFocus(form().HotKeyVolumeUp.Handle);  // a field of the first page: still withdrawn
    PumpMessages();
    for (const auto& c : kStandard) EXPECT_FALSE(Taken(c.code)) << c.code;
    SetFocus(form().OptionsButtonOk.Handle);
    PumpMessages();
    for (const auto& c : kStandard) EXPECT_TRUE(Taken(c.code)) << c.code;
    form().HideOptionsWindow();
}

// ---- a combination another program holds is marked on its label -----------------------
struct TipSearch {
    HWND owner, found;
};

BOOL CALLBACK FindTip(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<TipSearch*>(data);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0 || GetWindow(window, GW_OWNER) != search.owner) return TRUE;
    // The hot key fields' tip has the fields themselves as its tools; this one has places.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    if (SendMessageW(window, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) && (tool.uFlags & TTF_IDISHWND)) return TRUE;
    search.found = window;
    return FALSE;
}

// The tool tip of the marked labels: a window of the main window's thread that it owns, whose
// tools are the labels' places.
HWND TakenTip(const TForm1& form) {
    TipSearch search{form.Handle, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindTip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The colour the label is drawn in, as its parent asks the window for it.
COLORREF LabelTextColor(const TControl& label) {
    const HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    const LRESULT brush = SendMessageW(GetParent(label.Handle), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(label.Handle));
    const COLORREF color = brush ? GetTextColor(dc) : CLR_INVALID;
    DeleteDC(dc);
    return color;
}

// The tool tip texts shown over the labels' places, in their parents, by row.
std::vector<std::pair<int, std::wstring>> TakenTips(const TForm1& form) {
    std::vector<std::pair<int, std::wstring>> tips;
    const HWND tip = TakenTip(form);
    if (!tip) return tips;
    const auto count = static_cast<UINT>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    for (UINT i = 0; i < count; ++i) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        if (!SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool))) continue;
        wchar_t text[80] = {};
        tool.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
        tips.emplace_back(static_cast<int>(tool.uId), text);
    }
    return tips;
}

using Tips = std::vector<std::pair<int, std::wstring>>;
constexpr COLORREF kWarning = RGB(192, 0, 0);

TEST_F(HotKeys, ACombinationHeldByAnotherProgramMarksItsLabelUntilAFreeOneRegisters) {
    const auto codes = StandardCodes();
    {
        OtherProgramHolding other(kStandard[2].code);
        ASSERT_TRUE(other.Holding());
        OtherProgramHolding another(kStandard[8].code);
        ASSERT_TRUE(another.Holding());
        Start(codes);
        // The marks found at start-up show on the page "More" when its first show makes it.
        form().MakeMorePage();
        EXPECT_TRUE(boxes.Boxes.empty());  // no message box: the display says it (below)
        for (int row = 0; row < kHotKeyRowCount; ++row) {
            EXPECT_EQ(form().HotKeyRowMarked(row), row == 2 || row == 8) << row;
            EXPECT_EQ(LabelTextColor(form().HotKeyLabel(row)) == kWarning, row == 2 || row == 8) << row;
        }
        EXPECT_EQ(TakenTips(form()), (Tips{{2, L"Занято другой программой"}, {8, L"Занято другой программой"}}));
        form().ComboBox1.SetItemIndex(1);
        form().ComboBox1Change();
        EXPECT_EQ(TakenTips(form()), (Tips{{2, L"Used by another program"}, {8, L"Used by another program"}}));

        form().ShowOptionsWindow();
        RedrawWindow(form().Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages(300);
        EXPECT_TRUE(SaveWindowShot(form().Handle, ArtifactPath(L"options-en-page1-taken.bmp")));
        form().HideOptionsWindow();

        // Another Apply while the other programs still hold them: still marked.
        form().OptionsButtonOkClick();
        EXPECT_TRUE(form().HotKeyRowMarked(2));
        EXPECT_TRUE(form().HotKeyRowMarked(8));

        // A free combination for the mute row clears its mark at the next Apply.
        form().HotKeyVolumeMute.SetHotKey(0xC021);  // ctrl+alt+Prior
        form().OptionsButtonOkClick();
        EXPECT_FALSE(form().HotKeyRowMarked(2));
        EXPECT_NE(LabelTextColor(form().LabelVolumeMute), kWarning);
        EXPECT_EQ(TakenTips(form()), (Tips{{8, L"Used by another program"}}));
    }
    // The other program has gone: the next registration of the row succeeds and clears it.
    form().OptionsButtonOkClick();
    EXPECT_FALSE(form().HotKeyRowMarked(8));
    EXPECT_EQ(TakenTips(form()), Tips{});
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(HotKeys, ARowLeftWithoutAKeyLosesItsMark) {
    OtherProgramHolding other(kStandard[4].code);
    ASSERT_TRUE(other.Holding());
    Start(StandardCodes());
    ASSERT_TRUE(form().HotKeyRowMarked(4));
    form().HotKeyShutdown.SetHotKey(0);
    form().OptionsButtonOkClick();
    EXPECT_FALSE(form().HotKeyRowMarked(4));
}

TEST_F(HotKeys, ACombinationGivenToTwoRowsMarksTheLaterWithTheRowThatHasIt) {
    // The volume-up combination given to the four newest rows as well.
    auto codes = StandardCodes();
    for (int row = kHotKeyRowCount - 4; row < kHotKeyRowCount; ++row) codes[row] = codes[0];
    Start(codes);
    form().MakeMorePage();
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const bool double_ = row >= kHotKeyRowCount - 4;
        EXPECT_EQ(form().HotKeyRowMarked(row), double_) << row;
        EXPECT_EQ(LabelTextColor(form().HotKeyLabel(row)) == kWarning, double_) << row;
        EXPECT_FALSE(form().HotKeys.TakenElsewhere(row)) << row;  // the user's own double
    }
    const Tips russian{{9, L"Уже задано для: Увеличить громкость"},
                       {10, L"Уже задано для: Увеличить громкость"},
                       {11, L"Уже задано для: Увеличить громкость"},
                       {12, L"Уже задано для: Увеличить громкость"}};
    EXPECT_EQ(TakenTips(form()), russian);
    EXPECT_FALSE(form().Osd.Shown()) << "a double is no other program's doing";
    form().ComboBox1.SetItemIndex(1);
    form().ComboBox1Change();
    EXPECT_EQ(TakenTips(form())[0], (std::pair<int, std::wstring>{9, L"Already given to: Increase volume"}));

    // A double of a designed row on the first page is marked the same way; the row given a free
    // combination loses its mark.
    form().HotKeyWinampPrev.SetHotKey(codes[1]);
    for (int row = kHotKeyRowCount - 4; row < kHotKeyRowCount; ++row) form().HotKeyField(row).SetHotKey(0);
    form().HotKeyAppMute.SetHotKey(codes[0]);
    form().OptionsButtonOkClick();
    Tips tips = TakenTips(form());  // in the order the labels were marked
    std::sort(tips.begin(), tips.end());
    EXPECT_EQ(tips, (Tips{{6, L"Already given to: Decrease volume"}, {12, L"Already given to: Increase volume"}}));
    form().HotKeyAppMute.SetHotKey(0x604D);
    form().OptionsButtonOkClick();
    EXPECT_FALSE(form().HotKeyRowMarked(12));
    EXPECT_EQ(TakenTips(form()), (Tips{{6, L"Already given to: Decrease volume"}}));
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(HotKeys, ACombinationHeldAtStartUpIsSaidOnceAndTriedAgainWithANewTaskbar) {
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    {
        OtherProgramHolding other(kStandard[3].code);
        ASSERT_TRUE(other.Holding());
        Start(StandardCodes());
        ASSERT_TRUE(form().HotKeyRowMarked(3));
        // The display names the combination as the field shows it, and where to choose another.
        ASSERT_TRUE(form().Osd.Shown());
        const std::wstring name = TForm1::HotKeyCombinationName(kStandard[3].code);
        EXPECT_EQ(std::count(name.begin(), name.end(), L'+'), 2) << Narrow(name);
        EXPECT_EQ(form().Osd.Content().deviceName, name);
        EXPECT_EQ(form().Osd.Content().message, L"Занято другой программой: выберите другое в Опциях");
        SaveWindowShot(form().Osd.Handle(), ArtifactPath(L"osd-ru-hotkey-held.bmp"));
        form().Osd.Hide();

        // Still held when the taskbar comes: tried again, still marked, and not said again.
        SendMessageW(form().Handle, taskbarCreated, 0, 0);
        EXPECT_TRUE(form().HotKeyRowMarked(3));
        EXPECT_FALSE(form().HotKeys.Registered(3));
        EXPECT_FALSE(form().Osd.Shown());
    }
    // Let go (a program started at log-on gave it back): the new taskbar brings it in.
    SendMessageW(form().Handle, taskbarCreated, 0, 0);
    EXPECT_TRUE(form().HotKeys.Registered(3));
    EXPECT_FALSE(form().HotKeyRowMarked(3));
    EXPECT_TRUE(Taken(kStandard[3].code));
    EXPECT_FALSE(form().Osd.Shown());
    for (int row = 0; row < kHotKeyRowCount; ++row) EXPECT_TRUE(form().HotKeys.Registered(row)) << row;
}

TEST_F(HotKeys, NothingIsSaidAtStartUpWhenEveryCombinationIsFree) {
    Start(StandardCodes());
    EXPECT_FALSE(form().Osd.Shown());
}

}  // namespace
}  // namespace sonaro::testing
