// The microphone's mute key, its icon in the notification area and the display on its key,
// through the enumerator seam with test-side capture devices (Wine's capture endpoint keeps its
// mute inside one COM object and never calls back).
#include "test_support.h"  // windows.h first

#include <string>
#include <vector>

#include "audio_fakes.h"
#include "sound/endpoint_volume.h"
#include "sound/microphone.h"
#include "ui/program_commands.h"

namespace sonaro::testing {
namespace {

constexpr UINT kMicId = 2;
const int kMicRow = HotKeyRowOf(CommandId::MicMute);

void NotifyMuteChange(FakeEndpointVolume& volume) {
    ASSERT_NE(volume.callback, nullptr) << "no microphone callback registered";
    AUDIO_VOLUME_NOTIFICATION_DATA data{};
    data.bMuted = volume.muted;
    data.nChannels = 1;
    OnWorkerThread([&] { volume.callback->OnNotify(&data); });
}

class MicrophoneMute : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        UserState = QUNS_ACCEPTS_NOTIFICATIONS;
        Audio = &audio;
        for (FakeDevice* device : {&audio.microphone, &audio.headset}) device->volume.muteReadAnswer = S_OK;
        audio.enumerator.captureConsole = &audio.microphone;
        audio.enumerator.captureCommunications = &audio.microphone;
        // The texts of the present language, as the settings set them at start-up.
        form().ComboBox1.SetItemIndex(1);
        form().ComboBox1Change();
    }
    void TearDown() override {
        form().Mic.Unwatch();
        form().Osd.Destroy();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_MICROPHONECHANGE, WM_MICROPHONECHANGE, PM_REMOVE)) {
        }
        MainWindowTest::TearDown();
        EXPECT_TRUE(audio.AllReleased()) << "a device or endpoint is still held";
        EXPECT_EQ(audio.enumerator.client, nullptr);
        Audio = nullptr;
    }

    // What the shell was told about the microphone's icon, in order.
    static std::vector<RecordedTrayCall> MicCalls() {
        std::vector<RecordedTrayCall> calls;
        for (const RecordedTrayCall& c : TrayRecorder::Calls) {
            if (c.id == kMicId) calls.push_back(c);
        }
        return calls;
    }
    static std::vector<DWORD> MicOperations() {
        std::vector<DWORD> operations;
        for (const RecordedTrayCall& c : MicCalls()) operations.push_back(c.operation);
        return operations;
    }
    bool OsdShown() { return form().Osd.Handle() && IsWindowVisible(form().Osd.Handle()); }

    FakeAudioSystem audio;
    SeamSwap<decltype(seams::Endpoint.CreateDeviceEnumerator)> enumeratorSeam{seams::Endpoint.CreateDeviceEnumerator,
                                                                              &CreateFakeEnumerator};
    SeamSwap<decltype(seams::UserState.Query)> userState{seams::UserState.Query, FakeUserState};
};

