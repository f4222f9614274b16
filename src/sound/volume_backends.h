#pragma once
// Choosing the sound system behind the master volume.
#include <windows.h>

namespace sonaro {

class MasterVolume;

// Installs the backend the program uses for the master volume, with change notifications
// delivered to notifyWindow. Called once at start-up, before OpenMasterVolume.
void SelectMasterVolumeBackend(MasterVolume& sound, HWND notifyWindow);

// Back from sleep or to the session: an endpoint that was invalidated meanwhile (its device
// replaced or gone) is left for the current default output device, as on a device change.
void MasterVolumeSessionResumed();

// Which backend SelectMasterVolumeBackend installed and the one reason why, for the diagnostic
// report; `probe` is the endpoint's answer to the volume write (a success without one).
const wchar_t* MasterVolumeBackendChoice(HRESULT* probe);

}  // namespace sonaro
