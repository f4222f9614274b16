#include "sound/sound_commands.h"

#include "sound/master_volume.h"
#include "sound/volume_math.h"
#include "sys/failure_ring.h"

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

bool VolumeUpCommand(MasterVolume& sound, SoundCommandHost& host) {
    const uint32_t step = host.ChosenVolumeStep();
    const uint32_t limit = LimitOf(sound, host);
    // Without a limit the designed rule: nothing within one step of the top. Under one, nothing
    // at the limit (a level found above it is only brought down).
    const bool atTop =
        limit < sound.MaxVolume ? sound.CurrentVolume >= limit : sound.CurrentVolume >= sound.MaxVolume - step;
    if (atTop) {
        if (BringUnder(sound, limit)) RefreshIcon(sound, host);
        return limit < sound.MaxVolume;
    }
    if (host.UpFromMuteChecked() && !sound.SoundOn) {
        if (host.FromZeroChecked()) sound.CurrentVolume = sound.MinVolume;
        sound.SetMasterMuteValue(false);  // the output is unmuted before the volume is written
        sound.SoundOn = true;
    }
    const bool limited = SteppedUp(sound.CurrentVolume, sound.MaxVolume, step) > limit;
    sound.VolumeStepUp(step, limit);
    RefreshIcon(sound, host);
    return limited;
}

bool VolumeDownCommand(MasterVolume& sound, SoundCommandHost& host) {
    const uint32_t step = host.ChosenVolumeStep();
    if (sound.CurrentVolume <= sound.MinVolume + step) return false;
    if (host.DownFromMuteChecked() && !sound.SoundOn) {
        sound.SetMasterMuteValue(false);
        sound.SoundOn = true;
    }
    // A level found above the limit goes down to the limit, which may be more than a step.
    const uint32_t limit = LimitOf(sound, host);
    const bool limited = SteppedDown(sound.CurrentVolume, sound.MinVolume, step) > limit;
    sound.VolumeStepDown(step, limit);
    RefreshIcon(sound, host);
    return limited;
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

uint32_t SetVolumePercentCommand(MasterVolume& sound, SoundCommandHost& host, uint32_t percent, bool& limited) {
    if (percent > 100) percent = 100;
    const uint64_t range = sound.MaxVolume - sound.MinVolume;
    const uint32_t wanted = sound.MinVolume + static_cast<uint32_t>((range * percent + 50) / 100);
    // No command sets the level above the limit.
    const uint32_t limit = LimitOf(sound, host);
    // Asked in whole per cent, as the limit is: "/volume 50" under 50 % is not cut.
    limited = wanted > limit && percent * VolumeStep > limit;
    const uint32_t r = sound.SetMasterVolume(wanted < limit ? wanted : limit);
    RefreshIcon(sound, host);
    return r;
}

bool KeepUnderMaxLevel(MasterVolume& sound, SoundCommandHost& host) { return BringUnder(sound, LimitOf(sound, host)); }

PullBackBrake::Answer PullBackBrake::Ask(uint64_t now) noexcept {
    if (stopped_) return Answer::Stopped;
    if (count_ == kPullBacks && now - times_[next_] < kWindowMs) {
        stopped_ = true;
        return Answer::Stop;
    }
    times_[next_] = now;
    next_ = (next_ + 1) % kPullBacks;
    if (count_ < kPullBacks) ++count_;
    return Answer::Pull;
}

bool PullBackUnderMaxLevel(MasterVolume& sound, SoundCommandHost& host, PullBackBrake& brake, uint64_t now) {
    if (sound.CurrentVolume <= LimitOf(sound, host)) return false;
    const PullBackBrake::Answer answer = brake.Ask(now);
    if (answer == PullBackBrake::Answer::Stop) {
        RecentFailures.Note("volume limit pull-backs stopped", 0, now);
    }
    return answer == PullBackBrake::Answer::Pull && KeepUnderMaxLevel(sound, host);
}

}  // namespace sonaro
