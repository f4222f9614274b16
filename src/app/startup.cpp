// Start-up of the main window, the single-instance test and the ways out of the program.
#include "app/application.h"
#include "sound/master_volume.h"
#include "sound/sound_commands.h"
#include "sound/volume_backends.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

// The open handle keeps the name alive for copies started later; it is never closed and the
// process's end releases it, so the next start after an exit (or a kill) is a first copy.
HANDLE InstanceEvent = nullptr;

bool IsFirstCopy() {
    if (!InstanceEvent) InstanceEvent = CreateEventW(nullptr, FALSE, TRUE, L"MYPROGRAM_CHECKEXIST");
    // Auto-reset: of several copies started together only one wait consumes the signal.
    const DWORD wait = InstanceEvent ? WaitForSingleObject(InstanceEvent, 10) : WAIT_FAILED;
    return wait == WAIT_OBJECT_0;
}

}  // namespace

void TForm1::FormCreate() {
    ReadParams();
    if (!IsFirstCopy()) {
        Application.MessageBox(InstanceMessage, MB_OK);
        Application.Terminate();
        return;
    }
    RegisterHotKeys();
    OptionsShownOnce = false;
    SoundOn = true;
    SelectMasterVolumeBackend(Handle);
    OpenMasterVolume();
    AddTrayIcon();
    PageControlOptions.SetActivePageIndex(0);
}

void TForm1::FileExitItem1Click() {
    ReleaseHotKeys();
    RemoveTrayIcon();
    Application.Terminate();
}

bool TForm1::FormCloseQuery() {
    CloseMasterVolume();
    FileExitItem1Click();
    return true;
}

void TForm1::FormDestroy() {
    CloseMasterVolume();
    FileExitItem1Click();
}

}  // namespace sonaro
