// Global hot keys: registration, release, suspension while a combination is being edited, and
// dispatch to the sound commands, the power actions and the media player.
#include "ui/shellUnit.h"  // windows.h first

#include <commctrl.h>

#include "hotkeys/hotkeys.h"
#include "sound/master_volume.h"
#include "sys/seams.h"

namespace sonaro {

std::array<uint32_t, kHotKeyRowCount> HotKeyIds{};

namespace {

constexpr UINT_PTR kFieldWatchId = 1;

bool IsHotKeyField(TForm1& form, HWND window) {
    if (!window) return false;
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (form.HotKeyField(row).Handle == window) return true;
    }
    return false;
}

// The hot key fields send their parent no focus notifications, so they are watched here.
// While one of them has the focus the program's own combinations are withdrawn: pressing the
// current restart combination to change it must reach the field, not restart the computer.
LRESULT CALLBACK HotKeyFieldProc(HWND field, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto& form = *reinterpret_cast<TForm1*>(data);
    switch (msg) {
    case WM_SETFOCUS:
        form.SuspendHotKeys();
        break;
    case WM_KILLFOCUS:
        // Moving on to the next field keeps them withdrawn.
        if (!IsHotKeyField(form, reinterpret_cast<HWND>(wParam))) form.ResumeHotKeys();
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, HotKeyFieldProc, kFieldWatchId);
        break;
    default:
        break;
    }
    return DefSubclassProc(field, msg, wParam, lParam);
}

// Gives back the row's combination, if the window holds one.
void Withdraw(HWND window, int row, bool& registered) {
    if (!registered) return;
    seams::HotKeys.Unregister(window, static_cast<int>(HotKeyIds[row]));
    registered = false;
}

}  // namespace

void TForm1::WatchHotKeyFieldFocus() {
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        SetWindowSubclass(HotKeyField(row).Handle, HotKeyFieldProc, kFieldWatchId, reinterpret_cast<DWORD_PTR>(this));
    }
}

bool TForm1::RegisterHotKeyRow(int row, uint16_t code) {
    // One atom reference per row for the whole run: the same name keeps the same value, so the
    // identifier stays put however often the row is registered again.
    if (!hotKeyAtomHeld_[row]) {
        const ATOM atom = seams::HotKeys.AddAtom(kHotKeyRows[row].atomName);
        hotKeyAtomHeld_[row] = atom != 0;
        HotKeyIds[row] = atom;
    }
    Withdraw(Handle, row, hotKeyRegistered_[row]);
    hotKeyApplied_[row] = code;
    // Without an atom the row has no identifier of its own to be told apart by; a code without
    // a key is no combination; while a field is being edited the row waits for ResumeHotKeys.
    const HotKeyRegistration r = RegistrationForCode(code);
    if (!hotKeyAtomHeld_[row] || r.key == 0 || hotKeysSuspended_) return false;
    hotKeyRegistered_[row] = seams::HotKeys.Register(Handle, static_cast<int>(HotKeyIds[row]), r.modifiers, r.key);
    return hotKeyRegistered_[row];
}

void TForm1::RegisterHotKeys() {
    // Everything is withdrawn before anything is taken, so that rows may trade combinations;
    // of two rows given the same combination the earlier keeps it.
    for (int row = 0; row < kHotKeyRowCount; ++row) Withdraw(Handle, row, hotKeyRegistered_[row]);
    for (int row = 0; row < kHotKeyRowCount; ++row) RegisterHotKeyRow(row, HotKeyField(row).HotKey());
}

void TForm1::ReleaseHotKeys() {
    // Only what is still held is given back, so the exit routine may run any number of times
    // without deleting an atom reference that belongs to someone else.
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        Withdraw(Handle, row, hotKeyRegistered_[row]);
        if (hotKeyAtomHeld_[row]) {
            seams::HotKeys.DeleteAtom(static_cast<ATOM>(HotKeyIds[row] & 0xFFFFu));
            hotKeyAtomHeld_[row] = false;
        }
    }
    hotKeysSuspended_ = false;
}

void TForm1::SuspendHotKeys() {
    if (hotKeysSuspended_) return;
    hotKeysSuspended_ = true;
    for (int row = 0; row < kHotKeyRowCount; ++row) Withdraw(Handle, row, hotKeyRegistered_[row]);
}

void TForm1::ResumeHotKeys() {
    if (!hotKeysSuspended_) return;
    hotKeysSuspended_ = false;
    // The combinations last applied come back, not what the fields show now: a hot key only
    // changes on Apply. Rows released by the exit routine hold no atom and stay away.
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (hotKeyAtomHeld_[row]) RegisterHotKeyRow(row, hotKeyApplied_[row]);
    }
}

void TForm1::WMHotKey(WPARAM id) {
    const HWND player = seams::Player.FindWindow(kPlayerWindowClass, nullptr);
    // A track command waits for the player to handle it, but a hung player must not freeze
    // the program: the send gives up after a bound.
    auto sendToPlayer = [player](WPARAM command) {
        if (!player) return;
        DWORD_PTR answer = 0;
        seams::Player.SendMessageTimeout(player, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, kPlayerSendTimeoutMs,
                                         &answer);
    };
    // Every row is compared, none skipped once one matched. An identifier of 0 belongs to no
    // row (atoms are never 0).
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (HotKeyIds[row] == 0 || id != HotKeyIds[row]) continue;
        switch (kHotKeyRows[row].action) {
        case HotKeyAction::VolumeUp: VolumeUpCommand(); break;
        case HotKeyAction::VolumeDown: VolumeDownCommand(); break;
        case HotKeyAction::VolumeMute: ToggleMuteCommand(); break;
        case HotKeyAction::Reboot:
        case HotKeyAction::ShutDown:
            // The power action may be refused: the program then stays, hot keys and all, but
            // without its icon and with the mixer closed.
            CloseMasterVolume();
            RemoveTrayIcon();
            if (kHotKeyRows[row].action == HotKeyAction::Reboot) {
                RebootComputer();
            } else {
                ShutdownComputer();
            }
            break;
        case HotKeyAction::WinampNext: sendToPlayer(kWinampNextTrack); break;
        case HotKeyAction::WinampPrev: sendToPlayer(kWinampPrevTrack); break;
        }
    }
}

}  // namespace sonaro
