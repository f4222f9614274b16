// The main window's side of the global hot keys: the fields that edit them, Apply's
// registration, release, and what each row does when its combination is pressed.
#include "ui/shellUnit.h"  // windows.h first

#include <commctrl.h>

#include "ui/program_commands.h"
#include "ui/ui_rules.h"

namespace sonaro {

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
    case WM_KEYDOWN:
        // Backspace or Delete alone clear the field to no hot key, as in other shortcut editors;
        // with a modifier they are combinations like any other.
        if ((wParam == VK_BACK || wParam == VK_DELETE) && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 &&
            GetKeyState(VK_MENU) >= 0) {
            SendMessageW(field, HKM_SETHOTKEY, 0, 0);
            return 0;
        }
        [[fallthrough]];
    case WM_SYSKEYDOWN:
    case HKM_SETHOTKEY: {
        const LRESULT result = DefSubclassProc(field, msg, wParam, lParam);
        if (msg == HKM_SETHOTKEY || SettlesHotKeyField(static_cast<uint32_t>(wParam))) NoteHotKeyFieldValue(field);
        return result;
    }
    case WM_NCDESTROY:
        ForgetHotKeyFieldValue(field);
        RemoveWindowSubclass(field, HotKeyFieldProc, kFieldWatchId);
        break;
    default:
        break;
    }
    return DefSubclassProc(field, msg, wParam, lParam);
}

}  // namespace

void TForm1::WatchHotKeyFieldFocus(HotKeyPage page) {
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (kHotKeyRows[row].page != page) continue;
        SetWindowSubclass(HotKeyField(row).Handle, HotKeyFieldProc, kFieldWatchId, reinterpret_cast<DWORD_PTR>(this));
    }
}

bool TForm1::RegisterHotKeyRow(int row, uint16_t code) {
    const bool registered = HotKeys.RegisterRow(row, code);
    ShowTakenRows();
    return registered;
}

void TForm1::RegisterHotKeys() {
    std::array<uint16_t, kHotKeyRowCount> codes{};
    for (int row = 0; row < kHotKeyRowCount; ++row) codes[row] = HotKeyField(row).HotKey();
    HotKeys.RegisterAll(codes);
    ShowTakenRows();
}

void TForm1::ReleaseHotKeys() { HotKeys.Release(); }
void TForm1::SuspendHotKeys() { HotKeys.Suspend(); }

void TForm1::ResumeHotKeys() {
    HotKeys.Resume();
    ShowTakenRows();
}

void TForm1::RebootComputer() { sonaro::RebootComputer(); }
void TForm1::ShutdownComputer() { sonaro::ShutdownComputer(); }

void TForm1::WMHotKey(WPARAM id) {
    // The player is looked up for every hot key, whichever row it belongs to.
    CommandArguments arguments;
    arguments.player = FindPlayerWindow();
    const int row = HotKeys.RowOf(static_cast<uint32_t>(id));
    if (row < 0 || id != HotKeys.HotKeyIds[row]) return;
    CarryOutCommand(*this, kHotKeyRows[row].command, arguments);
}

}  // namespace sonaro
