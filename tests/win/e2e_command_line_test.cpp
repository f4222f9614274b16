// The real sonaro.exe driven from the command line, as a script, a scheduled task or a desktop
// shortcut would: commands to the resident copy, their exit codes, bad input, and the report.
#include <windows.h>
#include <mmdeviceapi.h>
#include <tlhelp32.h>
#include <objbase.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_channel.h"
#include "app/command_line.h"
#include "app/diagnose_report.h"
#include "sound/endpoint_volume.h"
#include "ui/language_file.h"
#include "sys/com_ptr.h"
#include "ui/shellUnit.h"
#include "e2e_support.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// Whether this system has a default capture device, as the resident copy will look it up.
bool HasCaptureDevice() {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool found = false;
    {
        ComPtr<IMMDeviceEnumerator> enumerator;
        ComPtr<IMMDevice> device;
        found = SUCCEEDED(CreateSystemDeviceEnumerator(enumerator.put())) &&
                SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eCapture, eConsole, device.put()));
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return found;
}

constexpr DWORD kStart = 15000;

// The copies of the program that run from this test's private installation.
std::vector<DWORD> CopiesOf(const std::wstring& exe) {
    std::vector<DWORD> copies;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        wchar_t image[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (process && QueryFullProcessImageNameW(process, 0, image, &size) && lstrcmpiW(image, exe.c_str()) == 0) {
            copies.push_back(entry.th32ProcessID);
        }
        if (process) CloseHandle(process);
    }
    CloseHandle(snapshot);
    return copies;
}

// A report window as the asking copy makes one, of the given class: it keeps what the running
// copy sends back while the command is being carried out.
class ReportWindow {
public:
    explicit ReportWindow(const wchar_t* className) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Receive;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, className, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~ReportWindow() { DestroyWindow(window_); }
    HWND Handle() const { return window_; }

    // Sends the report command for `path` to the running copy's main window, as the copy that
    // was asked does; returns the exit code it answers.
    LRESULT Ask(HWND main, const std::wstring& path) {
        CommandRecord record;
        record.command = static_cast<uint32_t>(CommandId::Diagnose);
        EXPECT_TRUE(SetCommandPath(record, path));
        COPYDATASTRUCT data{kCommandMagic, sizeof record, &record};
        DWORD_PTR answer = 0;
        received = {};
        current_ = this;
        EXPECT_NE(SendMessageTimeoutW(main, WM_COPYDATA, reinterpret_cast<WPARAM>(window_),
                                      reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kStart, &answer),
                  0);
        current_ = nullptr;
        return static_cast<LRESULT>(answer) - kCommandAnswer;
    }
    std::string received;

private:
    static LRESULT CALLBACK Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (message != WM_COPYDATA || !current_ || data->dwData != kReportMagic) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        current_->received.assign(static_cast<const char*>(data->lpData), data->cbData);
        return kReportTaken;
    }
    static inline ReportWindow* current_ = nullptr;
    HWND window_ = nullptr;
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetLeftoverHotKeyAtoms();
        install.WriteSettings("[Options]\r\nShowHint=1\r\nLang=1\r\n");
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        scratch = std::wstring(temp) + L"sonaro-cli-" + std::to_wstring(GetCurrentProcessId());
        output = scratch + L"-output.txt";
        report = scratch + L"-report.txt";
    }
    void TearDown() override {
        // A resident copy that a command started, should the test have stopped before ending it,
        // is this test's to end: nothing else would.
        for (const DWORD id : CopiesOf(install.Exe())) {
            const HANDLE copy = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
            if (copy && TerminateProcess(copy, 1)) WaitForSingleObject(copy, kStart);
            if (copy) CloseHandle(copy);
        }
        DeleteFileW(output.c_str());
        DeleteFileW(report.c_str());
        ForgetLeftoverHotKeyAtoms();
    }

    // Runs sonaro.exe with the arguments, its output in `output`; returns its exit code.
    DWORD Run(const std::wstring& arguments) {
        SonaroProcess command(install.Exe(), {}, arguments, output);
        const DWORD code = command.WaitExit(kStart);
        EXPECT_EQ(command.WaitMessageBox(0), nullptr) << Narrow(arguments) << ": no box with a console";
        return code;
    }

    // The tip of the last notification for the window, once it shows the volume.
    static bool TipSays(TaskbarObserver& taskbar, HWND main, const std::wstring& text) {
        return WaitUntil(
            [&] {
                for (auto it = taskbar.Notifications.rbegin(); it != taskbar.Notifications.rend(); ++it) {
                    if (it->window == main) return it->tip == text;
                }
                return false;
            },
            kStart);
    }

    SonaroInstall install;
    std::wstring scratch, output, report;
};

