// The real sonaro.exe, started under Wine and driven from outside: start-up, the single
// copy, the ways out, the tray icon as the taskbar sees it, and a system without a mixer.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "app/settings_values.h"
#include "ui/osd_rules.h"
#include "e2e_support.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

constexpr DWORD kStart = 15000;
constexpr UINT idMenuMute = 203;  // the tray menu's Mute item

class Sonaro : public ::testing::Test {
protected:
    void SetUp() override { ForgetLeftoverHotKeyAtoms(); }
    void TearDown() override { ForgetLeftoverHotKeyAtoms(); }
    SonaroInstall install;
};

TEST_F(Sonaro, AFirstStartShowsNoWindowAndNoTaskbarButton) {
    SonaroProcess first(install.Exe());
    const HWND main = first.WaitMainWindow(kStart);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(first.VisibleWindows().empty());
    const HWND app = first.ApplicationWindow();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(IsWindowVisible(app));
    EXPECT_EQ(GetWindow(main, GW_OWNER), app);  // owned: no taskbar button of its own
    EXPECT_EQ(WindowText(app), L"Сонаро");
    // The settings file the program reads is the one beside its executable.
    EXPECT_EQ(install.SettingsFile(), SettingsPathForModule(install.Exe()));
    EXPECT_EQ(GetFileAttributesW(install.SettingsFile().c_str()), INVALID_FILE_ATTRIBUTES) << "no file is created";
}

TEST_F(Sonaro, ASecondCopyShowsTheMessageInTheStoredLanguageAndEnds) {
    for (const bool english : {false, true}) {
        install.WriteSettings(english ? "[Options]\r\nLang=1\r\n" : "[Options]\r\nLang=0\r\n");
        SonaroProcess first(install.Exe());
        const HWND main = first.WaitMainWindow(kStart);
        ASSERT_NE(main, nullptr);

        SonaroProcess second(install.Exe());
        const HWND box = second.WaitMessageBox(kStart);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), english ? L"One copy of \"Sonaro\" already running!"
                                               : L"Одна копия программы \"Сонаро\" уже запущена!");
        EXPECT_EQ(WindowText(box), english ? L"Sonaro" : L"Сонаро");
        PressOk(box);
        EXPECT_EQ(second.WaitExit(kStart), 0u);

        // The first copy is untouched.
        EXPECT_TRUE(first.Running());
        EXPECT_TRUE(IsWindow(main));
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(first.WaitExit(kStart), 0u);
    }
}

TEST_F(Sonaro, CopiesStartedTogetherLeaveExactlyOneResident) {
    std::vector<std::unique_ptr<SonaroProcess>> copies;
    for (int i = 0; i < 4; ++i) copies.push_back(std::make_unique<SonaroProcess>(install.Exe()));
    int boxes = 0;
    WaitUntil(
        [&] {
            boxes = 0;
            for (auto& c : copies) {
                if (const HWND box = c->WaitMessageBox(0)) {
                    ++boxes;
                    PressOk(box);
                }
            }
            int running = 0;
            for (auto& c : copies) running += c->Running() ? 1 : 0;
            return running == 1;
        },
        30000);
    int resident = 0;
    for (auto& c : copies) {
        if (c->Running()) {
            ++resident;
            EXPECT_NE(c->WaitMainWindow(kStart), nullptr);
        }
    }
    EXPECT_EQ(resident, 1);
}

TEST_F(Sonaro, AStartAfterTheFirstCopyEndedOrWasKilledIsAFirstCopy) {
    {
        SonaroProcess first(install.Exe());
        ASSERT_NE(first.WaitMainWindow(kStart), nullptr);
        first.Kill();
    }
    {
        SonaroProcess again(install.Exe());
        ASSERT_NE(again.WaitMainWindow(kStart), nullptr);
        EXPECT_EQ(again.WaitMessageBox(500), nullptr);
        PostMessageW(again.WaitMainWindow(kStart), WM_CLOSE, 0, 0);
        EXPECT_EQ(again.WaitExit(kStart), 0u);
    }
    SonaroProcess third(install.Exe());
    ASSERT_NE(third.WaitMainWindow(kStart), nullptr);
    EXPECT_EQ(third.WaitMessageBox(500), nullptr);
}

