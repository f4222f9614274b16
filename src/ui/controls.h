#pragma once
// Thin wrappers over the Win32 controls of the program's windows. The controls themselves hold
// the state: every getter asks the control, so a reader always sees what the window shows.
// A control of a page made at the window's first show has no window until then: its wrapper
// holds its caption and state meanwhile, and the page is made from them.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace sonaro {

// Layout is designed at 96 dots per inch; the program is DPI aware and scales it.
int Scaled(int designPixels);
int Unscaled(int pixels);

// The size of a line of text in the control's font, and its width.
SIZE TextExtent(HWND control, std::wstring_view text);
int TextWidth(HWND control, const wchar_t* text);

struct ControlPlace {
    int left, top, width, height;
};

class TControl {
public:
    HWND Handle = nullptr;
    std::wstring Hint;  // tool tip text, where the window shows tool tips
    // The place the window was made with, in pixels in its parent: captions are fitted from it.
    RECT Designed{};

    // The whole caption, also while the control shows it shortened.
    void SetCaption(std::wstring_view text) const;
    std::wstring Caption() const;
    // Shows a shortened form of the caption (which ends with the ellipsis); Caption() stays whole.
    void ShowShortened(std::wstring_view shown) const;
    bool Shortened() const { return Handle && !whole_.empty(); }
    // The caption held while there was no window, for making the window with it; the window
    // holds it from then on.
    std::wstring TakeHeldCaption() { return std::move(whole_); }
    // Once, when the control has its window.
    void NoteDesignedPlace();
    void MoveTo(const RECT& place) const;
    void SetEnabled(bool enabled) const;
    bool Enabled() const;
    bool Visible() const;
    RECT PlaceInParent() const;  // in design pixels
    RECT PlaceInParentPixels() const;

private:
    // The whole caption while the window does not show it: shortened, or no window yet.
    mutable std::wstring whole_;
    bool placeNoted_ = false;
};

// How a control draws its caption, for fitting it.
enum class CaptionLook {
    Label,       // a static text, left-aligned, growing to the right
    RightLabel,  // a static text, right-aligned against what stands to its right, growing to the left
    Box,         // a check box or radio button: the box, then the text
    Frame,       // a group frame: the text in its top edge, inset on both sides
};

// Fits a control's caption (Caption()) into the room around its designed place: the designed
// place where the text fits it; else wider, into the free room beside it on its line; else,
// where there is room below for the lines, taller with the text wrapped; what still does not fit
// is shown shortened with "…". Neighbours are the other children of its parent as they stand.
// Returns true when the caption is shown shortened.
bool FitCaption(const TControl& control, CaptionLook look);

// The width a caption needs on one line in the control, its box or insets included.
int CaptionWidth(HWND control, CaptionLook look, std::wstring_view text);

class TCheckBox : public TControl {
public:
    bool Checked() const;
    void SetChecked(bool checked) const;

private:
    mutable bool held_ = false;
};

class TRadioButton : public TControl {
public:
    bool Checked() const;
    // Checking a button unchecks the radio buttons that share its parent (before the buttons
    // have windows: the one it is paired with).
    void SetChecked(bool checked) const;
    void PairWith(TRadioButton& other) {
        pair_ = &other;
        other.pair_ = this;
    }

private:
    mutable bool held_ = false;
    TRadioButton* pair_ = nullptr;
};

class TRadioGroup : public TControl {
public:
    TRadioButton Items[2];
    int ItemIndex() const;  // -1 when no item is chosen
    void SetItemIndex(int index) const;
};

class TComboBox : public TControl {
public:
    int ItemIndex() const;  // -1 when no item is selected
    void SetItemIndex(int index) const;
    // Leaves no item selected while keeping the text in the edit field, and the caret (or the
    // marked part of the text) where it was.
    void DeselectKeepingText() const;
};

// The system hot key entry control, read and written as a hot key code.
class THotKey : public TControl {
public:
    uint16_t HotKey() const;
    void SetHotKey(uint16_t code) const;

private:
    mutable uint16_t held_ = 0;
};

class TPageControl : public TControl {
public:
    HWND Sheets[4] = {};
    int ActivePageIndex() const;
    void SetActivePageIndex(int index) const;
    // A page's tab at the end of the row; FitTabsInOneRow after the last.
    void AddPage(std::wstring_view text);
    void SetPageCaption(int index, std::wstring_view text);
    std::wstring PageCaption(int index) const;
    // Shows the selected sheet and hides the others.
    void SyncSheets() const;
    // Keeps all tabs in one row, without scroll arrows: with the control's own padding when
    // they fit with it, else with a padding narrowed only as much as their texts need; where
    // even the least padding is too much, the tabs stand in rows. The height of a row stays.
    // Called whenever a tab's text changes.
    void FitTabsInOneRow();
    int RowCount() const;
    int RowHeight() const { return rowHeight_; }

private:
    void UsePadding(int padding);
    void UseRows(bool rows);
    void NarrowWhileChanging();
    // Read off the control before its padding is first changed.
    int ownPadding_ = -1;
    int rowHeight_ = 0;
    int padding_ = -1;  // the horizontal padding in use
};

// Container windows (panels, group boxes, tab sheets) of the program's own class: they paint
// their bevel or frame and pass control notifications on to the top-level window.
enum class ContainerLook { Plain, Bevel, GroupFrame };
void RegisterContainerClass(HINSTANCE instance);
HWND CreateContainer(HWND parent, ContainerLook look, const ControlPlace& place, std::wstring_view caption,
                     HFONT font);

HWND CreateChild(const wchar_t* className, std::wstring_view text, DWORD style, HWND parent,
                 const ControlPlace& place, int id, HFONT font, DWORD exStyle = 0);

}  // namespace sonaro
