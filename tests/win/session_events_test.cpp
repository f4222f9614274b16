// Sleep, lock and remote sessions: the notifications the system sends when the computer resumes
// and when the user returns to the session bring back the hot keys (each held once), the tray
// icon the shell lost, and nothing else. The hot keys run against a recording system that keeps
// a second registration under the same window and identifier, as Windows does.
#include "test_support.h"  // windows.h first

#include <wtsapi32.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hotkeys/hotkey_code.h"
#include "hotkeys/hotkeys.h"

namespace sonaro::testing {
namespace {

// ---- a recording system for the hot keys ----------------------------------------------------
struct HotKeySystem {
    std::map<std::wstring, int> atomReferences;
    std::map<std::pair<HWND, int>, std::vector<UINT>> held;  // the combinations under each identifier
    std::vector<UINT> takenByOthers;                        // MAKELONG(modifiers, key)
    std::vector<std::string> calls;                          // "register <id>", "unregister <id>"

    int Held(HWND window, uint32_t id) const {
        const auto found = held.find({window, static_cast<int>(id)});
        return found == held.end() ? 0 : static_cast<int>(found->second.size());
    }
};
HotKeySystem Keys;

ATOM WINAPI AddAtom(LPCWSTR name) {
    ++Keys.atomReferences[name];
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (lstrcmpiW(name, kHotKeyRows[row].atomName) == 0) return static_cast<ATOM>(0xC100 + row);
    }
    return 0;
}

ATOM WINAPI DeleteAtom(ATOM atom) {
    const int row = atom - 0xC100;
    if (row >= 0 && row < kHotKeyRowCount) --Keys.atomReferences[kHotKeyRows[row].atomName];
    return 0;
}

BOOL WINAPI Register(HWND window, int id, UINT modifiers, UINT key) {
    Keys.calls.push_back("register " + std::to_string(id));
    const UINT combination = MAKELONG(modifiers, key);
    for (UINT taken : Keys.takenByOthers) {
        if (taken == combination) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    Keys.held[{window, id}].push_back(combination);
    return TRUE;
}

BOOL WINAPI Unregister(HWND window, int id) {
    Keys.calls.push_back("unregister " + std::to_string(id));
    auto& under = Keys.held[{window, id}];
    if (under.empty()) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    under.pop_back();
    return TRUE;
}

// ---- power and session notifications that are no return to the session -------------------
const SystemNotification kOthers[] = {
    {"going to sleep", WM_POWERBROADCAST, PBT_APMSUSPEND},
    {"power status", WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE},
    {"lock", WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK},
    {"console disconnect", WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT},
    {"remote disconnect", WM_WTSSESSION_CHANGE, WTS_REMOTE_DISCONNECT},
    {"log-on", WM_WTSSESSION_CHANGE, WTS_SESSION_LOGON},
};

constexpr std::array<uint16_t, kHotKeyRowCount> kCodes{0xC026, 0xC028, 0xE04D, 0xC024, 0xA023,
                                                       0xC027, 0x207A, 0xC050, 0xC04E, 0xC04D,
                                                       0x6026, 0x6028, 0x604D};

class SessionEvents : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Keys = HotKeySystem{};
        for (int row = 0; row < kHotKeyRowCount; ++row) form().HotKeyField(row).SetHotKey(kCodes[row]);
        form().RegisterHotKeys();  // as at start-up
        form().AddTrayIcon();
        Keys.calls.clear();
        TrayRecorder::Calls.clear();
    }
    void TearDown() override {
        form().ReleaseHotKeys();
        MainWindowTest::TearDown();
    }

