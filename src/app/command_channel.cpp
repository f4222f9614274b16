#include "app/command_channel.h"

#include <shellapi.h>

#include <cstring>
#include <string>

#include "app/diagnose_report.h"
#include "app/paths.h"
#include "app/product.h"
#include "app/resident_copy.h"
#include "app/single_instance.h"
#include "sys/handles.h"
#include "sys/seams.h"
#include "sys/system_library.h"

namespace sonaro {

namespace {

constexpr wchar_t kTakesCommandsProperty[] = L"Sonaro.TakesCommands";
constexpr wchar_t kReportFileName[] = L"sonaro-diagnose.txt";
constexpr wchar_t kStartingMutexName[] = L"Sonaro.StartingResidentCopy";
// A copy that is starting takes commands once its start-up is done: far sooner than this on any
// machine, but a copy that hangs in start-up must not hang every command after it.
constexpr DWORD kStartingMilliseconds = 60000;
constexpr DWORD kLookMilliseconds = 20;
constexpr UINT kAnswerMilliseconds = 15000;
// The running copy refused the last command for its rights.
bool runningCopyElevated = false;
// The running copy did the last command with the level held at the volume limit.
bool levelLimited = false;
// Why the report was not written, said after the command's own line; Count when it was.
CommandText reportProblem = CommandText::Count;

// The report the running copy sends back while the command is being carried out: taken only
// then, and only from the window the command went to.
struct AwaitedReport {
    HWND from;
    std::string text;
};
AwaitedReport* awaitedReport = nullptr;

LRESULT CALLBACK ReportWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
    if (!awaitedReport || reinterpret_cast<HWND>(wParam) != awaitedReport->from || !data ||
        data->dwData != kReportMagic || !data->lpData || data->cbData < sizeof kReportStart ||
        data->cbData > 1 << 20 || memcmp(data->lpData, kReportStart, sizeof kReportStart - 1) != 0) {
        return 0;
    }
    awaitedReport->text.assign(static_cast<const char*>(data->lpData), data->cbData);
    return kReportTaken;
}

// A window that only receives: the running copy's answer comes to it.
HWND MakeReportWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ReportWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kReportWindowClass;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, kReportWindowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           windowClass.hInstance, nullptr);
}

bool IsEarlierReport(const std::wstring& path) {
    const UniqueHandle file(FileOrNull(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   nullptr, OPEN_EXISTING, 0, nullptr)));
    char start[sizeof kReportStart - 1] = {};
    DWORD read = 0;
    return file && ReadFile(file.get(), start, sizeof start, &read, nullptr) && read == sizeof start &&
           std::string_view(start, sizeof start) == std::string_view(kReportStart, sizeof start);
}

// A new file, or an earlier report in its place; any other file that is there (the settings
// file, a document given by mistake) is the user's and stays as it is.
bool WriteReportFile(const std::wstring& path, const std::string& text) {
    UniqueHandle file(FileOrNull(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file && GetLastError() == ERROR_FILE_EXISTS) {
        if (!IsEarlierReport(path) || lstrcmpiW(path.c_str(), SettingsFilePath().c_str()) == 0) {
            reportProblem = CommandText::ReportNotEarlier;
            return false;
        }
        file.reset(FileOrNull(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr)));
    }
    DWORD written = 0;
    return file && WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

// What a look at the top-level windows found: the copy that takes commands, or the process of
// one whose main window is made but does not take them yet.
struct RunningCopySearch {
    DWORD self;
    HWND taking;
    DWORD starting;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<RunningCopySearch*>(data);
    wchar_t className[16] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.self || !GetClassNameW(window, className, 16) || lstrcmpW(className, kMainWindowClass) != 0) {
        return TRUE;
    }
    if (!GetPropW(window, kTakesCommandsProperty)) {
        search.starting = process;
        return TRUE;
    }
    search.taking = window;
    return FALSE;
}

RunningCopySearch LookForRunningCopy() {
    RunningCopySearch search{GetCurrentProcessId(), nullptr, 0};
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    return search;
}

