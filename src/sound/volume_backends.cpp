#include "sound/volume_backends.h"

#include "sound/endpoint_volume.h"
#include "sound/master_volume.h"
#include "sound/winmm_mixer.h"

namespace sonaro {

namespace {
const wchar_t* backendChoice = L"none chosen yet";
}  // namespace

const wchar_t* MasterVolumeBackendChoice() { return backendChoice; }

// Since Vista the winmm mixer reaches only the program's own audio session, so the endpoint
// volume comes first; the mixer remains for systems without Core Audio and for those whose
// endpoint refuses volume writes (Wine answers E_NOTIMPL).
void SelectMasterVolumeBackend(MasterVolume& sound, HWND notifyWindow) {
    if (auto endpoint = MakeEndpointVolumeBackend(notifyWindow)) {
        sound.UseBackend(std::move(endpoint));
        backendChoice = L"endpoint (the default output device's endpoint volume accepts writes)";
    } else {
        sound.UseBackend(MakeWinmmMixerBackend(notifyWindow));
        backendChoice = L"winmm (no endpoint volume, or it refuses volume writes)";
    }
}

}  // namespace sonaro
