// The on-screen display as the volume commands show it: a layered panel that takes neither the
// focus nor the mouse, keeps out of full-screen programs, and whose timer ends with it.
#include "test_support.h"  // windows.h first

#include <memory>
#include <string>

#include "common/recording_backend.h"
#include "sound/master_volume.h"
#include "ui/osd_rules.h"

namespace sonaro::testing {
namespace {

class Osd : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        UserState = QUNS_ACCEPTS_NOTIFICATIONS;
        sound().UseBackend(std::make_unique<RecordingBackend>([](std::string) {}));
        sound().MaxVolume = 65535;
        sound().CurrentVolume = 32767;
        sound().SoundOn = true;
    }
    bool Shown() { return form().Osd.Handle() && IsWindowVisible(form().Osd.Handle()); }
    // Waits, handling messages, until the panel is gone; false after the time given.
    bool GoneWithin(DWORD milliseconds) {
        const DWORD until = GetTickCount() + milliseconds;
        while (Shown() && static_cast<LONG>(until - GetTickCount()) > 0) PumpMessages(20);
        return !Shown();
    }
    SeamSwap<decltype(seams::UserState.Query)> state{seams::UserState.Query, FakeUserState};
};

TEST_F(Osd, EachVolumeCommandShowsThePanelWithoutTakingTheFocus) {
    const HWND foreground = GetForegroundWindow();
    for (void (TForm1::*command)() : {&TForm1::VolumeUpCommand, &TForm1::VolumeDownCommand, &TForm1::ToggleMuteCommand}) {
        form().Osd.Hide();
        (form().*command)();
        ASSERT_TRUE(Shown());
        const HWND panel = form().Osd.Handle();
        const LONG_PTR ex = GetWindowLongPtrW(panel, GWL_EXSTYLE);
        for (const LONG_PTR style :
             std::initializer_list<LONG_PTR>{WS_EX_LAYERED, WS_EX_TOPMOST, WS_EX_TOOLWINDOW, WS_EX_NOACTIVATE, WS_EX_TRANSPARENT}) {
            EXPECT_EQ(ex & style, style) << std::hex << style;
        }
        EXPECT_EQ(GetForegroundWindow(), foreground);
        EXPECT_NE(GetActiveWindow(), panel);
        // Near the bottom of the monitor, in its middle.
        RECT place;
        GetWindowRect(panel, &place);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(panel, MONITOR_DEFAULTTONEAREST), &monitor);
        EXPECT_LE(std::abs((place.left + place.right) / 2 - (monitor.rcWork.left + monitor.rcWork.right) / 2), 1);
        EXPECT_GT(place.bottom, monitor.rcWork.bottom - (monitor.rcWork.bottom - monitor.rcWork.top) / 5);
        EXPECT_LE(place.bottom, monitor.rcWork.bottom);
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(Osd, ItHoldsWhileCommandsComeThenGoesAndItsTimerWithIt) {
    form().VolumeUpCommand();
    ASSERT_TRUE(Shown());
    // Commands within the hold keep it up.
    for (int i = 0; i < 3; ++i) {
        PumpMessages(700);
        form().VolumeUpCommand();
        EXPECT_TRUE(Shown()) << i;
    }
    EXPECT_TRUE(GoneWithin(5000));
    EXPECT_FALSE(form().Osd.Shown());
    // No timer is left: nothing wakes the program any more.
    PumpMessages(150);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, form().Osd.Handle(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(Osd, FullScreenProgramsAndPresentationsAreLeftAlone) {
    const struct {
        QUERY_USER_NOTIFICATION_STATE state;
        bool shown;
    } cases[] = {{QUNS_RUNNING_D3D_FULL_SCREEN, false}, {QUNS_PRESENTATION_MODE, false},
                 {QUNS_BUSY, true}, {QUNS_ACCEPTS_NOTIFICATIONS, true}};
    for (const auto& c : cases) {
        form().Osd.Hide();
        UserState = c.state;
        form().VolumeDownCommand();
        EXPECT_EQ(Shown(), c.shown) << c.state;
    }
}

TEST_F(Osd, TheBoxSwitchesItOffAtOnceAndCommandsThenShowNothing) {
    form().VolumeUpCommand();
    ASSERT_TRUE(Shown());
    Click(form().CheckBoxOsd);
    EXPECT_FALSE(form().CheckBoxOsd.Checked());
    EXPECT_FALSE(Shown());
    form().VolumeUpCommand();
    form().ToggleMuteCommand();
    EXPECT_FALSE(Shown());
}

TEST_F(Osd, ScreenshotsForPeople) {
    // Level, muted, and a newly chosen device's name; screenshots of the panel as it stands.
    sound().CurrentVolume = 42000;
    form().ShowOsd();
    ASSERT_TRUE(Shown());
    const HDC screen = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    const std::wstring dpi = std::to_wstring(screenDpi);
    ReleaseDC(nullptr, screen);
    PumpMessages(100);
    // In a prefix set to another scaling the panel is drawn for it, not stretched from 96 dpi.
    wchar_t expected[16] = {};
    if (GetEnvironmentVariableW(L"SONARO_EXPECTED_DPI", expected, 16) > 0) {
        ASSERT_EQ(screenDpi, _wtoi(expected)) << "the prefix's scaling did not take effect";
    }
    RECT shown;
    GetWindowRect(form().Osd.Handle(), &shown);
    const OsdLayout design = LayoutOsd(0, 0, 4000, 4000, screenDpi, false);
    EXPECT_EQ(shown.right - shown.left, design.panel.width) << "at " << screenDpi << " dpi";
    EXPECT_EQ(shown.bottom - shown.top, design.panel.height) << "at " << screenDpi << " dpi";
    EXPECT_TRUE(SaveWindowShot(form().Osd.Handle(), ArtifactPath(L"osd-level-" + dpi + L"dpi.bmp")));
    sound().SoundOn = false;
    form().ShowOsd();
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowShot(form().Osd.Handle(), ArtifactPath(L"osd-muted-" + dpi + L"dpi.bmp")));
    sound().SoundOn = true;
    form().ShowOsd(L"Speakers (High Definition Audio Device)");
    PumpMessages(100);
    RECT place;
    GetWindowRect(form().Osd.Handle(), &place);
    EXPECT_GT(place.bottom - place.top, 64) << "a line more for the name";
    EXPECT_TRUE(SaveWindowShot(form().Osd.Handle(), ArtifactPath(L"osd-device-" + dpi + L"dpi.bmp")));
}

}  // namespace
}  // namespace sonaro::testing
