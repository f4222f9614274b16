#pragma once
// The running copy's side of the command line: a command that arrives from another copy
// (WM_COPYDATA carrying a CommandRecord), or the one this copy was started with, carried out
// as the keys and menu would; and the diagnostic report.
#include <windows.h>

#include <string>

#include "app/command_dispatch.h"
#include "app/command_line.h"

namespace sonaro {

class TForm1;

// The main window as the commands' host: its controls are the live options, its icon and
// display show what changed.
class FormCommandHost final : public CommandHost {
public:
    explicit FormCommandHost(TForm1& form) : form_(form) {}
    bool UpFromMuteChecked() override;
    bool FromZeroChecked() override;
    bool DownFromMuteChecked() override;
    void ShowSoundOnIcon() override;
    void ShowSoundOffIcon() override;
    uint32_t ChosenVolumeStep() override;
    int32_t MaxLevelPercent() override;
    bool AnyPlayerChecked() override;
    void ShowLevel(const std::wstring& deviceName, bool limited) override;
    void ShowMicrophone(std::optional<bool> muted) override;
    void ShowFrontProgram(const FrontProgramResult& result) override;
    void RemoveTrayIcon() override;
    void ShowOptionsWindow() override;
    void Exit() override;
    bool WriteReport(const std::wstring& path) override;

private:
    TForm1& form_;
};

// Carries a command out for the main window, whichever way it came (hot key, tray menu,
// command line); returns kCommandDone, kCommandLimited or kCommandCannotDo. Being the program's
// own command, it releases the brake on pulling the level back to the limit.
int CarryOutCommand(TForm1& form, CommandId id, const CommandArguments& arguments = {});

// Checks what WM_COPYDATA brought (nothing of it is trusted) and carries out a valid command.
LRESULT ReceiveProgramCommand(TForm1& form, LPARAM copyData);

// Carries out a checked command; returns kCommandDone, kCommandLimited or kCommandCannotDo.
int RunProgramCommand(TForm1& form, const CommandRecord& record);

// Writes the diagnostic report (UTF-8, one "key: value" line each) to a file.
bool WriteDiagnoseReport(TForm1& form, const std::wstring& path);

}  // namespace sonaro
