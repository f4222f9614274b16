// Switching every language-bearing text of the main window, the tray menu, the application
// title and the second-copy message.
#include "ui/shellUnit.h"  // windows.h first

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "app/application.h"
#include "app/paths.h"
#include "sound/volume_math.h"
#include "sys/handles.h"
#include "ui/language_files.h"
#include "ui/language_tables.h"

namespace sonaro {

namespace {

void SetCaption(TForm1& f, const CaptionRow& row, const wchar_t* text) {
    const HMENU menu = f.PopupMenu1.get();
    switch (row.target) {
    case CaptionTarget::ApplicationTitle: Application.SetTitle(text); break;
    case CaptionTarget::Form1Caption: SetWindowTextW(f.Handle, text); break;
    case CaptionTarget::OptionsButtonOk: f.OptionsButtonOk.SetCaption(text); break;
    case CaptionTarget::OptionsButtonCancel: f.OptionsButtonCancel.SetCaption(text); break;
    case CaptionTarget::TabSheet1:
        f.PageControlOptions.SetPageCaption(0, text);
        f.TabSheet1.SetCaption(text);
        break;
    case CaptionTarget::TabSheet2:
        f.PageControlOptions.SetPageCaption(1, text);
        f.TabSheet2.SetCaption(text);
        break;
    case CaptionTarget::TabSheet3:
        f.PageControlOptions.SetPageCaption(2, text);
        f.TabSheet3.SetCaption(text);
        break;
    case CaptionTarget::HotKeyLabel:
        f.HotKeyLabel(row.hotKeyRow).SetCaption(text);
        break;
    case CaptionTarget::GroupBox1: f.GroupBox1.SetCaption(text); break;
    case CaptionTarget::RadioButtonOptions: f.RadioButtonOptions.SetCaption(text); break;
    case CaptionTarget::RadioButtonWinVolContr: f.RadioButtonWinVolContr.SetCaption(text); break;
    case CaptionTarget::RadioGroup1Caption: f.RadioGroup1.SetCaption(text); break;
    // The item texts change in place: the chosen click mode stays.
    case CaptionTarget::RadioGroup1Item0: f.RadioGroup1.Items[0].SetCaption(text); break;
    case CaptionTarget::RadioGroup1Item1: f.RadioGroup1.Items[1].SetCaption(text); break;
    case CaptionTarget::Label1: f.Label1.SetCaption(text); break;
    case CaptionTarget::CheckBox1: f.CheckBox1.SetCaption(text); break;
    case CaptionTarget::CheckBox2: f.CheckBox2.SetCaption(text); break;
    case CaptionTarget::CheckBox3: f.CheckBox3.SetCaption(text); break;
    case CaptionTarget::RadioButton1: f.RadioButton1.SetCaption(text); break;
    case CaptionTarget::RadioButton2: f.RadioButton2.SetCaption(text); break;
    case CaptionTarget::CheckBox4: f.CheckBox4.SetCaption(text); break;
    case CaptionTarget::N4Caption: f.N4.SetCaption(menu, text); break;
    case CaptionTarget::N4Hint: f.N4.Hint = text; break;
    case CaptionTarget::N3Caption: f.N3.SetCaption(menu, text); break;
    case CaptionTarget::N3Hint: f.N3.Hint = text; break;
    case CaptionTarget::N6Caption: f.N6.SetCaption(menu, text); break;
    case CaptionTarget::OptionsItem1Caption: f.OptionsItem1.SetCaption(menu, text); break;
    case CaptionTarget::AboutItem1Caption: f.AboutItem1.SetCaption(menu, text); break;
    case CaptionTarget::FileExitItem1Caption: f.FileExitItem1.SetCaption(menu, text); break;
    case CaptionTarget::InstanceMessage: InstanceMessage = text; break;
    case CaptionTarget::TabSheet4:
        f.PageControlOptions.SetPageCaption(3, text);
        f.TabSheet4.SetCaption(text);
        break;
    case CaptionTarget::CheckBoxWheel: f.CheckBoxWheel.SetCaption(text); break;
    case CaptionTarget::LabelStep: f.LabelStep.SetCaption(text); break;
    case CaptionTarget::CheckBoxAnyPlayer: f.CheckBoxAnyPlayer.SetCaption(text); break;
    case CaptionTarget::HotKeyTakenHint: f.HotKeyTakenHint = text; break;
    case CaptionTarget::CheckBoxOsd: f.CheckBoxOsd.SetCaption(text); break;
    case CaptionTarget::CheckBoxLevelIcon: f.CheckBoxLevelIcon.SetCaption(text); break;
    case CaptionTarget::CheckBoxMicIcon: f.CheckBoxMicIcon.SetCaption(text); break;
    case CaptionTarget::LabelMaxLevel: f.LabelMaxLevel.SetCaption(text); break;
    case CaptionTarget::MicOffTip:
        f.MicOffTip = text;
        f.RefreshMicIcon();
        break;
    case CaptionTarget::OsdMicOff: f.OsdMicOffText = text; break;
    case CaptionTarget::OsdMicOn: f.OsdMicOnText = text; break;
    case CaptionTarget::HotKeySharedHint: f.HotKeySharedHint = text; break;
    case CaptionTarget::OsdHotKeyHeld: f.OsdHotKeyHeldText = text; break;
    case CaptionTarget::OsdLimit: f.OsdLimitText = text; break;
    case CaptionTarget::RadioButtonMicDefault: f.RadioButtonMicDefault.SetCaption(text); break;
    case CaptionTarget::RadioButtonMicAll: f.RadioButtonMicAll.SetCaption(text); break;
    }
}

// The compiled-in texts of one of the two languages.
class TableTexts final : public CaptionSource {
public:
    explicit TableTexts(Language language) : language_(language) {}
    const wchar_t* Text(const CaptionRow& row) const override { return row.Text(language_); }

private:
    Language language_;
};

// How each control of the options window draws its caption, for fitting it.
struct FittedCaption {
    TControl* control;
    CaptionLook look;
};

constexpr int kFittedCount = 22 + kHotKeyRowCount;

// In the order they are fitted: a control fitted earlier takes free room first.
std::array<FittedCaption, kFittedCount> FittedCaptions(TForm1& f) {
    std::array<FittedCaption, kFittedCount> all{{
        {&f.GroupBox1, CaptionLook::Frame},
        {&f.RadioButtonOptions, CaptionLook::Box},
        {&f.RadioButtonSurMix, CaptionLook::Box},
        {&f.RadioButtonKXMixer, CaptionLook::Box},
        {&f.RadioButtonWinVolContr, CaptionLook::Box},
        {&f.RadioGroup1, CaptionLook::Frame},
        {&f.RadioGroup1.Items[0], CaptionLook::Box},
        {&f.RadioGroup1.Items[1], CaptionLook::Box},
        {&f.CheckBox3, CaptionLook::Box},
        {&f.Label1, CaptionLook::Label},
        {&f.CheckBox4, CaptionLook::Box},
        {&f.CheckBox1, CaptionLook::Box},
        {&f.RadioButton1, CaptionLook::Box},
        {&f.RadioButton2, CaptionLook::Box},
        {&f.CheckBox2, CaptionLook::Box},
        {&f.CheckBoxOsd, CaptionLook::Box},
        {&f.CheckBoxLevelIcon, CaptionLook::Box},
        {&f.CheckBoxMicIcon, CaptionLook::Box},
        {&f.CheckBoxWheel, CaptionLook::Box},
        {&f.CheckBoxAnyPlayer, CaptionLook::Box},
        {&f.RadioButtonMicDefault, CaptionLook::Box},
        {&f.RadioButtonMicAll, CaptionLook::Box},
    }};
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        // Right-aligned against their fields on the first page, above them on the page "More".
        all[static_cast<size_t>(22 + row)] = {
            &f.HotKeyLabel(row), kHotKeyRows[row].page == HotKeyPage::HotKeys ? CaptionLook::RightLabel : CaptionLook::Label};
    }
    return all;
}

// The decimal digits of a number not below 0, in the buffer.
const wchar_t* NumberText(int number, wchar_t (&buffer)[12]) {
    wchar_t* at = buffer + 11;
    *at = L'\0';
    do {
        *--at = static_cast<wchar_t>(L'0' + number % 10);
        number /= 10;
    } while (number > 0 && at > buffer);
    return at;
}

// The texts of a language file, English where it has none.
class FileTexts final : public CaptionSource {
public:
    explicit FileTexts(const LanguageFile& file) : file_(file) {}
    const wchar_t* Text(const CaptionRow& row) const override {
        text_ = file_.Text(CaptionKeyIndex(static_cast<size_t>(&row - kCaptionTable.data())));
        return text_.c_str();
    }

private:
    const LanguageFile& file_;
    mutable std::wstring text_;
};

std::vector<InstalledLanguage> Installed;
bool InstalledRead = false;

// A language file is a few kilobytes; anything far larger is not one.
constexpr DWORD kLargestLanguageFile = 1 << 20;

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
    const UniqueHandle file(FileOrNull(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file) return false;
    const DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > kLargestLanguageFile) return false;
    bytes.resize(size);
    DWORD read = 0;
    return ReadFile(file.get(), bytes.data(), size, &read, nullptr) && read == size;
}

