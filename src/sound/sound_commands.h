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
// The volume keys; true when the limit left the level lower than the key would have set it.
bool VolumeUpCommand(MasterVolume& sound, SoundCommandHost& host);
bool VolumeDownCommand(MasterVolume& sound, SoundCommandHost& host);
void ToggleMuteCommand(MasterVolume& sound, SoundCommandHost& host);
// Sets the volume to a share of the fader's range (0..100 per cent, rounded to the nearest
// value); the muted state stays. Returns the backend's result (0 is success); `limited` tells
// whether the limit set less than was asked.
uint32_t SetVolumePercentCommand(MasterVolume& sound, SoundCommandHost& host, uint32_t percent, bool& limited);
// Brings a master volume found above the limit down to it; true when it wrote. The caller
// refreshes what shows the level (at start-up the icon is not there yet).
bool KeepUnderMaxLevel(MasterVolume& sound, SoundCommandHost& host);

// Another program that sets the level, or a headset that syncs its own, would write against the
// pull-back to the limit without end: after kPullBacks pull-backs within kWindowMs the next is
// refused, and none is made until the program's own next command releases the brake.
class PullBackBrake {
public:
    static constexpr int kPullBacks = 5;
    static constexpr uint64_t kWindowMs = 1000;
    enum class Answer : uint8_t { Pull, Stop, Stopped };
    // Whether a pull-back may be made at `now` (milliseconds, any steady clock); Pull counts it.
    // Stop is the one refusal that engages the brake, Stopped every one after it.
    Answer Ask(uint64_t now) noexcept;
    void Release() noexcept { *this = PullBackBrake(); }

private:
    uint64_t times_[kPullBacks] = {};  // the last pull-backs, oldest at next_ once all are taken
    int next_ = 0, count_ = 0;
    bool stopped_ = false;
};

// An outside change left the level above the limit: it is brought down unless the brake refuses;
// the refusal that engages the brake is noted among the failures the report lists.
bool PullBackUnderMaxLevel(MasterVolume& sound, SoundCommandHost& host, PullBackBrake& brake, uint64_t now);

}  // namespace sonaro
