// The master volume through the Core Audio endpoint of the default output device. Wine's own
// endpoint cannot be set (E_NOTIMPL) and never calls back, so these tests give the backend a
// test-side audio system through the enumerator seam; the selection test at the end also
// asks the real (Wine) system.
#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <objbase.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/expect_error.h"
#include "sys/program_error.h"
#include "sound/endpoint_volume.h"
#include "sound/master_volume.h"
#include "sound/volume_backends.h"
#include "sound/volume_math.h"
#include "sound/winmm_mixer.h"
#include "audio_fakes.h"
#include "endpoint_window_test.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// Tests the endpoint backend of the master volume against a fake audio system that the fixture
// installs, and then tests the start-up choice between that backend and the winmm mixer. A
// notification arrives on a worker thread and only posts WM_ENDPOINTVOLUMECHANGE or
// WM_ENDPOINTDEVICECHANGE to the form's window. The volume, mute or device is read again only when
// DispatchPosted or SendNotification hands that message to the window, so each test checks the
// state once before dispatch and again after it. The fixture's audio object stays shared across a
// test, and tests that use a fresh fake point Audio back at it before the fresh one goes out of
// scope.
constexpr HRESULT kDeviceInvalidated = static_cast<HRESULT>(0x88890004);  // AUDCLNT_E_DEVICE_INVALIDATED

// Gives the speakers and the headphones different levels, so CurrentVolume shows which device was
// read: 40000 means the speakers and 20000 the headphones.
class EndpointVolume : public EndpointWindowTest {
protected:
    void SetUp() override {
        EndpointWindowTest::SetUp();
        audio.speakers.volume.level = VolumeToScalar(40000);
        audio.headphones.volume.level = VolumeToScalar(20000);
        // Starting the view at 0 means a reading of 40000 can only come from the device, not from
        // an earlier value.
        sound().CurrentVolume = 0;
    }
};

// Opening reads the default device's level and sets the range to 0..65535. Every lookup of a
// default device must ask for render and console. Both the volume callback and the device
// notification client end up registered, and the headphones' endpoint is never taken.
TEST_F(EndpointVolume, OpensTheDefaultRenderEndpointOfTheConsoleRoleAndReadsIt) {
    OpenEndpoint();
    EXPECT_EQ(sound().CurrentVolume, 40000u);
    EXPECT_EQ(sound().MaxVolume, 65535u);
    EXPECT_EQ(sound().MinVolume, 0u);
    ASSERT_FALSE(audio.enumerator.defaultsAsked.empty());
    for (const auto& [flow, role] : audio.enumerator.defaultsAsked) {
        EXPECT_EQ(flow, eRender);
        EXPECT_EQ(role, eConsole);
    }
    EXPECT_NE(audio.speakers.volume.callback, nullptr);
    EXPECT_NE(audio.enumerator.client, nullptr);
    EXPECT_EQ(audio.headphones.volume.held, 0);
}

TEST_F(EndpointVolume, MapsTheScaleExactlyToTheScalarAndBack) {
    OpenEndpoint();
    MasterVolumeBackend& backend = sound().Backend();
    // 655 is one step, 32767 is half the scale and 64880 is one step below the top, so the values
    // cover both ends and their neighbours.
    for (const uint32_t volume : {0u, 655u, 32767u, 64880u, 65535u}) {
        // Clearing the writes lets each pass prove that one WriteVolume call makes exactly one
        // endpoint write.
        audio.speakers.volume.writes.clear();
        backend.WriteVolume(volume);
        ASSERT_EQ(audio.speakers.volume.writes.size(), 1u) << volume;
        EXPECT_EQ(ScalarToVolume(audio.speakers.volume.writes[0]), volume) << "written " << volume;

        audio.speakers.volume.level = VolumeToScalar(volume);
        // 12345 is not in the list, so a read that left CurrentVolume untouched would fail the
        // check below.
        sound().CurrentVolume = 12345;
        sound().ReadMasterVolume();
        EXPECT_EQ(sound().CurrentVolume, volume) << "read " << volume;
    }
    // The ends of the scale are the ends of the endpoint's range, exactly.
    backend.WriteVolume(65535);
    // The floats are compared exactly: 65535 must become 1.0 and 0 must become 0.0 with no
    // rounding at all.
    EXPECT_EQ(audio.speakers.volume.level, 1.0f);
    backend.WriteVolume(0);
    EXPECT_EQ(audio.speakers.volume.level, 0.0f);
}

