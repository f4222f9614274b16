// Clicks on the tray icon and the tray menu with its items.
#include "ui/dpi.h"
#include "ui/language_files.h"
#include "ui/shellUnit.h"
#include "ui/shellUnit2.h"
#include "ui/ui_rules.h"

namespace sonaro {

namespace {

// Shutdown and Reboot of the menu: the program ends whether or not the system then agrees
// to the power request, so everything is let go before asking.
void EndProgramThenPower(TForm1& form, void (TForm1::*powerAction)()) {
    form.Sound.CloseMasterVolume();
    form.RemoveTrayIcon();
    form.FileExitItem1Click();  // only posts the end of the loop: the request below still runs
    (form.*powerAction)();
}

}  // namespace

void TForm1::TrayCallbackMessage(WPARAM wParam, LPARAM lParam) {
    const TrayCallback callback = DecodeTrayCallback(kTrayIconId, wParam, static_cast<uint64_t>(lParam));
    // The shell speaks the version it keeps for the icon, whatever the program last heard.
    trayVersion4_ = callback.version4;
    const uint32_t now = GetTickCount();
    switch (callback.event) {
    case kTraySelect:
    case kTrayKeySelect:
    case kTrayContextMenu:
        if (!callback.version4) break;  // values the first protocol never sends
        switch (trayEcho_.Decide(callback.event, now)) {
        case TrayClick::RunAction:
            NoteKeyboardOpening(callback.event == kTrayKeySelect);
            RunClickAction();
            NoteKeyboardOpening(false);
            break;
        case TrayClick::OpenMenu: PopupTrayMenuAt(LogicalFromPhysical(Handle, {callback.x, callback.y})); break;
        case TrayClick::Nothing: break;
        }
        return;
    case kTrayPopupOpen:
        TrayPopupWanted();
        return;
    default:
        break;
    }
    trayEcho_.NoteMouse(callback.event, now);
    TrayIconMessage(static_cast<LPARAM>(callback.event));
}

void TForm1::RunClickAction() {
    // The four buttons exclude each other, so exactly one of these runs.
    if (RadioButtonOptions.Checked()) RestoreItemClick();
    if (RadioButtonSurMix.Checked()) RunSurroundMixer();
    if (RadioButtonWinVolContr.Checked()) RunWindowsMixerApplet();
    if (RadioButtonKXMixer.Checked()) RunKXMixer();
}

void TForm1::TrayIconMessage(LPARAM mouseMessage) {
    // Mode and action are read afresh at every message: an unapplied change already counts.
    switch (DecideTrayClick(RadioGroup1.ItemIndex(), static_cast<uint32_t>(mouseMessage))) {
    case TrayClick::RunAction:
        RunClickAction();
        break;
    case TrayClick::OpenMenu:
        PopupTrayMenu();
        break;
    case TrayClick::Nothing:
        break;
    }
}

void TForm1::PopupTrayMenu() {
    POINT cursor{};
    GetCursorPos(&cursor);
    PopupTrayMenuAt(cursor);
}

void TForm1::PopupTrayMenuAt(POINT cursor) {
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(Handle);
    // The chosen item arrives as WM_COMMAND once the menu has closed.
    // A language written right to left opens the menu mirrored, its items' texts on the right.
    const UINT layout = RightToLeftChosen() ? TPM_LAYOUTRTL : 0;
    TrackPopupMenu(PopupMenu1.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | layout, cursor.x, cursor.y, 0, Handle, nullptr);
    // Without a message after it, the next menu from the tray may not dismiss when the user
    // clicks elsewhere.
    PostMessageW(Handle, WM_NULL, 0, 0);
}

void TForm1::N4Click() { EndProgramThenPower(*this, &TForm1::ShutdownComputer); }
void TForm1::N3Click() { EndProgramThenPower(*this, &TForm1::RebootComputer); }
void TForm1::N6Click() { ToggleMuteCommand(); }

void TForm1::AboutItem1Click() {
    if (!Form2 || !Form2->Handle) return;
    if (const LanguageFile* file = ChosenLanguageFile()) {
        for (size_t i = 0; i < kAboutTexts.size(); ++i) {
            const std::wstring version[] = {L"" SONARO_VERSION_TEXT};
            Form2->SetText(kAboutTexts[i].target, FormatText(file->Text(AboutKeyIndex(i)), version).c_str());
        }
    } else {
        const Language language = LanguageForIndex(ComboBox1.ItemIndex());
        for (const AboutTextRow& row : kAboutTexts) Form2->SetText(row.target, row.Text(language));
    }
    SetRightToLeft(Form2->Handle, RightToLeftChosen());

    // Drops whatever the options window holds unapplied, the language included.
    ReadParams();
    HideOptionsWindow();

    // Centred on the primary display at every showing, also when already shown.
    RECT frame;
    GetWindowRect(Form2->Handle, &frame);
    const int left = CenteredNotNegative(GetSystemMetrics(SM_CXSCREEN), frame.right - frame.left);
    const int top = CenteredNotNegative(GetSystemMetrics(SM_CYSCREEN), frame.bottom - frame.top);
    SetWindowPos(Form2->Handle, HWND_TOP, left, top, 0, 0, SWP_NOSIZE);
    ShowWindow(Form2->Handle, SW_SHOW);
    SetForegroundWindow(Form2->Handle);
}

}  // namespace sonaro
