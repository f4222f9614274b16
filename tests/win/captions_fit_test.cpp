// Every caption of the options window and the About window shows whole, in both languages:
// each text is measured with the font its control really uses and compared with the room the
// control gives it. The controls are found by walking the windows, so captions added later
// are covered too. ctest runs these tests once more in a copy of the prefix at 200 %
// (SONARO_EXPECTED_DPI=192); screenshots of the options window land in the artifacts.
#include "test_support.h"  // windows.h first

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/pseudo_language.h"
#include "ui/controls.h"
#include "ui/language_files.h"
#include "ui/dpi.h"
#include "ui/shellUnit2.h"

namespace sonaro::testing {
namespace {

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(hwnd, text.data(), n + 1))));
    return text;
}

int DpiOf(HWND hwnd) {
    const HDC dc = GetDC(hwnd);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(hwnd, dc);
    return dpi;
}

// Design pixels (at 96 dpi) on the window's screen.
int AtDpi(int designPixels, int dpi) { return MulDiv(designPixels, dpi, 96); }

// What did not fit, one line per caption.
class Misfits {
public:
    explicit Misfits(std::string where) : where_(std::move(where)) {}

    // A text of needW x needH pixels (oneLine wide on one line) in a room of roomW x roomH. The
    // internal leading of a line (room for accents above capitals) may be cut.
    void Check(HWND control, const char* kind, const std::wstring& text, const RECT& need, int oneLine, int leading,
               int roomW, int roomH) {
        const int needW = need.right - need.left, needH = need.bottom - need.top;
        ++checked_;
        if (needW <= roomW && needH <= roomH + leading) return;
        Add(control, kind, text,
            "needs " + std::to_string(needW) + "x" + std::to_string(needH) + " px (" + std::to_string(oneLine) +
                " px on one line), has " + std::to_string(roomW) + "x" + std::to_string(roomH));
    }
    void Add(HWND control, const char* kind, const std::wstring& text, const std::string& why) {
        lines_ += "  " + where_ + ": " + kind + " \"" + Narrow(text) + "\" (" + Narrow(ClassOf(control)) + ") " + why +
                  "\n";
    }
    int Checked() const { return checked_; }
    const std::string& Lines() const { return lines_; }
    void NoteShortened() { ++shortened_; }
    int ShortenedCount() const { return shortened_; }

private:
    std::string where_;
    std::string lines_;
    int checked_ = 0;
    int shortened_ = 0;
};

// Measures texts as a control draws them: on its own DC, with the font it answers WM_GETFONT
// with (the system font when it has none, as the control would use).
class TextMeter {
public:
    explicit TextMeter(HWND control) : control_(control), dc_(GetDC(control)) {
        const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        old_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    }
    ~TextMeter() {
        SelectObject(dc_, old_);
        ReleaseDC(control_, dc_);
    }
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    // The rectangle DrawText needs for the text within the given width (format: DT_ flags).
    RECT Needs(const std::wstring& text, UINT format, int width) const {
        RECT rc{0, 0, width, 0};
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rc, format | DT_CALCRECT);
        return rc;
    }
    int Width(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // Check boxes and radio buttons leave half a digit between their box and their text.
    int BoxGap() const { return Width(L"0") / 2; }
    int InternalLeading() const {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_, &tm);
        return tm.tmInternalLeading;
    }
    // Checks the text as drawn with the format within roomW x roomH.
    void Check(Misfits& misfits, const char* kind, const std::wstring& text, UINT format, int roomW, int roomH) const {
        misfits.Check(control_, kind, text, Needs(text, format, roomW), Width(text), InternalLeading(), roomW, roomH);
    }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ old_;
};

// The room of a window: its client area, cut by its parent's client area (whatever sticks out
// of the parent is not shown).
RECT VisibleClient(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    const HWND parent = GetParent(control);
    if (!parent) return client;
    RECT parentClient;
    GetClientRect(parent, &parentClient);
    MapWindowPoints(parent, control, reinterpret_cast<POINT*>(&parentClient), 2);
    RECT visible;
    if (!IntersectRect(&visible, &client, &parentClient)) SetRectEmpty(&visible);
    return visible;
}

void CheckStatic(HWND control, Misfits& misfits) {
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    const LONG_PTR type = style & SS_TYPEMASK;
    const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    if (!wraps && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE) return;  // pictures, frames
    const std::wstring text = TextOf(control);
    if (text.empty()) return;
    UINT format = DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    const RECT room = VisibleClient(control);
    const TextMeter meter(control);
    // A single-line label whose text wraps needs a second line it does not have.
    meter.Check(misfits, "label", text, format, room.right - room.left, room.bottom - room.top);
}

