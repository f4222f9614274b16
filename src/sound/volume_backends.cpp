#include "sound/volume_backends.h"

#include "sound/endpoint_volume.h"
#include "sound/master_volume.h"
#include "sound/winmm_mixer.h"

namespace sonaro {

namespace {
const wchar_t* backendChoice = L"none chosen yet";
HRESULT backendProbe = S_OK;
}  // namespace

const wchar_t* MasterVolumeBackendChoice(HRESULT* probe) {
    *probe = backendProbe;
    return backendChoice;
}

// Since Vista the winmm mixer reaches only the program's own audio session, so the endpoint
// volume comes first; the mixer remains for systems without Core Audio and for those whose
// endpoint refuses volume writes (Wine answers E_NOTIMPL).
void SelectMasterVolumeBackend(MasterVolume& sound, HWND notifyWindow) {
    bool passing = false;
    HRESULT& probe = backendProbe;
    if (auto endpoint = MakeEndpointVolumeBackend(notifyWindow, &passing, &probe)) {
        sound.UseBackend(std::move(endpoint));
        backendChoice = SUCCEEDED(probe) ? L"endpoint (the default output device's endpoint volume accepts writes)"
                                         : L"endpoint (no output device yet; the one plugged in is taken)";
        return;
    }
    if (passing) {
        // The endpoint refused for a reason that may pass: the mixer serves meanwhile, and the
        // endpoint is tried again on the occasions its backend watches for.
        auto waiting = std::make_unique<EndpointVolumeBackend>(notifyWindow);
        waiting->UseStandIn(MakeWinmmMixerBackend(notifyWindow));
        sound.UseBackend(std::move(waiting));
        backendChoice = L"winmm for now: the endpoint refused a volume write for a reason that may pass, and is "
                        L"tried again";
    } else {
        sound.UseBackend(MakeWinmmMixerBackend(notifyWindow));
        backendChoice =
            probe == S_FALSE ? L"winmm: this system has no Core Audio" : L"winmm: the endpoint cannot set a volume";
    }
}

}  // namespace sonaro
