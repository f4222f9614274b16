#pragma once
// The one way a command is carried out, whichever way it came (a hot key, the tray menu, the
// command line): each command of the table in hotkeys/commands.h has its function Carry<Id>
// here. The commands take the program's live options and show what changed through
// CommandHost, which the main window's side gives; nothing here includes the user interface.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "hotkeys/commands.h"
#include "sound/front_program.h"
#include "sound/sound_commands.h"

namespace sonaro {

class MasterVolume;
class Microphone;

// What the commands need of the program around them. Through SoundCommandHost: the mute policy
// (CheckBox1, RadioButton1, CheckBox2), the chosen step, the limit as read, and the tray icon's
// look; here the rest of what shows a change, and the window's own actions.
class CommandHost : public SoundCommandHost {
public:
    // CheckBoxAnyPlayer: without a Winamp-class player the track keys go out as media keys.
    virtual bool AnyPlayerChecked() = 0;
    // The display after a master volume command, with the name of a newly chosen output device,
    // or with the limit when it held the level lower than the command asked.
    virtual void ShowLevel(const std::wstring& deviceName, bool limited) = 0;
    // What a microphone command left: nothing without a capture device.
    virtual void ShowMicrophone(std::optional<bool> muted) = 0;
    // What a key of the program in front left.
    virtual void ShowFrontProgram(const FrontProgramResult& result) = 0;
    virtual void RemoveTrayIcon() = 0;
    virtual void ShowOptionsWindow() = 0;
    virtual void Exit() = 0;
    // Gathers the diagnostic report and sends it to the asking copy's window; false when it could not.
    virtual bool SendReport(HWND asker) = 0;

protected:
    ~CommandHost() = default;
};

// Where the commands act.
struct CommandPlace {
    MasterVolume& sound;
    Microphone& mic;
    CommandHost& host;
};

// What a command is given. From a key or the menu no value: the chosen step, or a toggle. From
// the command line the record's value and path.
struct CommandArguments {
    std::optional<int32_t> value;
    std::wstring path;
    // The Winamp-class player a hot key message looked up before anything else, or null.
    HWND player = nullptr;
    // The report's window of the copy that asked for the report (the command's wParam).
    HWND asker = nullptr;
};

// Carries a command out; returns kCommandDone, kCommandLimited (done, the level held at the
// limit) or kCommandCannotDo. A mute switch that refuses a write throws ProgramError, as it does
// for the keys.
int CarryOut(CommandId id, const CommandArguments& arguments, CommandPlace& place);

}  // namespace sonaro
