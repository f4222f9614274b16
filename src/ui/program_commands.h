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
    bool SendReport(HWND asker) override;

private:
    TForm1& form_;
};

// Carries a command out for the main window, whichever way it came (hot key, tray menu,
// command line); returns kCommandDone, kCommandLimited or kCommandCannotDo. Being the program's
// own command, it releases the brake on pulling the level back to the limit.
int CarryOutCommand(TForm1& form, CommandId id, const CommandArguments& arguments = {});

// Checks what WM_COPYDATA brought (nothing of it is trusted) and carries out a valid command;
// `sender` is the asking copy's window for the report's text.
LRESULT ReceiveProgramCommand(TForm1& form, WPARAM sender, LPARAM copyData);

// Carries out a checked command; returns kCommandDone, kCommandLimited or kCommandCannotDo.
int RunProgramCommand(TForm1& form, const CommandRecord& record, HWND asker = nullptr);

// The diagnostic report (UTF-8 with its byte order mark, one "key: value" line each) sent to
// the report window of another process, which writes it. Nothing here opens a file.
bool SendDiagnoseReport(TForm1& form, HWND asker);

}  // namespace sonaro
