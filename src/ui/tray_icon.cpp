// The program's one icon in the notification area, its two looks and its tip.

#include "sys/seams.h"
#include "ui/language_tables.h"
#include "ui/shellUnit.h"
#include "ui/tray_tip.h"

namespace sonaro {

namespace {

NOTIFYICONDATAW TrayRecord(HWND owner) {
    NOTIFYICONDATAW record{};
    // The first version of the record: its tip field holds 64 characters.
    record.cbSize = NOTIFYICONDATAW_V1_SIZE;
    record.hWnd = owner;
    record.uID = kTrayIconId;
    return record;
}

}  // namespace

void TForm1::RefreshTrayIcon(DWORD operation, bool soundOnLook) {
    trayIconSoundOnLook_ = soundOnLook;
    Hint = TrayTipText(LanguageForIndex(ComboBox1.ItemIndex()), CheckBox3.Checked(), soundOnLook, Sound.CurrentVolume,
                       Sound.MaxVolume);
    if (operation == NIM_ADD) trayIconWanted_ = true;
    const BOOL done = SendTrayIcon(operation);
    // A modify fails when the icon is gone (the taskbar went away and came back before we
    // heard of it): put it back.
    if (!done && operation == NIM_MODIFY && trayIconWanted_) SendTrayIcon(NIM_ADD);
}

BOOL TForm1::SendTrayIcon(DWORD operation) {
    NOTIFYICONDATAW record = TrayRecord(Handle);
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = WM_TRAYICON;
    record.hIcon = trayIconSoundOnLook_ ? soundOnSmall_.get() : soundOffSmall_.get();
    CopyTip(record.szTip, 64, Hint);
    return seams::Tray.NotifyIcon(operation, &record);
}

void TForm1::AddTrayIcon() { RefreshTrayIcon(NIM_ADD, true); }
void TForm1::ShowSoundOnIcon() { RefreshTrayIcon(NIM_MODIFY, true); }
void TForm1::ShowSoundOffIcon() { RefreshTrayIcon(NIM_MODIFY, false); }

void TForm1::RemoveTrayIcon() {
    // Removed on purpose (exit, power action): a new taskbar does not bring it back.
    trayIconWanted_ = false;
    NOTIFYICONDATAW record = TrayRecord(Handle);
    seams::Tray.NotifyIcon(NIM_DELETE, &record);
}

void TForm1::TaskbarCreated() {
    // The taskbar was created anew (Explorer restarted, or it did not exist yet when the
    // program started): add the icon again in its current look, with the tip it had.
    if (trayIconWanted_) SendTrayIcon(NIM_ADD);
}

}  // namespace sonaro
