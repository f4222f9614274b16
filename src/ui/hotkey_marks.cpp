// A hot key whose combination another program holds, or another row of the program's own, is
// shown on its label: the label turns a warning colour and says why in a tool tip (naming the
// row that has it), until a later registration of the row succeeds. Besides, at start-up the
// display names once the combinations other programs hold: at log-on, programs that start at
// the same time take keys before the user ever opens the options window.
#include "ui/shellUnit.h"  // windows.h first

#include <commctrl.h>

#include "../res/resource.h"
#include "app/application.h"

namespace sonaro {

namespace {

constexpr COLORREF kTakenLabelColor = RGB(192, 0, 0);

}  // namespace

std::wstring TForm1::HotKeyCombinationName(uint16_t code) {
    // As the hot key field names it: the system's names of the keys, Ctrl, Shift and Alt first.
    const uint16_t value = HotKeyControlFromCode(code);
    const auto name = [](UINT key, bool extended) {
        const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC) | (extended ? 0x100u : 0u);
        wchar_t text[64] = {};
        GetKeyNameTextW(static_cast<LONG>(scan << 16), text, 64);
        return std::wstring(text);
    };
    const BYTE flags = HIBYTE(value);
    std::wstring text;
    if (flags & HOTKEYF_CONTROL) text += name(VK_CONTROL, false) + L" + ";
    if (flags & HOTKEYF_SHIFT) text += name(VK_SHIFT, false) + L" + ";
    if (flags & HOTKEYF_ALT) text += name(VK_MENU, false) + L" + ";
    return text + name(LOBYTE(value), (flags & HOTKEYF_EXT) != 0);
}

std::wstring TForm1::HotKeyRowMarkText(int row) const {
    if (!hotKeyTaken_[row]) return {};
    const int holder = hotKeySharedWith_[row];
    if (holder < 0) return HotKeyTakenHint;
    return HotKeySharedHint + L" " + HotKeyLabels[holder].Caption();
}

void TForm1::MarkHotKeyRow(int row, bool taken, int sharedWith) {
    hotKeySharedWith_[row] = taken ? sharedWith : -1;
    if (hotKeyTaken_[row] == taken) return;
    hotKeyTaken_[row] = taken;
    ShowRowMark(row);
}

void TForm1::ShowRowMark(int row) {
    // A label of a page not made yet shows its mark when it is made.
    const HWND label = HotKeyLabel(row).Handle;
    if (!label) return;
    const bool taken = hotKeyTaken_[row];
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
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const int sharedWith = HotKeys.SharedWith(row);
        MarkHotKeyRow(row, HotKeys.TakenElsewhere(row) || sharedWith >= 0, sharedWith);
    }
}

void TForm1::TellHeldHotKeys() {
    // Said whether or not the level is wanted on the screen: this is no level, and it comes once.
    OsdContent content;
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (!HotKeys.TakenElsewhere(row)) continue;
        if (!content.deviceName.empty()) content.deviceName += L", ";
        content.deviceName += HotKeyCombinationName(HotKeys.Applied(row));
    }
    if (content.deviceName.empty()) return;
    content.message = OsdHotKeyHeldText;
    content.pictureId = IDI_SOUND_ON;
    Osd.Show(content);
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

std::wstring TForm1::HotKeyFieldTip(int row) const {
    const THotKey& field = HotKeyFields[row];
    const uint16_t code = field.HotKey();
    RECT client{};
    if (code == 0 || !field.Handle || !GetClientRect(field.Handle, &client)) return {};
    // The field writes its text one border in from its left edge and keeps room for its caret.
    const std::wstring name = HotKeyCombinationName(code);
    const int room = client.right - 2 * GetSystemMetrics(SM_CXBORDER) - 2 * GetSystemMetrics(SM_CXEDGE);
    return TextExtent(field.Handle, name).cx <= room ? std::wstring() : name;
}

void TForm1::AddHotKeyFieldTips() {
    // The designed fields keep their designed width, which a long combination in the system's
    // font outgrows ("Ctrl + Shift + Alt + Page Down"): the tool tip then shows it whole.
    fieldTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr,
                                Application.Instance(), nullptr);
    if (!fieldTip_) return;
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = Handle;
        tool.uId = reinterpret_cast<UINT_PTR>(HotKeyField(row).Handle);
        tool.lpszText = LPSTR_TEXTCALLBACKW;  // asked for when shown: the combination of that moment
        SendMessageW(fieldTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

bool TForm1::FieldTipText(NMHDR* header) {
    if (!fieldTip_ || header->hwndFrom != fieldTip_ || header->code != TTN_GETDISPINFOW) return false;
    fieldTipText_.clear();
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (reinterpret_cast<HWND>(header->idFrom) == HotKeyField(row).Handle) fieldTipText_ = HotKeyFieldTip(row);
    }
    // An empty text shows no tip.
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = fieldTipText_.data();
    return true;
}

bool TForm1::TakenTipText(NMHDR* header) {
    if (!takenTip_ || header->hwndFrom != takenTip_ || header->code != TTN_GETDISPINFOW) return false;
    const auto row = static_cast<int>(header->idFrom);
    takenTipText_ = row >= 0 && row < kHotKeyRowCount ? HotKeyRowMarkText(row) : std::wstring();
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = takenTipText_.data();
    return true;
}

}  // namespace sonaro
