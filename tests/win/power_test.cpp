// Restart and shut-down, entirely through the power seam: under Wine the real
// ExitWindowsEx would end every process of the prefix, this test program included.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "hotkeys/hotkeys.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// No test of this program may ever reach the real call, whichever seams it replaces itself.
BOOL WINAPI ExitWindowsNeverReal(UINT flags, DWORD) {
    // Returns FALSE, so the program sees a refusal and carries on while the test is marked failed.
    ADD_FAILURE() << "the real ExitWindowsEx was about to be called with flags " << flags;
    return FALSE;
}

class NoRealExitWindows : public ::testing::Environment {
public:
    // Environments set up once before any test. Each Power fixture then puts its own fake in place
    // for as long as it lives.
    void SetUp() override { seams::Power.ExitWindowsEx = ExitWindowsNeverReal; }
};

// Registered during static initialization, so it runs whichever tests are selected; gtest takes
// ownership of the environment.
[[maybe_unused]] ::testing::Environment* const kNoRealExitWindows =
    ::testing::AddGlobalTestEnvironment(new NoRealExitWindows);

// ---- a scripted system ------------------------------------------------------------------
const HANDLE kProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
// A handle value only compared, never used: the fakes hand it out and the tests check that the
// same value is adjusted and closed.
const HANDLE kToken = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x7C4));
// Handed out by the lookup fake so the test can check the same LUID reaches the adjust request.
constexpr LUID kShutdownLuid{19, 0};

// Scripted answers and recorded questions, shared by all the fakes. It is reset in SetUp and again
// before each case.
struct System {
    // What it answers.
    bool versionReadable = true;
    OSVERSIONINFOA version{};
    bool tokenOpens = true;
    bool privilegeKnown = true;
    // What GetLastError returns after adjusting. Adjusting itself always succeeds here, so this
    // alone tells a granted privilege from a missing one.
    DWORD errorAfterAdjust = ERROR_SUCCESS;
    // What it was asked.
    std::vector<std::string> calls;
    DWORD versionSize = 0;
    HANDLE processAsked = nullptr;
    DWORD access = 0;
    // Preset to values the program must not leave, so a step that was skipped or got the wrong
    // argument shows. disableAll TRUE and exitReason 99 serve the same purpose.
    bool systemNameGiven = true;
    std::wstring privilegeName;
    HANDLE adjustedToken = nullptr;
    BOOL disableAll = TRUE;
    TOKEN_PRIVILEGES request{};
    DWORD bufferLength = 0;
    bool previousBuffer = false;
    bool returnedLengthZero = false;
    std::vector<HANDLE> closed;
    UINT exitFlags = 0;
    DWORD exitReason = 99;
};
// Global, because the fakes are plain WINAPI functions with no context.
System sys;

// strncpy pads a shorter text with NULs but leaves no terminator when the text fills all 128
// characters, which the version test relies on.
OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor, DWORD build, const char* servicePack) {
    OSVERSIONINFOA v{};
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    v.dwBuildNumber = build;
    std::strncpy(v.szCSDVersion, servicePack, sizeof v.szCSDVersion);
    return v;
}

// Records the size the caller set, expected to be 148 (sizeof OSVERSIONINFOA: five DWORDs and 128
// characters). The record is copied whole, but the caller's size field is put back.
BOOL WINAPI FakeGetVersionEx(LPOSVERSIONINFOA info) {
    sys.calls.push_back("version");
    sys.versionSize = info->dwOSVersionInfoSize;
    if (!sys.versionReadable) return FALSE;
    const DWORD size = info->dwOSVersionInfoSize;
    *info = sys.version;
    info->dwOSVersionInfoSize = size;
    return TRUE;
}

HANDLE WINAPI FakeGetCurrentProcess() {
    sys.calls.push_back("process");
    return kProcess;
}

// Records the process and the access asked for. On failure the token is not written, so nothing is
// left to close.
BOOL WINAPI FakeOpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
    sys.calls.push_back("open token");
    sys.processAsked = process;
    sys.access = access;
    if (!sys.tokenOpens) return FALSE;
    *token = kToken;
    return TRUE;
}

