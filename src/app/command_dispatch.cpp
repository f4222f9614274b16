#include "app/command_dispatch.h"

#include "app/command_line.h"
#include "hotkeys/hotkey_code.h"
#include "hotkeys/hotkeys.h"
#include "sound/front_program_audio.h"
#include "sound/master_volume.h"
#include "sound/microphone.h"
#include "sound/output_devices.h"

namespace sonaro {

namespace {

int Done(bool done) { return done ? kCommandDone : kCommandCannotDo; }

// A switch as given: nothing (a key, the menu) toggles.
CommandSwitch Wanted(const CommandArguments& arguments) {
    return arguments.value ? static_cast<CommandSwitch>(*arguments.value) : CommandSwitch::Toggle;
}

// The volume keys' rules with the step the command line names instead of the chosen one.
class StepHost final : public SoundCommandHost {
public:
    StepHost(CommandHost& host, uint32_t step) : host_(host), step_(step) {}
    bool UpFromMuteChecked() override { return host_.UpFromMuteChecked(); }
    bool FromZeroChecked() override { return host_.FromZeroChecked(); }
    bool DownFromMuteChecked() override { return host_.DownFromMuteChecked(); }
    void ShowSoundOnIcon() override { host_.ShowSoundOnIcon(); }
    void ShowSoundOffIcon() override { host_.ShowSoundOffIcon(); }
    uint32_t ChosenVolumeStep() override { return step_; }
    int32_t MaxLevelPercent() override { return host_.MaxLevelPercent(); }

private:
    CommandHost& host_;
    uint32_t step_;
};

// Each master volume command shows the level it leaves, also when it could not move it further,
// and says when the limit held it lower than asked.
int ShowLevelDone(CommandPlace& place, bool limited) {
    place.host.ShowLevel({}, limited);
    return limited ? kCommandLimited : kCommandDone;
}

template <bool (*Command)(MasterVolume&, SoundCommandHost&)>
int CarryVolumeStep(const CommandArguments& arguments, CommandPlace& place) {
    StepHost host(place.host, arguments.value ? static_cast<uint32_t>(*arguments.value) * VolumeStep
                                              : place.host.ChosenVolumeStep());
    return ShowLevelDone(place, Command(place.sound, host));
}

int CarrySetVolume(const CommandArguments& arguments, CommandPlace& place) {
    bool limited = false;
    const uint32_t r =
        SetVolumePercentCommand(place.sound, place.host, static_cast<uint32_t>(arguments.value.value_or(0)), limited);
    const int done = ShowLevelDone(place, limited && r == 0);
    return r == 0 ? done : kCommandCannotDo;
}

int CarryVolumeUp(const CommandArguments& arguments, CommandPlace& place) {
    return CarryVolumeStep<VolumeUpCommand>(arguments, place);
}

int CarryVolumeDown(const CommandArguments& arguments, CommandPlace& place) {
    return CarryVolumeStep<VolumeDownCommand>(arguments, place);
}

int CarryMute(const CommandArguments& arguments, CommandPlace& place) {
    // SoundOn is the program's belief: "on" mutes when it believes the sound is on.
    const CommandSwitch wanted = Wanted(arguments);
    if (wanted == CommandSwitch::Toggle || (wanted == CommandSwitch::On) == place.sound.SoundOn) {
        ToggleMuteCommand(place.sound, place.host);
        place.host.ShowLevel({}, false);
    }
    return kCommandDone;
}

int CarryMicMute(const CommandArguments& arguments, CommandPlace& place) {
    // "on" is the microphone muted, as for the sound.
    const CommandSwitch wanted = Wanted(arguments);
    const std::optional<bool> muted =
        MicMuteCommand(place.mic, wanted == CommandSwitch::Toggle ? std::nullopt : std::optional(wanted == CommandSwitch::On));
    place.host.ShowMicrophone(muted);
    return Done(muted.has_value());
}

int CarryNextDevice(const CommandArguments&, CommandPlace& place) {
    std::wstring name;
    if (!SwitchToNextOutputDevice(name)) return kCommandCannotDo;
    place.host.ShowLevel(name, false);
    return kCommandDone;
}

int CarryOptions(const CommandArguments&, CommandPlace& place) {
    place.host.ShowOptionsWindow();
    return kCommandDone;
}

int CarryExit(const CommandArguments&, CommandPlace& place) {
    place.host.Exit();
    return kCommandDone;
}

int CarryDiagnose(const CommandArguments& arguments, CommandPlace& place) {
    return Done(place.host.SendReport(arguments.asker));
}

// The power action may be refused: the program then stays, hot keys and all, but without its
// icon and with the mixer closed.
template <void (*PowerAction)()>
int CarryPower(const CommandArguments&, CommandPlace& place) {
    place.sound.CloseMasterVolume();
    place.host.RemoveTrayIcon();
    PowerAction();
    return kCommandDone;
}

int CarryReboot(const CommandArguments& arguments, CommandPlace& place) {
    return CarryPower<RebootComputer>(arguments, place);
}

int CarryShutDown(const CommandArguments& arguments, CommandPlace& place) {
    return CarryPower<ShutdownComputer>(arguments, place);
}

// With a Winamp-class player exactly its own command goes to it. Without one the keys reach
// whichever player holds the system's media session, as the keys of a multimedia keyboard
// would, if the user wants that.
template <uint32_t PlayerCommand, uint16_t MediaKey>
int CarryTrack(const CommandArguments& arguments, CommandPlace& place) {
    if (arguments.player) {
        SendPlayerCommand(arguments.player, PlayerCommand);
    } else if (place.host.AnyPlayerChecked()) {
        SendMediaKey(MediaKey);
    }
    return kCommandDone;
}

int CarryWinampNext(const CommandArguments& arguments, CommandPlace& place) {
    return CarryTrack<kWinampNextTrack, kVkMediaNextTrack>(arguments, place);
}

int CarryWinampPrev(const CommandArguments& arguments, CommandPlace& place) {
    return CarryTrack<kWinampPrevTrack, kVkMediaPrevTrack>(arguments, place);
}

int CarryPlayPause(const CommandArguments& arguments, CommandPlace& place) {
    return CarryTrack<kWinampPause, kVkMediaPlayPause>(arguments, place);
}

// The program in front: its own sessions, found when the key is pressed, change by the chosen
// step; the master volume and the tray icon stay as they are.
int CarryFrontProgram(CommandPlace& place, int direction) {
    SystemFrontProgramAudio system;
    const int32_t step = static_cast<int32_t>(place.host.ChosenVolumeStep()) * direction;
    place.host.ShowFrontProgram(ChangeFrontProgram(system, {step}));
    return kCommandDone;
}

int CarryFrontVolumeUp(const CommandArguments&, CommandPlace& place) { return CarryFrontProgram(place, 1); }
int CarryFrontVolumeDown(const CommandArguments&, CommandPlace& place) { return CarryFrontProgram(place, -1); }
int CarryFrontMute(const CommandArguments&, CommandPlace& place) { return CarryFrontProgram(place, 0); }

using CarryFunction = int (*)(const CommandArguments&, CommandPlace&);

// One function per row of the command table, in its order.
constexpr CarryFunction kCarry[] = {
#define SONARO_COMMAND_CARRY(id, number, wire, name, value, usage, cannotDo) &Carry##id,
    SONARO_COMMANDS(SONARO_COMMAND_CARRY)
#undef SONARO_COMMAND_CARRY
};
static_assert(std::size(kCarry) == std::size(kCommands));

}  // namespace

int CarryOut(CommandId id, const CommandArguments& arguments, CommandPlace& place) {
    for (int i = 0; i < kCommandCount; ++i) {
        if (kCommands[i].id == id) return kCarry[i](arguments, place);
    }
    return kCommandCannotDo;
}

}  // namespace sonaro
