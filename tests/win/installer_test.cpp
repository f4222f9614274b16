// The 64-bit installer as a user meets it: a silent installation for the current user, the
// installed program in the notification area, an upgrade over the running copy, and a silent
// uninstallation; the first settings file it writes; its pages, walked through as a user does. Runs when SONARO_SETUP_EXE names the installer (scripts/test.sh sets it
// after scripts/package.sh has built it); skipped otherwise.
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/product.h"
#include "app/settings_values.h"
#include "ui/shellUnit.h"
#include "e2e_support.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

constexpr DWORD kStart = 15000;
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sonaro";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring ShellFolder(int csidl) {
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs a program to its end; its exit code, or STILL_ACTIVE when it did not end in time.
DWORD RunToEnd(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        ADD_FAILURE() << "cannot start " << Narrow(exe) << ": " << GetLastError();
        return STILL_ACTIVE;
    }
    // Waited for with this thread's messages pumped: the stand-in taskbar lives here, and the
    // program's last tray call waits for it to answer.
    DWORD code = STILL_ACTIVE;
    if (WaitUntil([&] { return WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0; }, 120000)) {
        GetExitCodeProcess(info.hProcess, &code);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
}

// A registry value as text (REG_SZ or REG_DWORD in decimal), or "<missing>".
std::wstring RegistryValue(HKEY root, const wchar_t* key, const wchar_t* name, REGSAM view = 0) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return L"<missing>";
    wchar_t data[1024] = {};
    DWORD type = 0, size = sizeof data - sizeof(wchar_t);
    const LSTATUS status = RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS) return L"<missing>";
    if (type == REG_DWORD) {
        DWORD number = 0;
        std::memcpy(&number, data, sizeof number);
        return std::to_wstring(number);
    }
    return data;
}

bool KeyExists(HKEY root, const wchar_t* key, REGSAM view = 0) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// The running copy of the program: the process behind a main window (class TForm1) whose
// executable is exe, other than `except`.
DWORD RunningCopy(const std::wstring& exe, DWORD except = 0) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"TForm1", nullptr); w;
         w = FindWindowExW(nullptr, w, L"TForm1", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == except) continue;
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
        if (!process) continue;
        wchar_t image[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        const bool named = QueryFullProcessImageNameW(process, 0, image, &size);
        CloseHandle(process);
        if (named && lstrcmpiW(image, exe.c_str()) == 0) return pid;
    }
    return 0;
}

void EndProcess(DWORD pid) {
    if (const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

bool ProcessEnds(DWORD pid, DWORD milliseconds) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) return true;  // already gone
    const bool ended = WaitUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, milliseconds);
    CloseHandle(process);
    return ended;
}

// The first settings file of a new installation: the program's own layout and its values for a
// first start, but for the language, the start-with-Windows choice and the suggested hot keys
// (Ctrl+Alt+Page Up, Page Down and Insert for the volume; with Shift for the player).
std::string NewSettingsFile(bool hotKeys, int language, int startup, const std::string& languageFile = "") {
    const auto key = [&](int code) { return std::to_string(hotKeys ? code : 0); };
    return "[HotKeys]\r\nHotKeyVolumeUp=" + key(0xC021) + "\r\nHotKeyVolumeDown=" + key(0xC022) +
           "\r\nHotKeyVolumeMute=" + key(0xC02D) + "\r\nHotKeyReboot=0\r\nHotKeyShutDown=0\r\nHotKeyWinampNext=" +
           key(0xE022) + "\r\nHotKeyWinampPrev=" + key(0xE021) +
           "\r\n[Options]\r\nOptions=1\r\nSurMix=0\r\nKXMixer=0\r\nWinVolContr=0\r\nDblClick=0\r\nSinglClick=0\r\n"
           "Lang=" +
           std::to_string(language) +
           "\r\nUpFromMute=0\r\nDownFromMute=0\r\nShowHint=0\r\nFromState=0\r\nStartup=" + std::to_string(startup) +
           "\r\n[Extras]\r\nWheel=1\r\nStep=1\r\nAnyPlayer=1\r\nHotKeyPlayPause=" + key(0xE02D) +
           "\r\nHotKeyNextDevice=0\r\nHotKeyMicMute=0\r\nHotKeyAppVolumeUp=0\r\nHotKeyAppVolumeDown=0"
           "\r\nHotKeyAppMute=0\r\nOSD=1\r\nLevelIcon=1\r\nMicIcon=1\r\nMaxLevel=100\r\nLanguage=" + languageFile +
           "\r\nMicDevices=0\r\n";
}

