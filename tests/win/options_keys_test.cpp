// The options window from the keyboard, with real key presses (xdotool on the test display)
// through the program's own message loop: pages turned with Ctrl+Tab and Ctrl+Page Down/Up,
// the tab row first in the Tab order, the focus on it when the window opens.
#include "test_support.h"  // windows.h first

#include <commctrl.h>

#include <string>

#include "app/application.h"

namespace sonaro::testing {
namespace {

constexpr uint16_t kCtrlAltK = 0xC000 | 'K';
constexpr uint16_t kCtrlPageDown = 0x4000 | VK_NEXT;

class OptionsKeys : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ForgetLeftoverHotKeyAtoms();
    }

    // Messages handled as the program's loop handles them: its key filter, then the dialog
    // navigation, then the window.
    static void PumpAsTheProgram() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
            if (root && Application.KeyFilter && Application.KeyFilter(msg)) continue;
            if (root && IsDialogMessageW(root, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // Presses the keys (xdotool names) into the window with the X focus; true once done() holds
    // and the keys are let go again.
    ::testing::AssertionResult Press(const std::wstring& keys, const std::function<bool()>& done) {
        const ::testing::AssertionResult pressed = PressKeys(keys, done, PumpAsTheProgram);
        if (!pressed) return pressed;
        // The releases follow the presses: once this thread's keyboard state has every key up,
        // none of them is left to reach the next step.
        const DWORD start = GetTickCount();
        while (!AllKeysUp()) {
            if (GetTickCount() - start > 20000) return ::testing::AssertionFailure() << Narrow(keys) << " stayed down";
            PumpAsTheProgram();
            Sleep(5);
        }
        return ::testing::AssertionSuccess();
    }
    // Keys only: the mouse buttons (the first six codes) are no business of these tests.
    static bool AllKeysUp() {
        BYTE state[256];
        if (!GetKeyboardState(state)) return false;
        for (int key = VK_XBUTTON2 + 1; key < 256; ++key) {
            if (state[key] & 0x80) return false;
        }
        return true;
    }

    void Open() {
        form().ShowOptionsWindow();
        for (int i = 0; i < 40; ++i) {
            PumpAsTheProgram();
            Sleep(10);
        }
    }

    int Page() { return form().PageControlOptions.ActivePageIndex(); }
    HWND Tabs() { return form().PageControlOptions.Handle; }
};

TEST_F(OptionsKeys, CtrlTabTurnsPagesEvenFromAHotKeyFieldWhichKeepsItsCombination) {
    TForm1& f = form();
    f.HotKeyVolumeUp.SetHotKey(kCtrlAltK);
    Open();
    ASSERT_EQ(GetFocus(), Tabs()) << "the window opens with the focus on the tab row";
    ASSERT_EQ(Page(), 0);

    SetFocus(f.HotKeyVolumeUp.Handle);
    ASSERT_TRUE(Press(L"ctrl+Tab", [&] { return Page() == 1; }));
    EXPECT_EQ(f.HotKeyVolumeUp.HotKey(), kCtrlAltK) << "Ctrl+Tab is no combination; the field keeps its own";
    EXPECT_EQ(GetFocus(), Tabs()) << "the focus left the page that went away for the tab row";

    ASSERT_TRUE(Press(L"ctrl+Next", [&] { return Page() == 2; }));
    ASSERT_TRUE(Press(L"ctrl+Next", [&] { return Page() == 3; }));
    ASSERT_TRUE(Press(L"ctrl+Next", [&] { return Page() == 0; })) << "round from the last page to the first";
    ASSERT_TRUE(Press(L"ctrl+Prior", [&] { return Page() == 3; }));
    ASSERT_TRUE(Press(L"ctrl+shift+Tab", [&] { return Page() == 2; }));
    ASSERT_TRUE(Press(L"ctrl+Tab ctrl+Tab", [&] { return Page() == 0; }));
    EXPECT_EQ(f.HotKeyVolumeUp.HotKey(), kCtrlAltK);

    // In a hot key field Ctrl+Page Down is a combination like any other.
    SetFocus(f.HotKeyVolumeDown.Handle);
    ASSERT_TRUE(Press(L"ctrl+Next", [&] { return f.HotKeyVolumeDown.HotKey() == kCtrlPageDown; }));
    EXPECT_EQ(Page(), 0);
    // And Ctrl+Shift+Tab there turns back, keeping the new combination.
    ASSERT_TRUE(Press(L"ctrl+shift+Tab", [&] { return Page() == 3; }));
    EXPECT_EQ(f.HotKeyVolumeDown.HotKey(), kCtrlPageDown);
}

TEST_F(OptionsKeys, TheTabRowComesFirstInTheTabOrder) {
    TForm1& f = form();
    Open();
    ASSERT_EQ(Page(), 0);
    SetFocus(f.OptionsButtonCancel.Handle);
    ASSERT_TRUE(Press(L"Tab", [&] { return GetFocus() == Tabs(); })) << "after the last button";
    ASSERT_TRUE(Press(L"Tab", [&] { return GetFocus() == f.HotKeyVolumeUp.Handle; })) << "then the page";
    ASSERT_TRUE(Press(L"shift+Tab", [&] { return GetFocus() == Tabs(); }));
    ASSERT_TRUE(Press(L"shift+Tab", [&] { return GetFocus() == f.OptionsButtonCancel.Handle; }));
    // On another page the same: the tab row, then that page's first control.
    f.PageControlOptions.SetActivePageIndex(2);
    SetFocus(Tabs());
    ASSERT_TRUE(Press(L"Tab", [&] { return GetFocus() != Tabs(); }));
    EXPECT_TRUE(IsChild(f.TabSheet3.Handle, GetFocus())) << "the focus went to the page shown";
}

TEST_F(OptionsKeys, OpenedFromTheKeyboardTheFocusRectangleShows) {
    TForm1& f = form();
    f.NoteKeyboardOpening(true);
    Open();
    EXPECT_EQ(GetFocus(), Tabs());
    const auto state = static_cast<UINT>(SendMessageW(Tabs(), WM_QUERYUISTATE, 0, 0));
    EXPECT_EQ(state & UISF_HIDEFOCUS, 0u) << "the focus rectangle is hidden";
    const HWND shown = f.Handle;
    EXPECT_TRUE(SaveWindowShot(shown, ArtifactPath(L"options-opened-from-keyboard.bmp")));
}

}  // namespace
}  // namespace sonaro::testing