TEST_F(Sonaro, ACloseRequestToEitherWindowEndsTheProgramAndRemovesTheIcon) {
    for (const bool toApplicationWindow : {false, true}) {
        TaskbarObserver taskbar;
        SonaroProcess sonaro(install.Exe());
        const HWND main = WaitForIcon(sonaro, taskbar, kStart).main;
        ASSERT_NE(main, nullptr);
        PostMessageW(toApplicationWindow ? sonaro.ApplicationWindow() : main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u) << toApplicationWindow;
        EXPECT_TRUE(taskbar.WaitFor(main, NIM_DELETE, 2000)) << toApplicationWindow;
        EXPECT_EQ(GlobalFindAtomW(L"HotKeyVolumeUp"), 0) << "the hot keys' atoms are given back";
    }
}

TEST_F(Sonaro, LoggingOffEndsTheProgramOnlyWhenWindowsHasDecided) {
    install.WriteSettings("[Options]\r\nShowHint=1\r\nLang=1\r\n");
    for (const BOOL ending : {FALSE, TRUE}) {
        TaskbarObserver taskbar;
        SonaroProcess sonaro(install.Exe());
        const HWND main = WaitForIcon(sonaro, taskbar, kStart).main;
        ASSERT_NE(main, nullptr);
        DWORD_PTR answer = 0;
        const size_t asked = taskbar.Notifications.size();
        ASSERT_TRUE(
            SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
        EXPECT_EQ(answer, 1u) << "the program agrees to end";
        // Another program may still cancel: the question lets nothing go. A message posted after
        // it, which the program answers by adding its icon again, comes after anything the
        // question could have set off.
        taskbar.AnnounceTaskbarCreated();
        ASSERT_TRUE(taskbar.WaitFor(main, NIM_ADD, kStart, asked)) << ending;
        EXPECT_EQ(taskbar.Notifications[asked].operation, DWORD{NIM_ADD}) << ending << ": the icon was never deleted";
        EXPECT_NE(GlobalFindAtomW(L"HotKeyVolumeUp"), 0) << ending;
        const size_t mark = taskbar.Notifications.size();
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_ENDSESSION, ending, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
        if (ending) {
            EXPECT_TRUE(taskbar.WaitFor(main, NIM_DELETE, 2000, mark));
            EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
            EXPECT_EQ(GlobalFindAtomW(L"HotKeyVolumeUp"), 0) << "the hot keys' atoms are given back";
            continue;
        }
        // Cancelled: the program runs on, its icon never deleted, its hot keys still working.
        const ATOM downId = GlobalFindAtomW(L"HotKeyVolumeDown");
        ASSERT_NE(downId, 0);
        PostMessageW(main, WM_HOTKEY, downId, 0);
        const auto stepped = taskbar.WaitFor(main, NIM_MODIFY, kStart, mark);
        ASSERT_TRUE(stepped) << "a volume hot key still changes the level";
        EXPECT_EQ(sonaro.WaitExit(0), DWORD(STILL_ACTIVE));
        EXPECT_EQ(stepped->tip.rfind(L"Sonaro 1.2\r\nSound is On\r\nVolume: ", 0), 0u) << Narrow(stepped->tip);
        for (const ShellNotification& n : taskbar.Notifications) EXPECT_NE(n.operation, DWORD(NIM_DELETE));
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
    }
}

TEST_F(Sonaro, TheTaskbarSeesTheIconItsLooksAndItsReturn) {
    install.WriteSettings("[Options]\r\nShowHint=1\r\nLang=1\r\n");
    TaskbarObserver taskbar;
    SonaroProcess sonaro(install.Exe());
    const auto [main, added] = WaitForIcon(sonaro, taskbar, kStart);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(added->id, 1u);
    EXPECT_EQ(added->callbackMessage, 0x047Bu);
    EXPECT_EQ(added->tip.rfind(L"Sonaro 1.2\r\nSound is On\r\nVolume: ", 0), 0u) << Narrow(added->tip);
    EXPECT_FALSE(added->iconBits.empty());

    size_t mark = taskbar.Notifications.size();
    PostMessageW(main, WM_COMMAND, idMenuMute, 0);
    const auto muted = taskbar.WaitFor(main, NIM_MODIFY, kStart, mark);
    ASSERT_TRUE(muted);
    EXPECT_EQ(muted->tip.rfind(L"Sonaro 1.2\r\nSound is Off\r\nVolume: ", 0), 0u) << Narrow(muted->tip);
    EXPECT_NE(muted->iconBits, added->iconBits) << "the sound-off picture";

    mark = taskbar.Notifications.size();
    TaskbarObserver::AnnounceTaskbarCreated();
    const auto back = taskbar.WaitFor(main, NIM_ADD, kStart, mark);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tip, muted->tip);
    EXPECT_EQ(back->iconBits, muted->iconBits) << "back in its current look";

    mark = taskbar.Notifications.size();
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(taskbar.WaitFor(main, NIM_DELETE, kStart, mark));
    EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
}