// The expected values show a step of 655 that snaps to an end when it lands within 655 of it.
// Going up, 64225+655=64880 and 65535-64880=655, so the result becomes 65535. 64224+655=64879 is
// 656 short and stays, and the next step gives 65534, which snaps. Going down, 1310-655=655 snaps
// to 0, while 1311 gives 656, then 1, which snaps to 0.
TEST_F(EndpointVolume, StepsKeepTheirEdgeValuesThroughTheEndpoint) {
    struct Case {
        const char* what;
        uint32_t from;
        bool up;
        std::vector<uint32_t> after;  // sound().CurrentVolume after each step
    };
    const Case cases[] = {
        {"up from 64225 reaches the top", 64225, true, {65535}},
        {"up from 64224 stops below, then reaches the top", 64224, true, {64879, 65535}},
        {"down from 1310 reaches 0", 1310, false, {0}},
        {"down from 1311 stops above, then reaches 0", 1311, false, {656, 0}},
    };
    OpenEndpoint();
    for (const Case& c : cases) {
        sound().CurrentVolume = c.from;
        for (const uint32_t expected : c.after) {
            if (c.up) {
                sound().VolumeStepUp();
            } else {
                sound().VolumeStepDown();
            }
            EXPECT_EQ(sound().CurrentVolume, expected) << c.what;
            // The endpoint must hold the same value as the program's view, so a step is written
            // through and not only kept in the program.
            EXPECT_EQ(ScalarToVolume(audio.speakers.volume.level), expected) << c.what;
            // What the endpoint now holds reads back as the same value.
            sound().ReadMasterVolume();
            EXPECT_EQ(sound().CurrentVolume, expected) << c.what << " (read back)";
        }
    }
    // The last case ends at 0 going down, so the endpoint must be left holding exactly 0.0.
    EXPECT_EQ(audio.speakers.volume.level, 0.0f);
}

TEST_F(EndpointVolume, AChangeByAnotherProgramReachesTheWindowAsAPostedMessage) {
    OpenEndpoint();
    audio.speakers.volume.level = VolumeToScalar(20000);  // another program moves the volume

    // Passing no context stands for a change made by another program, so the notification must
    // post a message.
    NotifyVolumeChange(audio.speakers.volume);
    // The worker thread only posted: the volume is not read until the window handles it.
    EXPECT_EQ(sound().CurrentVolume, 40000u);

    // Dispatching the one posted message makes the window read the level again, which brings in
    // the 20000.
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTVOLUMECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 20000u);
    // The read happens on the thread that dispatches, the window's thread, and not on the thread
    // that sent the notification.
    EXPECT_EQ(audio.speakers.volume.readingThread, GetCurrentThreadId());
}

// The step and the mute write under this run's contexts. A notification that carries either
// context is dropped before anything is posted, so even with the endpoint rounded to 655 the view
// stays at 656. A context that is not the program's is posted and read.
TEST_F(EndpointVolume, TheProgramsOwnWritesAreNotReadBack) {
    OpenEndpoint();
    sound().CurrentVolume = 1311;
    sound().VolumeStepDown();
    sound().SetMasterMuteValue(true);
    // The mute goes to muteWrites, so the last level write is still the step's, which is the
    // scalar for 656.
    ASSERT_EQ(audio.speakers.volume.writes.back(), VolumeToScalar(656));
    // An endpoint that rounds the level it was given must not move sound().CurrentVolume.
    audio.speakers.volume.level = VolumeToScalar(655);

    NotifyVolumeChange(audio.speakers.volume, audio.speakers.volume.lastWriteContext);
    NotifyVolumeChange(audio.speakers.volume, audio.speakers.volume.lastMuteContext);
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTVOLUMECHANGE), 0);
    EXPECT_EQ(sound().CurrentVolume, 656u);

    NotifyVolumeChange(audio.speakers.volume, GUID{});
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTVOLUMECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 655u);

    // Another copy's writes (another user's, under fast user switching) are outside changes:
    // the context is this run's own, not one every copy shares.
    GUID anotherRun = audio.speakers.volume.lastWriteContext;
    // Flipping one bit gives a context that differs from this run's, standing for another running
    // copy. Its change must be read like any outside change.
    anotherRun.Data1 ^= 1;
    // The context must not equal this fixed value. If every copy shared one constant context,
    // another copy's writes would look like this run's own and be dropped.
    EXPECT_NE(audio.speakers.volume.lastWriteContext, (GUID{0x1fc515d2, 0x70e6, 0x4f06, {0x87, 0x5f, 0x37, 0x9f, 0xa4, 0x4f, 0x21, 0x15}}))
        << "the context every earlier copy used";
    audio.speakers.volume.level = VolumeToScalar(1311);
    NotifyVolumeChange(audio.speakers.volume, anotherRun);
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTVOLUMECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 1311u);
}

TEST_F(EndpointVolume, FollowsANewDefaultOutputDevice) {
    OpenEndpoint();
    audio.enumerator.defaultDevice = &audio.headphones;
    // The default change only posts, so the view stays at the speakers' 40000 until the message is
    // dispatched.
    OnWorkerThread([&] { audio.enumerator.client->OnDefaultDeviceChanged(eRender, eConsole, audio.headphones.id.c_str()); });
    EXPECT_EQ(sound().CurrentVolume, 40000u);

    EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 20000u);
    // The old device is let go, callback first; the new one is watched.
    EXPECT_EQ(audio.speakers.volume.callback, nullptr);
    EXPECT_FALSE(audio.speakers.volume.releasedWhileRegistered);
    EXPECT_EQ(audio.speakers.volume.held, 0);
    EXPECT_EQ(audio.speakers.held, 0);
    EXPECT_NE(audio.headphones.volume.callback, nullptr);

    // A step from 20000 lands at 20655 on the headphones and leaves the speakers at 40000, so
    // writes follow the new device.
    sound().VolumeStepUp();
    EXPECT_EQ(ScalarToVolume(audio.headphones.volume.level), 20655u);
    EXPECT_EQ(ScalarToVolume(audio.speakers.volume.level), 40000u);

    audio.headphones.volume.level = VolumeToScalar(30000);
    // The new device's notifications are posted and read in the same way the old device's were.
    NotifyVolumeChange(audio.headphones.volume);
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTVOLUMECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 30000u);
}