    // Every row held exactly once with its code, and one reference of every row's atom.
    void ExpectEveryRowHeldOnce(const char* what, const std::array<uint16_t, kHotKeyRowCount>& codes = kCodes) {
        for (int row = 0; row < kHotKeyRowCount; ++row) {
            EXPECT_EQ(Keys.atomReferences[kHotKeyRows[row].atomName], 1) << what << ", row " << row;
            ASSERT_EQ(Keys.Held(form().Handle, form().HotKeys.HotKeyIds[row]), 1) << what << ", row " << row;
            const HotKeyRegistration r = RegistrationForCode(codes[row]);
            const auto& under = Keys.held[std::make_pair(form().Handle, static_cast<int>(form().HotKeys.HotKeyIds[row]))];
            EXPECT_EQ(under[0], static_cast<UINT>(MAKELONG(r.modifiers, r.key))) << what << ", row " << row;
        }
    }

    SeamSwap<decltype(seams::HotKeys.AddAtom)> addAtom{seams::HotKeys.AddAtom, AddAtom};
    SeamSwap<decltype(seams::HotKeys.DeleteAtom)> deleteAtom{seams::HotKeys.DeleteAtom, DeleteAtom};
    SeamSwap<decltype(seams::HotKeys.Register)> registerKey{seams::HotKeys.Register, Register};
    SeamSwap<decltype(seams::HotKeys.Unregister)> unregisterKey{seams::HotKeys.Unregister, Unregister};
};

TEST_F(SessionEvents, EveryRowIsWithdrawnThenRegisteredOnceWhetherTheSystemKeptItOrNot) {
    for (const bool systemKept : {true, false}) {
        for (const SystemNotification& n : kReturnsToSession) {
            const std::string what = std::string(n.what) + (systemKept ? ", registrations kept" : ", dropped");
            if (!systemKept) Keys.held.clear();  // the system let go of them meanwhile
            Keys.calls.clear();
            SendNotification(form().Handle, n);
            ExpectEveryRowHeldOnce(what.c_str());
            // All withdrawn before any is taken again, so rows cannot trade a combination twice.
            ASSERT_EQ(Keys.calls.size(), 2u * kHotKeyRowCount) << what;
            for (int row = 0; row < kHotKeyRowCount; ++row) {
                EXPECT_EQ(Keys.calls[row], "unregister " + std::to_string(form().HotKeys.HotKeyIds[row])) << what;
                EXPECT_EQ(Keys.calls[kHotKeyRowCount + row], "register " + std::to_string(form().HotKeys.HotKeyIds[row])) << what;
            }
        }
    }
    EXPECT_TRUE(MessageBoxRecorder::Boxes.empty());
}

TEST_F(SessionEvents, OtherPowerAndSessionNotificationsChangeNothing) {
    for (const SystemNotification& n : kOthers) {
        SendNotification(form().Handle, n);
        EXPECT_TRUE(Keys.calls.empty()) << n.what;
        EXPECT_TRUE(TrayRecorder::Calls.empty()) << n.what;
    }
    ExpectEveryRowHeldOnce("after all of them");
}

TEST_F(SessionEvents, TheCombinationsLastAppliedComeBackNotThoseBeingEdited) {
    auto edited = kCodes;
    edited[2] = 0x4000 | 'Q';
    form().HotKeyVolumeMute.SetHotKey(edited[2]);  // changed in the window, not applied
    SendNotification(form().Handle, kReturnsToSession[2]);
    ExpectEveryRowHeldOnce("unlock");
    form().OptionsButtonOkClick();
    SendNotification(form().Handle, kReturnsToSession[0]);
    ExpectEveryRowHeldOnce("resume after Apply", edited);
}

TEST_F(SessionEvents, ACombinationAnotherProgramTookMeanwhileIsLeftAsAtStartUp) {
    const HotKeyRegistration taken = RegistrationForCode(kCodes[4]);
    Keys.held.clear();
    Keys.takenByOthers.push_back(MAKELONG(taken.modifiers, taken.key));
    SendNotification(form().Handle, kReturnsToSession[2]);
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        EXPECT_EQ(Keys.Held(form().Handle, form().HotKeys.HotKeyIds[row]), row == 4 ? 0 : 1) << row;
        EXPECT_EQ(form().HotKeyRowMarked(row), row == 4) << row;  // on its label only
    }
    EXPECT_TRUE(MessageBoxRecorder::Boxes.empty()) << "nothing is reported";

    // Given back later: the next return takes it, and the mark goes.
    Keys.takenByOthers.clear();
    SendNotification(form().Handle, kReturnsToSession[0]);
    ExpectEveryRowHeldOnce("given back");
    EXPECT_FALSE(form().HotKeyRowMarked(4));
}

