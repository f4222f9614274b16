// The next-output-device key over a test-side audio system: which device becomes the default,
// through the policy object the system's sound settings use, and what happens without it.
#include "audio_fakes.h"  // windows.h first
#include "endpoint_window_test.h"

#include <string>
#include <utility>
#include <vector>

#include "hotkeys/hotkeys.h"
#include "sound/endpoint_volume.h"
#include "sound/master_volume.h"
#include "sound/output_devices.h"
#include "sound/volume_math.h"
#include "test_support.h"
#include "ui/program_commands.h"

namespace sonaro::testing {
namespace {

// The system's policy object as the program sees it: it records the defaults it is given and,
// like the system, makes the device the default and tells the notification client.
class FakePolicyConfig final : public IPolicyConfig {
public:
    // Answers only IUnknown and kPolicyConfigIid, handing out this same object with one more
    // reference; any other identifier gets E_NOINTERFACE and a cleared out pointer, as COM
    // requires of a refusal.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (SameGuid(iid, __uuidof(IUnknown)) || SameGuid(iid, kPolicyConfigIid)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is only kept, never acted on: the object lives in the fixture or on the stack.
    // TearDown and the identifier test require held to be back at 0, so every AddRef the program
    // causes must be matched by a Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++held); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--held); }
    // These slots only keep the interface's layout. Any call to them is counted in otherCalls,
    // which TearDown requires to be 0, so the program may use nothing but SetDefaultEndpoint.
    HRESULT STDMETHODCALLTYPE Unused1() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused2() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused3() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused4() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused5() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused6() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused7() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused8() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused9() override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE Unused10() override { return Unexpected(); }
    // Each call is recorded before answer is checked, so a refused one still shows in calls. Only
    // the console role moves the enumerator's default and notifies the client; the multimedia call
    // that follows is recorded but changes nothing, which gives one notification per switch.
    HRESULT STDMETHODCALLTYPE SetDefaultEndpoint(LPCWSTR id, ERole role) override {
        calls.emplace_back(id, role);
        if (FAILED(answer)) return answer;
        for (FakeDevice* device : Audio->enumerator.active.devices) {
            if (device->id != id) continue;
            if (role == eConsole) {
                Audio->enumerator.defaultDevice = device;
                if (IMMNotificationClient* client = Audio->enumerator.client) {
                    // The notification comes from another thread, as the system's do. The program
                    // therefore has to post it to its window, which the hot key test drains.
                    OnWorkerThread([&] { client->OnDefaultDeviceChanged(eRender, eConsole, id); });
                }
            }
        }
        return S_OK;
    }

    HRESULT Unexpected() {
        ++otherCalls;
        return E_NOTIMPL;
    }

    int held = 0;
    int otherCalls = 0;
    HRESULT answer = S_OK;
    std::vector<std::pair<std::wstring, ERole>> calls;
};

// Globals, because the seam takes a plain function with no context. SetUp points Policy at the
// fixture's object and TearDown clears it.
FakePolicyConfig* Policy = nullptr;
int policyCreations = 0;

// Counts the creation and gives out the shared fake with a reference added, so the caller's
// Release brings held back to 0.
HRESULT CreateFakePolicyConfig(IPolicyConfig** config) noexcept {
    ++policyCreations;
    Policy->AddRef();
    *config = Policy;
    return S_OK;
}

// A system without the policy class: no object and REGDB_E_CLASSNOTREG. The creation is still
// counted, so a test can see how often the program asked.
HRESULT NoPolicyConfig(IPolicyConfig** config) noexcept {
    ++policyCreations;
    *config = nullptr;
    return REGDB_E_CLASSNOTREG;  // before Windows 7, and Wine
}

using Calls = std::vector<std::pair<std::wstring, ERole>>;

class NextOutputDevice : public EndpointWindowTest {
protected:
    // Three active devices, in the order speakers, headphones, hdmi. Their levels differ, so a
    // volume read after a switch shows which device the backend follows.
    void SetUp() override {
        EndpointWindowTest::SetUp();
        Policy = &policy;
        policyCreations = 0;
        audio.enumerator.active.devices = {&audio.speakers, &audio.headphones, &hdmi};
        audio.speakers.volume.level = VolumeToScalar(40000);
        audio.headphones.volume.level = VolumeToScalar(20000);
        hdmi.volume.level = VolumeToScalar(10000);
    }
    // The base TearDown runs first, so the program has released its objects before the reference
    // counts are checked.
    void TearDown() override {
        EndpointWindowTest::TearDown();
        EXPECT_TRUE(audio.AllReleased());
        EXPECT_EQ(hdmi.held, 0);
        EXPECT_EQ(hdmi.properties.held, 0);
        EXPECT_EQ(policy.held, 0);
        EXPECT_EQ(policy.otherCalls, 0);
        Policy = nullptr;
    }