TEST_F(CommandLine, CommandsReachTheResidentCopyAndBadInputChangesNothing) {
    TaskbarObserver taskbar;
    SonaroProcess resident(install.Exe());
    const HWND main = WaitForIcon(resident, taskbar, kStart).main;
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(Run(L"/volume 30"), 0u);
    EXPECT_TRUE(TipSays(taskbar, main, L"Sonaro 1.2\r\nSound is On\r\nVolume: 30%"));
    EXPECT_EQ(Run(L"--VOLUME +5"), 0u);
    EXPECT_TRUE(TipSays(taskbar, main, L"Sonaro 1.2\r\nSound is On\r\nVolume: 35%"));
    const std::vector<unsigned char> soundOnPicture = taskbar.Notifications.back().iconBits;

    EXPECT_EQ(Run(L"/mute toggle"), 0u);
    EXPECT_TRUE(TipSays(taskbar, main, L"Sonaro 1.2\r\nSound is Off\r\nVolume: 35%"));
    const ShellNotification muted = taskbar.Notifications.back();
    EXPECT_FALSE(muted.iconBits.empty());
    EXPECT_NE(muted.iconBits, soundOnPicture) << "the sound-off picture";
    EXPECT_EQ(Run(L"/mute on"), 0u) << "already off: nothing to do, and that is done";
    EXPECT_EQ(Run(L"/mute off"), 0u);
    EXPECT_TRUE(TipSays(taskbar, main, L"Sonaro 1.2\r\nSound is On\r\nVolume: 35%"));

    // Bad input: exit code 2, the usage on the console, nothing sent, no copy left behind.
    const size_t mark = taskbar.Notifications.size();
    for (const wchar_t* bad : {L"/volume abc", L"/nosuch", L"/volume 101", L"/mute maybe", L"/volume"}) {
        EXPECT_EQ(Run(bad), 2u) << Narrow(bad);
        const std::wstring said = ReadWholeFile(output);
        EXPECT_NE(said.find(L"Usage: sonaro.exe"), std::wstring::npos) << Narrow(bad) << ": " << Narrow(said);
    }
    // Records made by anyone else: the resident copy checks them and does nothing.
    CommandRecord overlong[2];
    overlong[0].command = static_cast<uint32_t>(CommandId::Exit);
    CommandRecord outOfRange;
    outOfRange.command = static_cast<uint32_t>(CommandId::SetVolume);
    outOfRange.value = 1000;
    const struct {
        ULONG_PTR kind;
        DWORD size;
        void* data;
        LRESULT answer;
    } foreign[] = {
        {kCommandMagic, 3, overlong, kCommandAnswer + kCommandBadInput},
        {kCommandMagic, sizeof overlong, overlong, kCommandAnswer + kCommandBadInput},
        {kCommandMagic, sizeof outOfRange, &outOfRange, kCommandAnswer + kCommandBadInput},
        {kCommandMagic, sizeof outOfRange, nullptr, kCommandAnswer + kCommandBadInput},
        {1, sizeof overlong[0], overlong, 0},  // not a command at all
    };
    for (const auto& f : foreign) {
        COPYDATASTRUCT data{f.kind, f.size, f.data};
        DWORD_PTR answer = 1;
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000,
                                        &answer));
        EXPECT_EQ(static_cast<LRESULT>(answer), f.answer) << f.size;
    }
    // A message posted after them, which the resident copy answers by adding its icon again:
    // whatever the records could have set off, at once or posted, comes before that.
    taskbar.AnnounceTaskbarCreated();
    ASSERT_TRUE(taskbar.WaitFor(main, NIM_ADD, kStart, mark));
    EXPECT_EQ(taskbar.Notifications[mark].operation, DWORD{NIM_ADD}) << "the resident copy heard nothing before";
    EXPECT_TRUE(resident.Running());

    // The microphone: switched where the system has a capture device, else exit code 3 and why.
    if (HasCaptureDevice()) {
        EXPECT_EQ(Run(L"/micmute toggle"), 0u);
        EXPECT_EQ(Run(L"/micmute toggle"), 0u);
    } else {
        EXPECT_EQ(Run(L"/micmute toggle"), 3u);
        EXPECT_NE(ReadWholeFile(output).find(L"no capture device"), std::wstring::npos)
            << Narrow(ReadWholeFile(output));
    }
    // The system offers no way to choose the output device here (Wine registers no policy object).
    EXPECT_EQ(Run(L"/nextdevice"), 3u);
    EXPECT_NE(ReadWholeFile(output).find(L"No other output device"), std::wstring::npos);

    EXPECT_EQ(Run(L"/exit"), 0u);
    EXPECT_EQ(resident.WaitExit(kStart), 0u) << "the resident copy ends cleanly";
    EXPECT_TRUE(taskbar.WaitFor(main, NIM_DELETE, kStart));
    EXPECT_EQ(GlobalFindAtomW(L"HotKeyVolumeUp"), 0) << "its hot keys are given back";
}