// Of these four combinations only render with console posts. The others produce no message at all.
TEST_F(EndpointVolume, OnlyTheDefaultRenderDeviceOfTheConsoleRoleIsFollowed) {
    const struct {
        EDataFlow flow;
        ERole role;
        int posted;
    } cases[] = {
        {eRender, eConsole, 1},
        {eRender, eMultimedia, 0},
        {eRender, eCommunications, 0},
        {eCapture, eConsole, 0},
    };
    OpenEndpoint();
    for (const auto& c : cases) {
        // The id matches neither fake device, yet the render and console case still posts, so
        // posting depends on flow and role and not on the id.
        OnWorkerThread([&] { audio.enumerator.client->OnDefaultDeviceChanged(c.flow, c.role, L"{other}"); });
        EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), c.posted) << "flow " << c.flow << " role " << c.role;
    }
}

// Each way of losing the speakers posts one device change. The re-open then takes the enumerator's
// current default, which is the headphones.
TEST_F(EndpointVolume, TheDeviceInUseGoingAwayMovesToTheNewDefault) {
    const struct {
        const char* what;
        void (*report)(IMMNotificationClient*, LPCWSTR);
    } cases[] = {
        {"removed", [](IMMNotificationClient* c, LPCWSTR id) { c->OnDeviceRemoved(id); }},
        {"unplugged", [](IMMNotificationClient* c, LPCWSTR id) { c->OnDeviceStateChanged(id, DEVICE_STATE_UNPLUGGED); }},
        {"disabled", [](IMMNotificationClient* c, LPCWSTR id) { c->OnDeviceStateChanged(id, DEVICE_STATE_DISABLED); }},
        {"not present", [](IMMNotificationClient* c, LPCWSTR id) { c->OnDeviceStateChanged(id, DEVICE_STATE_NOTPRESENT); }},
    };
    for (const auto& c : cases) {
        // Each case opens again on the speakers, so the cases do not depend on the state the
        // previous case left.
        audio.enumerator.defaultDevice = &audio.speakers;
        OpenEndpoint();
        audio.enumerator.defaultDevice = &audio.headphones;
        OnWorkerThread([&] { c.report(audio.enumerator.client, audio.speakers.id.c_str()); });
        EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 1) << c.what;
        EXPECT_EQ(sound().CurrentVolume, 20000u) << c.what;
        EXPECT_EQ(audio.speakers.volume.held, 0) << c.what;
        EXPECT_NE(audio.headphones.volume.callback, nullptr) << c.what;
        // Dropping the backend must release every COM object it took, so no case leaks into the
        // next one.
        sound().UseBackend(nullptr);
        EXPECT_TRUE(audio.AllReleased()) << c.what;
    }
}

// A device becoming active or being added leaves the current default unchanged, so nothing is
// posted while the endpoint runs.
TEST_F(EndpointVolume, ADeviceBecomingActiveOrAddedIsNoReasonToMove) {
    OpenEndpoint();
    OnWorkerThread([&] {
        audio.enumerator.client->OnDeviceStateChanged(audio.headphones.id.c_str(), DEVICE_STATE_ACTIVE);
        audio.enumerator.client->OnDeviceAdded(audio.headphones.id.c_str());
    });
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 0);
}

TEST_F(EndpointVolume, WithTheLastDeviceGoneStepsMoveOnlyTheProgramsViewAndMuteFailsWithError2) {
    OpenEndpoint();
    // With no default left, the re-open after the removal finds nothing. The view keeps 40000 and
    // the speakers are let go.
    audio.enumerator.defaultDevice = nullptr;
    OnWorkerThread([&] { audio.enumerator.client->OnDeviceRemoved(audio.speakers.id.c_str()); });
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 40000u);
    EXPECT_EQ(audio.speakers.volume.held, 0);
    audio.speakers.volume.writes.clear();

    // 40000+655=40655 changes only the program's view, and nothing is written to any endpoint.
    sound().VolumeStepUp();
    EXPECT_EQ(sound().CurrentVolume, 40655u);
    sound().MixerControlChange();  // a re-read finds no device and keeps the program's view
    EXPECT_EQ(sound().CurrentVolume, 40655u);
    EXPECT_EQ(audio.speakers.volume.writes.size(), 0u);

    // Through the menu the error is shown in a message box, and no mute reaches the released
    // speakers.
    MenuCommand(idN6);  // the tray menu's Mute item
    ASSERT_EQ(MessageBoxRecorder::Boxes.size(), 1u);
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].text, L"SetMasterMuteValue failure, multimedia system error #2.");
    EXPECT_TRUE(audio.speakers.volume.muteWrites.empty());

    // A device plugged in becomes the default: the program follows it.
    audio.enumerator.defaultDevice = &audio.headphones;
    // A new default device ends the state of having no device: the dispatch attaches to it and
    // reads its 20000.
    OnWorkerThread([&] {
        audio.enumerator.client->OnDefaultDeviceChanged(eRender, eConsole, audio.headphones.id.c_str());
    });
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 20000u);
}

