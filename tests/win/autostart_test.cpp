// The start-with-Windows entry, read back from the (Wine) registry.
#include <string>

#include "app/autostart.h"
#include "app/paths.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// The Run key the tests check under both HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, always through
// its "Volume" value.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The value's text, or "<absent>".
std::wstring RunValue(HKEY root) {
    HKEY key;
    // A missing key and a missing value both give "<absent>", so the tests compare against that
    // text alone.
    if (RegOpenKeyExW(root, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return L"<absent>";
    wchar_t data[1024];
    // RegQueryValueExW takes the size in bytes, so 1024 wide characters are passed as 2048.
    DWORD size = sizeof data, type = 0;
    const LSTATUS status = RegQueryValueExW(key, L"Volume", nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    // The key is closed before the status check, so both return paths release it.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return L"<absent>";
    // A wrong type only fails the test; the text is still returned.
    EXPECT_EQ(type, DWORD(REG_SZ));
    return data;
}

void DeleteRunValues() {
    // Both roots are cleared so that each test starts and ends without a value, whichever root the
    // program wrote.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key;
        if (RegOpenKeyExW(root, kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"Volume");
            RegCloseKey(key);
        }
    }
}

class StartWithWindows : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        DeleteRunValues();
        // The expected value is the executable path wrapped in double quotes.
        quotedPath = L"\"" + ExecutablePath() + L"\"";
    }
    void TearDown() override {
        DeleteRunValues();
        MainWindowTest::TearDown();
    }
    // Clicking OK is the step that writes or deletes the value, as every test below relies on.
    void Apply() { Click(form().OptionsButtonOk); }
    std::wstring quotedPath;
};

TEST_F(StartWithWindows, EveryApplyWritesOrDeletesTheMachineWideValue) {
    form().CheckBox4.SetChecked(true);
    Apply();
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), quotedPath);
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), L"<absent>");

    // A stale path (the program was moved) is replaced by the current one at the next Apply.
    SetAutoStart(L"Volume", true);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    const wchar_t stale[] = L"C:\\old\\sonaro.exe";
    // sizeof stale counts the terminating null in bytes, as REG_SZ data needs.
    RegSetValueExW(key, L"Volume", 0, REG_SZ, reinterpret_cast<const BYTE*>(stale), sizeof stale);
    RegCloseKey(key);
    // The check box is unchanged, yet Apply still overwrites the stale path.
    Apply();
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), quotedPath);

    form().CheckBox4.SetChecked(false);
    Apply();
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), L"<absent>");
    // The value is already gone here; the expectations below require no message box and an
    // unchanged result.
    Apply();  // deleting an absent value is silent
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), L"<absent>");
    EXPECT_TRUE(MessageBoxRecorder::Boxes.empty());
    EXPECT_NE(Narrow(ReadWholeFile(settingsPath)).find("Startup=0\r\n"), std::string::npos);
}

TEST_F(StartWithWindows, WithoutRightsToTheMachineKeyTheUsersKeyIsUsed) {
    struct Denied {
        static LSTATUS WINAPI Open(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
            // Only write access to the machine root is refused, so RunValue can still read that
            // root and find it empty.
            if (root == HKEY_LOCAL_MACHINE && (access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
            return RegOpenKeyExW(root, subKey, options, access, result);
        }
    };
    // The program's key opens are routed through Denied::Open, which pushes the program to the
    // user's root.
    SeamSwap denied(seams::Registry.OpenKeyEx, &Denied::Open);
    form().CheckBox4.SetChecked(true);
    Apply();
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), L"<absent>");
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), quotedPath);
    EXPECT_TRUE(MessageBoxRecorder::Boxes.empty());
    EXPECT_NE(Narrow(ReadWholeFile(settingsPath)).find("Startup=1\r\n"), std::string::npos);

    form().CheckBox4.SetChecked(false);
    Apply();
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), L"<absent>");
}

TEST_F(StartWithWindows, RemovalDeletesTheValueFromBothKeys) {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key;
        // The key is created, not opened, so that it exists even in a fresh prefix.
        ASSERT_EQ(RegCreateKeyExW(root, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
        const wchar_t value[] = L"\"C:\\x\\sonaro.exe\"";
        RegSetValueExW(key, L"Volume", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
        RegCloseKey(key);
    }
    // The expectations show that this call deletes the value from both roots.
    SetAutoStart(L"Volume", true);
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), L"<absent>");
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), L"<absent>");
}

TEST_F(StartWithWindows, AFailingRegistryNeverRaises) {
    struct Failing {
        // Every value write fails, which tests error handling without needing real registry
        // rights.
        static LSTATUS WINAPI Set(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD) { return ERROR_ACCESS_DENIED; }
    };
    SeamSwap failing(seams::Registry.SetValueEx, &Failing::Set);
    // The call must swallow the failed write; neither root may hold a value afterwards.
    EXPECT_NO_THROW(SetAutoStart(L"Volume", false));
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), L"<absent>");
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), L"<absent>");
}

}  // namespace
}  // namespace sonaro::testing
