// Start-up of the main window and the ways out of the program.
#include "app/application.h"
#include "app/single_instance.h"
#include "sound/volume_backends.h"
#include "ui/program_commands.h"
#include "ui/shellUnit.h"

namespace sonaro {

void TForm1::FormCreate() {
    ReadParams();
    // A second copy shows its message and ends here, before any hot key, volume device or tray
    // icon has been taken.
    if (Instances && !Instances->IsFirstCopy()) {
        Application.MessageBox(InstanceMessage, MB_OK);
        Application.Terminate();
        return;
    }
    RegisterHotKeys();
    TellHeldHotKeys();
    OptionsShownOnce = false;
    Sound.SoundOn = true;
    SelectMasterVolumeBackend(Sound, Handle);
    Sound.OpenMasterVolume();
    FormCommandHost host(*this);
    sonaro::KeepUnderMaxLevel(Sound, host);  // before the icon, which then shows the limited level
    AddTrayIcon();
    MicrophoneWanted();
    WatchSessionEvents();
    PageControlOptions.SetActivePageIndex(0);
}

// The same steps serve the menu's Exit item, the closing of the window, its destruction and the
// power items.
void TForm1::FileExitItem1Click() {
    ReleaseHotKeys();
    StopWheelListening();
    RemoveTrayIcon();
    ShowMicrophoneState(std::nullopt);
    Application.Terminate();
}

// The master volume is let go before the common exit steps, which do not close it themselves.
bool TForm1::FormCloseQuery() {
    Sound.CloseMasterVolume();
    FileExitItem1Click();
    return true;
}

// The on-screen display goes first; the microphone and session watching stop after the common exit
// steps.
void TForm1::FormDestroy() {
    Osd.Destroy();
    Sound.CloseMasterVolume();
    FileExitItem1Click();
    Mic.Unwatch();
    StopWatchingSessionEvents();
}

}  // namespace sonaro