// With no device at open, nothing is read, so the view keeps the 0 that SetUp gave it.
TEST_F(EndpointVolume, WithNoOutputDeviceFromTheStartItBehavesLikeHavingNoMixer) {
    audio.enumerator.defaultDevice = nullptr;
    sound().UseBackend(std::make_unique<EndpointVolumeBackend>(form().Handle));
    sound().OpenMasterVolume();
    EXPECT_EQ(sound().CurrentVolume, 0u);

    // The steps keep the same snapping as the endpoint: 1311 goes to 656 and then to 0, and 64224
    // goes to 64879.
    sound().CurrentVolume = 1311;
    sound().VolumeStepDown();
    EXPECT_EQ(sound().CurrentVolume, 656u);
    sound().VolumeStepDown();
    EXPECT_EQ(sound().CurrentVolume, 0u);
    sound().CurrentVolume = 64224;
    sound().VolumeStepUp();
    EXPECT_EQ(sound().CurrentVolume, 64879u);

    // Called directly, without the menu, the missing device raises the program error itself with
    // #2.
    ExpectProgramError([&] { sound().SetMasterMuteValue(true); },
                       L"SetMasterMuteValue failure, multimedia system error #2");
}

TEST_F(EndpointVolume, TheMuteIsWrittenToTheDeviceAndItsOwnWritesChangeNothingElse) {
    OpenEndpoint();
    sound().SetMasterMuteValue(true);
    sound().SetMasterMuteValue(false);
    sound().VolumeStepUp();
    // Both mute values reach the device in order, and the step that follows changes only the
    // level.
    EXPECT_EQ(audio.speakers.volume.muteWrites, (std::vector<BOOL>{TRUE, FALSE}));
    // The mute and level writes share their context's Data1, which marks both as this run's own.
    EXPECT_EQ(audio.speakers.volume.lastMuteContext.Data1, audio.speakers.volume.lastWriteContext.Data1)
        << "marked as the program's own";
    // None of the program's own writes led to a posted volume message.
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTVOLUMECHANGE), 0);
}

// With the endpoint, mute is the whole device's: every keyboard's mute key and the system's
// volume controls change it, and the icon, its tip and the next mute key follow the device.
TEST_F(EndpointVolume, TheDevicesOwnMuteIsReadAtStartAndFollowedOnEveryChange) {
    TForm1& f = form();
    f.CheckBox3.SetChecked(true);
    f.ComboBox1.SetItemIndex(1);
    // The device is already muted at open, so opening must clear SoundOn even though it was set to
    // true.
    audio.speakers.volume.muted = TRUE;  // muted from the keyboard before the program started
    sound().SoundOn = true;
    OpenEndpoint();
    EXPECT_FALSE(sound().SoundOn);
    f.AddTrayIcon();
    ASSERT_FALSE(TrayRecorder::Calls.empty());
    // After the tray icon is added, both its picture and its tip show the state read from the
    // device: sound off.
    EXPECT_EQ(TrayRecorder::Calls.back().icon, f.TrayPicture(false));
    EXPECT_EQ(TrayRecorder::Calls.back().tip.rfind(L"Sonaro 1.2\r\nSound is Off\r\n", 0), 0u);

    const struct {
        const char* what;
        BOOL muted;
        bool soundOn;
        const wchar_t* tip;
    } changes[] = {
        {"unmuted from the keyboard", FALSE, true, L"Sonaro 1.2\r\nSound is On\r\n"},
        {"muted from the system's flyout", TRUE, false, L"Sonaro 1.2\r\nSound is Off\r\n"},
    };
    // Each mute change from outside posts one message. Its handler updates SoundOn and then
    // changes the existing tray icon and tip with NIM_MODIFY.
    for (const auto& c : changes) {
        audio.speakers.volume.muted = c.muted;
        NotifyVolumeChange(audio.speakers.volume);
        EXPECT_EQ(DispatchPosted(WM_ENDPOINTVOLUMECHANGE), 1) << c.what;
        EXPECT_EQ(sound().SoundOn, c.soundOn) << c.what;
        EXPECT_EQ(TrayRecorder::Calls.back().operation, DWORD(NIM_MODIFY)) << c.what;
        EXPECT_EQ(TrayRecorder::Calls.back().icon, f.TrayPicture(c.soundOn)) << c.what;
        EXPECT_EQ(TrayRecorder::Calls.back().tip.rfind(c.tip, 0), 0u) << c.what;
    }
    // A level moved elsewhere is no reason to redraw, as before.
    const size_t calls = TrayRecorder::Calls.size();
    audio.speakers.volume.level = VolumeToScalar(20000);
    NotifyVolumeChange(audio.speakers.volume);
    DispatchPosted(WM_ENDPOINTVOLUMECHANGE);
    EXPECT_EQ(TrayRecorder::Calls.size(), calls);

    // The program's next mute key unmutes the device it found muted.
    f.ToggleMuteCommand();
    EXPECT_EQ(audio.speakers.volume.muteWrites, std::vector<BOOL>{FALSE});
    EXPECT_TRUE(sound().SoundOn);
    EXPECT_EQ(TrayRecorder::Calls.back().icon, f.TrayPicture(true));

    // A new default device brings its own state.
    audio.headphones.volume.muted = TRUE;
    audio.enumerator.defaultDevice = &audio.headphones;
    // Switching to a muted default device turns SoundOn off and changes the icon without showing
    // any message box.
    OnWorkerThread([&] { audio.enumerator.client->OnDefaultDeviceChanged(eRender, eConsole, audio.headphones.id.c_str()); });
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 1);
    EXPECT_FALSE(sound().SoundOn);
    EXPECT_EQ(TrayRecorder::Calls.back().icon, f.TrayPicture(false));
    EXPECT_TRUE(boxes.Boxes.empty());
}