// Records whether a machine name was passed and which privilege was named; a null name is recorded
// as empty.
BOOL WINAPI FakeLookupPrivilegeValue(LPCWSTR systemName, LPCWSTR name, PLUID luid) {
    sys.calls.push_back("lookup");
    sys.systemNameGiven = systemName != nullptr;
    sys.privilegeName = name ? name : L"";
    if (!sys.privilegeKnown) return FALSE;
    *luid = kShutdownLuid;
    return TRUE;
}

// Copies the request by value, because the pointer is into the caller's memory. Always returns
// TRUE; the outcome is told only by FakeGetLastError.
BOOL WINAPI FakeAdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES request, DWORD bufferLength,
                                      PTOKEN_PRIVILEGES previous, PDWORD returnedLength) {
    sys.calls.push_back("adjust");
    sys.adjustedToken = token;
    sys.disableAll = disableAll;
    sys.request = *request;
    sys.bufferLength = bufferLength;
    sys.previousBuffer = previous != nullptr;
    // True only when a length pointer was passed and it still reads 0 at the call.
    sys.returnedLengthZero = returnedLength && *returnedLength == 0;
    return TRUE;  // as Windows does also when the user does not hold the privilege
}

DWORD WINAPI FakeGetLastError() {
    sys.calls.push_back("last error");
    return sys.errorAfterAdjust;
}

BOOL WINAPI FakeCloseHandle(HANDLE handle) {
    sys.calls.push_back("close");
    sys.closed.push_back(handle);
    return TRUE;
}

BOOL WINAPI FakeExitWindowsEx(UINT flags, DWORD reason) {
    sys.calls.push_back("exit windows");
    sys.exitFlags = flags;
    sys.exitReason = reason;
    // The refusal keeps the test running; the program is expected to do nothing more after it.
    return FALSE;  // refused: nothing ends
}

// Every system call of the two operations goes through one of the seams below, each replaced while
// the fixture lives.
class Power : public ::testing::Test {
protected:
    void SetUp() override { sys = System{}; }

    SeamSwap<decltype(seams::Power.GetVersionEx)> a{seams::Power.GetVersionEx, FakeGetVersionEx};
    SeamSwap<decltype(seams::Power.GetCurrentProcess)> b{seams::Power.GetCurrentProcess, FakeGetCurrentProcess};
    SeamSwap<decltype(seams::Power.OpenProcessToken)> c{seams::Power.OpenProcessToken, FakeOpenProcessToken};
    SeamSwap<decltype(seams::Power.LookupPrivilegeValue)> d{seams::Power.LookupPrivilegeValue,
                                                             FakeLookupPrivilegeValue};
    SeamSwap<decltype(seams::Power.AdjustTokenPrivileges)> e{seams::Power.AdjustTokenPrivileges,
                                                              FakeAdjustTokenPrivileges};
    SeamSwap<decltype(seams::Power.GetLastError)> f{seams::Power.GetLastError, FakeGetLastError};
    SeamSwap<decltype(seams::Power.CloseHandle)> g{seams::Power.CloseHandle, FakeCloseHandle};
    SeamSwap<decltype(seams::Power.ExitWindowsEx)> h{seams::Power.ExitWindowsEx, FakeExitWindowsEx};

    // The form is never shown.
    TForm1 form;  // the two operations need no window
};

TEST_F(Power, VersionTextFromTheSystemsRecord) {
    // 128 letters, A to Z repeating; the memcpy below fills szCSDVersion to its end with no
    // terminator.
    std::string fullPack(128, 'x');
    for (size_t i = 0; i < fullPack.size(); ++i) fullPack[i] = static_cast<char>('A' + i % 26);
    OSVERSIONINFOA noNul = Version(2, 6, 2, 9200, "");
    std::memcpy(noNul.szCSDVersion, fullPack.data(), 128);  // all 128 characters, no NUL

    const struct {
        const char* what;
        OSVERSIONINFOA version;
        std::string expected;
    } cases[] = {
        // How each platform's text is made is checked on the formatting alone; here, that the
        // system's record reaches it whole.
        {"Windows XP", Version(2, 5, 1, 2600, "Service Pack 3"),
         "Windows NT Version 5.1\r\n (Build 2600: Service Pack 3)"},
        {"service pack text without NUL", noNul, "Windows NT Version 6.2\r\n (Build 9200: " + fullPack + ")"},
    };
    for (const auto& c : cases) {
        sys.version = c.version;
        EXPECT_EQ(GetOSVersionText(), c.expected) << c.what;
        EXPECT_EQ(sys.versionSize, 148u) << c.what;
    }

    // An unreadable record gives an empty text.
    sys.versionReadable = false;
    EXPECT_EQ(GetOSVersionText(), "");
}

