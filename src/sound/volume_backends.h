#pragma once
// Choosing and following the sound system behind the master volume.
#include <windows.h>

namespace sonaro {

// Installs the backend the program uses for the master volume, with change notifications
// delivered to notifyWindow. Called once at start-up, before OpenMasterVolume.
void SelectMasterVolumeBackend(HWND notifyWindow);

// The default output device changed or the device in use went away: follow the new default
// device and re-read the volume. Runs on the user-interface thread.
void MasterVolumeDeviceChanged();

}  // namespace sonaro
