// The mixer launchers against the real shell and registry of the Wine prefix: stand-in
// programs under the mixers' names record the directory and show command they were started
// with. The registry is put back as it was after every test.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/paths.h"
#include "common/expect_error.h"
#include "sys/program_error.h"
#include "test_support.h"
#include "ui/launchers.h"
#include "ui/shellUnit.h"

namespace sonaro::testing {
namespace {

// Key under HKEY_LOCAL_MACHINE whose ProgramFilesDir value the tests overwrite or delete; the
// fixture's programFilesValue_ puts it back.
constexpr wchar_t kCurrentVersion[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// The order matters: appPathExisted_ and appPaths_ are filled in this order, and TearDown deletes
// kMixers[i] by the same index.
const wchar_t* const kMixers[] = {L"SurMixer.exe", L"kxmixer.exe", L"sndvol32.exe"};

// Keeps everything before the last backslash, so "C:\a\b.exe" gives "C:\a"; with no backslash,
// find_last_of gives npos and the whole string comes back.
std::wstring Directory(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

std::wstring WindowsDirectory() {
    // Zero-filled so that a failed call returns an empty string.
    wchar_t dir[MAX_PATH] = {};
    GetWindowsDirectoryW(dir, MAX_PATH);
    return dir;
}

std::wstring CurrentDirectory() {
    wchar_t dir[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, dir);
    return dir;
}

// A registry value as it was, put back on destruction.
class SavedValue {
public:
    // Reads the value in two calls: the first only learns type and size, the second fills a buffer
    // of that size. If the key cannot be opened or the value is absent, saved_ stays empty and the
    // destructor deletes the value.
    SavedValue(HKEY root, std::wstring key, std::wstring name) : root_(root), key_(std::move(key)), name_(std::move(name)) {
        HKEY k;
        if (RegOpenKeyExW(root_, key_.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(k, name_.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::vector<BYTE> data(size);
            RegQueryValueExW(k, name_.c_str(), nullptr, &type, data.data(), &size);
            saved_ = Data{type, std::move(data)};
        }
        RegCloseKey(k);
    }
    // Creates the key again if a test removed it, then writes the saved bytes back or deletes a
    // value that did not exist before; failures are ignored.
    ~SavedValue() {
        HKEY k;
        if (RegCreateKeyExW(root_, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS) {
            return;
        }
        if (saved_) {
            RegSetValueExW(k, name_.c_str(), 0, saved_->type, saved_->bytes.data(),
                           static_cast<DWORD>(saved_->bytes.size()));
        } else {
            RegDeleteValueW(k, name_.c_str());
        }
        RegCloseKey(k);
    }
    // A copy would put the same value back twice, possibly after a later SavedValue already had.
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    struct Data {
        DWORD type;
        std::vector<BYTE> bytes;
    };
    HKEY root_;
    std::wstring key_, name_;
    std::optional<Data> saved_;
};

// Creates the key under HKEY_LOCAL_MACHINE if it is missing; ASSERT_EQ in a void function only
// returns from here, so the caller's test keeps running with the failure recorded.
void SetValue(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(k);
}

void SetText(const wchar_t* key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    // The size counts the terminating zero: "abc" gives (3 + 1) * 2 = 8 bytes.
    SetValue(key, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Does nothing when the key is missing, so deleting an already absent value is not an error.
void DeleteValue(const wchar_t* key, const wchar_t* name) {
    HKEY k;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return;
    RegDeleteValueW(k, name);
    RegCloseKey(k);
}

// One ShellExecute call as WatchShell saw it: parameters records only whether any were passed, and
// directory is nullopt when a null pointer was passed rather than an empty string.
struct ShellCall {
    std::wstring file;
    bool ownerIsMainWindow;
    std::wstring verb;
    bool parameters;
    std::optional<std::wstring> directory;
    INT show;
    INT_PTR result;
};
// Global because WatchShell is a plain function put in place of the shell seam and cannot reach
// the fixture; SetUp clears it.
std::vector<ShellCall> ShellCalls;

// The real shell, watched.
HINSTANCE WINAPI WatchShell(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                            INT show) {
    // The real shell runs first so that its result can be recorded with the call; null verb and
    // file become empty strings.
    const HINSTANCE result = ShellExecuteW(owner, verb, file, parameters, directory, show);
    ShellCalls.push_back({file ? file : L"", Form1 && owner == Form1->Handle, verb ? verb : L"", parameters != nullptr,
                          directory ? std::optional<std::wstring>(directory) : std::nullopt, show,
                          reinterpret_cast<INT_PTR>(result)});
    return result;
}

// For EnumThreadWindows: stores the first visible window into the HWND that found points to and
// returns FALSE to end the enumeration; invisible windows are passed over.
BOOL CALLBACK FindVisibleWindow(HWND hwnd, LPARAM found) {
    if (!IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

// One line of the recorder's log, every field kept as text, so show is compared with strings such
// as "1".
struct Launch {
    std::wstring program, directory, show;
};

class LaunchersTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ShellCalls.clear();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps the folders of test runs going on at the same time apart.
        root_ = std::wstring(temp) + L"sonaro-launchers-" + std::to_wstring(GetCurrentProcessId());
        programFiles_ = root_ + L"\\Program Files (test)";
        stubs_ = root_ + L"\\stubs";
        ownDirectory_ = root_ + L"\\own";
        for (const std::wstring& dir : {root_, programFiles_, stubs_, ownDirectory_}) {
            CreateDirectoryW(dir.c_str(), nullptr);
        }
        log_ = root_ + L"\\launches.txt";
        // A log left by an earlier test would make Launches count launches that this test never
        // made.
        DeleteFileW(log_.c_str());
        SetEnvironmentVariableW(L"SONARO_LAUNCH_LOG", log_.c_str());

        // The recorder is expected in the folder of this test program; each copy under a mixer's
        // name records where and how it was started.
        const std::wstring recorder = Directory(ExecutablePath()) + L"\\launch_recorder.exe";
        for (const wchar_t* mixer : kMixers) {
            ASSERT_TRUE(CopyFileW(recorder.c_str(), (stubs_ + L"\\" + mixer).c_str(), FALSE)) << Narrow(mixer);
            HKEY k;
            // Whether the App Paths key was already there, so that TearDown removes only the keys
            // this fixture created.
            const bool existed = RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kAppPaths + std::wstring(mixer)).c_str(), 0,
                                               KEY_READ, &k) == ERROR_SUCCESS;
            if (existed) RegCloseKey(k);
            appPathExisted_.push_back(existed);
            // The empty name stands for the key's default value, the path the shell uses; it is
            // saved before Register overwrites it.
            appPaths_.push_back(std::make_unique<SavedValue>(HKEY_LOCAL_MACHINE, kAppPaths + std::wstring(mixer), L""));
            Register(mixer);
        }
        savedCurrentDirectory_ = CurrentDirectory();
        // Gives the started programs a known directory to inherit when the shell is passed no
        // working directory.
        SetCurrentDirectoryW(ownDirectory_.c_str());
        form().RadioGroup1.SetItemIndex(1);
    }

    // Order matters: the SavedValue destructors run on clear() and create each App Paths key
    // again, so keys that did not exist before can only be deleted after them.
    void TearDown() override {
        SetCurrentDirectoryW(savedCurrentDirectory_.c_str());
        appPaths_.clear();  // puts the values back
        for (size_t i = 0; i < appPathExisted_.size(); ++i) {
            HKEY k;
            if (appPathExisted_[i] || RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAppPaths, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) {
                continue;
            }
            // RegDeleteKeyW removes a key only if it has no subkeys.
            RegDeleteKeyW(k, kMixers[i]);
            RegCloseKey(k);
        }
        MainWindowTest::TearDown();
    }

    // The shell finds a program by its registered application path before anything else.
    void Register(const wchar_t* mixer) { SetText((kAppPaths + std::wstring(mixer)).c_str(), L"", stubs_ + L"\\" + mixer); }
    // Removes only the default value, leaving an empty key, so the shell no longer finds the stub
    // through App Paths.
    void Unregister(const wchar_t* mixer) { DeleteValue((kAppPaths + std::wstring(mixer)).c_str(), L""); }

    // A left click on the tray icon with the given click action chosen.
    void ClickWith(TRadioButton& action) {
        action.SetChecked(true);
        // SendMessageW returns only after the click is handled, so the ShellExecute call is
        // already in ShellCalls afterwards.
        SendMessageW(form().Handle, WM_TRAYICON, 1, WM_LBUTTONDOWN);
    }

    // The launches recorded so far, once `count` of them have arrived (or after 15 s).
    std::vector<Launch> Launches(size_t count) {
        // Polls up to 300 times at 50 ms, about 15 s, parsing the whole log again on each pass; a
        // line without its newline yet is not counted. With a count of 0, the first pass returns.
        std::vector<Launch> launches;
        for (int i = 0; i < 300; ++i) {
            launches.clear();
            const std::wstring text = ReadWholeFile(log_);
            // The text ReadWholeFile gives for an absent file is taken as no launches yet.
            if (text != L"<missing>") {
                const std::wstring wide = Wide(text);
                size_t start = 0;
                for (size_t end; (end = wide.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
                    const std::wstring line = wide.substr(start, end - start);
                    const size_t a = line.find(L'|'), b = line.rfind(L'|');
                    // Program runs to the first bar and show starts after the last bar, so a
                    // directory holding '|' stays whole: "kxmixer.exe|C:\x|1" gives "kxmixer.exe",
                    // "C:\x" and "1".
                    launches.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
                }
            }
            if (launches.size() >= count) break;
            Sleep(50);
        }
        return launches;
    }

    // Each wide character holds one byte of the file; they are narrowed back to bytes and decoded
    // as UTF-8. The byte count is enough room, since UTF-8 never needs more UTF-16 units than
    // bytes; on failure n is 0 and the result empty.
    static std::wstring Wide(const std::wstring& bytesAsWide) {
        const std::string bytes(bytesAsWide.begin(), bytesAsWide.end());
        std::wstring out(bytes.size(), L'\0');
        const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                          static_cast<int>(out.size()));
        out.resize(static_cast<size_t>(n));
        return out;
    }

    std::wstring root_, programFiles_, stubs_, ownDirectory_, log_, savedCurrentDirectory_;
    // A member initializer, so the value is saved before SetUp and any test change it, and
    // restored only after TearDown.
    SavedValue programFilesValue_{HKEY_LOCAL_MACHINE, kCurrentVersion, L"ProgramFilesDir"};
    std::vector<std::unique_ptr<SavedValue>> appPaths_;
    std::vector<bool> appPathExisted_;
    // ShellExecute is replaced by WatchShell for the fixture's lifetime.
    SeamSwap<decltype(seams::Shell.ShellExecute)> shell{seams::Shell.ShellExecute, WatchShell};
};

TEST_F(LaunchersTest, EachMixerStartsVisiblyInItsWorkingDirectory) {
    SetText(kCurrentVersion, L"ProgramFilesDir", programFiles_);
    const struct {
        TRadioButton TForm1::*action;
        const wchar_t* program;
        std::wstring directory;
    } cases[] = {
        {&TForm1::RadioButtonSurMix, L"SurMixer.exe", programFiles_},
        {&TForm1::RadioButtonKXMixer, L"kxmixer.exe", programFiles_},
        {&TForm1::RadioButtonWinVolContr, L"sndvol32.exe", WindowsDirectory()},
    };
    // Counts the calls made so far; each case adds one shell call and one launch to those of the
    // earlier cases.
    size_t expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.program));
        ClickWith(form().*c.action);
        ++expected;
        ASSERT_EQ(ShellCalls.size(), expected);
        const ShellCall& call = ShellCalls.back();
        EXPECT_EQ(call.file, c.program);
        EXPECT_TRUE(call.ownerIsMainWindow);
        EXPECT_EQ(call.verb, L"open");
        EXPECT_FALSE(call.parameters);
        EXPECT_EQ(call.show, SW_SHOWNORMAL);
        // ShellExecute reports success with a value above 32.
        EXPECT_GT(call.result, 32);

        const std::vector<Launch> launches = Launches(expected);
        ASSERT_EQ(launches.size(), expected);
        EXPECT_EQ(launches.back().program, c.program);
        // Compared without case, since the recorded directory's letter case may differ from the
        // one passed.
        EXPECT_EQ(lstrcmpiW(launches.back().directory.c_str(), c.directory.c_str()), 0)
            << Narrow(launches.back().directory);
        // "1" is SW_SHOWNORMAL as the recorder writes it.
        EXPECT_EQ(launches.back().show, L"1");
    }
    // Every click starts another instance.
    ClickWith(form().RadioButtonWinVolContr);
    EXPECT_EQ(Launches(4).size(), 4u);
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(LaunchersTest, WithoutProgramFilesValueTheMixersStartWithoutWorkingDirectory) {
    DeleteValue(kCurrentVersion, L"ProgramFilesDir");
    std::wstring dir = L"unchanged";
    GetProgramFilesDir(dir);
    // With the value gone, the result is cleared to empty rather than left as it was.
    EXPECT_EQ(dir, L"");

    ClickWith(form().RadioButtonSurMix);
    ClickWith(form().RadioButtonKXMixer);
    ASSERT_EQ(ShellCalls.size(), 2u);
    EXPECT_FALSE(ShellCalls[0].directory.has_value());
    EXPECT_FALSE(ShellCalls[1].directory.has_value());
    // Started, and where this process stands.
    const std::vector<Launch> launches = Launches(2);
    ASSERT_EQ(launches.size(), 2u);
    for (const Launch& l : launches) {
        EXPECT_EQ(lstrcmpiW(l.directory.c_str(), ownDirectory_.c_str()), 0) << Narrow(l.directory);
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(LaunchersTest, ProgramFilesValueIsReadAsText) {
    const DWORD number = 7;
    const BYTE bytes[] = {'C', 0, ':', 0};
    const std::wstring multi = programFiles_ + L'\0' + L"second" + L'\0';
    const struct {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
        const wchar_t* text;  // nullptr: the value is refused
    } cases[] = {
        {"string", REG_SZ, programFiles_.c_str(), static_cast<DWORD>((programFiles_.size() + 1) * 2),
         programFiles_.c_str()},
        {"string kept unexpanded", REG_EXPAND_SZ, L"%SystemRoot%\\x", 30, L"%SystemRoot%\\x"},
        {"string without its terminating zero", REG_SZ, L"C:\\abc", 12, L"C:\\abc"},
        {"empty string", REG_SZ, L"", 2, L""},
        {"number", REG_DWORD, &number, sizeof number, nullptr},
        {"bytes", REG_BINARY, bytes, sizeof bytes, nullptr},
        {"several strings", REG_MULTI_SZ, multi.c_str(), static_cast<DWORD>((multi.size() + 1) * 2), nullptr},
        {"no data at all", REG_BINARY, bytes, 0, L""},
    };
    // REG_SZ and REG_EXPAND_SZ come back as stored, even without a terminating zero or with a
    // variable unexpanded; DWORD, binary and multi-string data are refused, but an empty value of
    // any type reads as an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetValue(kCurrentVersion, L"ProgramFilesDir", c.type, c.data, c.size);
        // A non-empty start shows whether GetProgramFilesDir assigned the result at all.
        std::wstring dir = L"before";
        if (c.text) {
            GetProgramFilesDir(dir);
            EXPECT_EQ(dir, c.text);
        } else {
            ExpectProgramError([&] { GetProgramFilesDir(dir); }, L"Invalid data type for 'ProgramFilesDir'");
        }
    }
}

TEST_F(LaunchersTest, ProgramFilesValueOfAnotherTypeIsReportedAndNothingStarts) {
    const DWORD number = 1;
    SetValue(kCurrentVersion, L"ProgramFilesDir", REG_DWORD, &number, sizeof number);
    for (TRadioButton TForm1::*action : {&TForm1::RadioButtonSurMix, &TForm1::RadioButtonKXMixer}) {
        // Cleared for each action, so exactly one message box is expected per click.
        boxes.Boxes.clear();
        ClickWith(form().*action);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].text, L"Invalid data type for 'ProgramFilesDir'.");
        EXPECT_EQ(boxes.Boxes[0].caption, Application.Title());
        EXPECT_EQ(boxes.Boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
    // Neither refused launch reached the shell.
    EXPECT_TRUE(ShellCalls.empty());
    // The Windows mixer does not read the value.
    ClickWith(form().RadioButtonWinVolContr);
    EXPECT_EQ(ShellCalls.size(), 1u);
    EXPECT_EQ(Launches(1).size(), 1u);
}

TEST_F(LaunchersTest, MissingProgramShowsNothingAndChangesNothing) {
    SetText(kCurrentVersion, L"ProgramFilesDir", programFiles_);
    // The tray calls from adding the icon are cleared, so that any change of the icon by a failed
    // launch shows.
    form().AddTrayIcon();
    tray.Calls.clear();
    for (const wchar_t* mixer : kMixers) Unregister(mixer);
    const struct {
        TRadioButton TForm1::*action;
        const wchar_t* program;
    } cases[] = {{&TForm1::RadioButtonSurMix, L"SurMixer.exe"}, {&TForm1::RadioButtonKXMixer, L"kxmixer.exe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.program));
        ShellCalls.clear();
        ClickWith(form().*c.action);
        // Gives any error window of the shell time to appear before the checks below.
        PumpMessages(200);
        ASSERT_EQ(ShellCalls.size(), 1u);
        // A shell result of 32 or less means the program was not started.
        EXPECT_LE(ShellCalls[0].result, 32);  // the shell did not find it
    }
    // No message of the program's own or of the shell, no window, the icon as it was.
    EXPECT_TRUE(boxes.Boxes.empty());
    HWND shown = nullptr;
    // Only the windows of this thread are searched.
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleWindow, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(shown, nullptr);
    EXPECT_TRUE(tray.Calls.empty());
    EXPECT_EQ(Launches(0).size(), 0u);
}

}  // namespace
}  // namespace sonaro::testing