TEST(PowerOnWine, TheRealVersionRecordReadsAsWindowsNT) {
    // Reads the real record; restarting and shutting down are not reached, and the global
    // environment would catch them if they were.
    const std::string text = GetOSVersionText();
    EXPECT_EQ(text.rfind("Windows NT Version ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n (Build "), std::string::npos) << text;
    EXPECT_EQ(text.back(), ')') << text;
}

using Calls = std::vector<std::string>;

TEST_F(Power, PathsOfTheProcedure) {
    // The full NT order: version, then token, lookup and adjust, the error check, closing the
    // token, and only then the request to end.
    const Calls privileged{"version", "process",    "open token", "lookup",
                           "adjust",  "last error", "close",      "exit windows"};
    const struct {
        const char* what;
        OSVERSIONINFOA version;
        bool versionReadable, tokenOpens, privilegeKnown;
        DWORD errorAfterAdjust;
        Calls calls;
    } cases[] = {
        {"NT, privilege enabled", Version(2, 6, 1, 7601, ""), true, true, true, ERROR_SUCCESS, privileged},
        {"NT, user without the privilege", Version(2, 6, 1, 7601, ""), true, true, true, ERROR_NOT_ALL_ASSIGNED,
         {"version", "process", "open token", "lookup", "adjust", "last error", "close"}},
        {"NT, adjusting failed otherwise", Version(2, 5, 0, 2195, ""), true, true, true, ERROR_INVALID_HANDLE,
         {"version", "process", "open token", "lookup", "adjust", "last error", "close"}},
        {"NT, token cannot be opened", Version(2, 5, 1, 2600, ""), true, false, true, ERROR_SUCCESS,
         {"version", "process", "open token"}},
        {"NT, privilege name unknown", Version(2, 5, 1, 2600, ""), true, true, false, ERROR_SUCCESS,
         {"version", "process", "open token", "lookup", "close"}},
        {"Windows 95 family", Version(1, 4, 90, 3000, ""), true, true, true, ERROR_SUCCESS,
         {"version", "exit windows"}},
        {"Win32s", Version(0, 3, 11, 0, ""), true, true, true, ERROR_SUCCESS, {"version", "exit windows"}},
        {"unknown platform", Version(7, 10, 0, 1, "Windows NT"), true, true, true, ERROR_SUCCESS,
         {"version", "exit windows"}},
        {"version record unreadable", Version(2, 6, 1, 7601, ""), false, true, true, ERROR_SUCCESS,
         {"version", "exit windows"}},
    };
    const struct {
        const char* operation;
        void (TForm1::*call)();
        UINT flags;
    } operations[] = {{"restart", &TForm1::RebootComputer, 0x12},     // EWX_REBOOT | EWX_FORCEIFHUNG
                      {"shut-down", &TForm1::ShutdownComputer, 0x11}};  // EWX_SHUTDOWN | EWX_FORCEIFHUNG

    for (const auto& op : operations) {
        for (const auto& c : cases) {
            // Reset per case, so calls and recorded arguments belong to that case alone.
            sys = System{};
            sys.version = c.version;
            sys.versionReadable = c.versionReadable;
            sys.tokenOpens = c.tokenOpens;
            sys.privilegeKnown = c.privilegeKnown;
            sys.errorAfterAdjust = c.errorAfterAdjust;
            (form.*op.call)();
            const std::string where = std::string(op.operation) + ": " + c.what;

            EXPECT_EQ(sys.calls, c.calls) << where;
            // Only the NT paths reach opening the token, which is always their third call.
            const bool opened = c.calls.size() > 2 && c.calls[2] == "open token";
            if (opened) {
                EXPECT_EQ(sys.processAsked, kProcess) << where;
                EXPECT_EQ(sys.access, static_cast<DWORD>(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY)) << where;
                // 0x28 is TOKEN_ADJUST_PRIVILEGES (0x20) with TOKEN_QUERY (0x08), pinned as a
                // number as well.
                EXPECT_EQ(sys.access, 0x28u) << where;
            }
            // The token is closed wherever it was opened, and only then.
            const bool tokenHeld = opened && c.tokenOpens;
            // The token is closed exactly once, and only on paths where it was opened.
            EXPECT_EQ(sys.closed, tokenHeld ? std::vector<HANDLE>{kToken} : std::vector<HANDLE>{}) << where;
            if (c.calls.back() == "exit windows") {
                EXPECT_EQ(sys.exitFlags, op.flags) << where;
                EXPECT_EQ(sys.exitFlags & EWX_FORCE, 0u) << where;
                EXPECT_EQ(sys.exitFlags & EWX_POWEROFF, 0u) << where;
                // Reason 0: no planned-shutdown reason is given.
                EXPECT_EQ(sys.exitReason, 0u) << where;
            }
        }
    }
}

