#pragma once
// The volume and mute commands and their rules for the muted state.
// The options they consult and the tray refresh come through SoundCommandHost, whose every
// member a host must give, so the rules are unit-tested natively.
#include <cstdint>

#include "sound/volume_math.h"

namespace sonaro {

class MasterVolume;

class SoundCommandHost {
public:
    virtual bool UpFromMuteChecked() = 0;    // CheckBox1
    virtual bool FromZeroChecked() = 0;      // RadioButton1
    virtual bool DownFromMuteChecked() = 0;  // CheckBox2
    virtual void ShowSoundOnIcon() = 0;
    virtual void ShowSoundOffIcon() = 0;
    // The volume step of this command, on the 0..65535 scale.
    virtual uint32_t ChosenVolumeStep() = 0;
    // The volume limit in per cent (MaxLevel), already within 1..100 (100 is no limit).
    virtual int32_t MaxLevelPercent() = 0;

protected:
    ~SoundCommandHost() = default;
};

// The icon's picture after the state of the sound: on or off.
void RefreshIcon(const MasterVolume& sound, SoundCommandHost& host);
void VolumeUpCommand(MasterVolume& sound, SoundCommandHost& host);
void VolumeDownCommand(MasterVolume& sound, SoundCommandHost& host);
void ToggleMuteCommand(MasterVolume& sound, SoundCommandHost& host);
// Sets the volume to a share of the fader's range (0..100 per cent, rounded to the nearest
// value); the muted state stays. Returns the backend's result (0 is success).
uint32_t SetVolumePercentCommand(MasterVolume& sound, SoundCommandHost& host, uint32_t percent);
// Brings a master volume found above the limit down to it; true when it wrote. The caller
// refreshes what shows the level (at start-up the icon is not there yet).
bool KeepUnderMaxLevel(MasterVolume& sound, SoundCommandHost& host);

}  // namespace sonaro