TEST_F(Sonaro, ANewTaskbarWhileTheIconStillExistsLeavesClicksOfEitherProtocolWorking) {
    install.WriteSettings("[Options]\r\nDblClick=0\r\nSinglClick=1\r\n");
    TaskbarObserver taskbar;
    SonaroProcess sonaro(install.Exe());
    const HWND main = WaitForIcon(sonaro, taskbar, kStart).main;
    ASSERT_NE(main, nullptr);
    // Sent also when the primary display's scaling changes: the taskbar still shows the icon
    // and refuses to add it a second time.
    const size_t mark = taskbar.Notifications.size();
    TaskbarObserver::AnnounceTaskbarCreated();
    ASSERT_TRUE(taskbar.WaitFor(main, NIM_ADD, kStart, mark));
    const auto version = taskbar.WaitFor(main, NIM_SETVERSION, kStart, mark);
    ASSERT_TRUE(version) << "the version is set again";
    EXPECT_EQ(version->version, UINT(NOTIFYICON_VERSION_4));
    EXPECT_TRUE(taskbar.WaitFor(main, NIM_MODIFY, kStart, mark)) << "the icon in its current look";

    // A press of the left button as the shell sends it under version 4 and under the first protocol.
    for (const LPARAM press : {MAKELPARAM(WM_LBUTTONDOWN, 1), LPARAM(WM_LBUTTONDOWN)}) {
        PostMessageW(main, 0x047B, press == WM_LBUTTONDOWN ? 1 : MAKEWPARAM(10, 10), press);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, kStart))
            << "the options window opens, callback " << std::hex << press;
        PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }, kStart));
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
}

TEST_F(Sonaro, ARightClickOnTheRealTrayIconOpensTheMenuAndItsExitEndsTheProgram) {
    SonaroProcess sonaro(install.Exe());
    ASSERT_NE(sonaro.WaitMainWindow(kStart), nullptr);
    // Wine's own notification area without a desktop: the shell's "Wine System Tray" window,
    // holding the icons from the left, each a small icon with a border of 2 pixels.
    HWND tray = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (tray = FindWindowW(nullptr, L"Wine System Tray")) && IsWindowVisible(tray); },
                          kStart));
    RECT client;
    GetClientRect(tray, &client);
    POINT icon{GetSystemMetrics(SM_CXSMICON) / 2 + 2, client.bottom / 2};
    ClientToScreen(tray, &icon);
    ASSERT_TRUE(RunXdotool(L"mousemove " + std::to_wstring(icon.x) + L" " + std::to_wstring(icon.y) + L" click 3"));

    // Among the program's own windows: the test process may hold menu windows of its own
    // from earlier tests, and the first one the system finds need not be the program's.
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND window : sonaro.VisibleWindows()) {
                wchar_t cls[16] = {};
                GetClassNameW(window, cls, 16);
                if (lstrcmpW(cls, L"#32768") == 0) menu = window;
            }
            return menu != nullptr;
        },
        kStart))
        << "the program's menu opens on the right button";
    // Exit is the last item: a click on the menu's lowest line.
    RECT place;
    GetWindowRect(menu, &place);
    ASSERT_TRUE(RunXdotool(L"mousemove " + std::to_wstring(place.left + 20) + L" " +
                           std::to_wstring(place.bottom - 8) + L" click 1"));
    EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
}