TEST_F(SessionEvents, WhileAFieldIsBeingEditedTheHotKeysStayWithdrawn) {
    form().SuspendHotKeys();
    SendNotification(form().Handle, kReturnsToSession[2]);
    for (int row = 0; row < kHotKeyRowCount; ++row) EXPECT_EQ(Keys.Held(form().Handle, form().HotKeys.HotKeyIds[row]), 0) << row;
    form().ResumeHotKeys();
    ExpectEveryRowHeldOnce("after the edit");
}

TEST_F(SessionEvents, TheIconComesBackWhenTheShellLostIt) {
    const struct {
        const char* what;
        BOOL modifyAnswer;
        std::vector<DWORD> operations;
    } cases[] = {
        {"the shell still has it", TRUE, {NIM_MODIFY}},
        {"the shell lost it", FALSE, {NIM_MODIFY, NIM_ADD}},
    };
    for (const auto& c : cases) {
        for (const SystemNotification& n : kReturnsToSession) {
            TrayRecorder::Calls.clear();
            TrayRecorder::Answer = [modify = c.modifyAnswer](DWORD operation) {
                return operation == NIM_MODIFY ? modify : TRUE;
            };
            SendNotification(form().Handle, n);
            std::vector<DWORD> operations;
            for (const RecordedTrayCall& call : TrayRecorder::Calls) operations.push_back(call.operation);
            EXPECT_EQ(operations, c.operations) << c.what << ", " << n.what;
            const RecordedTrayCall& last = TrayRecorder::Calls.back();
            EXPECT_EQ(last.window, form().Handle);
            EXPECT_EQ(last.id, 1u);
            EXPECT_EQ(last.callbackMessage, WM_TRAYICON);
            EXPECT_EQ(last.tip.rfind(L"Сонаро 1.2", 0), 0u) << Narrow(last.tip);
        }
    }
}

TEST_F(SessionEvents, AnIconRemovedOnPurposeStaysAway) {
    form().RemoveTrayIcon();  // as the restart hot key does before a refused restart
    TrayRecorder::Calls.clear();
    for (const SystemNotification& n : kReturnsToSession) SendNotification(form().Handle, n);
    EXPECT_TRUE(TrayRecorder::Calls.empty());
}

// ---- asking for the session notifications ---------------------------------------------------
std::vector<std::pair<std::string, HWND>> SessionCalls;
DWORD SessionFlags = 99;
BOOL SessionAnswer = TRUE;

BOOL WINAPI RecordSessionRegistration(HWND window, DWORD flags) {
    SessionCalls.emplace_back("register", window);
    SessionFlags = flags;
    return SessionAnswer;
}

BOOL WINAPI RecordSessionUnregistration(HWND window) {
    SessionCalls.emplace_back("unregister", window);
    return TRUE;
}

class SessionNotification : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SessionCalls.clear();
        SessionFlags = 99;
        SessionAnswer = TRUE;
    }
    SeamSwap<decltype(seams::Session.RegisterNotification)> reg{seams::Session.RegisterNotification,
                                                                 RecordSessionRegistration};
    SeamSwap<decltype(seams::Session.UnregisterNotification)> unreg{seams::Session.UnregisterNotification,
                                                                     RecordSessionUnregistration};
};

using Calls = std::vector<std::pair<std::string, HWND>>;

