// Showing and hiding the options window, Apply, Cancel, the close box and the two change
// handlers that act inside the window.
#include "app/application.h"
#include "ui/program_commands.h"
#include "ui/shellUnit.h"
#include "ui/language_files.h"
#include "ui/shellUnit2.h"
#include "ui/ui_rules.h"

namespace sonaro {

void TForm1::ShowOptionsWindow() {
    MakeMorePage();
    // Fitted before it is placed: rows of tabs make the window taller.
    if (fittingPending_) FitCaptionsToTexts();
    RECT frame;
    GetWindowRect(Handle, &frame);
    const int left = CenteredHalfEven(GetSystemMetrics(SM_CXSCREEN), frame.right - frame.left);
    const int top = CenteredHalfEven(GetSystemMetrics(SM_CYSCREEN), frame.bottom - frame.top);
    SetWindowPos(Handle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    Application.ShowMainForm = true;
    ShowWindow(Application.Handle(), SW_RESTORE);
    ShowWindow(Handle, SW_RESTORE);
    // The child windows are created visible and appear with their parent, so the first
    // show has nothing more to do for them.
    OptionsShownOnce = true;
    PageControlOptions.SetActivePageIndex(0);
    ShowWindow(Handle, SW_SHOW);
    SetForegroundWindow(Handle);
    if (Form2) Form2->Hide();
    FocusTabRow();
}

void TForm1::HideOptionsWindow() {
    Application.ShowMainForm = false;
    ShowWindow(Application.Handle(), SW_HIDE);
    ShowWindow(Handle, SW_HIDE);
    PageControlOptions.SetActivePageIndex(0);
}

void TForm1::RestoreItemClick() { ShowOptionsWindow(); }
void TForm1::OptionsItem1Click() { ShowOptionsWindow(); }

void TForm1::OptionsButtonOkClick() {
    RegisterHotKeys();
    appliedMaxLevel_ = MaxLevelPercent();
    PullBacks.Release();
    WriteParams();  // a failed write ends Apply here; the window stays open
    // A limit lowered below the present level brings it down now; the icon below shows it.
    FormCommandHost host(*this);
    sonaro::KeepUnderMaxLevel(Sound, host);
    RefreshIcon(Sound, host);
    MicrophoneWanted();
    HideOptionsWindow();
}

void TForm1::OptionsButtonCancelClick() {
    const bool levelIcon = CheckBoxLevelIcon.Checked();
    ReadParams();
    // The icon was redrawn when the box was clicked: it goes back with the box.
    if (CheckBoxLevelIcon.Checked() != levelIcon) CheckBoxLevelIconClick();
    MicrophoneWanted();
    HideOptionsWindow();
}

bool TForm1::WMSysCommand(WPARAM command) {
    // The close box, Close of the system menu and Alt+F4 only put the window away; the low
    // four bits of the command are the system's own, so they are masked off.
    if ((command & 0xFFF0) == SC_CLOSE) {
        OptionsButtonCancelClick();
        return true;
    }
    return false;
}

void TForm1::ComboBox1Change() {
    if (ComboBox1.ItemIndex() == 1) {
        SetEnglishInterface();
    } else if (const LanguageFile* file = ChosenLanguageFile()) {
        // The items after the two built in are the language files.
        SetFileInterface(*file);
    } else {
        SetRussianInterface();
    }
}

void TForm1::CheckBox1Click() {
    const bool enabled = CheckBox1.Checked();
    RadioButton1.SetEnabled(enabled);
    RadioButton2.SetEnabled(enabled);
}

}  // namespace sonaro
