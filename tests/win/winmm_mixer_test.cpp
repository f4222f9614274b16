// The master volume through the real winmm mixer (Wine's, over a PulseAudio null sink), and
// each mixer call made to fail in turn through the mixer seam.
#include <memory>
#include <string>
#include <vector>

#include "common/expect_error.h"
#include "sys/program_error.h"
#include "sound/master_volume.h"
#include "sound/winmm_mixer.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// The identifier of a control of the speakers line of mixer 0, looked up around the program.
DWORD SpeakersControl(DWORD controlType) {
    // Asks for mixer 0's speakers destination by its component type; if either look-up fails, the
    // identifier returned is 0.
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (mixerGetLineInfoA(nullptr, &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR) return 0;
    MIXERCONTROLA control{};
    MIXERLINECONTROLSA controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = controlType;
    // With MIXER_GETLINECONTROLSF_ONEBYTYPE and a count of one, only the first control of that
    // type is returned into the single MIXERCONTROLA that cbmxctrl sizes.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    if (mixerGetLineControlsA(nullptr, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR) return 0;
    return control.dwControlID;
}

// Looks up the control again on every call and ignores the program's own handle, so it reads or
// writes what the mixer itself holds, not the program's copy.
MMRESULT AccessMixerValue(DWORD controlType, DWORD& value, bool write) {
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = SpeakersControl(controlType);
    // One channel and one DWORD: the control is treated as uniform, with a single value for all
    // channels.
    details.cChannels = 1;
    details.cbDetails = sizeof value;
    details.paDetails = &value;
    return write ? mixerSetControlDetails(nullptr, &details, MIXER_SETCONTROLDETAILSF_VALUE)
                 : mixerGetControlDetailsA(nullptr, &details, MIXER_GETCONTROLDETAILSF_VALUE);
}

// What the mixer itself holds for a control of the speakers line.
DWORD MixerValue(DWORD controlType) {
    DWORD value = 0;
    // A failed read gives 0xDEAD. None of the tests expect that value, so a failed read also fails
    // the comparison it feeds.
    return AccessMixerValue(controlType, value, false) == MMSYSERR_NOERROR ? value : 0xDEAD;
}

void SetMixerVolume(DWORD value) {
    // A fatal assertion here returns only from this helper; the test that called it goes on.
    ASSERT_EQ(AccessMixerValue(MIXERCONTROL_CONTROLTYPE_VOLUME, value, true), MMSYSERR_NOERROR);
}

bool HaveMixer() { return mixerGetNumDevs() > 0; }

class WinmmMixer : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Skipping in SetUp also skips the test body; in that case no backend is installed.
        if (!HaveMixer()) GTEST_SKIP() << "no mixer device (is PulseAudio running?)";
        // The backend gets the main window, which the notify open names with CALLBACK_WINDOW and
        // which receives MM_MIXM_CONTROL_CHANGE.
        auto backend = std::make_unique<WinmmMixerBackend>(form().Handle);
        // The raw pointer is taken before ownership moves to sound(). It stays usable only while
        // sound() keeps that backend.
        mixer_ = backend.get();
        sound().UseBackend(std::move(backend));
    }
    void TearDown() override {
        // Closing here runs even after a test has already closed; the mute test shows a second
        // close does no harm.
        sound().CloseMasterVolume();
        MainWindowTest::TearDown();
    }

    WinmmMixerBackend& mixer() { return *mixer_; }

private:
    WinmmMixerBackend* mixer_ = nullptr;
};

