#include "sound/volume_backends.h"

#include "sound/master_volume.h"
#include "sound/winmm_mixer.h"

namespace sonaro {

void SelectMasterVolumeBackend(HWND notifyWindow) { UseMasterVolumeBackend(MakeWinmmMixerBackend(notifyWindow)); }

void MasterVolumeDeviceChanged() {}

}  // namespace sonaro