TEST_F(Power, ThePrivilegeRequestEnablesTheShutdownPrivilegeAlone) {
    // An NT record, so the full eight-call path runs.
    sys.version = Version(2, 10, 0, 19045, "");
    form.RebootComputer();
    ASSERT_EQ(sys.calls.size(), 8u);
    // A null machine name: the privilege is looked up on the local system.
    EXPECT_FALSE(sys.systemNameGiven);
    EXPECT_EQ(sys.privilegeName, L"SeShutdownPrivilege");
    EXPECT_EQ(sys.adjustedToken, kToken);
    EXPECT_FALSE(sys.disableAll);
    EXPECT_EQ(sys.request.PrivilegeCount, 1u);
    EXPECT_EQ(sys.request.Privileges[0].Luid.LowPart, kShutdownLuid.LowPart);
    EXPECT_EQ(sys.request.Privileges[0].Luid.HighPart, kShutdownLuid.HighPart);
    EXPECT_EQ(sys.request.Privileges[0].Attributes, static_cast<DWORD>(SE_PRIVILEGE_ENABLED));
    // 16 is sizeof TOKEN_PRIVILEGES with one entry: a DWORD count, an 8-byte LUID and 4 bytes of
    // attributes.
    EXPECT_EQ(sys.bufferLength, 16u);
    EXPECT_TRUE(sys.previousBuffer);
    // A buffer for the previous state is passed, and its returned length starts at 0.
    EXPECT_TRUE(sys.returnedLengthZero);
    EXPECT_EQ(sys.exitFlags, 0x12u);
}

// Programs that answer are asked and may keep unsaved work from being lost; only hung ones are
// forced (EWX_FORCEIFHUNG, never EWX_FORCE).
TEST_F(Power, OnlyProgramsThatDoNotRespondAreForced) {
    const struct {
        const char* what;
        OSVERSIONINFOA version;
    } systems[] = {{"NT family", Version(2, 10, 0, 19045, "")}, {"Windows 95 family", Version(1, 4, 0, 950, "")}};
    for (const auto& s : systems) {
        sys = System{};
        sys.version = s.version;
        form.RebootComputer();
        // 0x12 is EWX_REBOOT (0x02) with EWX_FORCEIFHUNG (0x10); 0x11 below is EWX_SHUTDOWN (0x01)
        // with the same flag. Both families get the same flags even though only NT adjusts the
        // token first.
        EXPECT_EQ(sys.exitFlags, 0x12u) << s.what;
        EXPECT_EQ(sys.exitFlags, static_cast<UINT>(EWX_REBOOT | EWX_FORCEIFHUNG)) << s.what;
        form.ShutdownComputer();
        EXPECT_EQ(sys.exitFlags, 0x11u) << s.what;
        EXPECT_EQ(sys.exitFlags, static_cast<UINT>(EWX_SHUTDOWN | EWX_FORCEIFHUNG)) << s.what;
    }
}

}  // namespace
}  // namespace sonaro::testing