const std::wstring& ShownName(const InstalledLanguage& language) {
    return language.file.name.empty() ? language.id : language.file.name;
}

// Where a window stands in its parent's client area, in the parent's present layout.
RECT PlaceInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // Maps a rectangle's corners so that left stays left in a mirrored parent too.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

struct Placed {
    HWND window;
    RECT place;
};

// A function of the system's calling convention: the 32-bit build takes no lambda here.
BOOL CALLBACK TakePlace(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<Placed>*>(list)->push_back({child, PlaceInParent(child)});
    return TRUE;
}

}  // namespace

void SetInterface(const CaptionSource& texts) {
    TForm1& f = *Form1;
    for (const CaptionRow& row : kCaptionTable) SetCaption(f, row, texts.Text(row));
    f.FitCaptionsToTextsOrWhenShown();
}

void SetEnglishInterface() {
    SetRightToLeft(Form1->Handle, false);
    SetInterface(TableTexts(Language::English));
}
void SetRussianInterface() {
    SetRightToLeft(Form1->Handle, false);
    SetInterface(TableTexts(Language::Russian));
}

void TForm1::NoteDesignedPlaces() {
    for (const FittedCaption& fitted : FittedCaptions(*this)) fitted.control->NoteDesignedPlace();
    for (TControl* c : {&LabelStep, &EditStep, &UpDownStep, &LabelMaxLevel, &EditMaxLevel, &UpDownMaxLevel,
                        static_cast<TControl*>(&PageControlOptions), &TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4,
                        &OptionsButtonOk, &OptionsButtonCancel}) {
        c->NoteDesignedPlace();
    }
    if (designedClient_.cx != 0) return;
    RECT client{};
    GetClientRect(Handle, &client);
    designedClient_ = {client.right, client.bottom};
}

