// The volume limit (MaxLevel in [Extras]) on the endpoint backend over a fake device: no
// volume command passes it, a level found above it (when opened, or after another program's
// change) is brought down; then the real sonaro.exe with MaxLevel=50.
#include "audio_fakes.h"  // windows.h first

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/settings_table.h"
#include "common/fake_sound_host.h"
#include "e2e_support.h"
#include "endpoint_window_test.h"
#include "sound/endpoint_volume.h"
#include "sound/master_volume.h"
#include "sound/sound_commands.h"
#include "sound/volume_math.h"
#include "sys/failure_ring.h"
#include "test_support.h"
#include "ui/program_commands.h"

namespace sonaro::testing {
namespace {

constexpr uint32_t kHalf = 50 * VolumeStep;  // 32750, the tip's 50 %

// The options window holds the limit as one more row of the settings table; the tests that go
// through the window or the settings file need it.
bool MaxLevelIsASetting() {
    for (const SettingsKey& key : SettingsKeys()) {
        if (std::wcscmp(key.section, kExtrasSection) == 0 && std::wcscmp(key.key, L"MaxLevel") == 0) return true;
    }
    return false;
}

// Another program sets the level: the endpoint tells it from a worker thread.
void NotifyOutsideChange(FakeEndpointVolume& volume, float level) {
    volume.level = level;
    NotifyVolumeChange(volume);
}

class MaxLevel : public EndpointWindowTest {
protected:
    void SetUp() override {
        EndpointWindowTest::SetUp();
        audio.speakers.volume.level = 1.0f;  // another program left it at the top
    }
    void TearDown() override {
        EndpointWindowTest::TearDown();
        EXPECT_TRUE(audio.AllReleased());
    }
    void OpenEndpoint() {
        EndpointWindowTest::OpenEndpoint();
        audio.speakers.volume.writes.clear();  // the probe of whether the endpoint takes writes
    }
    void DispatchVolumeChanges() { DispatchPosted(WM_ENDPOINTVOLUMECHANGE); }
    float LastWrite() const { return audio.speakers.volume.writes.empty() ? -1.0f : audio.speakers.volume.writes.back(); }
};

// Every step at every limit is the native SoundCommands' table; here that what the commands
// decide reaches the endpoint as its scalar, at one step and one limit.
TEST_F(MaxLevel, TheEndpointIsWrittenTheLimitsScalarAndNeverMore) {
    OpenEndpoint();
    ASSERT_EQ(sound().CurrentVolume, 65535u);
    FakeSoundHost host;
    host.maxLevel = 50;
    host.step = 5 * VolumeStep;
    EXPECT_TRUE(KeepUnderMaxLevel(sound(), host));
    const float top = VolumeToScalar(MaxLevelVolume(50, 65535));
    EXPECT_EQ(LastWrite(), top) << "brought down to 50 %";
    for (int i = 0; i < 3; ++i) VolumeDownCommand(sound(), host);
    for (int i = 0; i < 30; ++i) {
        VolumeUpCommand(sound(), host);
        ASSERT_LE(audio.speakers.volume.level, top);
    }
    EXPECT_EQ(audio.speakers.volume.level, top) << "and the limit itself is reached";
}

TEST_F(MaxLevel, WithoutALimitNothingIsWrittenAndTheTopIsReached) {
    OpenEndpoint();
    FakeSoundHost host;  // 100 %
    EXPECT_FALSE(KeepUnderMaxLevel(sound(), host));
    EXPECT_TRUE(audio.speakers.volume.writes.empty());
    // An outside change is only read, as designed.
    NotifyOutsideChange(audio.speakers.volume, VolumeToScalar(60000));
    DispatchVolumeChanges();
    EXPECT_EQ(sound().CurrentVolume, 60000u);
    EXPECT_TRUE(audio.speakers.volume.writes.empty());
    for (int i = 0; i < 20; ++i) form().VolumeUpCommand();
    EXPECT_EQ(sound().CurrentVolume, 65535u);
}

// Through the main window, with the limit read from the settings file as the program reads it.
TEST_F(MaxLevel, TheMainWindowBringsTheLevelDownWhenFoundAboveAndKeepsItThere) {
    if (!MaxLevelIsASetting()) GTEST_SKIP() << "the options window has no MaxLevel setting in this build";
    Load("[Extras]\r\nMaxLevel=50\r\n");
    OpenEndpoint();
    form().KeepUnderMaxLevel();  // as start-up does
    EXPECT_EQ(sound().CurrentVolume, kHalf);
    EXPECT_EQ(LastWrite(), VolumeToScalar(kHalf));
    // Another program turns it up: the change notification brings it down again.
    NotifyOutsideChange(audio.speakers.volume, 0.9f);
    DispatchVolumeChanges();
    EXPECT_EQ(sound().CurrentVolume, kHalf);
    EXPECT_EQ(audio.speakers.volume.level, VolumeToScalar(kHalf));
    // Ten volume-up keys stay at it; the tip still reads 50 %.
    for (int i = 0; i < 10; ++i) form().VolumeUpCommand();
    EXPECT_EQ(sound().CurrentVolume, kHalf);
    EXPECT_EQ(VolumePercent(sound().CurrentVolume, sound().MaxVolume), 50u);
    // So do the command line's: "/volume +20" and "/volume 80" leave it at the limit, and the
    // answer says that the limit held them; "/volume 30" is simply done.
    for (const CommandId command : {CommandId::VolumeUp, CommandId::SetVolume}) {
        CommandRecord record;
        record.command = static_cast<uint32_t>(command);
        record.value = command == CommandId::VolumeUp ? 20 : 80;
        EXPECT_EQ(RunProgramCommand(form(), record), kCommandLimited);
        EXPECT_EQ(sound().CurrentVolume, kHalf) << "command " << record.command;
    }
    CommandRecord record;
    record.command = static_cast<uint32_t>(CommandId::SetVolume);
    record.value = 30;
    EXPECT_EQ(RunProgramCommand(form(), record), kCommandDone);
}

// The limit the commands keep is the one read from the settings file or applied, never the
// number still being typed into its field: "8" on the way to "80" cuts nothing.
TEST_F(MaxLevel, OnlyTheAppliedLimitHoldsAndCancelPutsItBack) {
    if (!MaxLevelIsASetting()) GTEST_SKIP() << "the options window has no MaxLevel setting in this build";
    Load("[Extras]\r\nMaxLevel=100\r\n");
    OpenEndpoint();
    form().ShowOptionsWindow();
    form().EditMaxLevel.SetCaption(L"8");
    ASSERT_EQ(form().MaxLevelPercent(), 8) << "the field reads what was typed";
    NotifyOutsideChange(audio.speakers.volume, 0.9f);
    DispatchVolumeChanges();
    EXPECT_EQ(sound().CurrentVolume, ScalarToVolume(0.9f)) << "an outside change stays";
    EXPECT_TRUE(audio.speakers.volume.writes.empty());
    form().VolumeUpCommand();
    EXPECT_GT(sound().CurrentVolume, ScalarToVolume(0.9f)) << "the keys keep the applied limit too";

    // Applied, it holds: the level comes down at once and outside changes are pulled back.
    form().EditMaxLevel.SetCaption(L"50");
    form().OptionsButtonOkClick();
    EXPECT_EQ(sound().CurrentVolume, kHalf);
    NotifyOutsideChange(audio.speakers.volume, 0.9f);
    DispatchVolumeChanges();
    EXPECT_EQ(sound().CurrentVolume, kHalf);

    // Typed again and cancelled: the file's 50 % is the limit, not the 8 % typed.
    form().ShowOptionsWindow();
    form().EditMaxLevel.SetCaption(L"8");
    NotifyOutsideChange(audio.speakers.volume, 0.3f);
    DispatchVolumeChanges();
    EXPECT_EQ(sound().CurrentVolume, ScalarToVolume(0.3f)) << "under the applied limit: left alone";
    form().OptionsButtonCancelClick();
    EXPECT_EQ(form().EditMaxLevel.Caption(), L"50");
    EXPECT_EQ(sound().CurrentVolume, ScalarToVolume(0.3f)) << "Cancel cut nothing";
    NotifyOutsideChange(audio.speakers.volume, 0.9f);
    DispatchVolumeChanges();
    EXPECT_EQ(sound().CurrentVolume, kHalf) << "pulled back to 50 %, not to 8 %";
    // The close box reads the file as Cancel does.
    form().ShowOptionsWindow();
    form().EditMaxLevel.SetCaption(L"100");
    SendMessageW(form().Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    NotifyOutsideChange(audio.speakers.volume, 0.9f);
    DispatchVolumeChanges();
    EXPECT_EQ(sound().CurrentVolume, kHalf);
}

ULONGLONG WINAPI StoppedClock() { return 1000; }

// Another program (or a headset's own volume sync) sets 90 % again at once after each pull-back:
// five pull-backs, then the level is left where it was set, the failure is noted for the report,
// and the next command of the program's own pulls back again.
TEST_F(MaxLevel, ATugOfWarStopsAfterFivePullBacksUntilTheNextOwnCommand) {
    if (!MaxLevelIsASetting()) GTEST_SKIP() << "the options window has no MaxLevel setting in this build";
    // However slow the machine, the twelve changes come within the brake's second.
    SeamSwap<decltype(seams::Clock.Milliseconds)> clock{seams::Clock.Milliseconds, StoppedClock};
    Load("[Extras]\r\nMaxLevel=50\r\n");
    audio.speakers.volume.level = 0.3f;
    OpenEndpoint();
    const size_t failures = RecentFailures.Count();
    for (int i = 0; i < 12; ++i) {
        NotifyOutsideChange(audio.speakers.volume, 0.9f);
        DispatchVolumeChanges();
    }
    EXPECT_EQ(audio.speakers.volume.writes.size(), 5u) << "five pull-backs, then none";
    EXPECT_EQ(audio.speakers.volume.level, 0.9f);
    ASSERT_EQ(RecentFailures.Count(), std::min(failures + 1, FailureRing::kCapacity));
    EXPECT_EQ(std::string(RecentFailures.Recent(0).call).rfind("volume limit", 0), 0u);
    // A key of the program's own: it keeps the limit and pulls back again after the next change.
    form().VolumeDownCommand();
    EXPECT_LE(sound().CurrentVolume, kHalf);
    NotifyOutsideChange(audio.speakers.volume, 0.9f);
    DispatchVolumeChanges();
    EXPECT_EQ(sound().CurrentVolume, kHalf);
}

// The display says when the limit held a command: "Limit 50 %" over the level, in the present
// language; screenshots of it in both.
TEST_F(MaxLevel, TheDisplaySaysWhenTheLimitHeldTheLevel) {
    if (!MaxLevelIsASetting()) GTEST_SKIP() << "the options window has no MaxLevel setting in this build";
    UserState = QUNS_ACCEPTS_NOTIFICATIONS;
    SeamSwap<decltype(seams::UserState.Query)> userState{seams::UserState.Query, FakeUserState};
    Load("[Options]\r\nLang=1\r\n[Extras]\r\nMaxLevel=50\r\nOSD=1\r\n");
    OpenEndpoint();
    form().KeepUnderMaxLevel();
    const HDC screen = GetDC(nullptr);
    const std::wstring dpi = std::to_wstring(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    form().VolumeDownCommand();
    EXPECT_EQ(form().Osd.Content().deviceName, L"") << "a step under the limit says nothing of it";
    form().VolumeUpCommand();
    EXPECT_EQ(form().Osd.Content().deviceName, L"") << "onto the limit exactly: not held";
    form().VolumeUpCommand();
    EXPECT_EQ(form().Osd.Content().deviceName, L"Limit 50 %");
    EXPECT_EQ(form().Osd.Content().volume, kHalf);
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowShot(form().Osd.Handle(), ArtifactPath(L"osd-limit-en-" + dpi + L"dpi.bmp")));
    form().ComboBox1.SetItemIndex(0);
    form().ComboBox1Change();
    CommandRecord record;
    record.command = static_cast<uint32_t>(CommandId::SetVolume);
    record.value = 80;
    EXPECT_EQ(RunProgramCommand(form(), record), kCommandLimited);
    EXPECT_EQ(form().Osd.Content().deviceName, L"Предел 50 %");
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowShot(form().Osd.Handle(), ArtifactPath(L"osd-limit-ru-" + dpi + L"dpi.bmp")));
    form().Osd.Destroy();
}

// The real program, started with MaxLevel=50 in [Extras] on Wine's mixer (which starts at the top).
TEST(MaxLevelEndToEnd, TheTipShowsAtMostTheLimitAfterStartUpAndAfterTenVolumeUpKeys) {
    if (!MaxLevelIsASetting()) GTEST_SKIP() << "the options window has no MaxLevel setting in this build";
    ForgetLeftoverHotKeyAtoms();
    SonaroInstall install;
    install.WriteSettings(
        "[HotKeys]\r\nHotKeyVolumeUp=49190\r\nHotKeyVolumeDown=49192\r\n[Options]\r\nShowHint=1\r\nLang=1\r\n"
        "[Extras]\r\nMaxLevel=50\r\n");
    TaskbarObserver taskbar;
    SonaroProcess sonaro(install.Exe());
    const StartedWithIcon started = WaitForIcon(sonaro, taskbar, 15000);
    ASSERT_NE(started.main, nullptr);
    const auto percentIn = [](const std::wstring& tip) {
        const size_t at = tip.rfind(L"Volume: ");
        return at == std::wstring::npos ? -1 : std::stoi(tip.substr(at + 8));
    };
    const int atStart = percentIn(started.added->tip);
    EXPECT_GE(atStart, 0) << Narrow(started.added->tip);
    EXPECT_LE(atStart, 50) << Narrow(started.added->tip);

    // Three steps down (so that the keys up have something to show), then ten up.
    const ATOM up = GlobalFindAtomW(L"HotKeyVolumeUp"), down = GlobalFindAtomW(L"HotKeyVolumeDown");
    ASSERT_NE(up, 0);
    ASSERT_NE(down, 0);
    for (int i = 0; i < 3; ++i) PostMessageW(started.main, WM_HOTKEY, down, 0);
    for (int i = 0; i < 10; ++i) PostMessageW(started.main, WM_HOTKEY, up, 0);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(started.main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);  // the keys are handled
    PumpMessages(200);
    int highest = -1;
    for (const ShellNotification& n : taskbar.Notifications) {
        if (n.window == started.main) highest = std::max(highest, percentIn(n.tip));
    }
    EXPECT_EQ(percentIn(taskbar.Notifications.back().tip), 50) << "the keys reach the limit";
    EXPECT_LE(highest, 50) << "no tip above it";
    // The command line says when the limit held the level, and the command is still done.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring output = std::wstring(temp) + L"sonaro-limit-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    for (const auto& [arguments, limited] : {std::pair{L"/volume 80", true}, std::pair{L"/volume 20", false}}) {
        SonaroProcess command(install.Exe(), {}, arguments, output);
        EXPECT_EQ(command.WaitExit(15000), 0u) << Narrow(arguments);
        EXPECT_EQ(Narrow(ReadWholeFile(output)).find(Narrow(WidenedText(kCommandTexts[static_cast<size_t>(CommandText::LevelLimited)].english))) != std::string::npos, limited)
            << Narrow(arguments) << ": " << Narrow(ReadWholeFile(output));
    }
    DeleteFileW(output.c_str());
    PostMessageW(started.main, WM_CLOSE, 0, 0);
    EXPECT_EQ(sonaro.WaitExit(15000), 0u);
    ForgetLeftoverHotKeyAtoms();
}

}  // namespace
}  // namespace sonaro::testing
