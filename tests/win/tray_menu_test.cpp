// Clicks on the tray icon and the tray menu, in process with a real main window: the shell's
// callback message is sent to the window, the real popup menu opens, and a timer running in
// the menu's own loop reads it and closes it or picks an item with the keyboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hotkeys/hotkeys.h"
#include "sound/master_volume.h"
#include "sound/sound_commands.h"
#include "common/recording_backend.h"
#include "test_support.h"
#include "ui/shellUnit.h"

namespace sonaro::testing {
namespace {

constexpr LPARAM kLeftDown = 513, kLeftUp = 514, kLeftDouble = 515, kRightDown = 516,
                 kRightUp = 517;

std::vector<std::string> Events;  // what the fakes below saw, in order

std::wstring ItemText(HMENU menu, int position, UINT* id) {
    wchar_t text[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID;
    info.dwTypeData = text;
    info.cch = 128;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return L"<unreadable>";
    *id = info.wID;
    return (info.fType & MFT_SEPARATOR) ? std::wstring(L"-") : std::wstring(text);
}

// What the open menu looked like.
struct MenuVisit {
    bool opened = false;
    RECT place{};
    HWND foreground = nullptr;
    std::vector<std::wstring> items;
    std::vector<UINT> ids;
};

// Opens the tray menu as a right click on the icon does and, once it is up, reads it and then
// either closes it or picks the item at `choose` (a position) with the arrow keys and Enter.
class TrayMenuDriver {
public:
    static MenuVisit RightClick(TForm1& form, int choose = -1) { return Callback(form, 1, kRightDown, choose); }

    // Any tray callback that may open the menu, with the given parameters.
    static MenuVisit Callback(TForm1& form, WPARAM wParam, LPARAM lParam, int choose = -1) {
        MenuVisit visit;
        visit_ = &visit;
        choose_ = choose;
        ticks_ = 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
        // Returns once a menu has closed; when none opens, the timer gives up after a while.
        SendMessageW(form.Handle, WM_TRAYICON, wParam, lParam);
        KillTimer(nullptr, timer);
        visit_ = nullptr;
        return visit;
    }

private:
    static BOOL CALLBACK FindMenuWindow(HWND hwnd, LPARAM result) {
        wchar_t cls[16] = {};
        GetClassNameW(hwnd, cls, 16);
        if (lstrcmpW(cls, L"#32768") != 0 || !IsWindowVisible(hwnd)) return TRUE;
        *reinterpret_cast<HWND*>(result) = hwnd;
        return FALSE;
    }

    static HWND OpenMenuWindow() {
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
        if (!visit_ || visit_->opened) return;
        const HWND window = OpenMenuWindow();
        if (!window) {
            if (++ticks_ > 250) EndMenu();  // never opened within 5 s: give up
            return;
        }
        KillTimer(nullptr, timer);
        visit_->opened = true;
        visit_->foreground = GetForegroundWindow();
        GetWindowRect(window, &visit_->place);
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            UINT id = 0;
            visit_->items.push_back(ItemText(menu, i, &id));
            visit_->ids.push_back(id);
        }
        if (choose_ < 0) {
            EndMenu();
            return;
        }
        // The first Down selects the first item; separators are stepped over.
        const auto stops = std::count_if(visit_->items.begin(), visit_->items.begin() + choose_,
                                         [](const std::wstring& item) { return item != L"-"; });
        for (int i = 0; i <= stops; ++i) PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
    }

    static inline MenuVisit* visit_ = nullptr;
    static inline int choose_ = -1;
    static inline int ticks_ = 0;
};

const std::vector<std::wstring> kRussianMenu = {L"Выключение", L"Перезагрузка", L"-", L"Звук Вкл./Выкл.", L"-",
                                                L"Опции",      L"-",            L"О программе", L"-", L"Выход"};
const std::vector<std::wstring> kEnglishMenu = {L"Shutdown", L"Reboot", L"-", L"Mute", L"-",
                                                L"Options",  L"-",      L"About", L"-", L"Exit"};
enum MenuPosition { kShutdown = 0, kReboot = 1, kMute = 3, kOptions = 5, kAbout = 7, kExit = 9 };

struct Launched {
    std::wstring file;
};
std::vector<Launched> Launches;

HINSTANCE WINAPI RecordLaunch(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    Launches.push_back({file ? file : L""});
    return reinterpret_cast<HINSTANCE>(42);
}

BOOL WINAPI RefusePower(UINT flags, DWORD) {
    Events.push_back("power " + std::to_string(flags));
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

BOOL WINAPI NoVersion(LPOSVERSIONINFOA) { return FALSE; }

BOOL WINAPI RecordRegister(HWND, int id, UINT, UINT) {
    Events.push_back("register " + std::to_string(id));
    return TRUE;
}

BOOL WINAPI RecordUnregister(HWND, int id) {
    Events.push_back("unregister " + std::to_string(id));
    return TRUE;
}

// The same name gets the same atom, as from the system's table.
ATOM WINAPI AtomForName(LPCWSTR name) {
    static std::map<std::wstring, ATOM> atoms;
    return atoms.try_emplace(name, static_cast<ATOM>(0xC100 + atoms.size())).first->second;
}

ATOM WINAPI KeepAtom(ATOM) { return 0; }

BOOL WINAPI RecordIcon(DWORD operation, PNOTIFYICONDATAW) {
    Events.push_back(operation == NIM_ADD ? "icon added" : operation == NIM_DELETE ? "icon removed" : "icon changed");
    return TRUE;
}

class TrayMenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Events.clear();
        Launches.clear();
        sound().UseBackend(std::make_unique<RecordingBackend>([](std::string e) { Events.push_back(std::move(e)); }));
        sound().SoundOn = true;
        SetCursorPos(200, 150);
    }

