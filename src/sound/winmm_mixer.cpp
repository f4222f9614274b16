/*
 * Drives the master volume through mixer 0's speakers line. Open first finds the volume fader
 * through a short-lived handle, then opens the mixer with change notices sent to the window.
 * ReadVolume and WriteVolume pass the shared VolumeValue buffer through VolumeDetails. WriteMute
 * looks up the mute switch again on each call. Close and the destructor release the handle, and a
 * null handle makes the volume calls touch nothing.
 */
#include "sound/winmm_mixer.h"

#include "sys/seams.h"

namespace sonaro {

#if defined(__i386__)
// The record sizes of the 32-bit layout the mixer interface expects.
static_assert(sizeof(MIXERLINEA) == 168);
// These hold the record sizes to the 32-bit layout, so a packing change in the headers fails the
// build instead of the mixer call.
static_assert(sizeof(MIXERLINECONTROLSA) == 24);
static_assert(sizeof(MIXERCONTROLA) == 148);
static_assert(sizeof(MIXERCONTROLDETAILS) == 24);
#endif

namespace {

// WriteVolume returns this code when there is no open handle.
constexpr MMRESULT kInvalidHandle = MMSYSERR_INVALHANDLE;

// The handle as the mixer calls take it when it is addressed with flags 0.
HMIXEROBJ MixerObject(HMIXER handle) { return reinterpret_cast<HMIXEROBJ>(handle); }
// Without MIXER_OBJECTF_HMIXER in the flags, the mixer calls read this value as a mixer
// identifier, not a handle.
HMIXEROBJ MixerId(UINT id) { return reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(id)); }

// The details record of a control with one value for all channels.
MIXERCONTROLDETAILS OneValueDetails(DWORD controlId, void* value) {
    // One channel applies the single value to every channel. The buffer behind value must stay
    // alive until the call that uses the record.
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = controlId;
    details.cChannels = 1;
    details.cMultipleItems = 0;
    details.cbDetails = sizeof(DWORD);
    details.paDetails = value;
    return details;
}

}  // namespace

void WinmmMixerBackend::Open() {
    // The fader is found before the open, so VolumeDetails already points at VolumeValue when the
    // first notice arrives. A failed open is recorded and leaves MixerHandle null.
    InitMasterVolumeFader();
    const MMRESULT r =
        seams::Mixer.Open(&MixerHandle, 0, reinterpret_cast<DWORD_PTR>(notifyWindow_), 0, CALLBACK_WINDOW);
    if (r != MMSYSERR_NOERROR) seams::NoteFailure("mixerOpen", r);
}

uint32_t WinmmMixerBackend::ReadVolume(uint32_t) {
    // With flags 0 a zero handle would address mixer 0 by identifier: a closed (or never
    // opened) handle must read nothing.
    if (MixerHandle) seams::Mixer.GetControlDetails(MixerObject(MixerHandle), &VolumeDetails, MIXER_GETCONTROLDETAILSF_VALUE);
    return VolumeValue;
}

uint32_t WinmmMixerBackend::WriteVolume(uint32_t volume) {
    // The value is kept even without a handle, so a later ReadVolume without a handle returns it.
    VolumeValue = volume;
    if (!MixerHandle) return kInvalidHandle;
    return seams::Mixer.SetControlDetails(MixerObject(MixerHandle), &VolumeDetails, MIXER_SETCONTROLDETAILSF_VALUE);
}

uint32_t WinmmMixerBackend::WriteMute(bool muted) {
    // This addresses mixer 0 by identifier rather than through MixerHandle, so muting works even
    // when Open failed. The switch treats any nonzero value as on.
    MIXERCONTROLA control;
    MMRESULT r = FindMasterMuteControl(0, control);
    if (r == MMSYSERR_NOERROR) {
        LONG value = muted ? -1 : 0;
        MIXERCONTROLDETAILS details = OneValueDetails(control.dwControlID, &value);
        r = seams::Mixer.SetControlDetails(MixerId(0), &details, MIXER_SETCONTROLDETAILSF_VALUE);
    }
    return r;
}

void WinmmMixerBackend::Close() {
    // Teardown may run more than once: release what is still held and forget it.
    if (MixerHandle) {
        seams::Mixer.Close(MixerHandle);
        MixerHandle = nullptr;
    }
}

void WinmmMixerBackend::InitMasterVolumeFader() {
    HMIXER temporary = nullptr;
    // This open has no callback; it exists only for the look-ups.
    if (seams::Mixer.Open(&temporary, 0, 0, 0, 0) != MMSYSERR_NOERROR) return;

    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    MIXERCONTROLA control{};
    MIXERLINECONTROLSA controls{};
    MMRESULT r = seams::Mixer.GetLineInfo(MixerObject(temporary), &line,
                                          MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
    if (r == MMSYSERR_NOERROR) {
        controls.cbStruct = sizeof controls;
        controls.dwLineID = line.dwLineID;
        controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
        controls.cControls = 1;
        controls.cbmxctrl = sizeof control;
        controls.pamxctrl = &control;
        r = seams::Mixer.GetLineControls(MixerObject(temporary), &controls,
                                         MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
    }
    // The temporary handle serves the two look-ups only.
    seams::Mixer.Close(temporary);
    // If GetLineInfo failed, r still holds that error, so the controls look-up was skipped and the
    // handle is closed all the same.
    if (r != MMSYSERR_NOERROR) return;

    // The record points into this object, which is why copying is deleted.
    VolumeDetails = OneValueDetails(control.dwControlID, &VolumeValue);
}

MMRESULT FindMasterMuteControl(UINT mixerId, MIXERCONTROLA& control) {
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    // Flags without MIXER_OBJECTF_HMIXER make mixerId an identifier, so no handle is held.
    const MMRESULT r = seams::Mixer.GetLineInfo(MixerId(mixerId), &line, MIXER_GETLINEINFOF_COMPONENTTYPE);
    if (r != MMSYSERR_NOERROR) return r;

    MIXERLINECONTROLSA controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.cControls = 1;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_MUTE;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    return seams::Mixer.GetLineControls(MixerId(mixerId), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE);
}

std::unique_ptr<MasterVolumeBackend> MakeWinmmMixerBackend(HWND notifyWindow) {
    return std::make_unique<WinmmMixerBackend>(notifyWindow);
}

}  // namespace sonaro