// Each refused mute maps its HRESULT to a multimedia error number: an invalidated device gives #2,
// E_NOTIMPL gives #8 and E_FAIL gives #1.
TEST_F(EndpointVolume, AFailedMuteWriteRaisesTheErrorWithAFittingNumber) {
    const struct {
        HRESULT answer;
        const wchar_t* message;
    } cases[] = {
        {kDeviceInvalidated, L"SetMasterMuteValue failure, multimedia system error #2"},  // bad device id
        {E_NOTIMPL, L"SetMasterMuteValue failure, multimedia system error #8"},           // not supported
        {E_FAIL, L"SetMasterMuteValue failure, multimedia system error #1"},              // unspecified
    };
    OpenEndpoint();
    for (const auto& c : cases) {
        audio.speakers.volume.muteAnswer = c.answer;
        SCOPED_TRACE(c.answer);
        ExpectProgramError([&] { sound().SetMasterMuteValue(true); }, c.message);
    }
    // S_FALSE counts as success, so SetMasterMuteValue must not throw.
    audio.speakers.volume.muteAnswer = S_FALSE;  // already in that state: a success
    EXPECT_NO_THROW(sound().SetMasterMuteValue(true));
}

TEST_F(EndpointVolume, ClosingReleasesCallbacksBeforeObjectsAndMayRunTwice) {
    OpenEndpoint();
    // Closing unregisters the volume callback and the notification client before releasing their
    // objects, and then releases everything.
    sound().CloseMasterVolume();
    EXPECT_EQ(audio.speakers.volume.callback, nullptr);
    EXPECT_EQ(audio.enumerator.client, nullptr);
    EXPECT_FALSE(audio.speakers.volume.releasedWhileRegistered);
    EXPECT_FALSE(audio.enumerator.releasedWhileRegistered);
    EXPECT_TRUE(audio.AllReleased());

    // A second close finds nothing registered, so each unregistration count stays at 1.
    sound().CloseMasterVolume();
    EXPECT_EQ(audio.speakers.volume.unregistrations, 1);
    EXPECT_EQ(audio.enumerator.unregistrations, 1);

    // Closed, as before a power action that did not happen: the volume keys move only the
    // program's view, a late device message does not re-open, and the mute still works.
    sound().CurrentVolume = 40000;
    sound().VolumeStepUp();
    EXPECT_EQ(sound().CurrentVolume, 40655u);
    // The step after closing moves only the view; the speakers keep 40000.
    EXPECT_EQ(ScalarToVolume(audio.speakers.volume.level), 40000u);
    // A device message posted by hand stands for a late one. It is dispatched but does not
    // register again, so the count stays at 1.
    PostMessageW(form().Handle, WM_ENDPOINTDEVICECHANGE, 0, 0);
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 1);
    EXPECT_EQ(audio.speakers.volume.registrations, 1);
    sound().SetMasterMuteValue(true);
    EXPECT_EQ(audio.speakers.volume.muteWrites, std::vector<BOOL>{TRUE});

    sound().UseBackend(nullptr);
    EXPECT_TRUE(audio.AllReleased());
}