// The on-screen display of the real program: a volume hot key shows it over the window in
// front, which keeps the focus, and it goes by itself; with OSD=0 it never comes.
HWND OsdWindowOf(const SonaroProcess& sonaro) {
    for (HWND window : sonaro.VisibleWindows()) {
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (lstrcmpW(name, L"SonaroOsd") == 0) return window;
    }
    return nullptr;
}

TEST_F(Sonaro, AVolumeHotKeyShowsTheLevelOnScreenUntilAMomentAfterTheLastKey) {
    for (const bool wanted : {true, false}) {
        install.WriteSettings(std::string("[HotKeys]\r\nHotKeyVolumeDown=49192\r\n[Options]\r\nShowHint=1\r\nLang=1\r\n") +
                              (wanted ? "" : "[Extras]\r\nOSD=0\r\n"));
        TaskbarObserver taskbar;
        SonaroProcess sonaro(install.Exe());
        const HWND main = WaitForIcon(sonaro, taskbar, kStart).main;
        ASSERT_NE(main, nullptr);
        // A window of this test in front, as the program the user works in.
        const HWND front = CreateWindowExW(0, L"STATIC", L"front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                                           nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(front);
        PumpMessages(100);
        const HWND foreground = GetForegroundWindow();

        // Down: Wine starts its mixer at the top.
        const ATOM downId = GlobalFindAtomW(L"HotKeyVolumeDown");
        ASSERT_NE(downId, 0);
        const size_t mark = taskbar.Notifications.size();
        for (int i = 0; i < 3; ++i) PostMessageW(main, WM_HOTKEY, downId, 0);
        const auto stepped = taskbar.WaitFor(main, NIM_MODIFY, kStart, mark);
        ASSERT_TRUE(stepped);
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);  // the keys are handled
        HWND osd = nullptr;
        if (!wanted) {
            EXPECT_FALSE(WaitUntil([&] { return (osd = OsdWindowOf(sonaro)) != nullptr; }, 1000)) << "OSD=0";
        } else {
            ASSERT_TRUE(WaitUntil([&] { return (osd = OsdWindowOf(sonaro)) != nullptr; }, kStart));
            const LONG_PTR ex = GetWindowLongPtrW(osd, GWL_EXSTYLE);
            for (const LONG_PTR style : std::initializer_list<LONG_PTR>{WS_EX_LAYERED, WS_EX_TOPMOST, WS_EX_NOACTIVATE, WS_EX_TRANSPARENT}) {
                EXPECT_EQ(ex & style, style) << std::hex << style;
            }
            EXPECT_EQ(GetForegroundWindow(), foreground) << "the window in front keeps the focus";
            // The level the tip tells is the one the bar shows: its filled part is blue.
            const auto last = taskbar.Notifications.back();
            const size_t at = last.tip.rfind(L"Volume: ");
            ASSERT_NE(at, std::wstring::npos) << Narrow(last.tip);
            const int percent = std::stoi(last.tip.substr(at + 8));
            RECT place;
            GetWindowRect(osd, &place);
            const int dpi = MulDiv(place.right - place.left, 96, 240);
            const OsdLayout layout = LayoutOsd(0, 0, 4000, 4000, dpi, false);
            // One copy of the bar's row at once (reading the screen pixel by pixel outlasts the
            // hold); Wine puts the panel on the X screen a moment after showing it.
            const auto blueInBar = [&] {
                const HDC screen = GetDC(nullptr);
                const HDC copy = CreateCompatibleDC(screen);
                const HBITMAP row = CreateCompatibleBitmap(screen, layout.bar.width, 1);
                const HGDIOBJ old = SelectObject(copy, row);
                BitBlt(copy, 0, 0, layout.bar.width, 1, screen, place.left + layout.bar.left,
                       place.top + layout.bar.top + layout.bar.height / 2, SRCCOPY);
                int n = 0;
                for (int x = 0; x < layout.bar.width; ++x) {
                    const COLORREF c = GetPixel(copy, x, 0);
                    if (GetBValue(c) > GetRValue(c) + 60) ++n;
                }
                SelectObject(copy, old);
                DeleteObject(row);
                DeleteDC(copy);
                ReleaseDC(nullptr, screen);
                return n;
            };
            int blue = 0;
            WaitUntil([&] { return (blue = blueInBar()) > 0; }, 1000);
            EXPECT_NEAR(blue, layout.bar.width * percent / 100, 3) << percent << "%";
            EXPECT_TRUE(SaveWindowShot(osd, ArtifactPath(L"osd-e2e-" + std::to_wstring(dpi) + L"dpi.bmp")));
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(osd); }, 5000)) << "gone after the last key";
        }
        DestroyWindow(front);
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
    }
}