TEST_F(WinmmMixer, OpensTheSpeakersFaderAndReadsTheVolume) {
    SetMixerVolume(40000);
    sound().OpenMasterVolume();
    EXPECT_NE(mixer().MixerHandle, nullptr);
    EXPECT_EQ(mixer().VolumeDetails.cbStruct, sizeof(MIXERCONTROLDETAILS));
    EXPECT_EQ(mixer().VolumeDetails.cChannels, 1u);
    EXPECT_EQ(mixer().VolumeDetails.cMultipleItems, 0u);
    // Four bytes, one DWORD, pointed at the backend's own VolumeValue.
    EXPECT_EQ(mixer().VolumeDetails.cbDetails, 4u);
    EXPECT_EQ(mixer().VolumeDetails.paDetails, &mixer().VolumeValue);
    EXPECT_EQ(sound().CurrentVolume, 40000u);
    EXPECT_EQ(sound().MaxVolume, 65535u);
    EXPECT_EQ(sound().MinVolume, 0u);
}

// Steps are 655. A step that would leave 655 or less to an edge goes to the edge. Going up from
// 64225, 64880 would leave 655, so the value becomes 65535. From 64224 the step gives 64879, which
// leaves 656; the next step then snaps to the top. The same holds going down from 1310 and 1311.
TEST_F(WinmmMixer, StepsReachTheMixerWithTheirEdgeValues) {
    const struct {
        uint32_t start;
        bool up;
        std::vector<uint32_t> after;
    } cases[] = {
        {64225, true, {65535}},
        {64224, true, {64879, 65535}},
        {1310, false, {0}},
        {1311, false, {656, 0}},
    };
    for (const auto& c : cases) {
        SetMixerVolume(c.start);
        sound().OpenMasterVolume();
        for (uint32_t expected : c.after) {
            c.up ? sound().VolumeStepUp() : sound().VolumeStepDown();
            EXPECT_EQ(sound().CurrentVolume, expected) << c.start;
            // Each step is checked twice: in the program's view and in the mixer's value.
            EXPECT_EQ(MixerValue(MIXERCONTROL_CONTROLTYPE_VOLUME), expected) << c.start;
        }
        // Closing between cases makes the next open read that case's fresh starting value.
        sound().CloseMasterVolume();
    }
}

TEST_F(WinmmMixer, TheMuteSwitchIsWrittenByIdentifierEvenAfterClosing) {
    sound().OpenMasterVolume();
    sound().SetMasterMuteValue(true);
    EXPECT_EQ(MixerValue(MIXERCONTROL_CONTROLTYPE_MUTE), 0xFFFFFFFFu);  // all bits set, as written
    sound().CloseMasterVolume();
    sound().CloseMasterVolume();  // teardown twice is harmless
    EXPECT_EQ(mixer().MixerHandle, nullptr);
    // The handle is already null here, yet the mute still reaches the mixer, because it is written
    // by control identifier.
    sound().SetMasterMuteValue(false);
    EXPECT_EQ(MixerValue(MIXERCONTROL_CONTROLTYPE_MUTE), 0u);
}

TEST_F(WinmmMixer, AfterClosingStepsChangeOnlyTheProgramsView) {
    SetMixerVolume(30000);
    sound().OpenMasterVolume();
    sound().CloseMasterVolume();
    // After closing, only the program's number moves (30000 + 655); the mixer keeps 30000.
    sound().VolumeStepUp();
    EXPECT_EQ(sound().CurrentVolume, 30655u);
    EXPECT_EQ(MixerValue(MIXERCONTROL_CONTROLTYPE_VOLUME), 30000u);
}

TEST_F(WinmmMixer, ANotificationReReadsTheFader) {
    SetMixerVolume(10000);
    sound().OpenMasterVolume();
    SetMixerVolume(20000);  // moved by "another program"
    // SendMessageW is synchronous, so the re-read has happened by the next line. The program's own
    // handle is passed, as the mixer would pass it.
    SendMessageW(form().Handle, MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WPARAM>(mixer().MixerHandle), 0);
    EXPECT_EQ(sound().CurrentVolume, 20000u);
}