void CheckButton(HWND control, Misfits& misfits) {
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    const std::wstring text = TextOf(control);
    if (text.empty()) return;
    const RECT room = VisibleClient(control);
    int width = room.right - room.left, height = room.bottom - room.top;
    const TextMeter meter(control);
    const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    const char* kind = "button";
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        // Inside the raised edge on both sides.
        width -= 2 * 2 * GetSystemMetrics(SM_CXEDGE);
        height -= 2 * 2 * GetSystemMetrics(SM_CYEDGE);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        const LONG_PTR type = style & BS_TYPEMASK;
        kind = (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) ? "radio button" : "check box";
        // The box is 13 design pixels.
        width -= AtDpi(13, DpiOf(control)) + meter.BoxGap();
        break;
    }
    case BS_GROUPBOX:
        kind = "group box";
        width -= 2 * AtDpi(8, DpiOf(control));
        break;
    default:
        return;
    }
    meter.Check(misfits, kind, text, lines | DT_NOPREFIX, width, height);
}

// The program's own group frames draw their caption 8 design pixels in from both sides.
void CheckContainer(HWND control, Misfits& misfits) {
    if (static_cast<ContainerLook>(GetWindowLongPtrW(control, GWLP_USERDATA)) != ContainerLook::GroupFrame) return;
    const std::wstring text = TextOf(control);
    if (text.empty()) return;
    const RECT room = VisibleClient(control);
    const TextMeter meter(control);
    const int width = room.right - room.left - 2 * AtDpi(8, DpiOf(control));
    meter.Check(misfits, "group box", text, DT_SINGLELINE | DT_NOPREFIX, width, room.bottom - room.top);
}

void CheckTabs(HWND control, Misfits& misfits) {
    const int count = static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
    if (count <= 0) return;
    const TextMeter meter(control);
    RECT client;
    GetClientRect(control, &client);
    TPageControl tabs;
    tabs.Handle = control;
    std::wstring all;
    for (int i = 0; i < count; ++i) {
        const std::wstring text = tabs.PageCaption(i);
        all += (i ? L" | " : L"") + text;
        RECT tab{};
        SendMessageW(control, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
        const int width = meter.Width(text);
        misfits.Check(control, "tab", text, RECT{0, 0, width, 0}, width, 0, tab.right - tab.left, 0);
        if (i == count - 1 && tab.right > client.right) {
            misfits.Add(control, "tab row", all,
                        "ends at " + std::to_string(tab.right) + " px, the control is " +
                            std::to_string(client.right) + " px wide");
        }
    }
    // Rows only where one row cannot hold the texts with the least padding (2 pixels a side).
    int least = 0;
    for (int i = 0; i < count; ++i) least += meter.Width(tabs.PageCaption(i)) + 2 * 2;
    if (SendMessageW(control, TCM_GETROWCOUNT, 0, 0) > 1 && least <= client.right) {
        misfits.Add(control, "tab row", all, "takes more than one row");
    }
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == UPDOWN_CLASSW && (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) {
            misfits.Add(control, "tab row", all, "shows scroll arrows");
        }
    }
}

struct Walk {
    Misfits* misfits;
};

// The text of the tool tip the window shows over a control, from any of its tool tip windows:
// the tool is the control itself or its place in its parent. Empty when there is none.
std::wstring TipOver(HWND control) {
    const HWND root = GetAncestor(control, GA_ROOT);
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    for (HWND tip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip;
         tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
        if (GetWindow(tip, GW_OWNER) != root) continue;
        const int count = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[1024] = {};
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.lpszText = text;
            if (!SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool))) continue;
            const bool itself = (tool.uFlags & TTF_IDISHWND) && reinterpret_cast<HWND>(tool.uId) == control;
            const bool itsPlace = !(tool.uFlags & TTF_IDISHWND) && tool.hwnd == GetParent(control) &&
                                  EqualRect(&tool.rect, &place);
            if (!itself && !itsPlace) continue;
            tool.lpszText = text;
            SendMessageW(tip, TTM_GETTEXTW, static_cast<WPARAM>(std::size(text)), reinterpret_cast<LPARAM>(&tool));
            if (text[0]) return text;
        }
    }
    return {};
}

// A text shown shortened ends with "…" and has its whole text, which begins like it, in a tool
// tip over its control.
void CheckShortened(HWND control, Misfits& misfits) {
    const std::wstring text = TextOf(control);
    if (text.empty() || text.back() != L'\u2026') return;
    misfits.NoteShortened();
    const std::wstring tip = TipOver(control);
    std::wstring shown = text.substr(0, text.size() - 1);
    if (tip.size() <= shown.size() || tip.compare(0, shown.size(), shown) != 0) {
        misfits.Add(control, "shortened text", text, "has no tool tip with its whole text (tip \"" + Narrow(tip) + "\")");
    }
}