// A number label wider than its place takes room from its field, which keeps its right edge and
// as much width as its largest number needs.
void TForm1::FitNumberLabel(const TControl& label, const TControl& edit, const TControl& arrows, int largest) {
    edit.MoveTo(edit.Designed);
    arrows.MoveTo(arrows.Designed);
    const int wanted = CaptionWidth(label.Handle, CaptionLook::Label, label.Caption());
    const int shortBy = label.Designed.left + wanted + Scaled(4) - edit.Designed.left;
    if (shortBy > 0) {
        wchar_t digits[12];
        RECT client{};
        GetClientRect(edit.Handle, &client);
        const DWORD margins = static_cast<DWORD>(SendMessageW(edit.Handle, EM_GETMARGINS, 0, 0));
        const int chrome = (edit.Designed.right - edit.Designed.left) - client.right;
        const int least = TextWidth(edit.Handle, NumberText(largest, digits)) + chrome + LOWORD(margins) +
                          HIWORD(margins) + 2 * GetSystemMetrics(SM_CXBORDER);
        const int give = std::min(shortBy, std::max(0, static_cast<int>(edit.Designed.right - edit.Designed.left) - least));
        if (give > 0) {
            RECT place = edit.Designed;
            place.left += give;
            edit.MoveTo(place);
        }
    }
    ShowCaptionTip(label, FitCaption(label, CaptionLook::Label));
}