// Whether a process still runs, by its identifier; one that cannot be opened is taken to run.
bool ProcessRuns(DWORD id) {
    const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    return !process ? GetLastError() == ERROR_ACCESS_DENIED : WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// Held by the copy that starts the resident one until that copy has made itself known, so
// that of several copies given commands at the same moment only one starts it.
class StartingLock {
public:
    explicit StartingLock(DWORD milliseconds) : mutex_(CreateMutexW(nullptr, FALSE, kStartingMutexName)) {
        const DWORD wait = mutex_ ? WaitForSingleObject(mutex_.get(), milliseconds) : WAIT_FAILED;
        // An owner that ended without letting go leaves the lock free to take.
        held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    ~StartingLock() {
        if (held_) ReleaseMutex(mutex_.get());
    }
    StartingLock(const StartingLock&) = delete;
    StartingLock& operator=(const StartingLock&) = delete;
    bool Held() const { return held_; }

private:
    UniqueHandle mutex_;
    bool held_ = false;
};

// Waits for the running copy to take commands: for as long as a copy is there and starting (its
// process lives), within a bound that no start-up reaches. With no copy at all, this process
// starts one, unless the command is to end it. Null when none takes them; `ended` then says that
// nothing ran and nothing was started.
HWND WaitForCopyThatTakesCommands(bool mayStart, bool& ended) {
    ended = false;
    const ULONGLONG until = GetTickCount64() + kStartingMilliseconds;
    UniqueHandle started;
    bool startedOne = false;
    for (;;) {
        const RunningCopySearch search = LookForRunningCopy();
        if (search.taking) return search.taking;
        if (GetTickCount64() > until) return nullptr;
        if (search.starting && !ProcessRuns(search.starting)) continue;  // it has just ended: look again
        if (!search.starting && !AnyCopyRuns()) {
            if (startedOne) return nullptr;  // the copy this one started has ended without taking commands
            if (!mayStart) {
                ended = true;
                return nullptr;
            }
            const StartingLock lock(static_cast<DWORD>(until - GetTickCount64()));
            if (lock.Held() && !AnyCopyRuns() && !LookForRunningCopy().taking) {
                if (!StartResidentCopy(started)) return nullptr;
                startedOne = true;
                // Keep the lock until the new copy's single-instance test has made it known.
                while (!AnyCopyRuns() && GetTickCount64() <= until &&
                       !(started && WaitForSingleObject(started.get(), 0) == WAIT_OBJECT_0)) {
                    Sleep(kLookMilliseconds);
                }
            }
            continue;
        }
        Sleep(kLookMilliseconds);
    }
}

std::string Utf8(const std::wstring& text) {
    std::string bytes;
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return bytes;
    bytes.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

// Output redirected to a file or a pipe (sonaro.exe /diagnose > report.txt) gets UTF-8;
// otherwise the console of the process that started this one, if it has one.
bool WriteToConsole(const std::wstring& text, DWORD standardHandle) {
    const HANDLE redirected = GetStdHandle(standardHandle);
    if (redirected && redirected != INVALID_HANDLE_VALUE &&
        (GetFileType(redirected) == FILE_TYPE_DISK || GetFileType(redirected) == FILE_TYPE_PIPE)) {
        const std::string bytes = Utf8(text);
        DWORD written = 0;
        return WriteFile(redirected, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    bool done = false;
    {
        const UniqueHandle console(FileOrNull(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                          0, nullptr)));
        DWORD written = 0;
        // The prompt the console shows already stands on the line: start on a new one.
        const std::wstring lines = L"\r\n" + text;
        done = console && WriteConsoleW(console.get(), lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    }
    FreeConsole();
    return done;
}

void TellUser(const std::wstring& text, bool problem) {
    if (WriteToConsole(text, problem ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) return;
    seams::Dialogs.MessageBox(nullptr, text.c_str(), L"Sonaro",
                              MB_OK | MB_SETFOREGROUND | (problem ? MB_ICONWARNING : MB_ICONINFORMATION));
}

// The report as written, without its byte order mark, for the console.
std::wstring ReadReport(const std::wstring& path) {
    const UniqueHandle file(FileOrNull(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)));
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (file && ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0 && bytes.size() < 1 << 20) {
        bytes.append(buffer, read);
    }
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    std::wstring text(bytes.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                      static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

}  // namespace

std::vector<std::wstring> ProgramArguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    // shell32 is not imported (see sys/system_library.h): its splitter is looked up by full path.
    const auto split = SystemFunction<decltype(&::CommandLineToArgvW)>(Shell32Function("CommandLineToArgvW"));
    wchar_t** list = split ? split(GetCommandLineW(), &count) : nullptr;
    if (!list) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(list[i]);
    LocalFree(list);
    return arguments;
}

bool PrepareCommand(ParsedCommandLine& command) {
    if (command.record.command != static_cast<uint32_t>(CommandId::Diagnose)) return true;
    wchar_t path[MAX_PATH + 1] = {};
    DWORD n = 0;
    if (!command.reportFile.empty()) {
        n = GetFullPathNameW(command.reportFile.c_str(), MAX_PATH + 1, path, nullptr);
    } else {
        n = GetTempPathW(MAX_PATH + 1, path);
        if (n > 0 && n + 20 < MAX_PATH) {
            lstrcatW(path, kReportFileName);
            n += 19;
        }
    }
    if (n > 0 && n <= MAX_PATH && IsNetworkPath(path) && SetCommandPath(command.record, path)) {
        // Writing there would hand the user's credentials to whichever machine answers.
        reportProblem = CommandText::ReportNetworkPath;
        return true;
    }
    if (n == 0 || n > MAX_PATH || !SetCommandPath(command.record, path)) {
        command.kind = ParsedCommandLine::Kind::BadInput;
        command.problem.text = CommandText::NoReportPlace;
        return false;
    }
    CommandRecord checked;
    if (CheckCommandRecord(&command.record, sizeof command.record, checked) != RecordCheck::Valid) {
        command.kind = ParsedCommandLine::Kind::BadInput;
        command.problem.text = CommandText::ReportPathUnusable;
        return false;
    }
    return true;
}

void TakeCommands(HWND mainWindow) { SetPropW(mainWindow, kTakesCommandsProperty, reinterpret_cast<HANDLE>(1)); }

int SendToRunningCopy(const CommandRecord& record) {
    if (reportProblem != CommandText::Count) return kCommandCannotDo;  // refused before anything was asked
    bool ended = false;
    const HWND running =
        WaitForCopyThatTakesCommands(record.command != static_cast<uint32_t>(CommandId::Exit), ended);
    if (ended) return kCommandDone;  // nothing runs, so nothing is left to end
    if (!running) return kCommandNotTaken;
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    // The options window may come to the front only if this copy, which the user started, lets it.
    AllowSetForegroundWindow(process);
    // The report comes back to this process, which writes it: the running copy never writes a
    // file a command names. A running copy of an older version takes no window and writes it itself.
    const bool report = record.command == static_cast<uint32_t>(CommandId::Diagnose);
    AwaitedReport reply{running, {}};
    const HWND replyWindow = report ? MakeReportWindow() : nullptr;
    awaitedReport = replyWindow ? &reply : nullptr;
    COPYDATASTRUCT data{kCommandMagic, sizeof record, const_cast<CommandRecord*>(&record)};
    DWORD_PTR answer = 0;
    // While it waits, this thread takes the messages sent to its windows: the report among them.
    const bool sent = seams::Commands.SendMessageTimeout(running, WM_COPYDATA, reinterpret_cast<WPARAM>(replyWindow),
                                                         reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                                         kAnswerMilliseconds, &answer);
    const DWORD error = GetLastError();
    awaitedReport = nullptr;
    if (replyWindow) DestroyWindow(replyWindow);
    if (!sent) {
        // Refused outright, not timed out: Windows keeps messages of a program with fewer rights
        // away from one running as administrator.
        runningCopyElevated = error == ERROR_ACCESS_DENIED;
        return kCommandNotTaken;
    }
    const LRESULT code = static_cast<LRESULT>(answer) - kCommandAnswer;
    if (code == kCommandDone && !reply.text.empty() && !WriteReportFile(CommandPath(record), reply.text)) {
        return kCommandCannotDo;
    }
    levelLimited = code == kCommandLimited;
    if (levelLimited) return kCommandDone;
    return code == kCommandDone || code == kCommandBadInput || code == kCommandCannotDo ? static_cast<int>(code)
                                                                                        : kCommandNotTaken;
}

void AnswerCommand(const ParsedCommandLine& command, int code, CommandWords words) {
    const bool badInput = command.kind == ParsedCommandLine::Kind::BadInput;
    if (!badInput && code == kCommandDone) {
        if (levelLimited) {
            // Said where there is a console or a file to say it in; a scheduled task gets no box.
            WriteToConsole(words({CommandText::LevelLimited, {}}), STD_OUTPUT_HANDLE);
            return;
        }
        if (command.record.command == static_cast<uint32_t>(CommandId::Diagnose) && command.reportFile.empty()) {
            const std::wstring path = CommandPath(command.record);
            if (!WriteToConsole(ReadReport(path), STD_OUTPUT_HANDLE)) {
                seams::Shell.ShellExecute(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            }
        }
        return;
    }
    // Bad input: what is wrong, then the usage; else why the command was not done.
    CommandMessage said = badInput ? command.problem : CannotDoMessage(command.record);
    CommandText after = CommandText::Count;
    if (!badInput && code == kCommandBadInput) said.text = CommandText::RunningCopyRefused;
    if (!badInput && code == kCommandNotTaken) {
        said.text = CommandText::NotTaken;
        if (runningCopyElevated) after = CommandText::Elevated;
    }
    if (badInput || code == kCommandBadInput) after = CommandText::Usage;
    if (!badInput && code == kCommandCannotDo && reportProblem != CommandText::Count) after = reportProblem;
    std::wstring text = words(said);
    if (after != CommandText::Count) {
        said.text = after;
        text += (after == CommandText::Usage ? L"\r\n" : L"") + words(said);
    }
    TellUser(text, true);
}

}  // namespace sonaro