BOOL CALLBACK CheckOneChild(HWND control, LPARAM walk) {
    Misfits& misfits = *reinterpret_cast<Walk*>(walk)->misfits;
    // A control the program keeps hidden shows nothing; hidden pages still count.
    if (!(GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE)) return TRUE;
    const std::wstring cls = ClassOf(control);
    CheckShortened(control, misfits);
    if (lstrcmpiW(cls.c_str(), L"Static") == 0) {
        CheckStatic(control, misfits);
    } else if (lstrcmpiW(cls.c_str(), L"Button") == 0) {
        CheckButton(control, misfits);
    } else if (cls == WC_TABCONTROLW) {
        CheckTabs(control, misfits);
    } else if (cls == L"TSonaroPanel") {
        CheckContainer(control, misfits);
    }
    return TRUE;
}

// EnumChildWindows visits every descendant, pages and panels included.
void CheckEveryCaption(HWND window, Misfits& misfits) {
    Walk walk{&misfits};
    EnumChildWindows(window, CheckOneChild, reinterpret_cast<LPARAM>(&walk));
}

struct LanguageCase {
    int itemIndex;  // of the language box
    const char* name;
    const wchar_t* file;
};
const LanguageCase kLanguages[] = {{0, "Russian", L"ru"}, {1, "English", L"en"}};

class CaptionsFit : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().MakeMorePage();  // the pages as the window's first show has them
        wchar_t expected[16] = {};
        dpi_ = DpiOf(form().Handle);
        if (GetEnvironmentVariableW(L"SONARO_EXPECTED_DPI", expected, 16) > 0) {
            ASSERT_EQ(dpi_, _wtoi(expected)) << "the prefix does not have the scaling this run is for";
        }
    }

    void SwitchTo(const LanguageCase& language) {
        form().ComboBox1.SetItemIndex(language.itemIndex);
        form().ComboBox1Change();
    }

    std::string Where(const LanguageCase& language, const char* window) const {
        return std::string(window) + ", " + language.name + ", " + std::to_string(dpi_) + " dpi";
    }

    int dpi_ = 96;
};

TEST_F(CaptionsFit, EveryCaptionOfTheOptionsWindowShowsWhole) {
    TForm1& f = form();
    for (const LanguageCase& language : kLanguages) {
        SwitchTo(language);
        Misfits misfits(Where(language, "options window"));
        CheckEveryCaption(f.Handle, misfits);
        // The walk reached the pages: the check boxes, radio buttons and labels of all four.
        EXPECT_GE(misfits.Checked(), 30) << language.name;
        EXPECT_TRUE(misfits.Lines().empty()) << "captions that do not fit:\n" << misfits.Lines();
    }
}

RECT PlaceIn(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The fields draw their texts whole and where the eye expects them at the scaling in use: the
// language box shows its longest item without scrolling it, beside its label's text in either
// language; a hot key field's text stands in its middle (it is written one border below the
// top); the number fields' arrows are as wide as the scaling makes them; on the page "More" each
// label stands alike against its field.
TEST_F(CaptionsFit, FieldsShowTheirTextsWholeAndCentredAtTheScaling) {
    TForm1& f = form();
    COMBOBOXINFO box{};
    box.cbSize = sizeof box;
    ASSERT_TRUE(GetComboBoxInfo(f.ComboBox1.Handle, &box));
    ASSERT_NE(box.hwndItem, nullptr);
    RECT edit{};
    GetClientRect(box.hwndItem, &edit);
    const DWORD margins = static_cast<DWORD>(SendMessageW(box.hwndItem, EM_GETMARGINS, 0, 0));
    const TextMeter boxText(f.ComboBox1.Handle);
    for (const wchar_t* item : {L"Русский (Rus)", L"Английский (Eng)"}) {
        EXPECT_GE(edit.right - LOWORD(margins) - HIWORD(margins), boxText.Width(item))
            << Narrow(item) << " is scrolled in the language box at " << dpi_ << " dpi";
    }
    const RECT label = PlaceIn(f.Label1.Handle), combo = PlaceIn(f.ComboBox1.Handle);
    for (const LanguageCase& language : kLanguages) {
        SwitchTo(language);
        const TextMeter labelText(f.Label1.Handle);
        EXPECT_LE(label.left + labelText.Width(TextOf(f.Label1.Handle)), combo.left) << language.name;
    }
    RECT panel{};
    GetClientRect(f.Panel1.Handle, &panel);
    EXPECT_LE(combo.right, panel.right);

    for (const THotKey& field : f.HotKeyFields) {
        RECT client{};
        GetClientRect(field.Handle, &client);
        const TextMeter text(field.Handle);
        const int above = GetSystemMetrics(SM_CYBORDER);
        const int below = client.bottom - above - text.Needs(L"Ctrl", DT_SINGLELINE, 1000).bottom;
        EXPECT_GE(below, above) << "text cut at the bottom, " << dpi_ << " dpi";
        EXPECT_LE(below, above + 1) << "text not in the middle of its field, " << dpi_ << " dpi";
    }

    const struct {
        const TControl *label, *edit, *arrows;
    } numbers[] = {{&f.LabelStep, &f.EditStep, &f.UpDownStep}, {&f.LabelMaxLevel, &f.EditMaxLevel, &f.UpDownMaxLevel}};
    for (const auto& n : numbers) {
        const RECT a = PlaceIn(n.arrows->Handle), e = PlaceIn(n.edit->Handle), l = PlaceIn(n.label->Handle);
        EXPECT_EQ(a.right - a.left, AtDpi(16, dpi_)) << "arrows at " << dpi_ << " dpi";
        EXPECT_GE(a.left, e.right - AtDpi(2, dpi_));  // on the field's right edge
        // The label's line of text in the middle of its field's height.
        EXPECT_LE(std::abs((l.top + l.bottom) - (e.top + e.bottom)), 2) << Narrow(TextOf(n.label->Handle));
    }
    int gap = -1;
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (kHotKeyRows[row].page != HotKeyPage::More) continue;
        const RECT l = PlaceIn(f.HotKeyLabels[row].Handle), e = PlaceIn(f.HotKeyFields[row].Handle);
        const std::string name = Narrow(kHotKeyRows[row].atomName);
        EXPECT_EQ(l.left, e.left) << name;
        EXPECT_GE(e.top, l.bottom) << name;
        if (gap < 0) gap = e.top - l.bottom;
        EXPECT_EQ(e.top - l.bottom, gap) << name << ": each label stands as far above its field";
    }
}

