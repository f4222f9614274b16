#include "sound/sound_commands.h"

#include "sound/master_volume.h"
#include "sound/volume_math.h"

namespace sonaro {

bool SoundOn = true;

namespace {

void RefreshIcon(SoundCommandHost& host) {
    if (SoundOn) {
        host.ShowSoundOnIcon();
    } else {
        host.ShowSoundOffIcon();
    }
}

}  // namespace

void VolumeUpCommand(SoundCommandHost& host) {
    if (CurrentVolume >= MaxVolume - VolumeStep) return;
    if (host.UpFromMuteChecked() && !SoundOn) {
        if (host.FromZeroChecked()) CurrentVolume = MinVolume;
        SetMasterMuteValue(false);  // the output is unmuted before the volume is written
        SoundOn = true;
    }
    VolumeStepUp();
    RefreshIcon(host);
}

void VolumeDownCommand(SoundCommandHost& host) {
    if (CurrentVolume <= MinVolume + VolumeStep) return;
    if (host.DownFromMuteChecked() && !SoundOn) {
        SetMasterMuteValue(false);
        SoundOn = true;
    }
    VolumeStepDown();
    RefreshIcon(host);
}

void ToggleMuteCommand(SoundCommandHost& host) {
    // The icon takes the look of the state being entered before the mixer is written.
    if (SoundOn) {
        host.ShowSoundOffIcon();
    } else {
        host.ShowSoundOnIcon();
    }
    SetMasterMuteValue(SoundOn);
    SoundOn = !SoundOn;
}

}  // namespace sonaro
