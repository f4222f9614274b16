// The options window from the keyboard: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Up turn
// its pages, the tab row takes its place first in the Tab order, and a showing from the
// keyboard starts with the focus on the tab row, its focus rectangle visible.
#include "app/application.h"
#include "ui/shellUnit.h"  // windows.h first
#include "ui/ui_rules.h"

#include <commctrl.h>

namespace sonaro {

namespace {

// The combination a hot key field held last with a key in it (or nothing), kept beside the
// field while modifiers alone are pressed: Ctrl+Tab turns the page and leaves it as it was.
constexpr wchar_t kSettledValue[] = L"SonaroSettledHotKey";

bool keyboardOpening = false;

bool FilterKey(const MSG& msg) { return Form1 && Form1->OptionsWindowKey(msg); }

// Focus rectangles and access key underlines, shown as after a key press.
void ShowFocusCues(HWND window) {
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

}  // namespace

void NoteHotKeyFieldValue(HWND field) {
    const auto value = static_cast<UINT_PTR>(SendMessageW(field, HKM_GETHOTKEY, 0, 0) & 0xFFFF);
    // Stored with a bit above the value, so that no combination reads as no property.
    SetPropW(field, kSettledValue, reinterpret_cast<HANDLE>(value | 0x10000u));
}

void ForgetHotKeyFieldValue(HWND field) { RemovePropW(field, kSettledValue); }

void TForm1::NoteKeyboardOpening(bool fromKeyboard) { keyboardOpening = fromKeyboard; }

// Called by ShowOptionsWindow once the window is shown.
void TForm1::FocusTabRow() {
    Application.KeyFilter = FilterKey;
    SetFocus(PageControlOptions.Handle);
    if (keyboardOpening) {
        ShowFocusCues(Handle);
    } else {
        SendMessageW(Handle, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
    }
    keyboardOpening = false;
}

bool TForm1::OptionsWindowKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (!IsWindowVisible(Handle) || GetAncestor(msg.hwnd, GA_ROOT) != Handle) return false;
    const HWND focus = GetFocus();
    int row = 0;
    while (row < kHotKeyRowCount && HotKeyField(row).Handle != focus) ++row;
    const bool inField = focus && row < kHotKeyRowCount;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
    const HWND tabs = PageControlOptions.Handle;

    if (const int step = PageStepForKey(static_cast<uint32_t>(msg.wParam), ctrl, shift, alt, inField)) {
        if (inField) {
            // Ctrl, pressed first, reached the field and replaced its combination.
            if (const auto kept = reinterpret_cast<UINT_PTR>(GetPropW(focus, kSettledValue))) {
                SendMessageW(focus, HKM_SETHOTKEY, kept & 0xFFFF, 0);
            }
        }
        const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        PageControlOptions.SetActivePageIndex(SteppedPage(PageControlOptions.ActivePageIndex(), step, count));
        // The focus leaves a page that is gone for the tab row, as in the system's property sheets.
        if (focus != tabs && (!focus || !IsWindowVisible(focus))) SetFocus(tabs);
        ShowFocusCues(Handle);
        return true;
    }

    if (msg.wParam != VK_TAB || ctrl || alt) return false;
    // The dialog navigation steps into the tab control's pages but never stops on the control
    // itself: it comes first, before the page's controls, and after the last button.
    const HWND last = OptionsButtonCancel.Handle;
    const HWND first = GetNextDlgTabItem(Handle, last, FALSE);
    HWND target = nullptr;
    if (!shift && focus == last) {
        target = tabs;
    } else if (!shift && focus == tabs && first != tabs) {
        target = first;
    } else if (shift && focus == tabs) {
        target = last;
    } else if (shift && focus && focus == first) {
        target = tabs;
    }
    if (!target) return false;
    SetFocus(target);
    ShowFocusCues(Handle);
    return true;
}

}  // namespace sonaro
