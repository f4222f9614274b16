// Sleep, lock and remote sessions. After a resume from sleep or a return to the session (an
// unlock, a console or remote connection), the system may have dropped the program's hot keys,
// the shell may have lost its icon, and the output device may have been replaced: each comes
// back here. Only the system's notifications drive this; nothing polls.
#include "ui/program_commands.h"
#include "ui/shellUnit.h"  // windows.h first

#include <wtsapi32.h>

#include "sys/seams.h"

namespace sonaro {

namespace {

bool IsReturnToSession(UINT msg, WPARAM event) {
    if (msg == WM_POWERBROADCAST) {
        // Every resume brings the automatic one; the other follows when a user is there to see it.
        return event == PBT_APMRESUMEAUTOMATIC || event == PBT_APMRESUMESUSPEND;
    }
    return event == WTS_SESSION_UNLOCK || event == WTS_CONSOLE_CONNECT || event == WTS_REMOTE_CONNECT;
}

}  // namespace

void TForm1::WatchSessionEvents() {
    // Power notifications reach every top-level window; session changes only windows that ask.
    // Without them (no terminal services yet, say) the program runs on as before.
    sessionWanted_ = true;
    if (!sessionWatched_) sessionWatched_ = seams::Session.RegisterNotification(Handle, NOTIFY_FOR_THIS_SESSION);
}

void TForm1::WatchSessionEventsAgain(UINT msg) {
    if (!sessionWanted_ || sessionWatched_) return;
    // At an early autostart the terminal service may not be up yet (the request fails with
    // RPC_S_INVALID_BINDING): it is made again on the messages the program receives anyway,
    // until it is granted. The program has no timer to poll with, by design.
    switch (msg) {
    case WM_HOTKEY:
    case WM_TRAYICON:
    case WM_POWERBROADCAST:
    case WM_DEVICECHANGE:
    case WM_DISPLAYCHANGE:
        break;
    default:
        if (msg != taskbarCreatedMessage_ || msg == 0) return;
    }
    WatchSessionEvents();
}

void TForm1::StopWatchingSessionEvents() {
    sessionWanted_ = false;
    if (!sessionWatched_) return;
    seams::Session.UnregisterNotification(Handle);
    sessionWatched_ = false;
}

void TForm1::SessionEvent(UINT msg, WPARAM event) {
    if (IsReturnToSession(msg, event)) SessionResumed();
}

void TForm1::SessionResumed() {
    // The device first, so that the tip refreshed below shows the volume (and the device's own
    // mute) read from it.
    const bool wasOn = Sound.SoundOn;
    Sound.MasterVolumeResumed();
    if (Sound.SoundOn != wasOn) trayIconSoundOnLook_ = Sound.SoundOn;
    FormCommandHost host(*this);
    sonaro::KeepUnderMaxLevel(Sound, host);
    // Withdrawn and registered again with the combinations last applied, none held twice; a
    // combination another program took meanwhile is marked as at start-up.
    HotKeys.RegisterAgain();
    ShowTakenRows();
    // A modify that fails because the shell lost the icon adds it again; an icon removed on
    // purpose (exit, power action) stays away.
    if (trayIconWanted_) RefreshTrayIcon(NIM_MODIFY, trayIconSoundOnLook_);
}

}  // namespace sonaro