void TForm1::FitCaptionsToTextsOrWhenShown() {
    // Start-up sets the language of the settings file into a window nobody sees yet: measuring
    // waits for the first show, off the way to the message loop. Every later switch fits at once.
    if (!languageSetOnce_ && !IsWindowVisible(Handle)) {
        languageSetOnce_ = fittingPending_ = true;
        return;
    }
    languageSetOnce_ = true;
    FitCaptionsToTexts();
}

void TForm1::FitCaptionsToTexts() {
    MakeMorePage();
    fittingPending_ = false;
    const auto fitted = FittedCaptions(*this);
    // Every control back to its designed place and whole text first: room that a caption of
    // the last language took is free again.
    for (const FittedCaption& c : fitted) {
        if (c.control->Shortened()) c.control->SetCaption(c.control->Caption());
        c.control->MoveTo(c.control->Designed);
    }
    for (const FittedCaption& c : fitted) ShowCaptionTip(*c.control, FitCaption(*c.control, c.look));
    FitNumberLabel(LabelStep, EditStep, UpDownStep, kMaxStepPercent);
    FitNumberLabel(LabelMaxLevel, EditMaxLevel, UpDownMaxLevel, kNoMaxLevelPercent);
    FollowTabRows();
}

void TForm1::FollowTabRows() {
    // Tabs in more than one row take room from the pages: the tab control, and the window with
    // it, grow by as much, and the buttons below move down.
    const TPageControl& tabs = PageControlOptions;
    RECT display{};
    GetClientRect(tabs.Handle, &display);
    SendMessageW(tabs.Handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // The pages are children of the tab control, which keeps its top.
    const int extra = std::max(0, static_cast<int>(display.top - TabSheet1.Designed.top));
    const auto lower = [extra](RECT r, bool grow) {
        if (!grow) r.top += extra;
        r.bottom += extra;
        return r;
    };
    tabs.MoveTo(lower(tabs.Designed, true));
    for (const TControl* sheet : {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4}) sheet->MoveTo(lower(sheet->Designed, false));
    OptionsButtonOk.MoveTo(lower(OptionsButtonOk.Designed, false));
    OptionsButtonCancel.MoveTo(lower(OptionsButtonCancel.Designed, false));
    RECT frame{0, 0, designedClient_.cx, designedClient_.cy + extra};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_EXSTYLE)));
    SetWindowPos(Handle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::ShowCaptionTip(const TControl& control, bool shown) {
    if (!captionTip_ && !shown) return;
    if (!captionTip_) {
        // Owned by the main window, so it goes with it.
        captionTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr,
                                      Application.Instance(), nullptr);
        // Long captions in lines of a readable width.
        SendMessageW(captionTip_, TTM_SETMAXTIPWIDTH, 0, Scaled(300));
    }
    // Two tools for each control: the control itself, which has the mouse while it is
    // enabled, and its place in its parent, which has it over a label or a disabled control.
    const HWND parent = GetParent(control.Handle);
    TTTOOLINFOW own{}, place{};
    own.cbSize = place.cbSize = sizeof(TTTOOLINFOW);
    own.hwnd = place.hwnd = parent;
    own.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    own.uId = reinterpret_cast<UINT_PTR>(control.Handle);
    place.uFlags = TTF_SUBCLASS;
    place.uId = static_cast<UINT_PTR>(GetDlgCtrlID(control.Handle)) << 16 | (reinterpret_cast<UINT_PTR>(control.Handle) & 0xFFFF);
    SendMessageW(captionTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&own));
    SendMessageW(captionTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&place));
    if (!shown) return;
    std::wstring whole = control.Caption();
    own.lpszText = place.lpszText = whole.data();
    place.rect = control.PlaceInParentPixels();
    SendMessageW(captionTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&own));
    SendMessageW(captionTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&place));
}

std::wstring LanguageFolder() {
    std::wstring folder = ExecutablePath();
    folder.erase(folder.find_last_of(L'\\') + 1);
    return folder + L"lang";
}