// Runs where the test runner has taken the sound server away (SONARO_WITHOUT_MIXER=1 with
// PULSE_SERVER pointing nowhere): Wine then has no mixer device at all.
class SonaroWithoutMixer : public Sonaro {
protected:
    void SetUp() override {
        Sonaro::SetUp();
        wchar_t flag[8];
        if (GetEnvironmentVariableW(L"SONARO_WITHOUT_MIXER", flag, 8) == 0) {
            GTEST_SKIP() << "runs in the test without a sound server";
        }
        ASSERT_EQ(mixerGetNumDevs(), 0u);
    }
};

TEST_F(SonaroWithoutMixer, TheMuteErrorShowsAndTheProgramRunsOn) {
    install.WriteSettings("[HotKeys]\r\nHotKeyVolumeUp=49190\r\n[Options]\r\nShowHint=1\r\n");
    TaskbarObserver taskbar;
    SonaroProcess sonaro(install.Exe());
    const auto [main, added] = WaitForIcon(sonaro, taskbar, kStart);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(added->tip, L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: 0%");

    // A volume step moves only the program's own view, which the tip shows.
    const ATOM upId = GlobalFindAtomW(L"HotKeyVolumeUp");
    ASSERT_NE(upId, 0);
    size_t mark = taskbar.Notifications.size();
    PostMessageW(main, WM_HOTKEY, upId, 0);
    const auto stepped = taskbar.WaitFor(main, NIM_MODIFY, kStart, mark);
    ASSERT_TRUE(stepped);
    EXPECT_EQ(stepped->tip, L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: 1%");

    for (int attempt = 0; attempt < 2; ++attempt) {
        PostMessageW(main, WM_COMMAND, idMenuMute, 0);
        const HWND box = sonaro.WaitMessageBox(kStart);
        ASSERT_NE(box, nullptr) << attempt;
        EXPECT_EQ(MessageBoxText(box), L"SetMasterMuteValue failure, multimedia system error #2.");
        EXPECT_EQ(WindowText(box), L"Сонаро");
        PressOk(box);
        EXPECT_TRUE(WaitUntil([&] { return sonaro.WaitMessageBox(0) == nullptr; }, kStart));
        EXPECT_TRUE(sonaro.Running());
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
}

}  // namespace
}  // namespace sonaro::testing
