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

// Which backend SelectMasterVolumeBackend installed and why, for the diagnostic report.
const wchar_t* MasterVolumeBackendChoice();

}  // namespace sonaro