void ReadLanguageFiles(const std::wstring& folder) {
    InstalledRead = true;
    Installed.clear();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*.txt").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring id = found.cFileName;
        if (id.size() <= 4) continue;
        // The search also matches longer extensions (".txt~" in 8.3 form): only ".txt" counts.
        if (lstrcmpiW(id.c_str() + id.size() - 4, L".txt") != 0) continue;
        std::string bytes;
        InstalledLanguage language;
        if (ReadWholeFile(folder + L"\\" + id, bytes)) {
            language.file = ParseLanguageFile(bytes);
        } else {
            language.file.problems.push_back(L"cannot be read");
        }
        id.resize(id.size() - 4);
        language.id = std::move(id);
        Installed.push_back(std::move(language));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(Installed.begin(), Installed.end(), [](const InstalledLanguage& a, const InstalledLanguage& b) {
        return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, ShownName(a).c_str(), -1, ShownName(b).c_str(), -1) ==
               CSTR_LESS_THAN;
    });
}

const std::vector<InstalledLanguage>& InstalledLanguages() { return Installed; }

void FillLanguageBox(const TForm1& form) {
    if (!InstalledRead) ReadLanguageFiles(LanguageFolder());
    const HWND box = form.ComboBox1.Handle;
    const int chosen = form.ComboBox1.ItemIndex();
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const wchar_t* item : kComboBox1Items) SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    int widest = 0;
    for (const InstalledLanguage& language : Installed) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ShownName(language).c_str()));
        widest = std::max(widest, TextWidth(box, ShownName(language).c_str()));
    }
    if (chosen >= 0 && chosen < static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0))) form.ComboBox1.SetItemIndex(chosen);
    // The list may be wider than the box: a long name shows whole when the list is open, and the
    // box itself grows where it has room for the longest.
    SendMessageW(box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + 2 * GetSystemMetrics(SM_CXVSCROLL)), 0);
    if (form.Label1.Handle) form.FitComboBox1ToItems();  // at creation the window fits it once it is whole
}

int LanguageBoxItemOf(std::wstring_view id) {
    for (size_t i = 0; i < Installed.size(); ++i) {
        if (lstrcmpiW(Installed[i].id.c_str(), std::wstring(id).c_str()) == 0) {
            return static_cast<int>(i) + static_cast<int>(std::size(kComboBox1Items));
        }
    }
    return -1;
}

const LanguageFile* ChosenLanguageFile() {
    if (!Form1 || !Form1->ComboBox1.Handle) return nullptr;
    const int file = Form1->ComboBox1.ItemIndex() - static_cast<int>(std::size(kComboBox1Items));
    return file >= 0 && file < static_cast<int>(Installed.size()) ? &Installed[static_cast<size_t>(file)].file : nullptr;
}

std::vector<std::wstring> LanguageFileProblems() {
    std::vector<std::wstring> lines;
    for (const InstalledLanguage& language : Installed) {
        for (const std::wstring& problem : language.file.problems) lines.push_back(language.id + L".txt: " + problem);
    }
    return lines;
}

bool RightToLeftChosen() {
    const LanguageFile* file = ChosenLanguageFile();
    return file && file->rightToLeft;
}

void SetFileInterface(const LanguageFile& file) {
    // Mirrored first: the captions are then fitted in the layout they are shown in.
    SetRightToLeft(Form1->Handle, file.rightToLeft);
    SetInterface(FileTexts(file));
}

void SetRightToLeft(HWND window, bool rightToLeft) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    if (((style & WS_EX_LAYOUTRTL) != 0) == rightToLeft) return;
    // Every window below keeps its place counted from its parent's other side: the places are
    // taken before any style changes and given back once all have changed.
    std::vector<Placed> placed;
    EnumChildWindows(window, TakePlace, reinterpret_cast<LPARAM>(&placed));
    const auto flip = [rightToLeft](HWND w) {
        const auto ex = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_EXSTYLE));
        SetWindowLongPtrW(w, GWL_EXSTYLE, static_cast<LONG_PTR>(rightToLeft ? ex | WS_EX_LAYOUTRTL : ex & ~WS_EX_LAYOUTRTL));
    };
    flip(window);
    for (const Placed& p : placed) flip(p.window);
    for (const Placed& p : placed) {
        SetWindowPos(p.window, nullptr, p.place.left, p.place.top, p.place.right - p.place.left,
                     p.place.bottom - p.place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace sonaro