// The file system's number of a file (0 when it cannot be opened): a file that took another's
// place has a new one.
uint64_t FileIdentity(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return known ? (uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow) : 0;
}

// Whether another program holds a combination: this process cannot register it then.
bool HotKeyTaken(UINT modifiers, UINT key) {
    if (!RegisterHotKey(nullptr, 0x7000, modifiers | MOD_NOREPEAT, key)) return true;
    UnregisterHotKey(nullptr, 0x7000);
    return false;
}

constexpr FILETIME kYear2000{0x256D4000, 0x01BF53EB};  // 2000-01-01

FILETIME WriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// Sets the last-write time of a file (a running executable too); returns what it then reads.
FILETIME SetWriteTime(const std::wstring& path, FILETIME time) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        SetFileTime(file, nullptr, nullptr, &time);
        CloseHandle(file);
    }
    return WriteTime(path);
}

class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        setup = PathFromEnvironment(L"SONARO_SETUP_EXE");
        if (setup.empty()) GTEST_SKIP() << "SONARO_SETUP_EXE is not set: scripts/package.sh builds the installer";
        ForgetLeftoverHotKeyAtoms();
        folder = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Sonaro";
        exe = folder + L"\\sonaro.exe";
        settings = folder + L"\\sonaro.ini";
        uninstaller = folder + L"\\uninstall.exe";
        shortcut = ShellFolder(CSIDL_PROGRAMS) + L"\\Sonaro.lnk";
        ASSERT_FALSE(Exists(exe)) << "an installation is left from an earlier run";
    }
    void TearDown() override {
        if (setup.empty()) return;
        // Whatever a failed step left behind.
        while (const DWORD pid = RunningCopy(exe)) EndProcess(pid);
        for (const std::wstring& file : {exe, settings, uninstaller, folder + L"\\license.txt", shortcut}) {
            DeleteFileW(file.c_str());
        }
        RemoveDirectoryW(folder.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, kUninstallKey);
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            HKEY run = nullptr;
            if (RegOpenKeyExW(root, kRunKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
                RegDeleteValueW(run, L"Volume");
                RegCloseKey(run);
            }
        }
        ForgetLeftoverHotKeyAtoms();
    }

    std::wstring setup, folder, exe, settings, uninstaller, shortcut;
};