TEST_F(SessionNotification, StartUpAsksForThisSessionsChangesAndTheEndGivesThemUpOnce) {
    form().FormCreate();
    EXPECT_EQ(SessionCalls, (Calls{{"register", form().Handle}}));
    EXPECT_EQ(SessionFlags, static_cast<DWORD>(NOTIFY_FOR_THIS_SESSION));

    const HWND window = form().Handle;
    form().FormDestroy();
    form().FormDestroy();  // teardown may run again
    DestroyWindow(form().Handle);
    EXPECT_EQ(SessionCalls, (Calls{{"register", window}, {"unregister", window}}));
}

TEST_F(SessionNotification, ARefusedRequestIsNotGivenUp) {
    SessionAnswer = FALSE;  // no terminal services
    form().WatchSessionEvents();
    form().FormDestroy();
    EXPECT_EQ(SessionCalls, (Calls{{"register", form().Handle}}));
}

// At an early autostart the terminal service is not up yet; no timer asks again, the messages
// the program receives anyway do.
TEST_F(SessionNotification, ARefusedRequestIsMadeAgainOnMessagesThatComeAnywayUntilGranted) {
    const HWND w = form().Handle;
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } occasions[] = {
        {"a hot key", WM_HOTKEY, 0xBFFF, 0},  // no row's identifier: nothing else happens
        {"a tray callback", WM_TRAYICON, 1, WM_LBUTTONUP},
        {"a new taskbar", RegisterWindowMessageW(L"TaskbarCreated"), 0, 0},
        {"a power notification", WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0},
        {"a device notification", WM_DEVICECHANGE, 0x0007 /* DBT_DEVNODES_CHANGED */, 0},
    };
    for (const auto& o : occasions) {
        SessionCalls.clear();
        SessionAnswer = FALSE;
        SetLastError(RPC_S_INVALID_BINDING);
        form().WatchSessionEvents();
        SendMessageW(w, o.message, o.wParam, o.lParam);
        SendMessageW(w, WM_NULL, 0, 0);  // no occasion
        EXPECT_EQ(SessionCalls, (Calls{{"register", w}, {"register", w}})) << o.what << ": asked again, once";
        SessionAnswer = TRUE;  // the service is up
        SendMessageW(w, o.message, o.wParam, o.lParam);
        SendMessageW(w, o.message, o.wParam, o.lParam);
        EXPECT_EQ(SessionCalls.size(), 3u) << o.what << ": granted, then never asked again";
        form().StopWatchingSessionEvents();
        EXPECT_EQ(SessionCalls.back().first, "unregister") << o.what;
        // Given up at the end: nothing asks again.
        SessionAnswer = FALSE;
        SendMessageW(w, o.message, o.wParam, o.lParam);
        EXPECT_EQ(SessionCalls.size(), 4u) << o.what;
    }
}

// No fakes: wtsapi32 comes from the system folder and answers for the real window.
TEST(SessionNotificationOnThisSystem, TheSystemLibraryIsFoundAndAnswers) {
    InitApplication();
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(seams::RegisterSessionNotificationOfSystem(window, NOTIFY_FOR_THIS_SESSION)) << GetLastError();
    // Wine's own withdrawal is a stub that answers FALSE; what matters is that it was reached.
    SetLastError(ERROR_SUCCESS);
    if (!seams::UnregisterSessionNotificationOfSystem(window)) {
        EXPECT_NE(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND});
    }
    DestroyWindow(window);
    // Loaded from the system folder, by its full path.
    wchar_t system[MAX_PATH], loaded[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const HMODULE library = GetModuleHandleW(L"wtsapi32.dll");
    ASSERT_NE(library, nullptr);
    ASSERT_GT(GetModuleFileNameW(library, loaded, MAX_PATH), 0u);
    EXPECT_EQ(lstrcmpiW(loaded, (std::wstring(system) + L"\\wtsapi32.dll").c_str()), 0) << Narrow(loaded);
}

}  // namespace
}  // namespace sonaro::testing
