#include "sound/sound_commands.h"

#include "sound/master_volume.h"
#include "sound/volume_math.h"

namespace sonaro {

namespace {

// The limit is read once per command.
uint32_t LimitOf(const MasterVolume& sound, SoundCommandHost& host) {
    return MaxLevelVolume(host.MaxLevelPercent(), sound.MaxVolume);
}

bool BringUnder(MasterVolume& sound, uint32_t limit) {
    if (sound.CurrentVolume <= limit) return false;
    sound.SetMasterVolume(limit);
    return true;
}

}  // namespace

void RefreshIcon(const MasterVolume& sound, SoundCommandHost& host) {
    if (sound.SoundOn) {
        host.ShowSoundOnIcon();
    } else {
        host.ShowSoundOffIcon();
    }
}

void VolumeUpCommand(MasterVolume& sound, SoundCommandHost& host) {
    const uint32_t step = host.ChosenVolumeStep();
    const uint32_t limit = LimitOf(sound, host);
    // Without a limit the designed rule: nothing within one step of the top. Under one, nothing
    // at the limit (a level found above it is only brought down).
    const bool atTop =
        limit < sound.MaxVolume ? sound.CurrentVolume >= limit : sound.CurrentVolume >= sound.MaxVolume - step;
    if (atTop) {
        if (BringUnder(sound, limit)) RefreshIcon(sound, host);
        return;
    }
    if (host.UpFromMuteChecked() && !sound.SoundOn) {
        if (host.FromZeroChecked()) sound.CurrentVolume = sound.MinVolume;
        sound.SetMasterMuteValue(false);  // the output is unmuted before the volume is written
        sound.SoundOn = true;
    }
    sound.VolumeStepUp(step, limit);
    RefreshIcon(sound, host);
}

void VolumeDownCommand(MasterVolume& sound, SoundCommandHost& host) {
    const uint32_t step = host.ChosenVolumeStep();
    if (sound.CurrentVolume <= sound.MinVolume + step) return;
    if (host.DownFromMuteChecked() && !sound.SoundOn) {
        sound.SetMasterMuteValue(false);
        sound.SoundOn = true;
    }
    sound.VolumeStepDown(step, LimitOf(sound, host));
    RefreshIcon(sound, host);
}

void ToggleMuteCommand(MasterVolume& sound, SoundCommandHost& host) {
    // The icon takes the look of the state being entered before the mixer is written.
    if (sound.SoundOn) {
        host.ShowSoundOffIcon();
    } else {
        host.ShowSoundOnIcon();
    }
    sound.SetMasterMuteValue(sound.SoundOn);
    sound.SoundOn = !sound.SoundOn;
}

uint32_t SetVolumePercentCommand(MasterVolume& sound, SoundCommandHost& host, uint32_t percent) {
    if (percent > 100) percent = 100;
    const uint64_t range = sound.MaxVolume - sound.MinVolume;
    const uint32_t wanted = sound.MinVolume + static_cast<uint32_t>((range * percent + 50) / 100);
    // No command sets the level above the limit.
    const uint32_t limit = LimitOf(sound, host);
    const uint32_t r = sound.SetMasterVolume(wanted < limit ? wanted : limit);
    RefreshIcon(sound, host);
    return r;
}

bool KeepUnderMaxLevel(MasterVolume& sound, SoundCommandHost& host) { return BringUnder(sound, LimitOf(sound, host)); }

}  // namespace sonaro