TEST_F(Installer, InstallsForTheUserUpgradesTheRunningCopyAndUninstalls) {
    const std::wstring quotedExe = RunEntryValue(exe);
    {
        SCOPED_TRACE("silent installation");
        ASSERT_EQ(RunToEnd(setup, L"/S /AUTOSTART=1"), 0u);
        ASSERT_TRUE(Exists(exe));
        EXPECT_TRUE(Exists(uninstaller));
        EXPECT_TRUE(Exists(folder + L"\\license.txt"));
        EXPECT_TRUE(Exists(shortcut));
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"DisplayName"), L"Sonaro");
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"DisplayVersion"), L"" SONARO_FILE_VERSION_TEXT);
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"Publisher"), L"Sonaro project");
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"DisplayIcon"), quotedExe + L",0");
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"QuietUninstallString"),
                  L"\"" + uninstaller + L"\" /S");
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"InstallLocation"), folder);
        EXPECT_GT(std::stoul(L"0" + RegistryValue(HKEY_CURRENT_USER, kUninstallKey, L"EstimatedSize")), 0u);
        // Nothing for the whole machine.
        for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
            EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey, view));
            EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Sonaro", view));
            EXPECT_EQ(RegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"Volume", view), L"<missing>");
        }
        // Start with Windows as the program enters it, and its tick box to match.
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kRunKey, L"Volume"), quotedExe);
        EXPECT_EQ(Narrow(ReadWholeFile(settings)), NewSettingsFile(true, 1, 1));
    }

    TaskbarObserver taskbar;
    DWORD oldCopy = 0;
    HWND oldMain = nullptr;
    {
        SCOPED_TRACE("the installed program starts and shows its icon");
        SonaroProcess sonaro(exe);
        oldMain = WaitForIcon(sonaro, taskbar, kStart).main;
        ASSERT_NE(oldMain, nullptr);
        oldCopy = sonaro.Id();
        ASSERT_EQ(RunningCopy(exe), oldCopy);

        SCOPED_TRACE("installing again while it runs");
        const std::string settingsBytes = "; my own notes\r\n[Options]\r\nStartup=1\r\nLang=0\r\n\r\n[Extras]\r\nX = 1\r\n";
        WriteWholeFile(settings, settingsBytes);
        // The installer gives the executable the build's date: an old date shows the replacement.
        const FILETIME old = SetWriteTime(exe, kYear2000);
        ASSERT_EQ(CompareFileTime(&old, &kYear2000), 0);
        ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
        const FILETIME now = WriteTime(exe);
        EXPECT_NE(CompareFileTime(&kYear2000, &now), 0) << "the executable was replaced";
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u) << "closed by its close request, not killed";
        EXPECT_TRUE(taskbar.WaitFor(oldMain, NIM_DELETE, kStart)) << "its icon went with it";
        EXPECT_EQ(Narrow(ReadWholeFile(settings)), settingsBytes) << "the settings file is kept byte for byte";
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kRunKey, L"Volume"), quotedExe);
    }
    DWORD newCopy = 0;
    ASSERT_TRUE(WaitUntil([&] { return (newCopy = RunningCopy(exe, oldCopy)) != 0; }, kStart))
        << "the new version was started";
    HWND newMain = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (size_t i = 0; i < taskbar.Notifications.size(); ++i) {
                DWORD owner = 0;
                GetWindowThreadProcessId(taskbar.Notifications[i].window, &owner);
                if (owner == newCopy && taskbar.Notifications[i].operation == NIM_ADD) {
                    newMain = taskbar.Notifications[i].window;
                    return true;
                }
            }
            return false;
        },
        kStart))
        << "the new copy shows its icon";

    {
        SCOPED_TRACE("silent uninstallation");
        // The program, when it may, enters itself under the machine-wide key: that goes too.
        HKEY run = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &run), ERROR_SUCCESS);
        RegSetValueExW(run, L"Volume", 0, REG_SZ, reinterpret_cast<const BYTE*>(exe.c_str()),
                       static_cast<DWORD>((exe.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(run);
        const std::wstring settingsBefore = ReadWholeFile(settings);

        // The uninstaller copies itself away and runs from there: watch for what it removes.
        ASSERT_EQ(RunToEnd(uninstaller, L"/S"), 0u);
        EXPECT_TRUE(WaitUntil([&] { return !Exists(uninstaller) && !KeyExists(HKEY_CURRENT_USER, kUninstallKey); },
                              60000));
        EXPECT_TRUE(ProcessEnds(newCopy, kStart)) << "the running copy was closed";
        EXPECT_TRUE(taskbar.WaitFor(newMain, NIM_DELETE, kStart));
        EXPECT_FALSE(Exists(exe));
        EXPECT_FALSE(Exists(folder + L"\\license.txt"));
        EXPECT_FALSE(Exists(folder + L"\\lang")) << "the language files go with the program";
        EXPECT_FALSE(Exists(shortcut));
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kRunKey, L"Volume"), L"<missing>");
        EXPECT_EQ(RegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"Volume"), L"<missing>");
        EXPECT_EQ(ReadWholeFile(settings), settingsBefore) << "a silent uninstallation keeps the settings";
    }
}

