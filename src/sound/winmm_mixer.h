#pragma once
// The master volume through the Windows multimedia mixer: the speakers line of mixer 0.
#include <windows.h>
#include <mmsystem.h>

#include <memory>

#include "sound/master_volume.h"

namespace sonaro {

extern HMIXER MixerHandle;
extern MIXERCONTROLDETAILS VolumeDetails;
extern DWORD VolumeValue;

void InitMasterVolumeFader();
// Finds the mute switch of the speakers line of the mixer with the given identifier.
MMRESULT FindMasterMuteControl(UINT mixerId, MIXERCONTROLA& control);

std::unique_ptr<MasterVolumeBackend> MakeWinmmMixerBackend(HWND notifyWindow);

}  // namespace sonaro