BOOL CALLBACK TakesCommands(HWND window, LPARAM data) {
    wchar_t name[16] = {};
    if (GetClassNameW(window, name, 16) && lstrcmpW(name, L"TForm1") == 0 && GetPropW(window, L"Sonaro.TakesCommands")) {
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
    }
    return TRUE;
}

// The main window of the copy that takes commands, as the sending copies find it.
HWND WindowTakingCommands() {
    HWND found = nullptr;
    EnumWindows(TakesCommands, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Ends the copy that takes commands with /exit and waits for its process to end.
void EndResidentCopy(const std::wstring& exe, const std::function<DWORD(const std::wstring&)>& run) {
    const HWND main = WindowTakingCommands();
    DWORD id = 0;
    GetWindowThreadProcessId(main, &id);
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    EXPECT_EQ(run(L"/exit"), 0u);
    // This thread holds the taskbar the copy tells of its icon's removal: it keeps answering.
    EXPECT_TRUE(WaitUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, kStart))
        << "the resident copy ends";
    CloseHandle(process);
    EXPECT_TRUE(CopiesOf(exe).empty());
}

TEST_F(CommandLine, WithoutARunningCopyTheCommandStartsTheResidentCopyAndEndsWithTheCommandsCode) {
    TaskbarObserver taskbar;
    // A command that cannot be done answers 3 whether or not a copy ran before it.
    EXPECT_EQ(Run(L"/nextdevice"), 3u);
    EXPECT_NE(ReadWholeFile(output).find(L"No other output device"), std::wstring::npos);
    ASSERT_EQ(CopiesOf(install.Exe()).size(), 1u) << "the command's process ended; the resident copy it started runs";
    const HWND main = WindowTakingCommands();
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(Run(L"/volume 40"), 0u);
    EXPECT_TRUE(TipSays(taskbar, main, L"Sonaro 1.2\r\nSound is On\r\nVolume: 40%"));
    EXPECT_EQ(CopiesOf(install.Exe()).size(), 1u);

    // A plain second start still gets the designed box, not a command.
    SonaroProcess second(install.Exe());
    const HWND box = second.WaitMessageBox(kStart);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"One copy of \"Sonaro\" already running!");
    PressOk(box);
    EXPECT_EQ(second.WaitExit(kStart), 0u);

    EndResidentCopy(install.Exe(), [&](const std::wstring& arguments) { return Run(arguments); });
}

TEST_F(CommandLine, ExitWithoutARunningCopyIsDoneAndStartsNothing) {
    EXPECT_EQ(Run(L"/exit"), 0u);
    // The command's process has ended: a copy it started would be there by now.
    EXPECT_TRUE(CopiesOf(install.Exe()).empty());
    EXPECT_EQ(WindowTakingCommands(), nullptr);
}