TEST_F(Installer, WritesAFirstSettingsFileThatTheProgramReadsAsWrittenAndNeverTouchesOne) {
    {
        SCOPED_TRACE("a new installation in English, without start with Windows");
        ASSERT_EQ(RunToEnd(setup, L"/S /AUTOSTART=0 /LANG=en"), 0u);
        ASSERT_EQ(Narrow(ReadWholeFile(settings)), NewSettingsFile(true, 1, 0));
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kRunKey, L"Volume"), L"<missing>");
    }
    {
        SCOPED_TRACE("the program starts with the suggested hot keys, and its Apply writes the file as it was");
        ForgetLeftoverHotKeyAtoms();
        TaskbarObserver taskbar;
        SonaroProcess sonaro(exe);
        // Its icon is the last step of its start: nothing below reaches a program still starting.
        const HWND main = WaitForIcon(sonaro, taskbar, kStart).main;
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(HotKeyTaken(MOD_CONTROL | MOD_ALT, VK_PRIOR));
        EXPECT_TRUE(HotKeyTaken(MOD_CONTROL | MOD_ALT, VK_NEXT));
        EXPECT_TRUE(HotKeyTaken(MOD_CONTROL | MOD_ALT, VK_INSERT));
        EXPECT_TRUE(HotKeyTaken(MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_NEXT));
        EXPECT_TRUE(HotKeyTaken(MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_INSERT));
        wchar_t caption[64] = {};
        GetWindowTextW(ChildControl(main, idOptionsButtonOk), caption, 64);
        EXPECT_STREQ(caption, L"Apply") << "the interface is in English";

        const std::string before = Narrow(ReadWholeFile(settings));
        // A save puts a new file in the old one's place.
        const uint64_t old = FileIdentity(settings);
        ASSERT_NE(old, 0u);
        // Apply, as the window hears of a click on it: the button sends the notification, and
        // the answer comes once Apply has run. The file is looked at only then: the file system
        // puts no file in the place of one that is open, so a test that kept opening the file to
        // see whether it was new yet would now and then make the save itself fail.
        const HWND apply = ChildControl(main, idOptionsButtonOk);
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(main, WM_COMMAND, MAKEWPARAM(idOptionsButtonOk, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(apply), SMTO_ABORTIFHUNG, kStart, &answer)) {
            const HWND box = sonaro.WaitMessageBox(0);
            FAIL() << "Apply did not run to its end" << (box ? ": " + Narrow(MessageBoxText(box)) : std::string());
        }
        EXPECT_NE(FileIdentity(settings), old) << "Apply saved the settings";
        EXPECT_EQ(Narrow(ReadWholeFile(settings)), before);
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
    }
    {
        SCOPED_TRACE("an upgrade keeps the file byte for byte, whatever its command line says");
        const std::string before = Narrow(ReadWholeFile(settings));
        ASSERT_EQ(RunToEnd(setup, L"/S /AUTOSTART=1 /HOTKEYS=0 /LANG=ru"), 0u);
        EXPECT_EQ(Narrow(ReadWholeFile(settings)), before);
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kRunKey, L"Volume"), L"<missing>")
            << "start with Windows stays the settings file's choice";
    }
    {
        SCOPED_TRACE("a settings file of the user's own, before the first installation");
        RunToEnd(uninstaller, L"/S _?=" + folder);
        ASSERT_FALSE(Exists(exe));
        const std::string mine = "[HotKeys]\r\nHotKeyVolumeUp=0\r\n";
        WriteWholeFile(settings, mine);
        ASSERT_EQ(RunToEnd(setup, L"/S /HOTKEYS=1"), 0u);
        EXPECT_EQ(Narrow(ReadWholeFile(settings)), mine);
    }
    {
        SCOPED_TRACE("declined hot keys, in Russian, starting with Windows");
        DeleteFileW(settings.c_str());
        ASSERT_EQ(RunToEnd(setup, L"/S /HOTKEYS=0 /LANG=ru /AUTOSTART=1"), 0u);
        EXPECT_EQ(Narrow(ReadWholeFile(settings)), NewSettingsFile(false, 0, 1));
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kRunKey, L"Volume"), RunEntryValue(exe));
    }
    {
        SCOPED_TRACE("in German: the language files come along, and the program speaks German from its first start");
        RunToEnd(uninstaller, L"/S _?=" + folder);
        DeleteFileW(settings.c_str());
        ASSERT_EQ(RunToEnd(setup, L"/S /AUTOSTART=0 /LANG=de"), 0u);
        EXPECT_EQ(Narrow(ReadWholeFile(settings)), NewSettingsFile(true, 1, 0, "de"));
        EXPECT_TRUE(Exists(folder + L"\\lang\\de.txt"));
        EXPECT_TRUE(Exists(folder + L"\\lang\\ja.txt"));
        EXPECT_TRUE(Exists(folder + L"\\lang\\en.template"));
        ForgetLeftoverHotKeyAtoms();
        SonaroProcess sonaro(exe);
        const HWND main = sonaro.WaitMainWindow(kStart);
        ASSERT_NE(main, nullptr);
        wchar_t caption[64] = {};
        GetWindowTextW(ChildControl(main, idOptionsButtonOk), caption, 64);
        EXPECT_STREQ(caption, L"Übernehmen");
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
    }
}