TEST_F(MicrophoneMute, TheKeyMutesAndUnmutesTheDefaultCaptureDeviceOfEachRole) {
    const struct {
        const char* what;
        FakeDevice FakeAudioSystem::*console;
        FakeDevice FakeAudioSystem::*communications;
        size_t microphoneWrites, headsetWrites;
    } cases[] = {
        {"one device for both roles: written once", &FakeAudioSystem::microphone, &FakeAudioSystem::microphone, 1, 0},
        {"a headset for calls: both written", &FakeAudioSystem::microphone, &FakeAudioSystem::headset, 1, 1},
        {"only a communications device", nullptr, &FakeAudioSystem::headset, 0, 1},
    };
    for (const auto& c : cases) {
        FakeAudioSystem fresh;
        Audio = &fresh;
        for (FakeDevice* device : {&fresh.microphone, &fresh.headset}) device->volume.muteReadAnswer = S_OK;
        fresh.enumerator.captureConsole = c.console ? &(fresh.*c.console) : nullptr;
        fresh.enumerator.captureCommunications = c.communications ? &(fresh.*c.communications) : nullptr;
        {
            Microphone mic(form().Handle);
            EXPECT_EQ(mic.Muted(), false) << c.what;
            EXPECT_EQ(mic.ToggleMute(), true) << c.what;
            EXPECT_EQ(fresh.microphone.volume.muteWrites.size(), c.microphoneWrites) << c.what;
            EXPECT_EQ(fresh.headset.volume.muteWrites.size(), c.headsetWrites) << c.what;
            EXPECT_EQ(mic.Muted(), true) << c.what;
            EXPECT_EQ(mic.ToggleMute(), false) << c.what;
            EXPECT_EQ(mic.Muted(), false) << c.what;
            EXPECT_EQ(fresh.microphone.volume.muted || fresh.headset.volume.muted, FALSE) << c.what;
            // Nothing was watched, so nothing was registered.
            EXPECT_EQ(fresh.enumerator.client, nullptr) << c.what;
            EXPECT_EQ(fresh.microphone.volume.registrations + fresh.headset.volume.registrations, 0) << c.what;
        }
        EXPECT_TRUE(fresh.AllReleased()) << c.what;
        Audio = &audio;
    }
}

