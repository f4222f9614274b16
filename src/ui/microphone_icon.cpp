// The microphone's side of the main window: the display on its mute key, and its icon
// in the notification area while it is off. The state shown is always the device's own, read
// again whenever its callbacks say something changed.
#include "../res/resource.h"
#include "sys/seams.h"
#include "ui/dpi.h"
#include "ui/shellUnit.h"
#include "ui/tray_tip.h"
#include "ui/ui_rules.h"

namespace sonaro {

namespace {

constexpr int kMicMuteRow = HotKeyRowOf(CommandId::MicMute);
static_assert(kMicMuteRow >= 0);

}  // namespace

void TForm1::ShowMicMuteCommand(std::optional<bool> muted) {
    if (!muted) return;  // no capture device: nothing to say
    ShowMicrophoneState(muted);
    if (!CheckBoxOsd.Checked()) return;
    OsdContent content;
    content.message = *muted ? OsdMicOffText : OsdMicOnText;
    content.pictureId = *muted ? IDI_MIC_OFF : IDI_MIC_ON;
    Osd.Show(content);
}

void TForm1::MicrophoneWanted() {
    // The devices and the key as last applied (or read), not as the page shows them now.
    Mic.Choose(RadioButtonMicAll.Checked() ? MicDevices::AllActive : MicDevices::Defaults);
    const bool wanted = HotKeys.Applied(kMicMuteRow) != 0 || CheckBoxMicIcon.Checked();
    if (!wanted) {
        Mic.Unwatch();
        ShowMicrophoneState(std::nullopt);
        return;
    }
    Mic.Watch();
    ShowMicrophoneState(Mic.Muted());
}

void TForm1::MicrophoneChange(WPARAM what) {
    if (!Mic.Watched()) return;  // a message posted before the watch ended
    if (what == kMicrophoneDevicesChanged) Mic.FollowDefaultDevices();
    ShowMicrophoneState(Mic.Muted());
}

void TForm1::ShowMicrophoneState(std::optional<bool> muted) {
    const bool shown = CheckBoxMicIcon.Checked() && muted.value_or(false);
    if (shown == micIconShown_) return;
    if (shown) {
        micIconShown_ = SendMicIcon(NIM_ADD) != FALSE;
        return;
    }
    micIconShown_ = false;
    NOTIFYICONDATAW record{};
    record.cbSize = NOTIFYICONDATAW_V1_SIZE;
    record.hWnd = Handle;
    record.uID = kMicIconId;
    seams::Tray.NotifyIcon(NIM_DELETE, &record);
}

BOOL TForm1::SendMicIcon(DWORD operation) {
    const int size = TrayPictureSize();
    if (!micIcon_ || size != micIconSize_) {
        micIcon_.reset(LoadProgramIcon(IDI_MIC_OFF, size));
        micIconSize_ = size;
    }
    NOTIFYICONDATAW record{};
    // The first version of the record and of the protocol: the icon's callbacks carry its
    // identifier in wParam, which tells them from the main icon's.
    record.cbSize = NOTIFYICONDATAW_V1_SIZE;
    record.hWnd = Handle;
    record.uID = kMicIconId;
    record.uFlags = NIF_MESSAGE | NIF_TIP | NIF_ICON;
    record.uCallbackMessage = WM_TRAYICON;
    record.hIcon = micIcon_.get();
    CopyTip(record.szTip, 64, MicOffTip);
    return seams::Tray.NotifyIcon(operation, &record);
}

void TForm1::RefreshMicIcon() {
    if (micIconShown_ && !SendMicIcon(NIM_MODIFY)) SendMicIcon(NIM_ADD);
}

void TForm1::MicIconMessage(LPARAM mouseMessage) {
    if (mouseMessage != WM_LBUTTONUP) return;
    const std::optional<bool> muted = Mic.SetMuted(false);
    // Without a capture device any more, the icon has nothing left to show.
    ShowMicrophoneState(muted);
}

}  // namespace sonaro