std::vector<int> TabWidths(HWND tabs) {
    std::vector<int> widths;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT tab{};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
        widths.push_back(tab.right - tab.left);
    }
    return widths;
}

int RowHeight(HWND tabs) {
    RECT tab{};
    SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    return tab.bottom - tab.top;
}

bool ShowsArrows(HWND tabs) {
    Misfits misfits("");
    CheckTabs(tabs, misfits);
    return misfits.Lines().find("scroll arrows") != std::string::npos;
}

// The tabs keep the control's own look when they fit with it, and are narrowed only when they
// would not: compared with an untouched tab control of the same size and font.
// What the tool tip of the hot key fields says over a field, asked as the tip asks when shown.
std::wstring FieldTipShown(const TForm1& form, int row) {
    HWND found = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w;
         w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
        if (GetWindow(w, GW_OWNER) != form.Handle) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = form.Handle;
        tool.uId = reinterpret_cast<UINT_PTR>(form.HotKeyFields[row].Handle);
        if (SendMessageW(w, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) found = w;
    }
    if (!found) return L"<no tool>";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = form.Handle;
    tool.uId = reinterpret_cast<UINT_PTR>(form.HotKeyFields[row].Handle);
    wchar_t text[128] = {};
    tool.lpszText = text;
    SendMessageW(found, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST_F(CaptionsFit, AHotKeyFieldTooNarrowForItsCombinationShowsItWholeInItsTip) {
    // The longest combination the installer suggests (the next-track key), in every field.
    constexpr uint16_t kCtrlShiftAltPageDown = 0xE022;
    const std::wstring longest = TForm1::HotKeyCombinationName(kCtrlShiftAltPageDown);
    ASSERT_EQ(std::count(longest.begin(), longest.end(), L'+'), 3) << Narrow(longest);
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const THotKey& field = form().HotKeyFields[row];
        field.SetHotKey(kCtrlShiftAltPageDown);
        RECT client{};
        GetClientRect(field.Handle, &client);
        const bool fits = TextExtent(field.Handle, longest).cx <= client.right - 4 * GetSystemMetrics(SM_CXBORDER);
        const std::string where = "row " + std::to_string(row) + ", " + std::to_string(dpi_) + " dpi";
        // The designed fields keep their places: what does not fit is in the tip, whole.
        EXPECT_EQ(FieldTipShown(form(), row), fits ? L"" : longest) << where;
        if (row < kDesignedHotKeyRowCount) {
            EXPECT_EQ(field.PlaceInParentPixels().right - field.PlaceInParentPixels().left,
                      Scaled(kHotKeyFieldWidth)) << where;
        } else {
            // The page "More" is not designed: its fields fill their half of the page, up to
            // the page's margin.
            RECT page{};
            GetClientRect(GetParent(field.Handle), &page);
            const RECT place = field.PlaceInParentPixels();
            const bool rightColumn = place.left > page.right / 2;
            EXPECT_LE((rightColumn ? page.right - place.right : page.right / 2 - place.right), Scaled(8)) << where;
            EXPECT_LE(place.left - (rightColumn ? page.right / 2 : 0), Scaled(8)) << where;
        }
        // A combination that fits needs no tip; nor does an empty field.
        field.SetHotKey(0x404D);  // Ctrl+M
        EXPECT_EQ(FieldTipShown(form(), row), L"") << where;
        field.SetHotKey(0);
        EXPECT_EQ(FieldTipShown(form(), row), L"") << where;
    }
    // In the system's font at the designed width the longest does not fit the first page's fields.
    form().HotKeyWinampNext.SetHotKey(kCtrlShiftAltPageDown);
    EXPECT_EQ(FieldTipShown(form(), 5), longest) << dpi_ << " dpi";
}

TEST_F(CaptionsFit, TabsAreNarrowedOnlyWhenTheirRowWouldNotFit) {
    TForm1& f = form();
    const HWND tabs = f.PageControlOptions.Handle;
    RECT place;
    GetWindowRect(tabs, &place);
    const HWND untouched = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0,
                                           place.right - place.left, place.bottom - place.top, f.Handle, nullptr,
                                           GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(untouched, nullptr);
    SendMessageW(untouched, WM_SETFONT, SendMessageW(tabs, WM_GETFONT, 0, 0), FALSE);
    for (int i = 0; i < 4; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(untouched, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    // Texts that just fit with the least padding: too wide for the control's own.
    RECT client;
    GetClientRect(tabs, &client);
    std::wstring crowded = L"i";
    {
        const TextMeter meter(tabs);
        while (4 * meter.Width(crowded + L"i") + 8 * 2 + 8 <= client.right) crowded += L"i";
    }
    const struct {
        const char* what;
        std::vector<std::wstring> texts;
    } cases[] = {
        {"short texts", {L"A", L"Bb", L"Ccc", L"Dddd"}},
        {"the Russian captions", {L"Горячие клавиши", L"Иконка в трее", L"Разное", L"Дополнительно"}},
        {"the English captions", {L"Hot Keys", L"Tray Icon", L"Misc", L"More"}},
        {"crowded texts", {crowded, crowded, crowded, crowded}},
        {"short texts again", {L"A", L"Bb", L"Ccc", L"Dddd"}},
    };
    bool narrowed = false;
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) {
            f.PageControlOptions.SetPageCaption(i, c.texts[static_cast<size_t>(i)]);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(c.texts[static_cast<size_t>(i)].c_str());
            SendMessageW(untouched, TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        Misfits misfits(c.what);
        CheckTabs(tabs, misfits);
        EXPECT_TRUE(misfits.Lines().empty()) << misfits.Lines();
        EXPECT_EQ(RowHeight(tabs), RowHeight(untouched)) << c.what;
        if (ShowsArrows(untouched)) {
            narrowed = true;
        } else {
            EXPECT_EQ(TabWidths(tabs), TabWidths(untouched)) << c.what;
        }
    }
    EXPECT_TRUE(narrowed) << "the crowded texts fit the untouched control: the case shows nothing";
    DestroyWindow(untouched);
}

TEST_F(CaptionsFit, EveryCaptionOfTheAboutWindowShowsWhole) {
    TForm2 about;
    Form2 = &about;
    ASSERT_TRUE(about.Create(GetModuleHandleW(nullptr)));
    for (const LanguageCase& language : kLanguages) {
        form().ComboBox1.SetItemIndex(language.itemIndex);
        MenuCommand(idAboutItem1);
        PumpMessages();
        Misfits misfits(Where(language, "About window"));
        CheckEveryCaption(about.Handle, misfits);
        EXPECT_GE(misfits.Checked(), 4) << language.name;
        EXPECT_TRUE(misfits.Lines().empty()) << "captions that do not fit:\n" << misfits.Lines();
    }
    DestroyWindow(about.Handle);
    Form2 = nullptr;
}

TEST_F(CaptionsFit, ScreenshotsOfTheOptionsWindowInBothLanguages) {
    TForm1& f = form();
    for (const LanguageCase& language : kLanguages) {
        SwitchTo(language);
        f.ShowOptionsWindow();
        for (int page = 0; page < 4; ++page) {
            f.PageControlOptions.SetActivePageIndex(page);
            RedrawWindow(f.Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            PumpMessages(300);
            const std::wstring name = std::wstring(L"options-") + language.file + L"-" + std::to_wstring(dpi_) +
                                      L"dpi-page" + std::to_wstring(page + 1) + L".bmp";
            EXPECT_TRUE(SaveWindowShot(f.Handle, ArtifactPath(name)));
        }
        f.HideOptionsWindow();
    }
}

// Captions that change while the window is away (a language switch thrown away by Cancel, the
// file's language read back) leave the tab row as whole as a fresh one: one row, no scroll
// arrows (not even hidden ones), every caption whole.
TEST_F(CaptionsFit, TheTabRowStaysWholeAfterALanguageSwitchIsCancelled) {
    TForm1& f = form();
    const HWND tabs = f.PageControlOptions.Handle;
    const struct {
        const char* what;
        const char* file;     // the saved language
        int switchTo;         // the language chosen, then cancelled
        const wchar_t* shot;
    } cases[] = {
        {"Russian, English, Cancel", "[Options]\r\nLang=0\r\n", 1, L"ru-en-cancel"},
        {"English, Russian, Cancel", "[Options]\r\nLang=1\r\n", 0, L"en-ru-cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(settingsPath, c.file);
        f.ReadParams();
        f.ShowOptionsWindow();
        f.ComboBox1.SetItemIndex(c.switchTo);
        f.ComboBox1Change();
        PumpMessages(100);
        f.OptionsButtonCancelClick();
        f.ShowOptionsWindow();
        RedrawWindow(f.Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages(300);

        Misfits misfits(c.what);
        CheckTabs(tabs, misfits);
        EXPECT_GE(misfits.Checked(), 4);
        EXPECT_TRUE(misfits.Lines().empty()) << misfits.Lines();
        EXPECT_EQ(FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr), nullptr) << "the tab control made scroll arrows";
        RECT first{};
        SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        EXPECT_GE(first.left, 0) << "the row is scrolled";
        const std::wstring name = std::wstring(L"options-") + c.shot + L"-" + std::to_wstring(dpi_) + L"dpi.bmp";
        EXPECT_TRUE(SaveWindowShot(f.Handle, ArtifactPath(name)));
        f.HideOptionsWindow();
    }
}


// The pseudo-language: every English text longer, with accents.
class PseudoTexts final : public CaptionSource {
public:
    const wchar_t* Text(const CaptionRow& row) const override {
        text_ = PseudoText(row.english);
        return text_.c_str();
    }

private:
    mutable std::wstring text_;
};

// Where every window of the options window stands, and the window's own size.
using Places = std::map<HWND, RECT>;

BOOL CALLBACK NotePlace(HWND control, LPARAM places) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    (*reinterpret_cast<Places*>(places))[control] = r;
    return TRUE;
}

Places PlacesOf(HWND window) {
    Places places;
    EnumChildWindows(window, NotePlace, reinterpret_cast<LPARAM>(&places));
    RECT frame{};
    GetWindowRect(window, &frame);
    places[window] = RECT{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    return places;
}

// The windows whose place differs, by class and text.
std::string Moved(const Places& before, const Places& after) {
    std::string moved;
    for (const auto& [hwnd, place] : before) {
        const auto now = after.find(hwnd);
        if (now == after.end() || EqualRect(&now->second, &place)) continue;
        moved += "  " + Narrow(ClassOf(hwnd)) + " \"" + Narrow(TextOf(hwnd)) + "\" " + std::to_string(place.left) + "," +
                 std::to_string(place.top) + "-" + std::to_string(place.right) + "," + std::to_string(place.bottom) +
                 " -> " + std::to_string(now->second.left) + "," + std::to_string(now->second.top) + "-" +
                 std::to_string(now->second.right) + "," + std::to_string(now->second.bottom) + "\n";
    }
    return moved;
}

class CaptionsFitEveryLanguage : public CaptionsFit {
protected:
    enum Step { Russian, English, Pseudo, Cancel, Show };

    void Do(Step step) {
        TForm1& f = form();
        switch (step) {
        case Russian: SwitchTo(kLanguages[0]); break;
        case English: SwitchTo(kLanguages[1]); break;
        case Pseudo: SetInterface(PseudoTexts()); break;
        case Cancel: f.OptionsButtonCancelClick(); break;
        case Show: f.ShowOptionsWindow(); break;
        }
        PumpMessages();
    }

    // Every caption whole or shortened with its tool tip, the tab row whole without arrows.
    // Returns how many captions show shortened.
    int CheckWindow(const std::string& what) {
        TForm1& f = form();
        Misfits misfits(what + ", " + std::to_string(dpi_) + " dpi");
        CheckEveryCaption(f.Handle, misfits);
        EXPECT_GE(misfits.Checked(), 30) << what;
        EXPECT_TRUE(misfits.Lines().empty()) << "captions that do not show whole:\n" << misfits.Lines();
        const HWND tabs = f.PageControlOptions.Handle;
        EXPECT_EQ(FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr), nullptr)
            << what << ": the tab control made scroll arrows";
        RECT first{};
        SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        EXPECT_GE(first.left, 0) << what << ": the row is scrolled";
        // The pages stand within the tab control, the buttons within the window.
        RECT display{}, sheet{}, client{}, button{};
        GetClientRect(tabs, &display);
        SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        GetWindowRect(f.TabSheet1.Handle, &sheet);
        MapWindowPoints(HWND_DESKTOP, tabs, reinterpret_cast<POINT*>(&sheet), 2);
        EXPECT_GE(sheet.top, display.top) << what << ": the tabs cover the page";
        GetClientRect(f.Handle, &client);
        button = f.OptionsButtonCancel.PlaceInParentPixels();
        EXPECT_LE(button.bottom, client.bottom) << what;
        EXPECT_GE(button.top, f.PageControlOptions.PlaceInParentPixels().bottom) << what;
        return misfits.ShortenedCount();
    }

    void Shoot(const std::wstring& name) {
        TForm1& f = form();
        for (int page = 0; page < 4; ++page) {
            f.PageControlOptions.SetActivePageIndex(page);
            RedrawWindow(f.Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            PumpMessages(200);
            EXPECT_TRUE(SaveWindowShot(f.Handle, ArtifactPath(L"options-" + name + L"-" + std::to_wstring(dpi_) +
                                                              L"dpi-page" + std::to_wstring(page + 1) + L".bmp")));
        }
        f.PageControlOptions.SetActivePageIndex(0);
    }
};

// Every shipped language file chosen at run time after Russian: each caption whole or shortened
// with "…" and its tool tip, the tab row without arrows; Russian comes back to its own places.
TEST_F(CaptionsFitEveryLanguage, EveryShippedLanguageAfterRussian) {
    TForm1& f = form();
    WriteWholeFile(settingsPath, "[Options]\r\nLang=0\r\n");
    f.ReadParams();
    ReadLanguageFiles(ShippedLanguageFolder());
    FillLanguageBox(f);
    Do(Show);
    const Places russian = PlacesOf(f.Handle);
    const auto& installed = InstalledLanguages();
    EXPECT_GE(installed.size(), 11u);
    for (const InstalledLanguage& language : installed) {
        SCOPED_TRACE(Narrow(language.id));
        f.ComboBox1.SetItemIndex(0);
        f.ComboBox1Change();
        f.ComboBox1.SetItemIndex(LanguageBoxItemOf(language.id));
        f.ComboBox1Change();
        PumpMessages();
        if (!ChosenLanguageFile()) {
            ADD_FAILURE() << "not chosen";
            continue;
        }
        EXPECT_TRUE(ChosenLanguageFile()->problems.empty());
        CheckWindow(Narrow(language.id) + " after Russian");
        Shoot(L"lang-" + language.id);
    }
    f.ComboBox1.SetItemIndex(0);
    f.ComboBox1Change();
    PumpMessages();
    EXPECT_EQ(Moved(russian, PlacesOf(f.Handle)), "") << "Russian does not come back to its own places";
    f.HideOptionsWindow();
    // The next test finds the box as a program without language files has it.
    ReadLanguageFiles(L"Z:\\nonexistent-sonaro-lang");
    FillLanguageBox(f);
}

// Start-up sets the language of the settings file into the hidden window and fits it at the
// first show: the window then stands as a switch to that language at run time puts it.
TEST_F(CaptionsFitEveryLanguage, ALanguageReadAtStartUpIsFittedByTheFirstShow) {
    TForm1& f = form();
    ReadLanguageFiles(ShippedLanguageFolder());
    FillLanguageBox(f);
    WriteWholeFile(settingsPath, "[Options]\r\nLang=1\r\n[Extras]\r\nLanguage=de\r\n");
    f.ReadParams();
    ASSERT_NE(ChosenLanguageFile(), nullptr);
    Do(Show);
    CheckWindow("German read at start-up, first show");
    const Places first = PlacesOf(f.Handle);
    const int german = f.ComboBox1.ItemIndex();
    f.ComboBox1.SetItemIndex(0);
    f.ComboBox1Change();
    f.ComboBox1.SetItemIndex(german);
    f.ComboBox1Change();
    PumpMessages();
    EXPECT_EQ(Moved(first, PlacesOf(f.Handle)), "") << "the first show did not fit as a switch does";
    f.HideOptionsWindow();
    ReadLanguageFiles(L"Z:\\nonexistent-sonaro-lang");
    FillLanguageBox(f);
}

// As a new user tried it: the window made in Russian, switched to English on the page "Разное",
// the pages visited, then Cancel and the window opened again. Each language shows every caption
// whole, the tab row keeps one row without arrows, and Russian comes back to its own places.
TEST_F(CaptionsFitEveryLanguage, RussianThenEnglishOnThePageMiscThenCancel) {
    TForm1& f = form();
    WriteWholeFile(settingsPath, "[Options]\r\nLang=0\r\n");
    f.ReadParams();
    Do(Show);
    const Places russian = PlacesOf(f.Handle);
    f.PageControlOptions.SetActivePageIndex(2);
    f.ComboBox1.SetItemIndex(1);
    f.ComboBox1Change();
    for (int page = 0; page < 4; ++page) {
        f.PageControlOptions.SetActivePageIndex(page);
        PumpMessages(50);
    }
    EXPECT_EQ(CheckWindow("English after Russian"), 0);
    Shoot(L"ru-en");
    Do(Cancel);
    Do(Show);
    EXPECT_EQ(CheckWindow("Russian again after Cancel"), 0);
    EXPECT_EQ(Moved(russian, PlacesOf(f.Handle)), "") << "Russian does not come back to its own places";
    Shoot(L"ru-en-cancel-ru");
    f.HideOptionsWindow();
}

// The pseudo-language (every text about 40 % longer, with accents) between the designed two in
// every order, with Cancel between: no caption is cut without "…" and its tool tip, the tab row
// never scrolls, and each designed language comes back to the places it had.
TEST_F(CaptionsFitEveryLanguage, EveryOrderOfTheLanguagesWithCancelBetween) {
    TForm1& f = form();
    const struct {
        const char* what;
        const char* file;
        std::vector<Step> steps;
    } orders[] = {
        {"Russian, English, pseudo, Russian", "[Options]\r\nLang=0\r\n", {English, Pseudo, Russian, Cancel}},
        {"Russian, pseudo, Cancel, English, pseudo, Cancel", "[Options]\r\nLang=0\r\n",
         {Pseudo, Cancel, Show, English, Pseudo, Cancel}},
        {"English, pseudo, Russian, English, Cancel", "[Options]\r\nLang=1\r\n", {Pseudo, Russian, English, Pseudo, Cancel}},
    };
    const char* names[] = {"Russian", "English", "pseudo", "Cancel", "show"};
    int shortenedInPseudo = 0, movedInPseudo = 0;
    bool shot = false;
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        WriteWholeFile(settingsPath, order.file);
        f.ReadParams();
        Do(Show);
        std::map<int, Places> placesOf;  // of each designed language, as first seen
        const auto languageNow = [&](Step last, int before) { return last == Cancel ? before : static_cast<int>(last); };
        int language = f.ComboBox1.ItemIndex() == 1 ? English : Russian;
        placesOf[language] = PlacesOf(f.Handle);
        CheckWindow(std::string(order.what) + ": at the start");
        std::string path = names[language];
        for (const Step step : order.steps) {
            Do(step);
            if (step == Show) continue;
            path += std::string(", ") + names[step];
            language = step == Cancel ? (f.ComboBox1.ItemIndex() == 1 ? English : Russian) : languageNow(step, language);
            if (step == Cancel) Do(Show);
            const int shortened = CheckWindow(path);
            if (language == Pseudo) {
                shortenedInPseudo += shortened;
                if (!placesOf.empty() && !Moved(placesOf.begin()->second, PlacesOf(f.Handle)).empty()) ++movedInPseudo;
                if (!shot) {
                    Shoot(L"pseudo");
                    shot = true;
                }
                continue;
            }
            const auto first = placesOf.find(language);
            if (first == placesOf.end()) {
                placesOf[language] = PlacesOf(f.Handle);
            } else {
                EXPECT_EQ(Moved(first->second, PlacesOf(f.Handle)), "") << path << ": not back at its own places";
            }
            EXPECT_EQ(shortened, 0) << path << ": a designed language is shortened";
        }
        f.HideOptionsWindow();
    }
    // The pseudo-language is long enough to need more room than the designed places: each time
    // it is chosen, captions take free room, and some are shortened.
    EXPECT_EQ(movedInPseudo, 5);
    EXPECT_GT(shortenedInPseudo, 0);
    RecordProperty("shortened_in_pseudo", shortenedInPseudo);
}

// The tab row in rows where even the least padding leaves it too wide, and in one row again
// when the texts are short: never arrows, the pages below the rows, the window grown with them.
TEST_F(CaptionsFitEveryLanguage, TabsTooWideForOneRowStandInRows) {
    TForm1& f = form();
    SwitchTo(kLanguages[0]);
    Do(Show);
    RECT before{};
    GetWindowRect(f.Handle, &before);
    const std::wstring wide(40, L'W');
    for (int i = 0; i < 4; ++i) f.PageControlOptions.SetPageCaption(i, wide.substr(0, 10 + 2 * static_cast<size_t>(i)));
    f.FitCaptionsToTexts();
    PumpMessages();
    EXPECT_GT(f.PageControlOptions.RowCount(), 1);
    CheckWindow("tabs in rows");
    RECT grown{};
    GetWindowRect(f.Handle, &grown);
    EXPECT_GT(grown.bottom - grown.top, before.bottom - before.top) << "the window did not grow with the rows";
    Shoot(L"tab-rows");
    SwitchTo(kLanguages[0]);
    PumpMessages();
    EXPECT_EQ(f.PageControlOptions.RowCount(), 1);
    RECT back{};
    GetWindowRect(f.Handle, &back);
    EXPECT_EQ(back.bottom - back.top, before.bottom - before.top);
    CheckWindow("tabs in one row again");
    f.HideOptionsWindow();
}

}  // namespace
}  // namespace sonaro::testing
