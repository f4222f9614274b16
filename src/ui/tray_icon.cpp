// The program's one icon in the notification area, its looks and its tip. With the level
// pictures the icon shows the band of the level (muted, 0 %, low, middle, high); without them the
// two designed looks, sound on and sound off.

#include "sys/seams.h"
#include "ui/dpi.h"
#include "ui/language_files.h"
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

void TForm1::LoadTrayPictures(int size) {
    for (int band = 0; band < kLevelBandCount; ++band) {
        trayPictures_[band].reset(LoadProgramIcon(LevelPictureId(static_cast<LevelBand>(band)), size));
    }
    trayPictureSize_ = size;
    traySentPicture_ = nullptr;  // the shell's copy is of an older picture
}

HICON TForm1::TrayPicture(bool soundOnLook) const {
    const LevelBand band = !CheckBoxLevelIcon.Checked() ? (soundOnLook ? LevelBand::High : LevelBand::Muted)
                                                        : BandForLevel(soundOnLook, Sound.CurrentVolume, Sound.MaxVolume);
    return trayPictures_[static_cast<int>(band)].get();
}

void TForm1::RefreshTrayIcon(DWORD operation, bool soundOnLook) {
    trayIconSoundOnLook_ = soundOnLook;
    if (const LanguageFile* file = ChosenLanguageFile()) {
        Hint = TrayTipText(*file, CheckBox3.Checked(), soundOnLook, Sound.CurrentVolume, Sound.MaxVolume);
    } else {
        Hint = TrayTipText(LanguageForIndex(ComboBox1.ItemIndex()), CheckBox3.Checked(), soundOnLook,
                           Sound.CurrentVolume, Sound.MaxVolume);
    }
    if (operation == NIM_ADD) trayIconWanted_ = true;
    const BOOL done = SendTrayIcon(operation);
    // A modify fails when the icon is gone (the taskbar went away and came back before we
    // heard of it): put it back.
    if (!done && operation == NIM_MODIFY && trayIconWanted_) SendTrayIcon(NIM_ADD);
}

BOOL TForm1::SendTrayIcon(DWORD operation) {
    NOTIFYICONDATAW record = TrayRecord(Handle);
    record.uFlags = NIF_MESSAGE | NIF_TIP;
    record.uCallbackMessage = WM_TRAYICON;
    record.hIcon = TrayPicture(trayIconSoundOnLook_);
    // A step within a band does not send the same picture again (the shell would redraw it).
    if (operation == NIM_ADD || record.hIcon != traySentPicture_) record.uFlags |= NIF_ICON;
    // Version 4 hides the standard tip unless asked for it, in a record large enough to hold
    // the flag (the tip keeps its designed bound of 64 characters).
    if (trayVersion4_ && operation == NIM_MODIFY) {
        record.cbSize = sizeof record;
        record.uFlags |= NIF_SHOWTIP;
    }
    CopyTip(record.szTip, 64, Hint);
    const BOOL done = seams::Tray.NotifyIcon(operation, &record);
    if (!done) seams::NoteFailure(operation == NIM_ADD ? "Shell_NotifyIcon add" : "Shell_NotifyIcon modify", GetLastError());
    if (done) traySentPicture_ = record.hIcon;
    if (done && (record.uFlags & NIF_SHOWTIP)) trayTipFlagSent_ = true;
    if (done && operation == NIM_ADD) SetTrayVersion();
    return done;
}

void TForm1::SetTrayVersion() {
    // The version is part of the larger record; the shell keeps it for the icon until it is
    // removed, so every add asks again. Without it the first protocol stays.
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof record;
    record.hWnd = Handle;
    record.uID = kTrayIconId;
    record.uVersion = NOTIFYICON_VERSION_4;
    trayVersion4_ = seams::Tray.SetVersion(NIM_SETVERSION, &record) != FALSE;
    trayTipFlagSent_ = false;
    // The standard tip from the first hover on.
    if (trayVersion4_) SendTrayIcon(NIM_MODIFY);
}

void TForm1::TrayPopupWanted() {
    // Under version 4 the shell asks for a pop-up of the program's own where its standard tip
    // is not wanted. The flag goes right after the version; when that did not reach the shell
    // (or the version was learnt from a callback), the first hover asks for it here.
    if (trayVersion4_ && !trayTipFlagSent_ && trayIconWanted_) SendTrayIcon(NIM_MODIFY);
}

// In the look of SoundOn: sound on at start-up, unless the device's own mute says otherwise.
void TForm1::AddTrayIcon() { RefreshTrayIcon(NIM_ADD, Sound.SoundOn); }
void TForm1::ShowSoundOnIcon() { RefreshTrayIcon(NIM_MODIFY, true); }
void TForm1::ShowSoundOffIcon() { RefreshTrayIcon(NIM_MODIFY, false); }

void TForm1::CheckBoxLevelIconClick() {
    if (trayIconWanted_) RefreshTrayIcon(NIM_MODIFY, trayIconSoundOnLook_);
}

void TForm1::TrayScalingChanged() {
    const int size = TrayPictureSize();
    if (size == trayPictureSize_) return;
    LoadTrayPictures(size);
    if (trayIconWanted_) RefreshTrayIcon(NIM_MODIFY, trayIconSoundOnLook_);
    RefreshMicIcon();
}

void TForm1::RemoveTrayIcon() {
    // Removed on purpose (exit, power action): a new taskbar does not bring it back.
    trayIconWanted_ = false;
    trayVersion4_ = false;
    traySentPicture_ = nullptr;
    NOTIFYICONDATAW record = TrayRecord(Handle);
    seams::Tray.NotifyIcon(NIM_DELETE, &record);
}

void TForm1::TaskbarCreated() {
    // The taskbar was created anew (Explorer restarted, or it did not exist yet when the
    // program started): add the icon again in its current look, with the tip it had.
    trayVersion4_ = false;
    if (trayIconWanted_ && !SendTrayIcon(NIM_ADD)) {
        // The add fails when the icon is still there: the shell announces a new taskbar also
        // when the primary display's scaling changes, and a command may have added the icon
        // again before the announcement came. Bring it to its current look and ask for
        // version 4 again.
        SendTrayIcon(NIM_MODIFY);
        SetTrayVersion();
    }
    // The microphone's icon stands beside it, as before; still there, it is brought up to date.
    if (micIconShown_ && !SendMicIcon(NIM_ADD)) SendMicIcon(NIM_MODIFY);
    // A new taskbar comes with a new log-on or a restarted shell, when programs started with it
    // may have let go of a combination they took first: the refused rows are tried again.
    HotKeys.RegisterRefused();
    ShowTakenRows();
}

}  // namespace sonaro
