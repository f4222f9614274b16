// The real sonaro.exe under Wine in situations a resident program meets every day: an error
// box over the options window, and the return to the session after sleep or a lock. Driven from
// outside with the mouse (xdotool) and with the messages the system sends.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "hotkeys/hotkey_code.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

constexpr DWORD kStart = 15000;

class SonaroEveryDay : public ::testing::Test {
protected:
    void SetUp() override { ForgetLeftoverHotKeyAtoms(); }
    void TearDown() override { ForgetLeftoverHotKeyAtoms(); }
    SonaroInstall install;
};

// A click of the left mouse button in the middle of a window, as a user makes it.
bool ClickOn(HWND window) {
    RECT place;
    if (!GetWindowRect(window, &place)) return false;
    return RunXdotool(L"mousemove " + std::to_wstring((place.left + place.right) / 2) + L" " +
                      std::to_wstring((place.top + place.bottom) / 2) + L" click 1");
}

int MessageBoxesOf(const SonaroProcess& sonaro) {
    int boxes = 0;
    for (HWND window : sonaro.VisibleWindows()) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (lstrcmpW(name, L"#32770") == 0) ++boxes;
    }
    return boxes;
}

TEST_F(SonaroEveryDay, TheErrorBoxOfApplyBlocksTheOptionsWindowUntilItIsClosed) {
    // A folder where the settings file should be: no save can succeed.
    ASSERT_TRUE(CreateDirectoryW(install.SettingsFile().c_str(), nullptr));
    SonaroProcess sonaro(install.Exe());
    const HWND main = sonaro.WaitMainWindow(kStart);
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_COMMAND, idOptionsItem1, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, kStart));
    const HWND apply = FindWindowExW(main, nullptr, L"Button", L"Применить");
    ASSERT_NE(apply, nullptr);

    ASSERT_TRUE(ClickOn(apply));
    const HWND box = sonaro.WaitMessageBox(kStart);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Unable to write to " + install.SettingsFile() + L".");
    EXPECT_EQ(WindowText(box), L"Сонаро");
    EXPECT_EQ(GetWindow(box, GW_OWNER), main) << "modal to the options window";
    EXPECT_FALSE(IsWindowEnabled(main)) << "the options window takes no input";

    // Out of the way, so that the next click lands on Apply, not on the box.
    SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(ClickOn(apply));
    PumpMessages(1500);
    EXPECT_EQ(MessageBoxesOf(sonaro), 1) << "a second Apply is impossible";

    PressOk(box);
    ASSERT_TRUE(WaitUntil([&] { return MessageBoxesOf(sonaro) == 0 && IsWindowEnabled(main); }, kStart));
    EXPECT_TRUE(IsWindowVisible(main)) << "the window stays open after a failed Apply";

    // The same click reaches Apply again once the box is closed.
    ASSERT_TRUE(ClickOn(apply));
    const HWND again = sonaro.WaitMessageBox(kStart);
    ASSERT_NE(again, nullptr);
    PressOk(again);

    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
    RemoveDirectoryW(install.SettingsFile().c_str());
}

