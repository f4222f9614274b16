// The real sonaro.exe in a folder the user may not write (as Program Files is for an
// ordinary user): without a settings file beside it the settings live in the application-
// data folder; with one, that file is read and a save reports that it cannot be written.
// As root under Wine neither attributes nor permissions stop a write, so the folder and the
// file are made immutable (chattr +i) for the test.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

constexpr DWORD kStart = 15000;

std::string UnixPath(const std::wstring& windowsPath) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    char* unix = toUnix(windowsPath.c_str());
    if (!unix) return {};
    std::string path(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

bool CanCreateIn(const std::wstring& folder) {
    const std::wstring probe = folder + L"\\probe.tmp";
    // A probe made just before the folder turned read-only could not be deleted when it was
    // closed: it is taken away first, or it would answer "exists" once the folder is writable.
    DeleteFileW(probe.c_str());
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool CanWrite(const std::wstring& file) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

// The folder (and the settings file in it, when there is one) immutable while the object
// lives. chattr runs beside the test, so its effect is waited for.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const std::wstring& folder, const std::wstring& file) : folder_(folder) {
        std::string paths = "\"" + UnixPath(folder) + "\"";
        if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
            file_ = file;
            paths += " \"" + UnixPath(file) + "\"";
        }
        paths_ = std::wstring(paths.begin(), paths.end());
        EXPECT_TRUE(RunUnixProgram(L"/usr/bin/chattr +i " + paths_));
        holds_ = WaitUntil([&] { return !CanCreateIn(folder_) && (file_.empty() || !CanWrite(file_)); }, 5000);
    }
    ~ReadOnlyFolder() {
        RunUnixProgram(L"/usr/bin/chattr -i " + paths_);
        EXPECT_TRUE(WaitUntil([&] { return CanCreateIn(folder_) && (file_.empty() || CanWrite(file_)); }, 5000))
            << "the folder stays read-only";
    }
    bool Holds() const { return holds_; }

private:
    std::wstring folder_, file_, paths_;
    bool holds_ = false;
};

// The Apply button pressed as a user would; posted, because a failed save shows a modal box.
void PressApply(HWND main) { PostMessageW(ChildControl(main, idOptionsButtonOk), BM_CLICK, 0, 0); }

class SettingsOfAReadOnlyCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetLeftoverHotKeyAtoms();
        wchar_t appData[MAX_PATH] = {};
        ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)));
        userFolder = std::wstring(appData) + L"\\Sonaro";
        userFile = userFolder + L"\\sonaro.ini";
        RemoveUserFile();
        folder = install.Exe().substr(0, install.Exe().rfind(L'\\'));
    }
    void TearDown() override {
        RemoveUserFile();
        ForgetLeftoverHotKeyAtoms();
    }
    void RemoveUserFile() const {
        DeleteFileW(userFile.c_str());
        RemoveDirectoryW(userFolder.c_str());
    }

    SonaroInstall install;
    std::wstring folder, userFolder, userFile;
};

TEST_F(SettingsOfAReadOnlyCopy, WithoutAFileBesideItTheSettingsLiveInTheUserProfile) {
    {
        ReadOnlyFolder readOnly(folder, install.SettingsFile());
        ASSERT_TRUE(readOnly.Holds());
        SonaroProcess sonaro(install.Exe());
        const HWND main = sonaro.WaitMainWindow(kStart);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(WindowText(sonaro.ApplicationWindow()), L"Сонаро");
        // English chosen in the options window, then Apply.
        SendMessageW(ChildControl(main, idComboBox1), CB_SETCURSEL, 1, 0);
        PressApply(main);
        EXPECT_TRUE(WaitUntil([&] { return Narrow(ReadWholeFile(userFile)).find("Startup=0\r\n") != std::string::npos; },
                              kStart));
        EXPECT_EQ(sonaro.WaitMessageBox(500), nullptr) << Narrow(MessageBoxText(sonaro.WaitMessageBox(0)));
        const std::string saved = Narrow(ReadWholeFile(userFile));
        EXPECT_EQ(saved.rfind("[HotKeys]\r\nHotKeyVolumeUp=0\r\n", 0), 0u) << saved;
        EXPECT_NE(saved.find("\r\nLang=1\r\n"), std::string::npos) << saved;
        EXPECT_EQ(ReadWholeFile(install.SettingsFile()), L"<missing>");
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u);

        // The next start reads it.
        SonaroProcess again(install.Exe());
        ASSERT_NE(again.WaitMainWindow(kStart), nullptr);
        EXPECT_EQ(WindowText(again.ApplicationWindow()), L"Sonaro");
        PostMessageW(again.WaitMainWindow(0), WM_CLOSE, 0, 0);
        EXPECT_EQ(again.WaitExit(kStart), 0u);
    }
    // Once the folder is writable again, the file beside the executable is the one used.
    SonaroProcess writable(install.Exe());
    ASSERT_NE(writable.WaitMainWindow(kStart), nullptr);
    EXPECT_EQ(WindowText(writable.ApplicationWindow()), L"Сонаро");
}

TEST_F(SettingsOfAReadOnlyCopy, AFileBesideItIsReadAndASaveReportsTheDesignedError) {
    install.WriteSettings("[Options]\r\nLang=1\r\n");
    ReadOnlyFolder readOnly(folder, install.SettingsFile());
    ASSERT_TRUE(readOnly.Holds());
    SonaroProcess sonaro(install.Exe());
    const HWND main = sonaro.WaitMainWindow(kStart);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(sonaro.ApplicationWindow()), L"Sonaro");  // the file beside it was read

    PressApply(main);
    const HWND box = sonaro.WaitMessageBox(kStart);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Unable to write to " + install.SettingsFile() + L".");
    PressOk(box);
    EXPECT_EQ(ReadWholeFile(userFile), L"<missing>");
    EXPECT_EQ(Narrow(ReadWholeFile(install.SettingsFile())), "[Options]\r\nLang=1\r\n");
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
}

}  // namespace
}  // namespace sonaro::testing
