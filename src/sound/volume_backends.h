#pragma once
// Choosing the sound system behind the master volume.
#include <windows.h>

namespace sonaro {

class MasterVolume;

// Installs the backend the program uses for the master volume, with change notifications
// delivered to notifyWindow. Called once at start-up, before OpenMasterVolume.
void SelectMasterVolumeBackend(MasterVolume& sound, HWND notifyWindow);

}  // namespace sonaro