TEST_F(EndpointVolume, BackToTheSessionAnInvalidatedEndpointMovesToTheCurrentDefaultDevice) {
    // For each return to the session, the speakers' reads fail as invalidated and the default has
    // moved to the headphones without any device notification.
    for (const SystemNotification& r : kReturnsToSession) {
        audio.enumerator.defaultDevice = &audio.speakers;
        audio.speakers.volume.readAnswer = S_OK;
        audio.headphones.volume.level = VolumeToScalar(20000);
        OpenEndpoint();
        // Meanwhile the speakers went away and the headphones became the default, and the
        // device notifications never reached the program.
        audio.speakers.volume.readAnswer = kDeviceInvalidated;
        audio.enumerator.defaultDevice = &audio.headphones;

        // The checks follow without a dispatch, so the sent notification is handled within this
        // call.
        SendNotification(form().Handle, r);

        EXPECT_EQ(sound().CurrentVolume, 20000u) << r.what;
        EXPECT_NE(audio.headphones.volume.callback, nullptr) << r.what;
        EXPECT_EQ(audio.speakers.volume.callback, nullptr) << r.what;
        // The stale speakers are unregistered and fully released, and the headphones are watched
        // instead.
        EXPECT_EQ(audio.speakers.volume.held, 0) << r.what;
        sound().VolumeStepUp();
        EXPECT_EQ(ScalarToVolume(audio.headphones.volume.level), 20655u) << r.what;
        // Dropping the backend here lets the next case open again from a clean state.
        sound().UseBackend(nullptr);
        EXPECT_TRUE(audio.AllReleased()) << r.what;
    }
}