// The installer's pages as a user walks through them: every text of the window, and a
// screenshot of each page.
class InstallerWindow {
public:
    explicit InstallerWindow(const std::wstring& setup, const std::wstring& arguments) {
        std::wstring line = L"\"" + setup + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        ok_ = CreateProcessW(setup.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &info_);
    }
    ~InstallerWindow() {
        if (!ok_) return;
        if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    InstallerWindow(const InstallerWindow&) = delete;
    InstallerWindow& operator=(const InstallerWindow&) = delete;

    // Waits for a page (a new inner dialog) that shows the text; false on time-out.
    bool WaitForPage(const std::wstring& text) {
        return ok_ && WaitUntil(
                          [&] {
                              main_ = MainWindow();
                              if (!main_) return false;
                              const HWND page = FindWindowExW(main_, nullptr, L"#32770", nullptr);
                              if (!page || page == page_) return false;
                              if (Texts().find(text) == std::wstring::npos) return false;
                              page_ = page;
                              return true;
                          },
                          60000);
    }
    // Every visible text of the window, one a line.
    std::wstring Texts() const {
        std::wstring all = WindowText(main_) + L"\n";
        EnumChildWindows(main_, AddText, reinterpret_cast<LPARAM>(&all));
        return all;
    }
    void Shot(const std::wstring& name) const {
        PumpMessages(800);  // let the page settle
        EXPECT_TRUE(SaveWindowShot(main_, ArtifactPath(L"installer-" + name + L".bmp")));
    }
    void Next() const { PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
    bool Ends() const {
        return ok_ && WaitUntil([&] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, 60000);
    }
    DWORD Id() const { return info_.dwProcessId; }

private:
    static BOOL CALLBACK AddText(HWND child, LPARAM all) {
        if (IsWindowVisible(child)) *reinterpret_cast<std::wstring*>(all) += WindowText(child) + L"\n";
        return TRUE;
    }
    HWND MainWindow() const {
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
             w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == info_.dwProcessId && IsWindowVisible(w)) return w;
        }
        return nullptr;
    }
    PROCESS_INFORMATION info_{};
    bool ok_ = false;
    HWND main_ = nullptr, page_ = nullptr;
};

struct PageTexts {
    const wchar_t* language;  // the installer's /LANG
    const wchar_t* welcome;
    const wchar_t* folder;
    const wchar_t* startup;
    const wchar_t* finish;
    const wchar_t* updating;
    const wchar_t* updated;
    const wchar_t* run;  // the finish page's offer to start the program
    int lang;            // the settings file's Lang
};

