#include "ui/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <span>

#include "hotkeys/hotkey_code.h"
#include "sys/gdi.h"
#include "ui/ui_rules.h"

namespace sonaro {

namespace {

constexpr wchar_t kContainerClass[] = L"TSonaroPanel";

int ScreenDpi() {
    static const int dpi = ScreenDpiNow();
    return dpi;
}

// Below this a tab's text would touch its edges.
constexpr int kLeastTabPadding = 2;
// The common controls' own vertical padding of a tab.
constexpr int kTabVerticalPadding = 3;

// What the tab row of the options window shows as made, in one row: the margin before its first
// tab and the control's least width of a tab (tabs in rows are placed and stretched otherwise).
struct RowOfTabs {
    HWND tabs;
    int margin, leastTabWidth;
};
RowOfTabs gRowOfTabs{};

RECT TabRect(HWND tab, int index) {
    RECT rc{};
    SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    return rc;
}

ContainerLook LookOf(HWND hwnd) { return static_cast<ContainerLook>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

void PaintContainer(HWND hwnd, HDC dc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    switch (LookOf(hwnd)) {
    case ContainerLook::Bevel:
        DrawEdge(dc, &rc, BDR_RAISEDINNER | BDR_SUNKENOUTER, BF_RECT);
        break;
    case ContainerLook::GroupFrame: {
        const HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        const Selection selected(dc, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        RECT frame = rc;
        frame.top += tm.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        wchar_t text[256];
        const int n = GetWindowTextW(hwnd, text, 256);
        if (n > 0) {
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkMode(dc, OPAQUE);
            RECT textRect{Scaled(8), 0, rc.right - Scaled(8), tm.tmHeight};
            DrawTextW(dc, text, n, &textRect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
        break;
    }
    case ContainerLook::Plain:
        break;
    }
}

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (const HWND root = GetAncestor(hwnd, GA_ROOT); root && root != hwnd) {
            return SendMessageW(root, msg, wParam, lParam);
        }
        break;
    case WM_SETFONT:
        SetPropW(hwnd, L"SonaroFont", reinterpret_cast<HANDLE>(wParam));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(GetPropW(hwnd, L"SonaroFont"));
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        PaintContainer(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        RemovePropW(hwnd, L"SonaroFont");
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

SIZE TextExtent(HWND control, std::wstring_view text) {
    const WindowDC dc(control);
    if (!dc) return {};
    const Selection font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc.get(), text.data(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {extent.right, extent.bottom};
}

int TextWidth(HWND control, const wchar_t* text) { return TextExtent(control, text).cx; }

int Scaled(int designPixels) { return MulDiv(designPixels, ScreenDpi(), 96); }
int Unscaled(int pixels) { return MulDiv(pixels, 96, ScreenDpi()); }

void TControl::SetCaption(std::wstring_view text) const {
    if (!Handle) {
        whole_ = text;
        return;
    }
    whole_.clear();
    const std::wstring copy(text);
    SetWindowTextW(Handle, copy.c_str());
}

void TControl::ShowShortened(std::wstring_view shown) const {
    if (whole_.empty()) whole_ = Caption();
    const std::wstring copy(shown);
    SetWindowTextW(Handle, copy.c_str());
}

void TControl::MoveTo(const RECT& place) const {
    const RECT now = PlaceInParentPixels();
    if (EqualRect(&now, &place)) return;
    SetWindowPos(Handle, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // What the control drew beyond its new place is its parent's to paint again.
    RECT both;
    UnionRect(&both, &now, &place);
    InvalidateRect(GetParent(Handle), &both, TRUE);
}

std::wstring TControl::Caption() const {
    if (!whole_.empty() || !Handle) return whole_;
    const int n = GetWindowTextLengthW(Handle);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(Handle, text.data(), n + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

void TControl::NoteDesignedPlace() {
    if (!Handle || placeNoted_) return;
    Designed = PlaceInParentPixels();
    placeNoted_ = true;
}

void TControl::SetEnabled(bool enabled) const { EnableWindow(Handle, enabled); }
bool TControl::Enabled() const { return IsWindowEnabled(Handle) != FALSE; }
bool TControl::Visible() const { return (GetWindowLongPtrW(Handle, GWL_STYLE) & WS_VISIBLE) != 0; }

RECT TControl::PlaceInParentPixels() const {
    RECT rc{};
    GetWindowRect(Handle, &rc);
    MapWindowPoints(HWND_DESKTOP, GetParent(Handle), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

RECT TControl::PlaceInParent() const {
    const RECT rc = PlaceInParentPixels();
    return RECT{Unscaled(rc.left), Unscaled(rc.top), Unscaled(rc.right), Unscaled(rc.bottom)};
}

bool TCheckBox::Checked() const { return Handle ? SendMessageW(Handle, BM_GETCHECK, 0, 0) == BST_CHECKED : held_; }
void TCheckBox::SetChecked(bool checked) const {
    held_ = checked;
    if (Handle) SendMessageW(Handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TRadioButton::Checked() const { return Handle ? SendMessageW(Handle, BM_GETCHECK, 0, 0) == BST_CHECKED : held_; }
void TRadioButton::SetChecked(bool checked) const {
    if (!Handle) {
        held_ = checked;
        if (checked && pair_) pair_->held_ = false;
        return;
    }
    if (checked) {
        // Buttons with the same parent form one exclusive choice.
        for (HWND sibling = GetWindow(GetParent(Handle), GW_CHILD); sibling;
             sibling = GetWindow(sibling, GW_HWNDNEXT)) {
            if (sibling == Handle) continue;
            wchar_t cls[16];
            if (GetClassNameW(sibling, cls, 16) && lstrcmpiW(cls, L"Button") == 0) {
                const LONG_PTR type = GetWindowLongPtrW(sibling, GWL_STYLE) & BS_TYPEMASK;
                if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) {
                    SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
                }
            }
        }
    }
    SendMessageW(Handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int TRadioGroup::ItemIndex() const {
    for (int i = 0; i < 2; ++i) {
        if (Items[i].Checked()) return i;
    }
    return -1;
}

void TRadioGroup::SetItemIndex(int index) const {
    for (int i = 0; i < 2; ++i) Items[i].SetChecked(false);
    if (index >= 0 && index < 2) Items[index].SetChecked(true);
}

int TComboBox::ItemIndex() const { return static_cast<int>(SendMessageW(Handle, CB_GETCURSEL, 0, 0)); }
void TComboBox::SetItemIndex(int index) const { SendMessageW(Handle, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void TComboBox::DeselectKeepingText() const {
    // While the list is open, text that begins like an item selects that item.
    if (ItemIndex() == -1) return;
    DWORD start = 0, end = 0;
    SendMessageW(Handle, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = Caption();
    // Removing the selection also empties the edit field: the text and the caret are put back.
    SendMessageW(Handle, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetCaption(text);
    SendMessageW(Handle, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
}

uint16_t THotKey::HotKey() const {
    if (!Handle) return held_;
    return CodeFromHotKeyControl(static_cast<uint16_t>(SendMessageW(Handle, HKM_GETHOTKEY, 0, 0) & 0xFFFF));
}

void THotKey::SetHotKey(uint16_t code) const {
    held_ = code;
    if (Handle) SendMessageW(Handle, HKM_SETHOTKEY, HotKeyControlFromCode(code), 0);
}

int TPageControl::ActivePageIndex() const { return static_cast<int>(SendMessageW(Handle, TCM_GETCURSEL, 0, 0)); }

void TPageControl::SetActivePageIndex(int index) const {
    SendMessageW(Handle, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    SyncSheets();
}

void TPageControl::AddPage(std::wstring_view text) {
    NarrowWhileChanging();
    std::wstring copy(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = copy.data();
    const auto count = SendMessageW(Handle, TCM_GETITEMCOUNT, 0, 0);
    SendMessageW(Handle, TCM_INSERTITEMW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
    // The first page alone shows the control's own padding.
    if (ownPadding_ < 0) FitTabsInOneRow();
}

void TPageControl::NarrowWhileChanging() {
    // Tabs come and change one at a time: with the others still in the old language the row
    // could overflow at the present padding, and the control would make scroll arrows that it
    // keeps. The least padding while they change, then the padding that fits.
    // Tabs in rows are never scrolled: while they change, rows too, so that no moment of a
    // change can make arrows.
    if (ownPadding_ < 0) return;
    UseRows(true);
    if (padding_ > kLeastTabPadding) UsePadding(kLeastTabPadding);
}

void TPageControl::SetPageCaption(int index, std::wstring_view text) {
    // The language is set at every start and at every Cancel, mostly to the texts the tabs
    // show already: an unchanged tab leaves the row as it is, without laying it out twice.
    if (PageCaption(index) == text) return;
    NarrowWhileChanging();
    std::wstring copy(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = copy.data();
    SendMessageW(Handle, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    FitTabsInOneRow();
}

void TPageControl::FitTabsInOneRow() {
    const int count = static_cast<int>(SendMessageW(Handle, TCM_GETITEMCOUNT, 0, 0));
    int contents[std::size(decltype(Sheets){})] = {};
    int tabs = 0, widest = 0;
    RECT tab{};
    for (; tabs < count && tabs < static_cast<int>(std::size(contents)); ++tabs) {
        tab = TabRect(Handle, tabs);
        contents[tabs] = tab.right - tab.left;
        if (contents[tabs] > contents[widest]) widest = tabs;
    }
    if (tabs == 0) return;
    if (ownPadding_ < 0) {
        // The widest tab is wider than the control's least tab width: it is its text with the
        // padding on both sides. Read while the tabs stand in one row, as made.
        ownPadding_ = padding_ = (contents[widest] - TextWidth(Handle, PageCaption(widest).c_str())) / 2;
        rowHeight_ = tab.bottom - tab.top;
        gRowOfTabs = {Handle, static_cast<int>(TabRect(Handle, 0).left),
                      // Setting the default answers the width in use, which is the default.
                      static_cast<int>(SendMessageW(Handle, TCM_SETMINTABWIDTH, 0, -1))};
    }
    const RowOfTabs row = gRowOfTabs.tabs == Handle ? gRowOfTabs : RowOfTabs{Handle, 2, 0};
    // Without its padding a tab is its text, or what the control's least tab width leaves.
    // Tabs in rows may be stretched to fill them: the texts tell, not the tabs.
    for (int i = 0; i < tabs; ++i) {
        contents[i] = std::max(TextWidth(Handle, PageCaption(i).c_str()), row.leastTabWidth - 2 * padding_);
    }
    RECT client;
    GetClientRect(Handle, &client);
    // The row keeps the same margin at its end as before the first tab.
    const int rowWidth = client.right - 2 * row.margin;
    const std::span<const int> widths(contents, static_cast<size_t>(tabs));
    const int padding = TabPaddingToFit(widths, rowWidth, ownPadding_, kLeastTabPadding);
    if (padding != padding_) UsePadding(padding);
    // A pixel to spare for each tab: one row that only just fits would scroll at the first
    // rounding of the control's own.
    int all = 0;
    for (const int width : widths) all += width + 2 * padding + 1;
    // Where even the least padding leaves them too wide, the tabs stand in rows: never arrows.
    UseRows(all > rowWidth);
    // A tab that became narrower leaves its old text beyond the row's new end.
    InvalidateRect(Handle, nullptr, TRUE);
}

int TPageControl::RowCount() const { return static_cast<int>(SendMessageW(Handle, TCM_GETROWCOUNT, 0, 0)); }

void TPageControl::UseRows(bool rows) {
    const LONG_PTR style = GetWindowLongPtrW(Handle, GWL_STYLE);
    if (((style & TCS_MULTILINE) != 0) == rows) return;
    SetWindowLongPtrW(Handle, GWL_STYLE, rows ? style | TCS_MULTILINE : style & ~static_cast<LONG_PTR>(TCS_MULTILINE));
    // The control lays its tabs out again when its font is set.
    SendMessageW(Handle, WM_SETFONT, SendMessageW(Handle, WM_GETFONT, 0, 0), TRUE);
}

void TPageControl::UsePadding(int padding) {
    SendMessageW(Handle, TCM_SETPADDING, 0, MAKELPARAM(padding, kTabVerticalPadding));
    // The row keeps its height whatever the padding.
    SendMessageW(Handle, TCM_SETITEMSIZE, 0, MAKELPARAM(0, rowHeight_));
    // The control lays its tabs out again when its font is set.
    SendMessageW(Handle, WM_SETFONT, SendMessageW(Handle, WM_GETFONT, 0, 0), TRUE);
    padding_ = padding;
}

std::wstring TPageControl::PageCaption(int index) const {
    wchar_t buffer[128] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 128;
    SendMessageW(Handle, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return item.pszText ? std::wstring(item.pszText) : std::wstring();
}

void TPageControl::SyncSheets() const {
    const int active = ActivePageIndex();
    for (int i = 0; i < 4; ++i) {
        if (Sheets[i]) ShowWindow(Sheets[i], i == active ? SW_SHOWNA : SW_HIDE);
    }
}

namespace {

constexpr wchar_t kEllipsis[] = L"\u2026";

// Measures a caption in its control's font, as the control draws it.
class CaptionMeter {
public:
    explicit CaptionMeter(HWND control)
        : dc_(control), font_(dc_.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))) {
        GetTextMetricsW(dc_.get(), &metrics_);
    }
    int Width(std::wstring_view text) const { return Needs(text, DT_SINGLELINE, 0).right; }
    // The height of the text wrapped within the width; a word longer than the width makes it
    // too high to fit anywhere.
    int WrappedHeight(std::wstring_view text, int width) const {
        const RECT r = Needs(text, DT_WORDBREAK, width);
        return r.right > width ? 1 << 20 : r.bottom;
    }
    int LineHeight() const { return metrics_.tmHeight; }
    // Room for the accents above capitals, which a line may lose without a letter being cut.
    int Leading() const { return metrics_.tmInternalLeading; }

private:
    RECT Needs(std::wstring_view text, UINT format, int width) const {
        RECT rc{0, 0, width, 0};
        DrawTextW(dc_.get(), text.data(), static_cast<int>(text.size()), &rc,
                  format | DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        return rc;
    }
    WindowDC dc_;
    Selection font_;
    TEXTMETRICW metrics_{};
};

// What a control draws beside its text: the box of a check box and the gap after it (half a
// digit), the insets of a group frame's caption.
int CaptionChrome(const CaptionMeter& meter, CaptionLook look) {
    switch (look) {
    case CaptionLook::Box: return Scaled(13) + meter.Width(L"0") / 2;
    case CaptionLook::Frame: return 2 * Scaled(8);
    case CaptionLook::Label:
    case CaptionLook::RightLabel: break;
    }
    return 0;
}

Box BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The room a control may take in its parent: the other visible children as they stand, the
// parent's edges less a margin.
Reach ReachOf(HWND control, const RECT& place) {
    const HWND parent = GetParent(control);
    // A page holds a few dozen controls at most.
    Box others[64];
    size_t count = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child && count < std::size(others);
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == control || !(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
        others[count++] = BoxOf(r);
    }
    RECT client{};
    GetClientRect(parent, &client);
    const Box area{client.left + Scaled(4), client.top, client.right - Scaled(4), client.bottom - Scaled(3)};
    return FreeReach(BoxOf(place), std::span<const Box>(others, count), area, Scaled(4));
}

}  // namespace

int CaptionWidth(HWND control, CaptionLook look, std::wstring_view text) {
    const CaptionMeter meter(control);
    return meter.Width(text) + CaptionChrome(meter, look);
}

bool FitCaption(const TControl& control, CaptionLook look) {
    const std::wstring text = control.Caption();
    if (control.Shortened()) control.SetCaption(text);
    RECT place = control.Designed;
    if (IsRectEmpty(&place)) place = control.PlaceInParentPixels();
    const CaptionMeter meter(control.Handle);
    const int chrome = CaptionChrome(meter, look);
    const int oneLine = meter.Width(text) + chrome;
    const int designedHeight = place.bottom - place.top;
    const bool wraps = look != CaptionLook::Frame;
    // Whether a text stands whole in a place of this width and height.
    const auto fitsIn = [&](std::wstring_view shown, int width, int height) {
        if (meter.Width(shown) + chrome <= width) return true;
        return wraps && width > chrome && meter.WrappedHeight(shown, width - chrome) <= height + meter.Leading();
    };

    RECT fitted = place;
    bool shortened = false;
    if (!fitsIn(text, place.right - place.left, designedHeight)) {
        // Wider, into the free room beside it on its line (a frame keeps its size).
        if (look != CaptionLook::Frame) {
            const Reach reach = ReachOf(control.Handle, place);
            if (look == CaptionLook::RightLabel) {
                fitted.left = std::max<LONG>(reach.left, std::min<LONG>(place.left, place.right - oneLine));
            } else {
                fitted.right = std::min<LONG>(reach.right, std::max<LONG>(place.right, place.left + oneLine));
            }
        }
        const int width = fitted.right - fitted.left;
        if (!fitsIn(text, width, designedHeight)) {
            // Taller, where the lines have room below.
            const int bottom = look == CaptionLook::Frame ? place.bottom : ReachOf(control.Handle, fitted).bottom;
            const int lines = width > chrome ? meter.WrappedHeight(text, width - chrome) : 0;
            if (wraps && width > chrome && lines <= bottom - place.top + meter.Leading()) {
                fitted.bottom = std::max<LONG>(place.bottom, place.top + lines);
                if (look == CaptionLook::Box) {
                    SetWindowLongPtrW(control.Handle, GWL_STYLE, GetWindowLongPtrW(control.Handle, GWL_STYLE) | BS_MULTILINE);
                }
            } else {
                // Shortened, with the whole text in a tool tip.
                const auto shortenedTo = [&](int kept) {
                    std::wstring shown = text.substr(0, static_cast<size_t>(kept));
                    while (!shown.empty() && shown.back() == L' ') shown.pop_back();
                    return shown + kEllipsis;
                };
                // A frame's caption and a control of one line keep to one line.
                const int height = look == CaptionLook::Frame ? 0 : designedHeight;
                const int kept = LongestFittingPrefix(static_cast<int>(text.size()),
                                                      [&](int n) { return fitsIn(shortenedTo(n), width, height); });
                control.ShowShortened(shortenedTo(kept));
                shortened = true;
            }
        }
    }
    control.MoveTo(fitted);
    return shortened;
}

void RegisterContainerClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ContainerProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kContainerClass;
    RegisterClassExW(&wc);
}

HWND CreateChild(const wchar_t* className, std::wstring_view text, DWORD style, HWND parent,
                 const ControlPlace& place, int id, HFONT font, DWORD exStyle) {
    const std::wstring caption(text);
    const HWND hwnd = CreateWindowExW(exStyle, className, caption.c_str(), WS_CHILD | style, Scaled(place.left),
                                      Scaled(place.top), Scaled(place.width), Scaled(place.height), parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (hwnd && font) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

HWND CreateContainer(HWND parent, ContainerLook look, const ControlPlace& place, std::wstring_view caption,
                     HFONT font) {
    const HWND hwnd = CreateChild(kContainerClass, caption, WS_VISIBLE | WS_CLIPSIBLINGS, parent, place, 0, font,
                                  WS_EX_CONTROLPARENT);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(look));
    return hwnd;
}

}  // namespace sonaro
