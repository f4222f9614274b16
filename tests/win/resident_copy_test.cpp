// How a copy given a command starts the resident copy: never as a member of the job a caller
// waits on where the system offers a way out, and never with this process's handles.
#include <windows.h>

#include <string>
#include <vector>

#include "app/paths.h"
#include "app/resident_copy.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// One record per call into the scripted starting functions, kept in call order so the test can
// compare the exact sequence of ways tried, failed ones included.
struct StartAttempt {
    std::wstring how;  // "process" with its flags, or "desktop"
    // Only meaningful for "process" records; desktop records always keep 0 here and FALSE below.
    DWORD flags = 0;
    BOOL inheritsHandles = FALSE;
    std::wstring file, commandLine, folder;
};

// A scripted system: whether this process is in a job, and what each way of starting answers.
struct Starter {
    // Shared static state read by the fakes below; each test case overwrites all of it before
    // calling StartResidentCopy.
    static inline bool inJob = false;
    static inline DWORD breakawayError = ERROR_SUCCESS;  // what leaving the job answers
    static inline HRESULT desktop = S_OK;
    static inline bool plainFails = false;
    static inline std::vector<StartAttempt> attempts;

    // Ignores both handles and always succeeds, so the code under test sees only inJob as the
    // answer.
    static BOOL WINAPI IsProcessInJob(HANDLE, HANDLE, PBOOL result) {
        *result = inJob;
        return TRUE;
    }
    static BOOL WINAPI CreateProcess(LPCWSTR file, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                                     BOOL inherit, DWORD flags, LPVOID, LPCWSTR folder, LPSTARTUPINFOW,
                                     LPPROCESS_INFORMATION info) {
        // Recorded before the outcome is decided, so refused starts appear too; a null folder is
        // stored as empty so it fails the folder comparison visibly.
        attempts.push_back({L"process", flags, inherit, file, commandLine, folder ? folder : L""});
        // A start counts as leaving the job only by CREATE_BREAKAWAY_FROM_JOB; a leaving start
        // fails with breakawayError, a plain one fails with ERROR_FILE_NOT_FOUND only when
        // plainFails is set.
        const bool leaving = (flags & CREATE_BREAKAWAY_FROM_JOB) != 0;
        if ((leaving && breakawayError != ERROR_SUCCESS) || (!leaving && plainFails)) {
            SetLastError(leaving ? breakawayError : ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        // Handles the caller may close: duplicates of this process's own.
        DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &info->hProcess, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        // Both handles are real duplicates, so whatever the code under test closes or keeps in its
        // UniqueHandle is valid.
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &info->hThread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        return TRUE;
    }
    // Records no flags, no inheritance and no command line, and answers the scripted HRESULT
    // without giving back any process handle.
    static HRESULT WINAPI ExecuteFromDesktop(LPCWSTR file, LPCWSTR folder) {
        attempts.push_back({L"desktop", 0, FALSE, file, L"", folder});
        return desktop;
    }
};

TEST(ResidentCopy, StartsOutsideTheCallersJobWhereTheSystemAllowsAndInsideItOnlyAsTheLastWay) {
    // Each SeamSwap puts the real function back when the test ends, in reverse order of
    // declaration.
    const SeamSwap inJob(seams::Processes.IsProcessInJob, &Starter::IsProcessInJob);
    const SeamSwap create(seams::Processes.CreateProcess, &Starter::CreateProcess);
    const SeamSwap desktop(seams::Processes.ExecuteFromDesktop, &Starter::ExecuteFromDesktop);
    const std::wstring exe = ExecutablePath();
    // Everything before the last backslash, e.g. C:\app\sonaro.exe gives C:\app.
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    const struct {
        const char* what;
        bool inJob;
        DWORD breakawayError;
        HRESULT desktop;
        bool plainFails;
        std::vector<std::wstring> ways;  // in order: "plain", "leave", "desktop"
        // started is StartResidentCopy's result; withProcess is whether it filled the handle,
        // which the desktop way never does. For example, "a job that keeps it" has leave refused
        // with ERROR_ACCESS_DENIED, then the desktop answers S_OK: two attempts, started true, no
        // handle.
        bool started, withProcess;
    } cases[] = {
        {"no job: started as a process", false, ERROR_SUCCESS, S_OK, false, {L"plain"}, true, true},
        {"no job, the start refused", false, ERROR_SUCCESS, S_OK, true, {L"plain"}, false, false},
        {"a job that lets it leave", true, ERROR_SUCCESS, S_OK, false, {L"leave"}, true, true},
        {"a job that keeps it (PowerShell's -Wait): the desktop's shell", true, ERROR_ACCESS_DENIED, S_OK, false,
         {L"leave", L"desktop"}, true, false},
        {"no desktop shell either: inside the job", true, ERROR_ACCESS_DENIED, E_FAIL, false,
         {L"leave", L"desktop", L"plain"}, true, true},
        {"nothing works", true, ERROR_ACCESS_DENIED, E_FAIL, true, {L"leave", L"desktop", L"plain"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Starter::inJob = c.inJob;
        Starter::breakawayError = c.breakawayError;
        Starter::desktop = c.desktop;
        Starter::plainFails = c.plainFails;
        // Cleared per case because attempts is static and would otherwise carry earlier cases'
        // calls.
        Starter::attempts.clear();
        UniqueHandle process;
        EXPECT_EQ(StartResidentCopy(process), c.started);
        EXPECT_EQ(static_cast<bool>(process), c.withProcess);
        // ASSERT rather than EXPECT so the indexed loop below never reads past the recorded
        // attempts.
        ASSERT_EQ(Starter::attempts.size(), c.ways.size());
        for (size_t i = 0; i < c.ways.size(); ++i) {
            const StartAttempt& a = Starter::attempts[i];
            // Turns each record back into the same names the table uses: desktop by its kind,
            // otherwise leave or plain by the breakaway flag.
            const std::wstring way = a.how == L"desktop" ? L"desktop"
                                     : (a.flags & CREATE_BREAKAWAY_FROM_JOB) ? L"leave"
                                                                            : L"plain";
            EXPECT_EQ(way, c.ways[i]) << i;
            EXPECT_EQ(a.file, exe) << "this very program";
            EXPECT_EQ(a.folder, folder) << "in its own folder, not the caller's";
            if (a.how == L"process") {
                EXPECT_FALSE(a.inheritsHandles) << "none of the command's handles (its console, its redirection)";
                // Exactly the quoted executable path and nothing after it.
                EXPECT_EQ(a.commandLine, L"\"" + exe + L"\"") << "without the command's arguments";
            }
        }
    }
}

}  // namespace
}  // namespace sonaro::testing