// Each of the calls made to fail in turn.
struct FailingMixer {
    // These statics outlive each test, so every test that sets failOn must put it back to -1.
    static inline int failOn = -1;  // 0 open(temp) 1 line info 2 line controls 3 open(notify)
    static inline int calls = 0;
    static MMRESULT WINAPI Open(LPHMIXER h, UINT id, DWORD_PTR cb, DWORD_PTR inst, DWORD flags) {
        // Only the open that asks for window callbacks counts as the notify open; every other open
        // is the look-up's temporary one.
        const int call = (flags & CALLBACK_WINDOW) ? 3 : 0;
        if (call == failOn) return MMSYSERR_BADDEVICEID;
        return mixerOpen(h, id, cb, inst, flags);
    }
    static MMRESULT WINAPI LineInfo(HMIXEROBJ m, LPMIXERLINEA l, DWORD f) {
        if (failOn == 1) return MIXERR_INVALLINE;
        return mixerGetLineInfoA(m, l, f);
    }
    static MMRESULT WINAPI LineControls(HMIXEROBJ m, LPMIXERLINECONTROLSA c, DWORD f) {
        if (failOn == 2) return MIXERR_INVALCONTROL;
        return mixerGetLineControlsA(m, c, f);
    }
    static MMRESULT WINAPI Close(HMIXER h) {
        ++calls;
        return mixerClose(h);
    }
};

TEST_F(WinmmMixer, AFailedLookupLeavesTheDetailsEmptyAndEveryStepSilent) {
    SeamSwap open(seams::Mixer.Open, &FailingMixer::Open);
    SeamSwap info(seams::Mixer.GetLineInfo, &FailingMixer::LineInfo);
    SeamSwap controls(seams::Mixer.GetLineControls, &FailingMixer::LineControls);
    SeamSwap close(seams::Mixer.Close, &FailingMixer::Close);
    SetMixerVolume(30000);
    // Each pass clears the details, the value and the counter, so no leftover from the previous
    // pass can make its checks succeed.
    for (int failOn : {0, 1, 2}) {
        FailingMixer::failOn = failOn;
        FailingMixer::calls = 0;
        mixer().VolumeDetails = {};
        sound().CurrentVolume = 0;
        mixer().VolumeValue = 0;
        sound().OpenMasterVolume();
        EXPECT_EQ(mixer().VolumeDetails.cbStruct, 0u) << failOn;
        EXPECT_EQ(sound().CurrentVolume, 0u) << failOn;
        sound().VolumeStepUp();
        // 0 + 655: the step still moves the program's view, while the mixer keeps 30000.
        EXPECT_EQ(sound().CurrentVolume, 655u) << failOn;
        EXPECT_EQ(MixerValue(MIXERCONTROL_CONTROLTYPE_VOLUME), 30000u) << failOn;
        // The temporary handle of the look-up is closed whenever it was opened.
        EXPECT_EQ(FailingMixer::calls, failOn == 0 ? 0 : 1) << failOn;
        sound().CloseMasterVolume();
    }
    // The mute look-up fails with the mixer's own error number.
    FailingMixer::failOn = 1;
    ExpectProgramError([&] { sound().SetMasterMuteValue(true); },
                       L"SetMasterMuteValue failure, multimedia system error #" + std::to_wstring(MIXERR_INVALLINE));
    FailingMixer::failOn = -1;
}

TEST_F(WinmmMixer, NoNotifyHandleMeansNoWrites) {
    SeamSwap open(seams::Mixer.Open, &FailingMixer::Open);
    // Only the notify open fails. The look-up succeeds, but the handle stays null, so the step
    // down writes nothing.
    FailingMixer::failOn = 3;
    SetMixerVolume(30000);
    sound().OpenMasterVolume();
    EXPECT_EQ(mixer().MixerHandle, nullptr);
    sound().VolumeStepDown();
    EXPECT_EQ(MixerValue(MIXERCONTROL_CONTROLTYPE_VOLUME), 30000u);
    FailingMixer::failOn = -1;
}

}  // namespace
}  // namespace sonaro::testing