    // What the key does, and the name the display would show.
    std::pair<bool, std::wstring> Switch() {
        // Preset, so a test can see whether the call wrote the name; a failed switch is expected
        // to leave it empty.
        std::wstring name = L"(untouched)";
        const bool switched = SwitchToNextOutputDevice(name);
        return {switched, name};
    }

    // A third device beside the two of the audio fake. Its own reference counts are checked in
    // TearDown because AllReleased does not know it.
    FakeDevice hdmi{L"{0.0.0.00000000}.{hdmi}", L"Digital Output (Fake HDMI)"};
    FakePolicyConfig policy;
    SeamSwap<decltype(seams::OutputDevices.CreatePolicyConfig)> policySeam{seams::OutputDevices.CreatePolicyConfig,
                                                                           &CreateFakePolicyConfig};
};

// The default starts at speakers (the failing test sees it untouched). Traced: speakers to
// headphones, to hdmi, wraps to speakers, then headphones again, four switches in all.
TEST_F(NextOutputDevice, CyclesThroughTheActiveDevicesInTheSystemsOrderAndWrapsRound) {
    const std::wstring expected[] = {L"Headphones (Fake Audio)", L"Digital Output (Fake HDMI)",
                                     L"Speakers (Fake Audio)", L"Headphones (Fake Audio)"};
    for (const std::wstring& name : expected) EXPECT_EQ(Switch(), std::make_pair(true, name));
    // Each device becomes the default for the console and the multimedia roles, nothing else.
    EXPECT_EQ(policy.calls, (Calls{{audio.headphones.id, eConsole}, {audio.headphones.id, eMultimedia},
                                   {hdmi.id, eConsole}, {hdmi.id, eMultimedia},
                                   {audio.speakers.id, eConsole}, {audio.speakers.id, eMultimedia},
                                   {audio.headphones.id, eConsole}, {audio.headphones.id, eMultimedia}}));
    // The default moved with each console call, so after four switches it is headphones.
    EXPECT_EQ(audio.enumerator.defaultDevice, &audio.headphones);
}

TEST_F(NextOutputDevice, WhereTheSystemHasNoPolicyObjectTheKeyDoesNothing) {
    // This local seam overrides the fixture's for this test alone.
    SeamSwap<decltype(seams::OutputDevices.CreatePolicyConfig)> none(seams::OutputDevices.CreatePolicyConfig,
                                                                      &NoPolicyConfig);
    EXPECT_EQ(Switch(), std::make_pair(false, std::wstring()));
    // The command path tries again. That makes two creations, one per attempt, so no object or
    // failure is kept between attempts.
    CarryOutCommand(form(), CommandId::NextDevice);
    EXPECT_EQ(policyCreations, 2);
    EXPECT_EQ(audio.enumerator.defaultDevice, &audio.speakers);
    // The policy object is asked for before any device is enumerated, so a system without it never
    // gets that far.
    EXPECT_EQ(audio.enumeratorsCreated, 0);  // nothing else was asked
    // The failure is kept for the report under the call "PolicyConfig", yet no message box
    // appears: the key fails silently.
    ASSERT_GT(RecentFailures.Count(), 0u);
    EXPECT_STREQ(RecentFailures.Recent(0).call, "PolicyConfig") << "recorded for the report";
    EXPECT_TRUE(MessageBoxRecorder::Boxes.empty());
}

// Traced: no devices gives nothing; a lone current device gives nothing, since the next would be
// itself; a default outside the active list, or no default, makes the first active device next.
TEST_F(NextOutputDevice, NothingToMoveToMeansNothingIsSet) {
    const struct {
        const char* what;
        std::vector<FakeDevice*> active;
        FakeDevice* current;
        Calls calls;
    } cases[] = {
        {"no active device", {}, nullptr, {}},
        {"only the current device", {&audio.speakers}, &audio.speakers, {}},
        {"the default is not among the active ones: the first is next", {&audio.headphones, &hdmi}, &audio.speakers,
         {{audio.headphones.id, eConsole}, {audio.headphones.id, eMultimedia}}},
        {"no default at all: the first", {&hdmi, &audio.headphones}, nullptr,
         {{hdmi.id, eConsole}, {hdmi.id, eMultimedia}}},
    };
    for (const auto& c : cases) {
        // Calls are cleared per case; the devices and the default need no reset because every case
        // sets both.
        policy.calls.clear();
        audio.enumerator.active.devices = c.active;
        audio.enumerator.defaultDevice = c.current;
        Switch();
        EXPECT_EQ(policy.calls, c.calls) << c.what;
    }
}

TEST_F(NextOutputDevice, ARefusedConsoleDefaultStopsThere) {
    // A refused console call ends the switch: the multimedia role is never asked, and false with
    // an empty name is returned.
    policy.answer = E_ACCESSDENIED;
    EXPECT_EQ(Switch(), std::make_pair(false, std::wstring()));
    EXPECT_EQ(policy.calls, (Calls{{audio.headphones.id, eConsole}}));
    // Recorded for the report, with the system's code.
    ASSERT_GT(RecentFailures.Count(), 0u);
    EXPECT_STREQ(RecentFailures.Recent(0).call, "SetDefaultEndpoint");
    // The system's code is kept as its unsigned 32-bit value.
    EXPECT_EQ(RecentFailures.Recent(0).code, static_cast<uint32_t>(E_ACCESSDENIED));
    // The command path also shows no box for the refusal.
    CarryOutCommand(form(), CommandId::NextDevice);
    EXPECT_TRUE(MessageBoxRecorder::Boxes.empty());
}

TEST_F(NextOutputDevice, TheHotKeyRowSwitchesAndTheVolumeFollowsTheNewDevice) {
    // The backend opens the current default, speakers, whose level reads as 40000.
    OpenEndpoint();
    ASSERT_EQ(sound().CurrentVolume, 40000u);

    form().HotKeyNextDevice.SetHotKey(0xC04E);  // ctrl+alt+n
    form().RegisterHotKeys();
    // Slot 8 of HotKeyIds is taken as this row's id; zero would mean it was not registered.
    ASSERT_NE(form().HotKeys.HotKeyIds[8], 0u);
    // The message is sent straight to the window, as the system delivers a hot key, so no keyboard
    // is needed.
    SendMessageW(form().Handle, WM_HOTKEY, form().HotKeys.HotKeyIds[8], 0);
    EXPECT_EQ(audio.enumerator.defaultDevice, &audio.headphones);

    // The system's notification reaches the window as a posted message; the backend follows.
    MSG msg;
    int followed = 0;
    // Only device-change messages are drained; dispatching them makes the backend move to the new
    // default.
    while (PeekMessageW(&msg, form().Handle, WM_ENDPOINTDEVICECHANGE, WM_ENDPOINTDEVICECHANGE, PM_REMOVE)) {
        DispatchMessageW(&msg);
        ++followed;
    }
    EXPECT_EQ(followed, 1);
    // 20000 is the headphones' level, and the volume callback has moved from the speakers to the
    // headphones.
    EXPECT_EQ(sound().CurrentVolume, 20000u);
    EXPECT_NE(audio.headphones.volume.callback, nullptr);
    EXPECT_EQ(audio.speakers.volume.callback, nullptr);
    // Released so the hot key stays registered for no later test.
    form().ReleaseHotKeys();
}

// Which identifiers of the policy interface are asked for, as each release of Windows answers.
std::vector<IID> AskedIids;
// These steer CreateAsThisRelease: only AnsweredIid gets an object, and every other identifier
// gets NotAnsweredResult. REGDB_E_CLASSNOTREG makes every identifier fail, as when the class is
// missing.
IID AnsweredIid{};
HRESULT NotAnsweredResult = E_NOINTERFACE;
FakePolicyConfig* Answering = nullptr;

// Replaces COM instance creation. Other classes are not registered; each identifier asked for the
// policy class is recorded in order.
HRESULT WINAPI CreateAsThisRelease(REFCLSID clsid, IUnknown*, DWORD, REFIID iid, void** object) {
    *object = nullptr;
    if (!SameGuid(clsid, kPolicyConfigClientClsid)) return REGDB_E_CLASSNOTREG;
    AskedIids.push_back(iid);
    if (NotAnsweredResult == REGDB_E_CLASSNOTREG || !SameGuid(iid, AnsweredIid)) return NotAnsweredResult;
    Answering->AddRef();
    *object = static_cast<IPolicyConfig*>(Answering);
    return S_OK;
}

TEST(PolicyConfigIdentifiers, EachIdentifierIsTriedInTurnUntilTheSystemAnswers) {
    // Traced: for 1511 the program asks win7, then 1507, then 1511, and stops at the answer.
    // Another shape is refused all three and its E_NOINTERFACE is returned. A missing class ends
    // the search after the first try.
    const IID win7 = kPolicyConfigIid, win1507 = kPolicyConfigIid1507, win1511 = kPolicyConfigIid1511, none{};
    const struct {
        const char* what;
        IID answered;
        HRESULT otherwise;
        std::vector<IID> asked;
        bool created;
    } cases[] = {
        {"Windows 7, 8 and 10 from 1607", win7, E_NOINTERFACE, {win7}, true},
        {"Windows 10 1507", win1507, E_NOINTERFACE, {win7, win1507}, true},
        {"Windows 10 1511", win1511, E_NOINTERFACE, {win7, win1507, win1511}, true},
        {"an interface of another shape", none, E_NOINTERFACE, {win7, win1507, win1511}, false},
        {"no policy object at all (Vista, Wine)", none, REGDB_E_CLASSNOTREG, {win7}, false},
    };
    SeamSwap<decltype(seams::OutputDevices.CreateInstance)> seam{seams::OutputDevices.CreateInstance,
                                                                 &CreateAsThisRelease};
    for (const auto& c : cases) {
        FakePolicyConfig policy;
        Answering = &policy;
        AskedIids.clear();
        AnsweredIid = c.answered;
        NotAnsweredResult = c.otherwise;
        {
            // In its own scope, so the ComPtr releases its reference before held is checked below.
            ComPtr<IPolicyConfig> config;
            const HRESULT result = CreateSystemPolicyConfig(config.put());
            EXPECT_EQ(SUCCEEDED(result), c.created) << c.what;
            EXPECT_EQ(config.get() == &policy, c.created) << c.what;
            if (!c.created) {
                EXPECT_EQ(result, c.otherwise) << c.what;
            }
            ASSERT_EQ(AskedIids.size(), c.asked.size()) << c.what;
            for (size_t i = 0; i < c.asked.size(); ++i) EXPECT_TRUE(SameGuid(AskedIids[i], c.asked[i])) << c.what << i;
        }
        // Whether created or not, no reference to the fake may be left over.
        EXPECT_EQ(policy.held, 0) << c.what;
        Answering = nullptr;
    }
}

// No fakes: this machine's Wine has no policy object, so the key must do nothing, silently.
TEST(NextOutputDeviceOnThisSystem, WineHasNoWayToChooseTheDefaultDevice) {
    InitApplication();
    // Creation goes through COM. Uninitializing only when this call succeeded keeps a failed one,
    // such as RPC_E_CHANGED_MODE, from being unbalanced.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        ComPtr<IPolicyConfig> config;
        EXPECT_HRESULT_FAILED(CreateSystemPolicyConfig(config.put()));
        std::wstring name = L"(untouched)";
        EXPECT_FALSE(SwitchToNextOutputDevice(name));
        // The name is emptied even though the switch failed before any device was looked at.
        EXPECT_EQ(name, L"");
    }
    // Uninitialized only when the initialization above succeeded.
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
}  // namespace sonaro::testing