TEST_F(MicrophoneMute, ThePressedKeyShowsTheIconAndTheDisplayAndASecondPressTakesTheIconAway) {
    TForm1& f = form();
    ASSERT_TRUE(f.CheckBoxMicIcon.Checked());  // the default
    CarryOutCommand(f, CommandId::MicMute);
    EXPECT_EQ(audio.microphone.volume.muteWrites, std::vector<BOOL>{TRUE});
    ASSERT_EQ(MicCalls().size(), 1u);
    const RecordedTrayCall add = MicCalls()[0];
    EXPECT_EQ(add.operation, DWORD(NIM_ADD));
    EXPECT_EQ(add.window, f.Handle);
    EXPECT_EQ(add.flags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(add.callbackMessage, WM_TRAYICON);
    EXPECT_EQ(add.size, DWORD(NOTIFYICONDATAW_V1_SIZE));
    EXPECT_EQ(add.tip, L"Microphone is off");
    EXPECT_NE(add.icon, nullptr);
    EXPECT_TRUE(f.MicIconShown());
    EXPECT_TRUE(OsdShown());
    // Only the microphone's icon: the main one was not touched, and no protocol was asked for it.
    EXPECT_EQ(TrayRecorder::Calls.size(), 1u);
    EXPECT_TRUE(TrayRecorder::VersionRequests.empty());

    CarryOutCommand(f, CommandId::MicMute);
    EXPECT_EQ(audio.microphone.volume.muteWrites, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_EQ(MicOperations(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
    EXPECT_FALSE(f.MicIconShown());
}

TEST_F(MicrophoneMute, ATipInRussianAndNoIconWhenItIsNotWanted) {
    TForm1& f = form();
    f.ComboBox1.SetItemIndex(0);
    f.ComboBox1Change();
    CarryOutCommand(f, CommandId::MicMute);
    ASSERT_EQ(MicCalls().size(), 1u);
    EXPECT_EQ(MicCalls()[0].tip, L"Микрофон выключен");
    CarryOutCommand(f, CommandId::MicMute);

    f.CheckBoxMicIcon.SetChecked(false);
    TrayRecorder::Calls.clear();
    CarryOutCommand(f, CommandId::MicMute);
    EXPECT_EQ(audio.microphone.volume.muted, TRUE) << "the key still mutes";
    EXPECT_TRUE(MicCalls().empty());
    EXPECT_FALSE(f.MicIconShown());
}

TEST_F(MicrophoneMute, WithoutACaptureDeviceTheKeyDoesNothingAndSaysNothing) {
    audio.enumerator.captureConsole = nullptr;
    audio.enumerator.captureCommunications = nullptr;
    CarryOutCommand(form(), CommandId::MicMute);
    EXPECT_TRUE(TrayRecorder::Calls.empty());
    EXPECT_FALSE(OsdShown());
    // A system without Core Audio: the same.
    audio.createAnswer = REGDB_E_CLASSNOTREG;
    Microphone mic(form().Handle);
    EXPECT_EQ(mic.ToggleMute(), std::nullopt);
    mic.Watch();
    EXPECT_FALSE(mic.Watched());
}

TEST_F(MicrophoneMute, EachCallTheSystemRefusesIsRecordedForTheReport) {
    constexpr HRESULT kGone = static_cast<HRESULT>(0x88890004);  // AUDCLNT_E_DEVICE_INVALIDATED
    Microphone mic(form().Handle);
    const auto lastFailure = [](const char* call, HRESULT code) {
        ASSERT_GT(RecentFailures.Count(), 0u);
        EXPECT_STREQ(RecentFailures.Recent(0).call, call);
        EXPECT_EQ(RecentFailures.Recent(0).code, static_cast<uint32_t>(code)) << call;
    };
    audio.microphone.volume.muteReadAnswer = kGone;
    EXPECT_EQ(mic.Muted(), false) << "unreadable: the state last set, none yet, so live";
    lastFailure("GetMute capture", kGone);
    audio.microphone.volume.muteAnswer = E_ACCESSDENIED;
    EXPECT_EQ(mic.SetMuted(true), std::nullopt);
    lastFailure("SetMute capture", E_ACCESSDENIED);
    audio.enumerator.captureConsole = nullptr;
    audio.enumerator.captureCommunications = nullptr;
    EXPECT_EQ(mic.Muted(), std::nullopt);
    lastFailure("GetDefaultAudioEndpoint capture", kNotFound);
    Microphone without(form().Handle);
    audio.createAnswer = REGDB_E_CLASSNOTREG;
    EXPECT_EQ(without.Muted(), std::nullopt);
    lastFailure("MMDeviceEnumerator", REGDB_E_CLASSNOTREG);
}

TEST_F(MicrophoneMute, AMuteMadeElsewhereIsFollowedWhileWatchedAndNothingIsHeldAfterwards) {
    TForm1& f = form();
    audio.enumerator.captureCommunications = &audio.headset;
    f.MicrophoneWanted();  // the icon is wanted (the default)
    ASSERT_TRUE(f.Mic.Watched());
    ASSERT_NE(audio.enumerator.client, nullptr);
    EXPECT_EQ(audio.microphone.volume.registrations, 1);
    EXPECT_EQ(audio.headset.volume.registrations, 1);
    EXPECT_TRUE(TrayRecorder::Calls.empty()) << "not muted at the start: no icon";

    // A meeting program mutes the microphone: the callback comes on another thread, the window
    // reads the devices' state when the posted message arrives. The headset for calls is still
    // live, so the indicator does not say "off".
    audio.microphone.volume.muted = TRUE;
    NotifyMuteChange(audio.microphone.volume);
    EXPECT_TRUE(MicCalls().empty()) << "nothing done on the callback's thread";
    PumpMessages();
    EXPECT_TRUE(MicCalls().empty()) << "one of the two is live";
    // Its own button mutes the headset too: now both are off.
    audio.headset.volume.muted = TRUE;
    NotifyMuteChange(audio.headset.volume);
    PumpMessages();
    EXPECT_EQ(MicOperations(), std::vector<DWORD>{NIM_ADD});
    EXPECT_FALSE(OsdShown()) << "the display is for the key only";
    // The same state notified again changes nothing.
    NotifyMuteChange(audio.microphone.volume);
    PumpMessages();
    EXPECT_EQ(MicOperations(), std::vector<DWORD>{NIM_ADD});
    // Unmuted elsewhere.
    audio.microphone.volume.muted = FALSE;
    NotifyMuteChange(audio.microphone.volume);
    PumpMessages();
    EXPECT_EQ(MicOperations(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));

    // Neither the key nor the icon wanted: the callbacks are gone.
    f.CheckBoxMicIcon.SetChecked(false);
    f.MicrophoneWanted();
    EXPECT_FALSE(f.Mic.Watched());
    EXPECT_EQ(audio.enumerator.client, nullptr);
    EXPECT_EQ(audio.microphone.volume.callback, nullptr);
    EXPECT_EQ(audio.headset.volume.callback, nullptr);
    EXPECT_TRUE(audio.AllReleased());
}

TEST_F(MicrophoneMute, AMicrophoneAlreadyOffShowsItsIconAtOnceAndAnUntickedBoxTakesItAway) {
    TForm1& f = form();
    audio.microphone.volume.muted = TRUE;  // muted before the program started
    f.MicrophoneWanted();
    EXPECT_EQ(MicOperations(), std::vector<DWORD>{NIM_ADD});
    EXPECT_TRUE(audio.microphone.volume.muteWrites.empty()) << "only read";
    // The box unticked and applied: the icon goes though the microphone stays off.
    f.CheckBoxMicIcon.SetChecked(false);
    f.MicrophoneWanted();
    EXPECT_EQ(MicOperations(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
    EXPECT_EQ(audio.microphone.volume.muted, TRUE);
}

TEST_F(MicrophoneMute, TheAppliedKeyAloneTurnsTheWatchOn) {
    TForm1& f = form();
    f.CheckBoxMicIcon.SetChecked(false);
    f.MicrophoneWanted();
    EXPECT_FALSE(f.Mic.Watched());
    EXPECT_EQ(audio.enumeratorsCreated, 0) << "nothing made while the feature is off";
    // A combination typed but not applied does not count.
    f.HotKeyMicMute.SetHotKey(0xC04D);
    f.MicrophoneWanted();
    EXPECT_FALSE(f.Mic.Watched());
    ASSERT_TRUE(f.RegisterHotKeyRow(kMicRow, 0xC04D));
    f.MicrophoneWanted();
    EXPECT_TRUE(f.Mic.Watched());
    // The row's key mutes, like every row's key is dispatched.
    f.WMHotKey(f.HotKeys.HotKeyIds[kMicRow]);
    EXPECT_EQ(audio.microphone.volume.muted, TRUE);
    EXPECT_TRUE(MicCalls().empty()) << "the icon is not wanted";
    f.ReleaseHotKeys();
}

TEST_F(MicrophoneMute, ANewDefaultCaptureDeviceIsWatchedInstead) {
    TForm1& f = form();
    f.MicrophoneWanted();
    ASSERT_NE(audio.microphone.volume.callback, nullptr);
    audio.enumerator.captureConsole = &audio.headset;
    audio.enumerator.captureCommunications = &audio.headset;
    audio.headset.volume.muted = TRUE;
    IMMNotificationClient* client = audio.enumerator.client;
    ASSERT_NE(client, nullptr);
    OnWorkerThread([&] { client->OnDefaultDeviceChanged(eCapture, eConsole, audio.headset.id.c_str()); });
    PumpMessages();
    EXPECT_EQ(audio.microphone.volume.callback, nullptr);
    EXPECT_EQ(audio.microphone.volume.unregistrations, 1);
    EXPECT_NE(audio.headset.volume.callback, nullptr);
    EXPECT_EQ(MicOperations(), std::vector<DWORD>{NIM_ADD}) << "the new device is muted";
    // An output device's change is not the microphone's.
    OnWorkerThread([&] { client->OnDefaultDeviceChanged(eRender, eConsole, audio.speakers.id.c_str()); });
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, f.Handle, WM_MICROPHONECHANGE, WM_MICROPHONECHANGE, PM_NOREMOVE));
}

TEST_F(MicrophoneMute, TheIconComesBackWithANewTaskbarAndAClickOnItUnmutes) {
    TForm1& f = form();
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    CarryOutCommand(f, CommandId::MicMute);
    SendMessageW(f.Handle, taskbarCreated, 0, 0);
    EXPECT_EQ(MicOperations(), (std::vector<DWORD>{NIM_ADD, NIM_ADD}));
    EXPECT_EQ(MicCalls().back().tip, L"Microphone is off");

    // Other messages on the icon, and a click on the main icon, leave the microphone off.
    SendMessageW(f.Handle, WM_TRAYICON, kMicId, WM_MOUSEMOVE);
    SendMessageW(f.Handle, WM_TRAYICON, kMicId, WM_RBUTTONUP);
    SendMessageW(f.Handle, WM_TRAYICON, kTrayIconId, WM_LBUTTONUP);
    EXPECT_EQ(audio.microphone.volume.muted, TRUE);
    // A click on it unmutes, and it goes.
    SendMessageW(f.Handle, WM_TRAYICON, kMicId, WM_LBUTTONUP);
    EXPECT_EQ(audio.microphone.volume.muted, FALSE);
    EXPECT_EQ(MicOperations(), (std::vector<DWORD>{NIM_ADD, NIM_ADD, NIM_DELETE}));
    // A new taskbar now brings back only what is wanted.
    SendMessageW(f.Handle, taskbarCreated, 0, 0);
    EXPECT_EQ(MicOperations().size(), 3u);
}

// With every active microphone chosen, the key acts on all of them, the icon shows "off" only
// when all are muted, and a microphone plugged in while they are muted is muted too.
TEST_F(MicrophoneMute, EveryMicrophoneChosenTheKeyMutesAllAndTheIconTellsTheTruth) {
    TForm1& f = form();
    audio.enumerator.activeCapture.devices = {&audio.microphone, &audio.headset};
    audio.camera.volume.muteReadAnswer = S_OK;
    // A headset muted by its own button: the default microphone is muted, the headset is live.
    audio.microphone.volume.muted = TRUE;
    f.MicrophoneWanted();
    EXPECT_EQ(MicOperations(), std::vector<DWORD>{NIM_ADD}) << "the default devices alone: off";
    f.RadioButtonMicAll.SetChecked(true);
    EXPECT_EQ(MicOperations(), std::vector<DWORD>{NIM_ADD}) << "not applied yet";
    f.MicrophoneWanted();  // as Apply does
    EXPECT_EQ(MicOperations(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE})) << "one is live: the icon goes";
    EXPECT_NE(audio.headset.volume.callback, nullptr) << "every device is watched";

    // Any live: the key mutes all; all muted: it unmutes all.
    CarryOutCommand(f, CommandId::MicMute);
    EXPECT_EQ(audio.microphone.volume.muted, TRUE);
    EXPECT_EQ(audio.headset.volume.muted, TRUE);
    EXPECT_TRUE(f.MicIconShown());
    CarryOutCommand(f, CommandId::MicMute);
    EXPECT_EQ(audio.microphone.volume.muted, FALSE);
    EXPECT_EQ(audio.headset.volume.muted, FALSE);
    EXPECT_FALSE(f.MicIconShown());

    // Muted, and a camera's microphone is plugged in: it is muted as it arrives.
    CarryOutCommand(f, CommandId::MicMute);
    audio.enumerator.activeCapture.devices.push_back(&audio.camera);
    IMMNotificationClient* client = audio.enumerator.client;
    ASSERT_NE(client, nullptr);
    OnWorkerThread([&] { client->OnDeviceAdded(audio.camera.id.c_str()); });
    PumpMessages();
    EXPECT_EQ(audio.camera.volume.muteWrites, std::vector<BOOL>{TRUE});
    EXPECT_TRUE(f.MicIconShown());
    EXPECT_NE(audio.camera.volume.callback, nullptr);
    // Live again, a newcomer is left as it comes.
    CarryOutCommand(f, CommandId::MicMute);
    audio.enumerator.activeCapture.devices.pop_back();
    OnWorkerThread([&] { client->OnDeviceStateChanged(audio.camera.id.c_str(), DEVICE_STATE_UNPLUGGED); });
    PumpMessages();
    audio.camera.volume.muteWrites.clear();
    audio.enumerator.activeCapture.devices.push_back(&audio.camera);
    OnWorkerThread([&] { client->OnDeviceStateChanged(audio.camera.id.c_str(), DEVICE_STATE_ACTIVE); });
    PumpMessages();
    EXPECT_TRUE(audio.camera.volume.muteWrites.empty());
    EXPECT_FALSE(f.MicIconShown());

    // The default devices again: only they are watched.
    f.RadioButtonMicDefault.SetChecked(true);
    f.MicrophoneWanted();
    EXPECT_NE(audio.microphone.volume.callback, nullptr);
    EXPECT_EQ(audio.headset.volume.callback, nullptr);
    EXPECT_EQ(audio.camera.volume.callback, nullptr);
}

// A device that does not let its mute be read (as Wine's capture endpoint answers through a new
// object): the key switches from the state the program last set, and the icon follows it.
TEST_F(MicrophoneMute, AMuteThatCannotBeReadIsSwitchedFromTheStateLastSet) {
    TForm1& f = form();
    audio.microphone.volume.muteReadAnswer = E_NOTIMPL;
    for (int press = 0; press < 3; ++press) CarryOutCommand(f, CommandId::MicMute);
    EXPECT_EQ(audio.microphone.volume.muteWrites, (std::vector<BOOL>{TRUE, FALSE, TRUE}));
    EXPECT_EQ(MicOperations(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE, NIM_ADD}));
    EXPECT_EQ(f.Osd.Content().message, L"Microphone off");
    // "/micmute off", then a press mutes again.
    CarryOutCommand(f, CommandId::MicMute, {static_cast<int32_t>(CommandSwitch::Off), {}, nullptr});
    EXPECT_FALSE(f.MicIconShown());
    CarryOutCommand(f, CommandId::MicMute);
    EXPECT_EQ(audio.microphone.volume.muteWrites.back(), TRUE);
    EXPECT_TRUE(f.MicIconShown());
}

// Screenshots of the display on the microphone's key and of the icon's picture.
TEST_F(MicrophoneMute, ScreenshotsForPeople) {
    TForm1& f = form();
    const HDC screen = GetDC(nullptr);
    const std::wstring dpi = std::to_wstring(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    CarryOutCommand(f, CommandId::MicMute);
    ASSERT_TRUE(OsdShown());
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowShot(f.Osd.Handle(), ArtifactPath(L"osd-mic-off-" + dpi + L"dpi.bmp")));
    f.ComboBox1.SetItemIndex(0);
    f.ComboBox1Change();
    CarryOutCommand(f, CommandId::MicMute);
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowShot(f.Osd.Handle(), ArtifactPath(L"osd-mic-on-ru-" + dpi + L"dpi.bmp")));
    CarryOutCommand(f, CommandId::MicMute);
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowShot(f.Osd.Handle(), ArtifactPath(L"osd-mic-off-ru-" + dpi + L"dpi.bmp")));
    // The icon as the shell was given it, on a light and a dark taskbar.
    const HICON icon = MicCalls().back().icon;
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    const int size = bitmap.bmWidth;
    ASSERT_GT(size, 0);
    const int zoom = 8, width = size * zoom * 2, height = size * zoom;
    const HDC memory = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width / zoom, -height / zoom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP canvas = CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, canvas);
    const RECT light{0, 0, size, size}, dark{size, 0, 2 * size, size};
    FillRect(memory, &light, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(memory, &dark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    DrawIconEx(memory, size, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    std::vector<COLORREF> pixels;
    const auto* source = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = source[(y / zoom) * (width / zoom) + x / zoom];
            pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    }
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    EXPECT_TRUE(SaveBitmapFile(ArtifactPath(L"mic-icon-" + dpi + L"dpi.bmp"), width, height, pixels));
}

}  // namespace
}  // namespace sonaro::testing