TEST_F(Installer, PagesOfANewInstallationAndOfAnUpgradeInBothLanguages) {
    TaskbarObserver taskbar;
    const std::wstring version = L"" SONARO_FILE_VERSION_TEXT;
    const PageTexts languages[] = {
        {L"en", L"Welcome to Sonaro Setup", L"Choose Install Location", L"Choose whether Sonaro starts",
         L"Completing Sonaro Setup", L"is installed; it will be", L"Sonaro has been updated",
         L"&Run Sonaro", 1},
        {L"ru", L"Вас приветствует мастер установки Сонаро", L"Выбор папки установки", L"Выберите, запускать ли Сонаро",
         L"Завершение работы мастера установки Сонаро", L"установлена; она будет", L"Сонаро обновлена",
         L"&Запустить Сонаро", 0},
    };
    for (const PageTexts& texts : languages) {
        SCOPED_TRACE(Narrow(texts.language));
        const std::wstring lang = texts.language;
        {
            SCOPED_TRACE("a new installation");
            InstallerWindow installer(setup, L"/LANG=" + lang);
            ASSERT_TRUE(installer.WaitForPage(texts.welcome));
            installer.Shot(lang + L"-1-welcome");
            installer.Next();
            ASSERT_TRUE(installer.WaitForPage(texts.folder));
            installer.Shot(lang + L"-2-folder");
            installer.Next();
            ASSERT_TRUE(installer.WaitForPage(texts.startup));
            installer.Shot(lang + L"-3-startup");
            installer.Next();
            ASSERT_TRUE(installer.WaitForPage(L"Ctrl+Alt+Page Up"));
            EXPECT_NE(installer.Texts().find(L"Ctrl+Shift+Alt+Insert"), std::wstring::npos);
            installer.Shot(lang + L"-4-hotkeys");
            installer.Next();
            ASSERT_TRUE(installer.WaitForPage(texts.finish));
            EXPECT_NE(installer.Texts().find(texts.run), std::wstring::npos) << "it offers to start Sonaro";
            installer.Shot(lang + L"-5-finish");
            installer.Next();  // Finish, with the offer taken
            ASSERT_TRUE(installer.Ends());
            EXPECT_EQ(Narrow(ReadWholeFile(settings)), NewSettingsFile(true, texts.lang, 0));
        }
        DWORD running = 0;
        ASSERT_TRUE(WaitUntil([&] { return (running = RunningCopy(exe)) != 0; }, kStart)) << "Sonaro was started";
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const ShellNotification& n : taskbar.Notifications) {
                    DWORD owner = 0;
                    GetWindowThreadProcessId(n.window, &owner);
                    if (owner == running && n.operation == NIM_ADD) return true;
                }
                return false;
            },
            kStart));
        {
            SCOPED_TRACE("an upgrade over the running copy");
            const std::string before = Narrow(ReadWholeFile(settings));
            InstallerWindow installer(setup, L"/LANG=" + lang);
            ASSERT_TRUE(installer.WaitForPage(texts.updating));
            EXPECT_NE(installer.Texts().find(version), std::wstring::npos) << "it names the installed version";
            installer.Shot(lang + L"-6-upgrade");
            installer.Next();  // no folder, start-with-Windows or hot key page: straight to the work
            ASSERT_TRUE(installer.WaitForPage(texts.updated));
            EXPECT_EQ(installer.Texts().find(texts.run), std::wstring::npos) << "the restarted copy is not offered";
            installer.Shot(lang + L"-7-updated");
            installer.Next();
            ASSERT_TRUE(installer.Ends());
            EXPECT_EQ(Narrow(ReadWholeFile(settings)), before);
        }
        EXPECT_TRUE(ProcessEnds(running, kStart)) << "the old copy was closed";
        ASSERT_TRUE(WaitUntil([&] { return RunningCopy(exe, running) != 0; }, kStart)) << "and the new one started";
        // The next language starts from nothing.
        while (const DWORD pid = RunningCopy(exe)) EndProcess(pid);
        RunToEnd(uninstaller, L"/S _?=" + folder);
        DeleteFileW(settings.c_str());
        DeleteFileW(uninstaller.c_str());
        ForgetLeftoverHotKeyAtoms();
    }
}