TEST_F(CommandLine, CommandsGivenAtTheSameMomentWithoutARunningCopyAreAllCarriedOutByOneCopy) {
    constexpr int kCopies = 12;
    std::vector<std::unique_ptr<SonaroProcess>> commands;
    for (int i = 0; i < kCopies; ++i) {
        commands.push_back(std::make_unique<SonaroProcess>(install.Exe(), std::vector<std::wstring>{},
                                                           L"/volume " + std::to_wstring(10 + i)));
    }
    for (auto& command : commands) EXPECT_EQ(command->WaitExit(4 * kStart), 0u) << "no command is lost";
    EXPECT_EQ(CopiesOf(install.Exe()).size(), 1u) << "one resident copy, and no second copy's box";
    EndResidentCopy(install.Exe(), [&](const std::wstring& arguments) { return Run(arguments); });
}

// The running copy's window refusing the command as Windows refuses it, or not answering in time.
DWORD SendError = 0;
LRESULT WINAPI SendRefused(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR) {
    SetLastError(SendError);
    return FALSE;
}

TEST_F(CommandLine, ACommandARunningCopyAsAdministratorRefusesSaysWhy) {
    SonaroProcess resident(install.Exe());
    ASSERT_NE(resident.WaitMainWindow(kStart), nullptr);
    const ParsedCommandLine command = ParseCommandLine({L"/volume", L"30"});
    ASSERT_EQ(command.kind, ParsedCommandLine::Kind::Command);
    const struct {
        DWORD error;
        bool elevated;
    } cases[] = {{ERROR_ACCESS_DENIED, true}, {ERROR_TIMEOUT, false}};
    for (const auto& c : cases) {
        SendError = c.error;
        SeamSwap<decltype(seams::Commands.SendMessageTimeout)> send(seams::Commands.SendMessageTimeout, SendRefused);
        EXPECT_EQ(SendToRunningCopy(command.record), kCommandNotTaken) << c.error;
        // What the user reads, in the output the command was redirected to.
        const HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
        SetStdHandle(STD_ERROR_HANDLE, file);
        AnswerCommand(command, kCommandNotTaken,
                      [](const CommandMessage& m) { return CommandLineText(m, Language::English, nullptr); });
        SetStdHandle(STD_ERROR_HANDLE, standardError);
        CloseHandle(file);
        const std::string said = Narrow(ReadWholeFile(output));
        EXPECT_EQ(said.rfind("The running copy of Sonaro did not take the command.", 0), 0u) << said;
        EXPECT_EQ(said.find("runs as administrator") != std::string::npos, c.elevated) << said;
    }
    EXPECT_TRUE(resident.Running());
}

TEST_F(CommandLine, BadInputWithoutAConsoleShowsTheUsageInABox) {
    SonaroProcess bad(install.Exe(), {}, L"/volume abc", kNoStandardHandles);
    const HWND box = bad.WaitMessageBox(kStart);
    ASSERT_NE(box, nullptr);
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(text.find(L"/volume"), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"Exit codes: 0 done, 2 bad input, 3 cannot be done."), std::wstring::npos) << Narrow(text);
    PressOk(box);
    EXPECT_EQ(bad.WaitExit(kStart), 2u);
    EXPECT_EQ(GlobalFindAtomW(L"HotKeyVolumeUp"), 0) << "it never started resident";
}

// A file's bytes as ReadWholeFile gives them, one per character.
std::string Bytes(const std::wstring& read) {
    std::string bytes;
    for (const wchar_t c : read) bytes += static_cast<char>(c);
    return bytes;
}