// The text an edit control of another process holds (GetWindowText would give its caption).
std::wstring EditText(HWND edit) {
    wchar_t text[64] = {};
    SendMessageW(edit, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(SonaroEveryDay, ApplyWritesTheMicrophoneAndFrontProgramKeysAndTheLimitIntoExtrasOnly) {
    const std::string designed =
        "[HotKeys]\r\nHotKeyVolumeUp=49190\r\nHotKeyVolumeDown=0\r\nHotKeyVolumeMute=0\r\nHotKeyReboot=0\r\n"
        "HotKeyShutDown=0\r\nHotKeyWinampNext=0\r\nHotKeyWinampPrev=0\r\n"
        "[Options]\r\nOptions=1\r\nSurMix=0\r\nKXMixer=0\r\nWinVolContr=0\r\nDblClick=0\r\nSinglClick=0\r\n"
        "Lang=1\r\nUpFromMute=0\r\nDownFromMute=0\r\nShowHint=0\r\nFromState=0\r\nStartup=0\r\n";
    install.WriteSettings(designed);
    SonaroProcess sonaro(install.Exe());
    const HWND main = sonaro.WaitMainWindow(kStart);
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_COMMAND, idOptionsItem1, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, kStart));

    // The new fields stand on the options window, with their captions.
    const struct {
        CommandId action;
        WORD control;  // as the hot key control takes it: key, then Shift 1, Ctrl 2, Alt 4
        const wchar_t* label;
    } keys[] = {{CommandId::MicMute, MAKEWORD('M', 6), L"Microphone on/off"},
                {CommandId::FrontVolumeUp, MAKEWORD(VK_UP, 3), L"Front program louder"},
                {CommandId::FrontVolumeDown, MAKEWORD(VK_DOWN, 3), L"Front program quieter"},
                {CommandId::FrontMute, MAKEWORD('M', 3), L"Front program mute"}};
    for (const auto& k : keys) {
        const HWND field = ChildControl(main, idHotKeyFirst + HotKeyRowOf(k.action));
        ASSERT_NE(field, nullptr) << Narrow(k.label);
        wchar_t name[32] = {};
        GetClassNameW(field, name, 32);
        EXPECT_EQ(std::wstring(name), L"msctls_hotkey32");
        EXPECT_NE(FindWindowExW(GetParent(field), nullptr, L"Static", k.label), nullptr) << Narrow(k.label);
        SendMessageW(field, HKM_SETHOTKEY, k.control, 0);
    }
    const HWND micIcon = ChildControl(main, idCheckBoxMicIcon);
    ASSERT_NE(micIcon, nullptr);
    EXPECT_EQ(WindowText(micIcon), L"Microphone indicator");
    EXPECT_EQ(SendMessageW(micIcon, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(micIcon, BM_SETCHECK, BST_UNCHECKED, 0);
    const HWND maxLevel = ChildControl(main, idEditMaxLevel);
    ASSERT_NE(maxLevel, nullptr);
    EXPECT_EQ(EditText(maxLevel), L"100");
    SendMessageW(maxLevel, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"60"));
    EXPECT_EQ(EditText(maxLevel), L"60");

    const HWND apply = FindWindowExW(main, nullptr, L"Button", L"Apply");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(ClickOn(apply));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) == FALSE; }, kStart));
    const std::string written = Narrow(ReadWholeFile(install.SettingsFile()));
    EXPECT_EQ(written.substr(0, designed.size()), designed) << "the designed sections, byte for byte";
    EXPECT_EQ(written.substr(designed.size()),
              "[Extras]\r\nWheel=1\r\nStep=1\r\nAnyPlayer=1\r\nHotKeyPlayPause=0\r\nHotKeyNextDevice=0\r\n"
              "HotKeyMicMute=49229\r\nHotKeyAppVolumeUp=24614\r\nHotKeyAppVolumeDown=24616\r\n"
              "HotKeyAppMute=24653\r\nOSD=1\r\nLevelIcon=1\r\nMicIcon=0\r\nMaxLevel=60\r\nMicDevices=0\r\nLanguage=\r\n");
    // The new keys are the program's now, like every applied row.
    for (const auto& k : keys) {
        EXPECT_NE(GlobalFindAtomW(kHotKeyRows[HotKeyRowOf(k.action)].atomName), 0) << Narrow(k.label);
    }

    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
}

TEST_F(SonaroEveryDay, BackFromSleepOrAtUnlockTheLostIconAndTheHotKeysReturn) {
    install.WriteSettings("[HotKeys]\r\nHotKeyVolumeUp=49190\r\nHotKeyWinampNext=49191\r\n");
    TaskbarObserver taskbar;
    SonaroProcess sonaro(install.Exe());
    const HWND main = WaitForIcon(sonaro, taskbar, kStart).main;
    ASSERT_NE(main, nullptr);

    for (const SystemNotification& r : kReturnsToSession) {
        // The taskbar forgot the icon meanwhile and did not say so.
        taskbar.LoseIcons();
        const size_t mark = taskbar.Notifications.size();
        SendNotification(main, r);
        EXPECT_TRUE(taskbar.WaitFor(main, NIM_MODIFY, kStart, mark)) << r.what;
        EXPECT_TRUE(taskbar.WaitFor(main, NIM_ADD, kStart, mark)) << r.what << ": the icon is back";
        // The combinations are held again: nobody else can take them.
        for (const uint16_t code : {uint16_t{0xC026}, uint16_t{0xC027}}) {
            const HotKeyRegistration k = RegistrationForCode(code);
            const bool free = RegisterHotKey(nullptr, 0x0BAD, k.modifiers, k.key);
            if (free) UnregisterHotKey(nullptr, 0x0BAD);
            EXPECT_FALSE(free) << r.what << ", " << code;
        }
    }
    EXPECT_TRUE(sonaro.Running());
    EXPECT_EQ(sonaro.WaitMessageBox(0), nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
}

}  // namespace
}  // namespace sonaro::testing