// A message box of the process that shows the text, or nullptr.
HWND MessageBoxSaying(DWORD process, const std::wstring& text) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == process && IsWindowVisible(w) && MessageBoxText(w).find(text) != std::wstring::npos) return w;
    }
    return nullptr;
}

TEST_F(Installer, TheUninstallerLeavesNoCopyOfASaveAndNoSettingsTheUserDidNotKeep) {
    const std::wstring fallback = ShellFolder(CSIDL_APPDATA) + L"\\Sonaro";
    const std::wstring fallbackSettings = fallback + L"\\sonaro.ini";
    const auto leaveCopiesOfASave = [&] {
        // A save that another program held in the middle leaves its copies beside the file.
        WriteWholeFile(settings + L".tmp", "[Hot");
        WriteWholeFile(settings + L".tmp1", "[HotKeys]\r\n");
        CreateDirectoryW(fallback.c_str(), nullptr);
        WriteWholeFile(fallbackSettings, "[Options]\r\nLang=1\r\n");
        WriteWholeFile(fallbackSettings + L".tmp", "[Opt");
    };
    {
        SCOPED_TRACE("silent, with no settings file beside the program: the folder goes");
        ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
        while (const DWORD pid = RunningCopy(exe)) EndProcess(pid);
        DeleteFileW(settings.c_str());
        leaveCopiesOfASave();
        ASSERT_EQ(RunToEnd(uninstaller, L"/S"), 0u);
        EXPECT_TRUE(WaitUntil([&] { return !Exists(folder); }, 60000)) << "the installation folder is removed";
        EXPECT_FALSE(Exists(settings + L".tmp"));
        EXPECT_FALSE(Exists(fallbackSettings + L".tmp"));
        EXPECT_EQ(Narrow(ReadWholeFile(fallbackSettings)), "[Options]\r\nLang=1\r\n") << "silent keeps the settings";
    }
    {
        SCOPED_TRACE("settings not kept: both settings files and the fallback folder go");
        ASSERT_EQ(RunToEnd(setup, L"/S /LANG=en"), 0u);
        while (const DWORD pid = RunningCopy(exe)) EndProcess(pid);
        leaveCopiesOfASave();
        ASSERT_TRUE(Exists(settings));
        // Run in place (_?=), so that its windows are those of the process started here.
        InstallerWindow uninstall(uninstaller, L"/LANG=en _?=" + folder);
        ASSERT_TRUE(uninstall.WaitForPage(L"Uninstall"));
        uninstall.Next();
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxSaying(uninstall.Id(), L"Keep your Sonaro settings")) != nullptr; },
                              60000));
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        EXPECT_TRUE(WaitUntil([&] { return !Exists(exe); }, 60000));
        EXPECT_TRUE(WaitUntil([&] { return !Exists(fallback); }, 60000)) << "the fallback folder is removed";
        EXPECT_FALSE(Exists(settings));
        EXPECT_FALSE(Exists(settings + L".tmp"));
        EXPECT_FALSE(Exists(settings + L".tmp1"));
        // Only the uninstaller, which runs in place here, is left; run as Windows runs it (a copy
        // of itself elsewhere) it removes that too, as the silent case shows.
        WIN32_FIND_DATAW data;
        std::vector<std::wstring> left;
        const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (data.cFileName[0] != L'.') left.push_back(data.cFileName);
            } while (FindNextFileW(search, &data));
            FindClose(search);
        }
        EXPECT_EQ(left, std::vector<std::wstring>{L"uninstall.exe"});
    }
    DeleteFileW(fallbackSettings.c_str());
    DeleteFileW((fallbackSettings + L".tmp").c_str());
    RemoveDirectoryW(fallback.c_str());
}

}  // namespace
}  // namespace sonaro::testing