// The messages speak the language the settings file keeps, read as the window reads it (and
// left as it is), in UTF-8 in the file the output goes to, each ending with a line break.
TEST_F(CommandLine, MessagesSpeakTheProgramsLanguageInUtf8) {
    const std::wstring folder = install.Exe().substr(0, install.Exe().rfind(L'\\')) + L"\\lang";
    const std::wstring file = folder + L"\\xx.txt";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    WriteWholeFile(file, "language.name=Test\r\ncommand.out_of_range=/%s %s: au\xC3\x9F" "erhalb (%d..%d)\r\n");
    const struct {
        const char* settings;
        const wchar_t* arguments;
        const char* said;  // the output's first line, UTF-8
    } cases[] = {
        {"[Options]\r\nLang=0\r\n", L"/volume 101",
         "/volume 101: \xD0\xB2\xD0\xBD\xD0\xB5 \xD0\xB4\xD0\xBE\xD0\xBF\xD1\x83\xD1\x81\xD1\x82\xD0\xB8\xD0\xBC\xD1\x8B"
         "\xD1\x85 \xD0\xBF\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xBE\xD0\xB2 (0..100)\r\n"},
        {"[Options]\r\nShowHint=1\r\n", L"/volume +0",  // no Lang: the window's designed Russian
         "/volume +0 \xD0\xBD\xD0\xB8\xD1\x87\xD0\xB5\xD0\xB3\xD0\xBE \xD0\xBD\xD0\xB5 \xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8F"
         "\xD0\xB5\xD1\x82: \xD1\x88\xD0\xB0\xD0\xB3 1..100\r\n"},
        {"[Options]\r\nLang=1\r\n", L"/volume 30 40", "/volume takes one value: 40 is one too many\r\n"},
        {"[Options]\r\nLang=1\r\n[Extras]\r\nLanguage=xx\r\n", L"/volume 101", "/volume 101: au\xC3\x9F" "erhalb (0..100)\r\n"},
        {"[Options]\r\nLang=1\r\n[Extras]\r\nLanguage=xx\r\n", L"/volume 20 /mute on",  // a key the file lacks
         "One command per start: /mute is a second one\r\n"},
        {"[Options]\r\nLang=1\r\n[Extras]\r\nLanguage=gone\r\n", L"/volume 101", "/volume 101: out of range (0..100)\r\n"},
    };
    for (const auto& c : cases) {
        install.WriteSettings(c.settings);
        EXPECT_EQ(Run(c.arguments), 2u) << c.settings << Narrow(c.arguments);
        const std::string said = Bytes(ReadWholeFile(output));
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << c.settings << Narrow(c.arguments) << ":\n" << said;
        EXPECT_EQ(said.substr(said.size() - 2), "\r\n") << said;
        EXPECT_EQ(Bytes(ReadWholeFile(install.SettingsFile())), c.settings) << "the settings file stays as it was";
    }
    // The Russian usage follows the Russian fault.
    install.WriteSettings("[Options]\r\nLang=0\r\n");
    EXPECT_EQ(Run(L"/mute"), 2u);
    EXPECT_NE(Bytes(ReadWholeFile(output)).find("\r\n\r\n\xD0\x92\xD1\x8B\xD0\xB7\xD0\xBE\xD0\xB2: sonaro.exe"),
              std::string::npos)
        << Bytes(ReadWholeFile(output));
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(CommandLine, TheReportTellsWhatTheResidentCopySees) {
    install.WriteSettings(
        "[HotKeys]\r\nHotKeyVolumeUp=49190\r\n[Options]\r\nLang=1\r\n[Extras]\r\nStep=5\r\nWheel=0\r\nMaxLevel=80\r\n");
    TaskbarObserver taskbar;
    SonaroProcess resident(install.Exe());
    const HWND main = WaitForIcon(resident, taskbar, kStart).main;
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(Run(L"/diagnose \"" + report + L"\""), 0u);
    const std::wstring text = ReadWholeFile(report);
    // The combination as the options window's field names it (the system's key names).
    const std::wstring volumeUp =
        L"\nHotKeyVolumeUp: code 49190, " + TForm1::HotKeyCombinationName(49190) + L", registered";
    for (const wchar_t* line : {L"version: 1.2.", L"\nwindows: ", L"-bit program", L"\nbackend: ", L"\ndevice: output ",
                                L"\nsettings: ", L"sonaro.ini, beside the program, read, writable", L"\ntray: ",
                                L"\nscaling: ", volumeUp.c_str(), L", active",
                                L"\nmore: step 5 %, limit 80 %, wheel off, display on, ",
                                L"\nHotKeyVolumeDown: code ", L"\nHotKeyVolumeMute: ", L"\nHotKeyReboot: ",
                                L"\nHotKeyShutDown: ", L"\nHotKeyWinampNext: ", L"\nHotKeyWinampPrev: ",
                                L"\nHotKeyPlayPause: ", L"\nHotKeyNextDevice: ", L"\nfailure: "}) {
        EXPECT_NE(text.find(line), std::wstring::npos) << Narrow(line) << " in:\n" << Narrow(text);
    }
    // The user's own folder, which carries the user's name, stands as the variable.
    wchar_t profile[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 3u);
    CharLowerW(profile);
    std::wstring lower = text;
    CharLowerW(lower.data());
    EXPECT_EQ(lower.find(std::wstring(profile) + L"\\"), std::wstring::npos) << Narrow(profile) << " in:\n" << Narrow(text);
    const std::string utf8(text.begin(), text.end());  // the file's bytes, one per character
    EXPECT_EQ(utf8.rfind("\xEF\xBB\xBFversion: ", 0), 0u) << "UTF-8 with its mark, the version first";

    // An earlier report is replaced; any other file, the settings file above all, stays as it is.
    EXPECT_EQ(Run(L"/diagnose \"" + report + L"\""), 0u) << "an earlier report in its place";
    const std::wstring document = scratch + L"-document.txt";
    WriteWholeFile(document, "not a report\r\n");
    const std::string settingsBefore = Narrow(ReadWholeFile(install.SettingsFile()));
    for (const std::wstring& kept : {document, install.SettingsFile()}) {
        const std::string before = Narrow(ReadWholeFile(kept));
        EXPECT_EQ(Run(L"/diagnose \"" + kept + L"\""), 3u) << Narrow(kept);
        EXPECT_NE(ReadWholeFile(output).find(L"could not be written"), std::wstring::npos) << Narrow(ReadWholeFile(output));
        EXPECT_NE(ReadWholeFile(output).find(L"The file there is not an earlier report."), std::wstring::npos);
        EXPECT_EQ(Narrow(ReadWholeFile(kept)), before) << Narrow(kept) << " stays as it was";
    }
    DeleteFileW(document.c_str());
    EXPECT_FALSE(settingsBefore.empty());

    // Without FILE, on a console: the report itself.
    EXPECT_EQ(Run(L"/diagnose"), 0u);
    EXPECT_NE(ReadWholeFile(output).find(L"HotKeyVolumeUp: code 49190"), std::wstring::npos);

    // The running copy never writes the file a command names: it sends the report back to the
    // asking copy's report window, and to nothing else.
    DeleteFileW(report.c_str());
    {
        ReportWindow asking(kReportWindowClass);
        EXPECT_EQ(asking.Ask(main, report), kCommandDone);
        EXPECT_EQ(asking.received.rfind(kReportStart, 0), 0u) << asking.received;
        EXPECT_NE(asking.received.find("\r\nHotKeyVolumeUp: code 49190, "), std::string::npos) << asking.received;
        ReportWindow other(L"Sonaro.NotAReport");
        EXPECT_EQ(other.Ask(main, report), kCommandCannotDo) << "a window of another kind";
        EXPECT_EQ(other.received, "");
    }
    {
        CommandRecord record;
        record.command = static_cast<uint32_t>(CommandId::Diagnose);
        ASSERT_TRUE(SetCommandPath(record, report));
        COPYDATASTRUCT data{kCommandMagic, sizeof record, &record};
        DWORD_PTR answer = 0;
        ASSERT_NE(SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kStart,
                                      &answer),
                  0);
        EXPECT_EQ(static_cast<LRESULT>(answer), kCommandAnswer + kCommandCannotDo) << "no window to send it to";
    }
    EXPECT_EQ(GetFileAttributesW(report.c_str()), INVALID_FILE_ATTRIBUTES) << "the running copy wrote no file";

    // A report goes to no other machine: a network path is refused before anything is asked.
    for (const wchar_t* share : {L"\\\\server\\share\\report.txt", L"\\\\?\\UNC\\server\\share\\report.txt",
                                 L"//server/share/report.txt"}) {
        EXPECT_EQ(Run(L"/diagnose " + std::wstring(share)), 3u) << Narrow(share);
        EXPECT_NE(ReadWholeFile(output).find(L"Reports go to no network path."), std::wstring::npos) << Narrow(ReadWholeFile(output));
    }

    EXPECT_EQ(Run(L"/exit"), 0u);
    EXPECT_EQ(resident.WaitExit(kStart), 0u);
}

}  // namespace
}  // namespace sonaro::testing
