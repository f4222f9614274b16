// Switching every language-bearing text of the main window, the tray menu, the application
// title and the second-copy message.
#include <algorithm>

#include "app/application.h"
#include "app/paths.h"
#include "sys/handles.h"
#include "ui/language_files.h"
#include "ui/language_tables.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

// The hot key labels are right-aligned against their fields: a caption longer than its label
// (another language, another face) widens the label to the left, as far as the text needs.
void SetRightAlignedCaption(const TControl& label, const wchar_t* text) {
    label.SetCaption(text);
    const int width = TextWidth(label.Handle, text);
    const RECT place = label.PlaceInParentPixels();
    // The panel has room to the left of the labels.
    if (width > place.right - place.left) {
        SetWindowPos(label.Handle, nullptr, place.right - width, place.top, width, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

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
        // The labels above their fields on the page "More" have the field's width.
        if (kHotKeyRows[row.hotKeyRow].page == HotKeyPage::HotKeys) {
            SetRightAlignedCaption(f.HotKeyLabel(row.hotKeyRow), text);
        } else {
            f.HotKeyLabel(row.hotKeyRow).SetCaption(text);
        }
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
    }
}

void SetInterface(Language language) {
    for (const CaptionRow& row : kCaptionTable) SetCaption(*Form1, row, row.Text(language));
    SetRightToLeft(Form1->Handle, false);
}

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

void SetEnglishInterface() { SetInterface(Language::English); }
void SetRussianInterface() { SetInterface(Language::Russian); }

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
    // The list may be wider than the box: a long name shows whole when the list is open.
    SendMessageW(box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + 2 * GetSystemMetrics(SM_CXVSCROLL)), 0);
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
    for (size_t i = 0; i < kCaptionTable.size(); ++i) {
        SetCaption(*Form1, kCaptionTable[i], file.Text(CaptionKeyIndex(i)).c_str());
    }
    SetRightToLeft(Form1->Handle, file.rightToLeft);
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
