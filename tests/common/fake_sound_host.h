#pragma once
// The options the volume commands consult (CheckBox1, RadioButton1, CheckBox2, the step and the
// limit) as plain values, and the icon's refreshes told to a log when one is given. No Windows
// header: shared by the native and the Windows tests.
#include <cstdint>
#include <string>
#include <vector>

#include "sound/master_volume.h"
#include "sound/sound_commands.h"
#include "sound/volume_math.h"

namespace sonaro::testing {

struct FakeSoundHost final : SoundCommandHost {
    bool checkBox1 = false, radioButton1 = false, checkBox2 = false;
    uint32_t step = VolumeStep;
    int32_t maxLevel = kNoMaxLevelPercent;
    // Where "icon on @volume" and "icon off @volume" go, with the volume of this sound.
    std::vector<std::string>* log = nullptr;
    const MasterVolume* sound = nullptr;

    bool UpFromMuteChecked() override { return checkBox1; }
    bool FromZeroChecked() override { return radioButton1; }
    bool DownFromMuteChecked() override { return checkBox2; }
    uint32_t ChosenVolumeStep() override { return step; }
    int32_t MaxLevelPercent() override { return maxLevel; }
    void ShowSoundOnIcon() override { Note("icon on @"); }
    void ShowSoundOffIcon() override { Note("icon off @"); }

private:
    void Note(const char* what) {
        if (log) log->push_back(what + std::to_string(sound ? sound->CurrentVolume : 0));
    }
};

}  // namespace sonaro::testing