TEST_F(EndpointVolume, BackToTheSessionAnEndpointThatStillAnswersIsKept) {
    OpenEndpoint();
    // The default moves, but the speakers' reads still succeed, so the return to the session keeps
    // them open and does not touch the headphones.
    audio.enumerator.defaultDevice = &audio.headphones;  // a change the device messages deal with
    for (const SystemNotification& r : kReturnsToSession) {
        SendNotification(form().Handle, r);
        EXPECT_EQ(audio.speakers.volume.registrations, 1) << r.what;
        EXPECT_NE(audio.speakers.volume.callback, nullptr) << r.what;
        EXPECT_EQ(audio.headphones.volume.held, 0) << r.what;
        EXPECT_EQ(sound().CurrentVolume, 40000u) << r.what;
    }
    // Going to sleep or locking is no reason to look.
    audio.speakers.volume.readAnswer = kDeviceInvalidated;
    SendMessageW(form().Handle, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    SendMessageW(form().Handle, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
    EXPECT_EQ(audio.speakers.volume.registrations, 1);
    EXPECT_EQ(audio.headphones.volume.held, 0);
}

TEST_F(EndpointVolume, BackToTheSessionADeviceThatCameMeanwhileIsTakenUp) {
    audio.enumerator.defaultDevice = nullptr;
    sound().UseBackend(std::make_unique<EndpointVolumeBackend>(form().Handle));
    sound().OpenMasterVolume();
    audio.enumerator.defaultDevice = &audio.speakers;
    // Resuming after sleep opens the device that arrived while there was none, reads its 40000 and
    // registers the callback.
    SendMessageW(form().Handle, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(sound().CurrentVolume, 40000u);
    EXPECT_NE(audio.speakers.volume.callback, nullptr);
}

// The backend chosen at start-up, told apart by what sound().OpenMasterVolume reaches.
class BackendSelection : public EndpointVolume {
protected:
    // Counts calls to the swapped mixer open, so a test can tell whether the winmm backend ran.
    static inline int mixerOpens = 0;
    // Fails every open with a null handle and MMSYSERR_BADDEVICEID, so winmm's open is counted
    // without opening any mixer.
    static MMRESULT WINAPI CountingMixerOpen(LPHMIXER mixer, UINT, DWORD_PTR, DWORD_PTR, DWORD) {
        ++mixerOpens;
        *mixer = nullptr;
        return MMSYSERR_BADDEVICEID;
    }
    // Points seams::Mixer.Open at the counter for this fixture.
    SeamSwap<decltype(seams::Mixer.Open)> mixerSeam{seams::Mixer.Open, &CountingMixerOpen};

    // True when the endpoint backend runs, false when the winmm one does.
    bool SelectAndOpen() {
        mixerOpens = 0;
        SelectMasterVolumeBackend(sound(), form().Handle);
        sound().OpenMasterVolume();
        const auto* backend = dynamic_cast<EndpointVolumeBackend*>(&sound().Backend());
        // An endpoint backend that is still waiting for its endpoint counts as winmm serving,
        // because the mixer is opened in that state.
        const bool endpoint = backend != nullptr && !backend->WaitingForEndpoint();
        EXPECT_EQ(mixerOpens > 0, !endpoint) << "the mixer is opened exactly when winmm runs";
        return endpoint;
    }
};

TEST_F(BackendSelection, TheEndpointWinsWhenItTakesTheVolumeWrite) {
    EXPECT_TRUE(SelectAndOpen());
    // The probe starts at E_FAIL, so reading S_OK proves that MasterVolumeBackendChoice filled it
    // in.
    HRESULT probe = E_FAIL;
    EXPECT_STREQ(MasterVolumeBackendChoice(&probe),
                 L"endpoint (the default output device's endpoint volume accepts writes)");
    EXPECT_EQ(probe, S_OK);
    EXPECT_EQ(sound().CurrentVolume, 40000u);
    // The probe wrote back exactly the level it had read.
    ASSERT_EQ(audio.speakers.volume.writes.size(), 1u);
    // The probe's single write is the 40000 it had just read, so choosing the backend leaves the
    // volume as it was.
    EXPECT_EQ(audio.speakers.volume.writes[0], VolumeToScalar(40000));
}

TEST_F(BackendSelection, WinmmRunsWhenTheEndpointCannotBeWritten) {
    const struct {
        const char* what;
        void (*arrange)(FakeAudioSystem&);
        const wchar_t* reason;  // the one the report gives
        HRESULT probe;
    } cases[] = {
        {"the endpoint answers E_NOTIMPL, as Wine's does",
         [](FakeAudioSystem& a) { a.speakers.volume.writeAnswer = E_NOTIMPL; },
         L"winmm: the endpoint cannot set a volume", E_NOTIMPL},
        {"no Core Audio on the system", [](FakeAudioSystem& a) { a.createAnswer = REGDB_E_CLASSNOTREG; },
         L"winmm: this system has no Core Audio", S_FALSE},
    };
    for (const auto& c : cases) {
        FakeAudioSystem fresh;
        fresh.enumerator.defaultDevice = &fresh.speakers;
        c.arrange(fresh);
        Audio = &fresh;
        EXPECT_FALSE(SelectAndOpen()) << c.what;
        HRESULT probe = S_OK;
        EXPECT_STREQ(MasterVolumeBackendChoice(&probe), c.reason) << c.what;
        EXPECT_EQ(probe, c.probe) << c.what;
        // No write is recorded in either case: the refused write in the first, and no device at
        // all in the second.
        EXPECT_TRUE(fresh.speakers.volume.writes.empty()) << c.what;
        sound().UseBackend(nullptr);
        EXPECT_TRUE(fresh.AllReleased()) << c.what;
        // Once the backend is dropped, no device notification client is left registered.
        EXPECT_EQ(fresh.enumerator.client, nullptr) << c.what;
        Audio = &audio;
    }
}

TEST_F(BackendSelection, CoreAudioWithoutAnOutputDeviceWaitsForOne) {
    audio.enumerator.defaultDevice = nullptr;
    // Core Audio with no device still chooses the endpoint, which counts as running and not
    // waiting here, so the mixer is never opened.
    EXPECT_TRUE(SelectAndOpen());
    HRESULT probe = S_OK;
    EXPECT_STREQ(MasterVolumeBackendChoice(&probe), L"endpoint (no output device yet; the one plugged in is taken)");
    // kNotFound comes from the missing default device and is reported as the probe's result.
    EXPECT_EQ(probe, kNotFound);
    EXPECT_TRUE(audio.speakers.volume.writes.empty());
    sound().CurrentVolume = 1000;
    sound().VolumeStepUp();
    EXPECT_EQ(sound().CurrentVolume, 1655u);  // nothing to write to yet
    // With no device to write to, the mute throws ProgramError.
    EXPECT_THROW(sound().SetMasterMuteValue(true), ProgramError);

    // The device arrives and becomes the default: the program attaches and reads it.
    audio.enumerator.defaultDevice = &audio.speakers;
    audio.speakers.volume.level = VolumeToScalar(30000);
    // A device change posted by hand makes the window look up the default again, find the speakers
    // and read their 30000.
    PostMessageW(form().Handle, WM_ENDPOINTDEVICECHANGE, 0, 0);
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 30000u);
    sound().VolumeStepUp();
    ASSERT_FALSE(audio.speakers.volume.writes.empty());
    // 30000+655=30655 is now written to the speakers, which shows the endpoint is attached.
    EXPECT_EQ(audio.speakers.volume.writes.back(), VolumeToScalar(30655));
}

TEST_F(BackendSelection, DeviceMessagesAreIgnoredWhileWinmmRuns) {
    audio.speakers.volume.writeAnswer = E_NOTIMPL;
    ASSERT_FALSE(SelectAndOpen());
    sound().CurrentVolume = 777;
    // While winmm runs, the device message is dispatched and ignored: the view stays at 777 and
    // the enumerator is no longer held.
    PostMessageW(form().Handle, WM_ENDPOINTDEVICECHANGE, 0, 0);
    EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 1);
    EXPECT_EQ(sound().CurrentVolume, 777u);
    EXPECT_EQ(audio.enumerator.held, 0);
}

// A refusal that may pass (the audio service still starting at an early autostart, a device
// busy or going away) leaves the mixer serving only until the endpoint takes a write.
TEST_F(BackendSelection, AProbeRefusedForAPassingReasonIsTriedAgain) {
    const struct {
        const char* what;
        void (*occasion)(FakeAudioSystem&, HWND);
    } occasions[] = {
        {"a device arrives",
         [](FakeAudioSystem& a, HWND) {
             OnWorkerThread([&] { a.enumerator.client->OnDeviceAdded(a.headphones.id.c_str()); });
         }},
        {"a device becomes active",
         [](FakeAudioSystem& a, HWND) {
             OnWorkerThread([&] { a.enumerator.client->OnDeviceStateChanged(a.headphones.id.c_str(), DEVICE_STATE_ACTIVE); });
         }},
        {"the default device changes",
         [](FakeAudioSystem& a, HWND) {
             OnWorkerThread(
                 [&] { a.enumerator.client->OnDefaultDeviceChanged(eRender, eConsole, a.speakers.id.c_str()); });
         }},
        {"back from sleep", [](FakeAudioSystem&, HWND w) { SendNotification(w, kReturnsToSession[0]); }},
    };
    // A refusal that may pass, so the mixer serves while the devices stay watched and the probe is
    // tried again on each occasion.
    constexpr HRESULT kServerUnavailable = static_cast<HRESULT>(0x800706BA);  // RPC_S_SERVER_UNAVAILABLE
    for (const auto& o : occasions) {
        FakeAudioSystem fresh;
        fresh.enumerator.defaultDevice = &fresh.speakers;
        fresh.speakers.volume.level = VolumeToScalar(40000);
        fresh.speakers.volume.writeAnswer = kServerUnavailable;
        Audio = &fresh;
        EXPECT_FALSE(SelectAndOpen()) << o.what << ": the mixer serves meanwhile";
        EXPECT_NE(fresh.enumerator.client, nullptr) << o.what << ": the devices are watched";
        // Nothing new yet: another try changes nothing.
        o.occasion(fresh, form().Handle);
        // The count is not checked because "back from sleep" is sent and not posted, so the number
        // of posted messages differs between occasions.
        DispatchPosted(WM_ENDPOINTDEVICECHANGE);
        // While the write is still refused, a retry must not attach to the speakers.
        EXPECT_EQ(fresh.speakers.volume.callback, nullptr) << o.what;

        fresh.speakers.volume.writeAnswer = S_OK;  // the service is up
        // The same occasion now finds the write accepted and switches from the mixer to the
        // endpoint.
        o.occasion(fresh, form().Handle);
        DispatchPosted(WM_ENDPOINTDEVICECHANGE);
        const auto* backend = dynamic_cast<EndpointVolumeBackend*>(&sound().Backend());
        ASSERT_NE(backend, nullptr) << o.what;
        EXPECT_FALSE(backend->WaitingForEndpoint()) << o.what << ": the endpoint runs";
        EXPECT_EQ(sound().CurrentVolume, 40000u) << o.what;
        EXPECT_NE(fresh.speakers.volume.callback, nullptr) << o.what;
        sound().VolumeStepUp();
        EXPECT_EQ(ScalarToVolume(fresh.speakers.volume.level), 40655u) << o.what;
        // Arrivals are no reason to move once the endpoint runs.
        OnWorkerThread([&] { fresh.enumerator.client->OnDeviceAdded(fresh.headphones.id.c_str()); });
        EXPECT_EQ(DispatchPosted(WM_ENDPOINTDEVICECHANGE), 0) << o.what;
        sound().UseBackend(nullptr);
        EXPECT_TRUE(fresh.AllReleased()) << o.what;
        Audio = &audio;
    }
}

// No fakes: what this machine's Wine offers. Its endpoint exists but refuses volume writes,
// so the program must run on the mixer.
TEST(BackendSelectionOnThisSystem, WineGetsTheWinmmBackend) {
    InitApplication();
    // CoUninitialize runs at the end only if this call succeeded. S_FALSE counts as success and
    // needs the matching call too.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        // The inner block releases the COM pointers before the form is created and before COM is
        // uninitialized.
        ComPtr<IMMDeviceEnumerator> enumerator;
        ASSERT_HRESULT_SUCCEEDED(CreateSystemDeviceEnumerator(enumerator.put()));
        ComPtr<IMMDevice> device;
        // Only a system with a default render device checks that its endpoint refuses to set the
        // level it just read with E_NOTIMPL.
        if (SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, device.put()))) {
            ComPtr<IAudioEndpointVolume> volume;
            ASSERT_HRESULT_SUCCEEDED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                                                      volume.put_void()));
            float level = 0;
            ASSERT_HRESULT_SUCCEEDED(volume->GetMasterVolumeLevelScalar(&level));
            EXPECT_EQ(volume->SetMasterVolumeLevelScalar(level, nullptr), E_NOTIMPL);
        }
    }
    TForm1 form;
    // The global form pointer is set for the test's length and cleared at the end.
    Form1 = &form;
    ASSERT_TRUE(form.CreateWindowOnly(GetModuleHandleW(nullptr)));
    SelectMasterVolumeBackend(form.Sound, form.Handle);
    // Selection must produce the winmm mixer backend on this system.
    auto* mixer = dynamic_cast<WinmmMixerBackend*>(&form.Sound.Backend());
    ASSERT_NE(mixer, nullptr);
    form.Sound.OpenMasterVolume();
    // The mixer handle is expected only when winmm reports at least one mixer device.
    if (mixerGetNumDevs() > 0) {
        EXPECT_NE(mixer->MixerHandle, nullptr) << "the mixer is open";
    }
    // The backend is closed and discarded before the window it was given is destroyed.
    form.Sound.CloseMasterVolume();
    form.Sound.UseBackend(nullptr);
    DestroyWindow(form.Handle);
    Form1 = nullptr;
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
}  // namespace sonaro::testing