    void TearDown() override {
        form().HideOptionsWindow();
        MainWindowTest::TearDown();
        DiscardQuitRequest();
    }

    // Handles what waits in the queue (the chosen menu item among it); true when the program
    // asked its message loop to end meanwhile.
    static bool PumpSawQuit() {
        bool quit = false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return quit;
    }
    static void DiscardQuitRequest() { PumpSawQuit(); }

    std::string Unregistered(int row) { return "unregister " + std::to_string(form().HotKeys.HotKeyIds[row]); }

    // Nothing of the real system is touched: power requests are refused, hot keys recorded.
    SeamSwap<decltype(seams::Power.ExitWindowsEx)> exitWindows{seams::Power.ExitWindowsEx, RefusePower};
    // An unreadable version goes straight to the power request, without the token.
    SeamSwap<decltype(seams::Power.GetVersionEx)> version{seams::Power.GetVersionEx, NoVersion};
    SeamSwap<decltype(seams::HotKeys.Register)> hotKeyRegister{seams::HotKeys.Register, RecordRegister};
    SeamSwap<decltype(seams::HotKeys.Unregister)> hotKeyUnregister{seams::HotKeys.Unregister, RecordUnregister};
    SeamSwap<decltype(seams::HotKeys.AddAtom)> addAtom{seams::HotKeys.AddAtom, AtomForName};
    SeamSwap<decltype(seams::HotKeys.DeleteAtom)> deleteAtom{seams::HotKeys.DeleteAtom, KeepAtom};
    SeamSwap<decltype(seams::Shell.ShellExecute)> shell{seams::Shell.ShellExecute, RecordLaunch};
    // The icon's changes go into the same list as everything else, so their order shows.
    SeamSwap<decltype(seams::Tray.NotifyIcon)> trayEvents{seams::Tray.NotifyIcon, RecordIcon};
};

// What a callback message made the program do.
std::wstring Outcome(TForm1& form, const MenuVisit& menu) {
    std::wstring what;
    if (menu.opened) what += L"menu ";
    if (IsWindowVisible(form.Handle)) what += L"options ";
    for (const Launched& l : Launches) what += l.file + L" ";
    return what.empty() ? L"nothing" : what.substr(0, what.size() - 1);
}

TEST_F(TrayMenuTest, ClickModeMouseMessageAndActionDecideWhatRuns) {
    struct Action {
        TRadioButton TForm1::*button;
        const wchar_t* runs;
    };
    const Action actions[] = {
        {&TForm1::RadioButtonOptions, L"options"},
        {&TForm1::RadioButtonSurMix, L"SurMixer.exe"},
        {&TForm1::RadioButtonWinVolContr, L"sndvol32.exe"},
        {&TForm1::RadioButtonKXMixer, L"kxmixer.exe"},
    };
    enum What { Nothing, Act, Menu };
    // Which mouse message each mode takes is decided natively (TrayClickDispatch); here that the
    // window reads RadioGroup1 at the click and runs the ticked action.
    const struct {
        int mode;  // RadioGroup1: 0 double click, 1 single click, -1 nothing chosen
        LPARAM message;
        What what;
    } cases[] = {
        {0, kLeftDouble, Act}, {1, kLeftDown, Act}, {1, kLeftDouble, Nothing}, {-1, kRightDown, Menu},
    };
    for (const Action& action : actions) {
        for (const auto& c : cases) {
            (form().*action.button).SetChecked(true);
            form().RadioGroup1.SetItemIndex(c.mode);
            ASSERT_EQ(form().RadioGroup1.ItemIndex(), c.mode);
            form().HideOptionsWindow();
            PumpMessages(30);  // as the message loop would between two clicks
            Launches.clear();

            MenuVisit menu;
            if (c.message == kRightDown) {
                menu = TrayMenuDriver::RightClick(form());
            } else {
                SendMessageW(form().Handle, WM_TRAYICON, 1, c.message);
            }

            const std::wstring expected = c.what == Nothing ? L"nothing" : c.what == Menu ? L"menu" : action.runs;
            EXPECT_EQ(Outcome(form(), menu), expected)
                << "mode " << c.mode << ", mouse message " << c.message << ", action " << Narrow(action.runs);
        }
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

// The keyboard-capable protocol: the shell sends the event in the low word with the icon in the
// high word, the icon's point in wParam, and follows mouse clicks with events of its own.
class TrayVersion4Test : public TrayMenuTest {
protected:
    void SetUp() override {
        TrayMenuTest::SetUp();
        TrayRecorder::TakesVersion4 = true;
        form().AddTrayIcon();
    }
    static LPARAM Event(UINT event) { return MAKELPARAM(event, 1); }
    static WPARAM Point(int x, int y) { return MAKEWPARAM(x, y); }
    // A callback that opens no menu returns at once; one that does returns once it is closed.
    std::wstring Outcome(WPARAM point, LPARAM event) {
        form().HideOptionsWindow();
        PumpMessages(30);
        Launches.clear();
        return sonaro::testing::Outcome(form(), TrayMenuDriver::Callback(form(), point, event));
    }
};

TEST_F(TrayVersion4Test, TheVersionIsAskedForAfterEachAdd) {
    EXPECT_EQ(TrayRecorder::VersionRequests, std::vector<UINT>{NOTIFYICON_VERSION_4});
    EXPECT_TRUE(form().TrayVersion4());
    SendMessageW(form().Handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_EQ(TrayRecorder::VersionRequests.size(), 2u);
    // A shell that refuses it keeps the first protocol: the same messages are then plain values.
    TrayRecorder::TakesVersion4 = false;
    SendMessageW(form().Handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_FALSE(form().TrayVersion4());
    form().RadioGroup1.SetItemIndex(1);
    EXPECT_EQ(Outcome(1, kTrayKeySelect), L"nothing");
    EXPECT_EQ(Outcome(1, kLeftDown), L"options");
}

TEST_F(TrayVersion4Test, EnterSpaceAndTheMenuKeyActLikeTheConfiguredClickAndTheRightButton) {
    for (const int mode : {0, 1}) {
        form().RadioGroup1.SetItemIndex(mode);
        PumpMessages(kTrayEchoMs + 50);
        EXPECT_EQ(Outcome(Point(300, 250), Event(kTrayKeySelect)), L"options") << mode;
        PumpMessages(kTrayEchoMs + 50);  // a second key select at once would be Enter's repeat
        EXPECT_EQ(Outcome(Point(300, 250), Event(kTraySelect)), L"options") << mode;
        form().RadioButtonKXMixer.SetChecked(true);
        PumpMessages(kTrayEchoMs + 50);
        EXPECT_EQ(Outcome(Point(300, 250), Event(kTrayKeySelect)), L"kxmixer.exe") << mode;
        form().RadioButtonOptions.SetChecked(true);
    }
    // The menu key opens the menu at the icon, not at the cursor (200, 150).
    const MenuVisit menu = TrayMenuDriver::Callback(form(), Point(300, 250), Event(WM_CONTEXTMENU));
    ASSERT_TRUE(menu.opened);
    EXPECT_EQ(menu.place.left, 300);
    EXPECT_EQ(menu.place.top, 250);
    EXPECT_EQ(menu.items, kRussianMenu);
}

TEST_F(TrayVersion4Test, MouseMessagesDispatchAsBeforeAndTheShellsEchoesDoNothing) {
    // Single click: the button's press acts, its release and the shell's select after it do not.
    form().RadioGroup1.SetItemIndex(1);
    EXPECT_EQ(Outcome(Point(300, 250), Event(kLeftDown)), L"options");
    EXPECT_EQ(Outcome(Point(300, 250), Event(kLeftUp)), L"nothing");
    EXPECT_EQ(Outcome(Point(300, 250), Event(kTraySelect)), L"nothing");
    // Double click: only the double click acts, not the selects after the two releases.
    form().RadioGroup1.SetItemIndex(0);
    PumpMessages(kTrayEchoMs + 50);
    std::wstring seen;
    for (const LPARAM m : {kLeftDown, kLeftUp, LPARAM(kTraySelect), kLeftDouble, kLeftUp, LPARAM(kTraySelect)}) {
        seen += Outcome(Point(300, 250), Event(static_cast<UINT>(m))) + L" ";
    }
    EXPECT_EQ(seen, L"nothing nothing nothing options nothing nothing ");
    // The right button opens the menu on its press (at the cursor); the context menu the shell
    // sends after the release does not open it a second time.
    const MenuVisit pressed = TrayMenuDriver::Callback(form(), Point(300, 250), Event(kRightDown));
    ASSERT_TRUE(pressed.opened);
    EXPECT_EQ(pressed.place.left, 200);
    EXPECT_EQ(Outcome(Point(300, 250), Event(kRightUp)), L"nothing");
    EXPECT_EQ(Outcome(Point(300, 250), Event(WM_CONTEXTMENU)), L"nothing");
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(TrayMenuTest, UnappliedClickActionCountsAtTheNextClick) {
    form().RadioGroup1.SetItemIndex(1);
    form().RadioButtonOptions.SetChecked(true);
    Click(form().RadioButtonKXMixer);  // as the user does it, without Apply
    SendMessageW(form().Handle, WM_TRAYICON, 1, kLeftDown);
    ASSERT_EQ(Launches.size(), 1u);
    EXPECT_EQ(Launches[0].file, L"kxmixer.exe");
    EXPECT_FALSE(IsWindowVisible(form().Handle));
}

TEST_F(TrayMenuTest, MenuOpensAtTheCursorWithItsTenItemsInTheCurrentLanguage) {
    const struct {
        int language;
        const std::vector<std::wstring>& items;
    } cases[] = {{0, kRussianMenu}, {1, kEnglishMenu}, {0, kRussianMenu}};
    for (const auto& c : cases) {
        form().ComboBox1.SetItemIndex(c.language);
        form().ComboBox1Change();
        const MenuVisit menu = TrayMenuDriver::RightClick(form());
        ASSERT_TRUE(menu.opened) << "language " << c.language;
        EXPECT_EQ(menu.items, c.items) << "language " << c.language;
        EXPECT_EQ(menu.ids, (std::vector<UINT>{idN4, idN3, idN7, idN6, idN5, idOptionsItem1, idN2, idAboutItem1, idN1,
                                               idFileExitItem1}));
        // Top-left corner at the cursor.
        EXPECT_EQ(menu.place.left, 200);
        EXPECT_EQ(menu.place.top, 150);
        EXPECT_EQ(menu.foreground, form().Handle);
    }
    // A menu closed without a choice does nothing.
    EXPECT_TRUE(Launches.empty());
    EXPECT_TRUE(Events.empty());
    EXPECT_FALSE(IsWindowVisible(form().Handle));
}

TEST_F(TrayMenuTest, ClosedMenuLeavesANullMessageForTheWindow) {
    ASSERT_TRUE(TrayMenuDriver::RightClick(form()).opened);
    bool nullMessage = false;
    MSG msg;
    while (PeekMessageW(&msg, form().Handle, 0, 0, PM_REMOVE)) nullMessage |= msg.message == WM_NULL;
    EXPECT_TRUE(nullMessage);
}

TEST_F(TrayMenuTest, MuteItemTogglesTheSound) {
    ASSERT_TRUE(TrayMenuDriver::RightClick(form(), kMute).opened);
    EXPECT_FALSE(PumpSawQuit());
    EXPECT_FALSE(sound().SoundOn);
    ASSERT_TRUE(TrayMenuDriver::RightClick(form(), kMute).opened);
    EXPECT_FALSE(PumpSawQuit());
    EXPECT_TRUE(sound().SoundOn);
    EXPECT_EQ(Events, (std::vector<std::string>{"icon changed", "mute on", "icon changed", "mute off"}));
}

TEST_F(TrayMenuTest, OptionsItemShowsTheWindowOnItsFirstTab) {
    form().PageControlOptions.SetActivePageIndex(2);
    ASSERT_TRUE(TrayMenuDriver::RightClick(form(), kOptions).opened);
    EXPECT_FALSE(PumpSawQuit());
    EXPECT_TRUE(IsWindowVisible(form().Handle));
    EXPECT_EQ(form().PageControlOptions.ActivePageIndex(), 0);
}

TEST_F(TrayMenuTest, ExitItemReleasesTheHotKeysRemovesTheIconAndEnds) {
    form().HotKeyVolumeUp.SetHotKey(0x4000 | 0x26);  // Ctrl+Up
    form().RegisterHotKeys();
    form().AddTrayIcon();
    ASSERT_FALSE(PumpSawQuit());
    ASSERT_EQ(Events, (std::vector<std::string>{"register " + std::to_string(form().HotKeys.HotKeyIds[0]), "icon added"}));
    Events.clear();

    ASSERT_TRUE(TrayMenuDriver::RightClick(form(), kExit).opened);
    EXPECT_TRUE(PumpSawQuit());
    EXPECT_EQ(Events, (std::vector<std::string>{Unregistered(0), "icon removed"}));
    EXPECT_TRUE(Application.Terminated());
}

TEST_F(TrayMenuTest, ShutdownAndRebootLetGoOfEverythingBeforeThePowerRequestAndEndEvenWhenRefused) {
    const struct {
        MenuPosition item;
        const char* power;
    } cases[] = {{kShutdown, "power 17"}, {kReboot, "power 18"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        sound().UseBackend(std::make_unique<RecordingBackend>([](std::string e) { Events.push_back(std::move(e)); }));
        form().HotKeyReboot.SetHotKey(0x4000 | 0x8000 | 'R');
        form().HotKeyShutdown.SetHotKey(0x4000 | 0x8000 | 'S');
        form().RegisterHotKeys();
        form().AddTrayIcon();
        Events.clear();

        ASSERT_TRUE(TrayMenuDriver::RightClick(form(), c.item).opened);
        // The program ends although the power request was refused.
        EXPECT_TRUE(PumpSawQuit());
        // Master volume closed, icon removed, then the exit routine (hot keys given back, icon
        // removed once more), and only then the power request.
        EXPECT_EQ(Events, (std::vector<std::string>{"mixer close", "icon removed", Unregistered(3),
                                                    Unregistered(4), "icon removed", c.power}));
    }
}

}  // namespace
}  // namespace sonaro::testing
