// A hot key whose combination another program holds is shown on its label: the label turns a
// warning colour and says why in a tool tip, until a later registration of the row succeeds.
// Nothing else tells the user: start-up stays silent.
#include "ui/shellUnit.h"  // windows.h first

#include <commctrl.h>

#include "app/application.h"

namespace sonaro {

namespace {

constexpr COLORREF kTakenLabelColor = RGB(192, 0, 0);

}  // namespace

void TForm1::MarkHotKeyRow(int row, bool taken) {
    const HWND label = HotKeyLabel(row).Handle;
    if (hotKeyTaken_[row] == taken || !label) return;
    hotKeyTaken_[row] = taken;
    InvalidateRect(label, nullptr, TRUE);
    if (!takenTip_) {
        // Owned by the main window, so it goes with it.
        takenTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr,
                                    Application.Instance(), nullptr);
    }
    // Labels let the mouse through to their parent, so the tool is the label's place there.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(label);
    tool.uId = static_cast<UINT_PTR>(row);
    if (!taken) {
        SendMessageW(takenTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    tool.uFlags = TTF_SUBCLASS;
    GetWindowRect(label, &tool.rect);
    MapWindowPoints(HWND_DESKTOP, tool.hwnd, reinterpret_cast<POINT*>(&tool.rect), 2);
    tool.lpszText = LPSTR_TEXTCALLBACKW;  // asked for when shown: always in the current language
    SendMessageW(takenTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::ShowTakenRows() {
    for (int row = 0; row < kHotKeyRowCount; ++row) MarkHotKeyRow(row, HotKeys.TakenElsewhere(row));
}

bool TForm1::TakenLabelColors(HDC dc, HWND label, LRESULT& brush) {
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (!hotKeyTaken_[row] || HotKeyLabel(row).Handle != label) continue;
        SetTextColor(dc, kTakenLabelColor);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        brush = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    return false;
}

bool TForm1::TakenTipText(NMHDR* header) {
    if (!takenTip_ || header->hwndFrom != takenTip_ || header->code != TTN_GETDISPINFOW) return false;
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = HotKeyTakenHint.data();
    return true;
}

}  // namespace sonaro
