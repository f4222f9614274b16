// Languages read from files beside the program: listed in the language box after the two built
// in, applied at once, saved as Lang=1 with their name, English for whatever a file lacks or
// gets wrong, mirrored for a language written right to left. Screenshots of the options window
// in shipped languages land in the artifacts (ctest runs them at 200 % too).
#include "test_support.h"  // windows.h first

#include <commctrl.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "ui/language_files.h"


namespace sonaro::testing {
namespace {

constexpr DWORD kStart = 15000;

// Reads the whole file as raw bytes. It returns an empty string when the file cannot be opened, so
// a missing file and an empty one look the same to the caller. The loop ends when ReadFile fails
// or reports zero bytes at the end of the file.
std::string ReadBytes(const std::wstring& path) {
    std::string bytes;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// Gives at most 255 characters of the window's text; longer text comes back cut short.
std::wstring Text(HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// CB_GETLBTEXT takes no buffer size, so the item's text must fit in 128 characters.
std::wstring ComboItem(HWND box, int item) {
    wchar_t text[128] = {};
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
}

// A folder of language files of the test's own, gone with the test.
class LanguageFolderOfTest {
public:
    // The name joins the temp path, the process id and a counter that goes up with each folder
    // made, as in sonaro-lang-4242-1 and then sonaro-lang-4242-2. Tests in one process therefore
    // never share a folder.
    LanguageFolderOfTest() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        static int counter = 0;
        folder_ = std::wstring(temp) + L"sonaro-lang-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(++counter);
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    // Only files added through Add are deleted. RemoveDirectoryW removes only an empty folder, so
    // a file written here any other way would keep the folder.
    ~LanguageFolderOfTest() {
        for (const std::wstring& f : files_) DeleteFileW(f.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    void Add(const std::wstring& name, const std::string& bytes) {
        // The path is recorded before writing, so the destructor also tries to delete a file whose
        // write went wrong.
        files_.push_back(folder_ + L"\\" + name);
        WriteWholeFile(files_.back(), bytes);
    }
    const std::wstring& Path() const { return folder_; }

private:
    std::wstring folder_;
    std::vector<std::wstring> files_;
};

class LanguageFiles : public MainWindowTest {
protected:
    void TearDown() override {
        // The next test finds the box as a program without language files has it.
        ReadLanguageFiles(L"Z:\\nonexistent-sonaro-lang");
        FillLanguageBox(form());
        form().ComboBox1.SetItemIndex(0);
        form().ComboBox1Change();
        MainWindowTest::TearDown();
    }
    void Read(const std::wstring& folder) {
        ReadLanguageFiles(folder);
        FillLanguageBox(form());
    }
    // Setting the index alone changes nothing shown. ComboBox1Change applies the choice, as a pick
    // by the user would.
    void Choose(int item) {
        form().ComboBox1.SetItemIndex(item);
        form().ComboBox1Change();
    }
};

TEST_F(LanguageFiles, AreListedByTheirOwnNamesAfterTheBuiltInTwoAndSpeakAtOnce) {
    LanguageFolderOfTest lang;
    lang.Add(L"zz.txt", "language.name=Zeta\noptions.apply=Zübernehmen\nmenu.exit=Ende\npage.more=Mehr\n");
    lang.Add(L"aa.txt", "language.name=Alpha\noptions.apply=Alpha-Apply\n");
    // Only .txt files are languages, so the box holds 4 items: the two built-in and Alpha and
    // Zeta. Alpha comes first although zz.txt was written first.
    lang.Add(L"notes.md", "not a language\n");
    Read(lang.Path());
    TForm1& f = form();
    const HWND box = f.ComboBox1.Handle;
    ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(ComboItem(box, 0), L"Русский (Rus)");
    EXPECT_EQ(ComboItem(box, 1), L"Английский (Eng)");
    EXPECT_EQ(ComboItem(box, 2), L"Alpha");
    EXPECT_EQ(ComboItem(box, 3), L"Zeta");

    Choose(3);
    EXPECT_EQ(Text(f.OptionsButtonOk.Handle), L"Zübernehmen");
    // Zeta gives no options.cancel and no text for N6, so both show their English text.
    EXPECT_EQ(Text(f.OptionsButtonCancel.Handle), L"Cancel") << "what the file lacks is English";
    EXPECT_EQ(f.FileExitItem1.Caption(f.PopupMenu1.get()), L"Ende");
    EXPECT_EQ(f.N6.Caption(f.PopupMenu1.get()), L"Mute");
    TCITEMW tab{};
    wchar_t tabText[64] = {};
    tab.mask = TCIF_TEXT;
    tab.pszText = tabText;
    tab.cchTextMax = 64;
    // Tab index 3 is the fourth page, whose title Zeta gives as page.more.
    ASSERT_TRUE(SendMessageW(f.PageControlOptions.Handle, TCM_GETITEMW, 3, reinterpret_cast<LPARAM>(&tab)));
    EXPECT_STREQ(tabText, L"Mehr");
    ASSERT_NE(ChosenLanguageFile(), nullptr);
    EXPECT_EQ(ChosenLanguageFile()->name, L"Zeta");

    // Back to a built-in language: every text of it returns.
    Choose(0);
    EXPECT_EQ(Text(f.OptionsButtonOk.Handle), L"Применить");
    EXPECT_EQ(f.FileExitItem1.Caption(f.PopupMenu1.get()), L"Выход");
    EXPECT_EQ(ChosenLanguageFile(), nullptr);
}

TEST_F(LanguageFiles, ABrokenFileGivesWhatItCanAndListsTheRest) {
    LanguageFolderOfTest lang;
    lang.Add(L"broken.txt",
             "language.name=Kaputt\n"
             "options.apply=Gut\n"
             "options.cancel=\xC3\x28\n"          // not UTF-8
             "options.nonsense=Unsinn\n"           // unknown key
             "about.version=Fassung %d\n"          // another placeholder than English's %s
             "a line without an equals sign\n");
    // The length is given because the bytes hold zeros, and a string built from a plain char
    // pointer would stop at the first one.
    lang.Add(L"utf16.txt", std::string("\xFF\xFEl\0a\0", 6));
    Read(lang.Path());
    // The broken file is still listed, after the two built-in items, so its index is at least 2.
    const int item = LanguageBoxItemOf(L"broken");
    ASSERT_GE(item, 2);
    Choose(item);
    EXPECT_EQ(Text(form().OptionsButtonOk.Handle), L"Gut");
    EXPECT_EQ(Text(form().OptionsButtonCancel.Handle), L"Cancel");
    const std::vector<std::wstring> problems = LanguageFileProblems();
    ASSERT_EQ(problems.size(), 5u);
    // rfind with position 0 only matches at the start, so this checks a prefix.
    EXPECT_EQ(problems[0].rfind(L"broken.txt: line 3: not UTF-8", 0), 0u) << Narrow(problems[0]);
    EXPECT_NE(problems[1].find(L"unknown key 'options.nonsense'"), std::wstring::npos);
    EXPECT_NE(problems[2].find(L"'about.version' must hold %s"), std::wstring::npos);
    EXPECT_NE(problems[3].find(L"line 6: no '='"), std::wstring::npos);
    EXPECT_EQ(problems[4].rfind(L"utf16.txt: the file is UTF-16", 0), 0u) << Narrow(problems[4]);
}

TEST_F(LanguageFiles, ALanguageWrittenRightToLeftMirrorsTheWindowAndBack) {
    LanguageFolderOfTest lang;
    lang.Add(L"he.txt", "language.name=עברית\nlanguage.rtl=yes\noptions.apply=החל\n");
    Read(lang.Path());
    TForm1& f = form();
    RECT client, before, after;
    GetWindowRect(f.Handle, &client);
    const auto screenPlace = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r;
    };
    const HWND hint = f.CheckBox4.Handle;  // deep in the third page
    before = screenPlace(f.OptionsButtonOk.Handle);
    const RECT hintBefore = screenPlace(hint);

    Choose(LanguageBoxItemOf(L"he"));
    EXPECT_TRUE(GetWindowLongPtrW(f.Handle, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    EXPECT_TRUE(GetWindowLongPtrW(hint, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    after = screenPlace(f.OptionsButtonOk.Handle);
    // The button that stood at the left now stands as far from the right edge.
    const int leftGap = before.left - client.left;
    const int rightGap = client.right - after.right;
    EXPECT_NEAR(leftGap, rightGap, 2) << "before " << before.left << ", after " << after.left;
    EXPECT_EQ(after.top, before.top);

    // Going back to English must put the button and the nested check box back exactly where they
    // were, not only clear the style.
    Choose(1);
    EXPECT_FALSE(GetWindowLongPtrW(f.Handle, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    const RECT back = screenPlace(f.OptionsButtonOk.Handle), hintBack = screenPlace(hint);
    EXPECT_EQ(back.left, before.left);
    EXPECT_EQ(hintBack.left, hintBefore.left);
    EXPECT_EQ(hintBack.top, hintBefore.top);
}

// Every page in three shipped languages: one in Latin letters, one in CJK and the one written
// right to left.
TEST_F(LanguageFiles, ScreenshotsOfTheOptionsWindowInShippedLanguages) {
    const std::wstring shipped = ShippedLanguageFolder();
    Read(shipped);
    TForm1& f = form();
    // The DPI goes into each file name, so the 100 % and 200 % runs do not overwrite each other's
    // shots.
    const int dpi = [&] {
        const HDC dc = GetDC(f.Handle);
        const int d = GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(f.Handle, dc);
        return d;
    }();
    for (const wchar_t* language : {L"de", L"ja", L"he"}) {
        SCOPED_TRACE(Narrow(language));
        const int item = LanguageBoxItemOf(language);
        ASSERT_GE(item, 2);
        Choose(item);
        ASSERT_NE(ChosenLanguageFile(), nullptr);
        // A shipped file must load without a single problem.
        EXPECT_TRUE(ChosenLanguageFile()->problems.empty());
        f.ShowOptionsWindow();
        for (int page = 0; page < 4; ++page) {
            f.PageControlOptions.SetActivePageIndex(page);
            // The redraw is forced and messages are pumped, so every page is fully painted before
            // it is saved. The first page of German at 96 dpi becomes options-de-96dpi-page1.bmp.
            RedrawWindow(f.Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            PumpMessages(300);
            const std::wstring name = std::wstring(L"options-") + language + L"-" + std::to_wstring(dpi) +
                                      L"dpi-page" + std::to_wstring(page + 1) + L".bmp";
            EXPECT_TRUE(SaveWindowShot(f.Handle, ArtifactPath(name)));
        }
        f.HideOptionsWindow();
    }
}

// The real program in a folder of its own, as a portable copy is used.
TEST(LanguageFileBesideTheProgram, IsListedSpeaksAfterOneChoiceAndIsSavedByApply) {
    SonaroInstall install;
    // The folder of the installed exe is its path up to the last backslash; the lang folder goes
    // inside it.
    const std::wstring dir = install.Exe().substr(0, install.Exe().find_last_of(L'\\'));
    const std::wstring langDir = dir + L"\\lang", german = langDir + L"\\de.txt";
    CreateDirectoryW(langDir.c_str(), nullptr);
    const std::string shipped = ReadBytes(ShippedLanguageFolder() + L"\\de.txt");
    ASSERT_FALSE(shipped.empty()) << "no de.txt in " << Narrow(ShippedLanguageFolder());
    WriteWholeFile(german, shipped);
    {
        SonaroProcess sonaro(install.Exe());
        const HWND main = sonaro.WaitMainWindow(kStart);
        ASSERT_NE(main, nullptr);
        const HWND box = ChildControl(main, idComboBox1);
        // The box holds three items: the two built-in languages and Deutsch from the copied file.
        ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(ComboItem(box, 2), L"Deutsch");
        EXPECT_EQ(Text(ChildControl(main, idOptionsButtonOk)), L"Применить") << "a first start is Russian";

        // CB_SETCURSEL sends no CBN_SELCHANGE, so the test sends the notification itself, as the
        // combo box would for a user's choice.
        SendMessageW(box, CB_SETCURSEL, 2, 0);
        SendMessageW(main, WM_COMMAND, MAKEWPARAM(idComboBox1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        EXPECT_EQ(Text(ChildControl(main, idOptionsButtonOk)), L"Übernehmen");
        EXPECT_EQ(Text(ChildControl(main, idOptionsButtonCancel)), L"Abbrechen");

        // SendMessageW returns only after the click is handled, so the settings file can be read
        // right after it.
        SendMessageW(main, WM_COMMAND, MAKEWPARAM(idOptionsButtonOk, BN_CLICKED),
                     reinterpret_cast<LPARAM>(ChildControl(main, idOptionsButtonOk)));
        const std::string saved = Narrow(ReadWholeFile(install.SettingsFile()));
        // The \r\n on both sides make the match a whole line. Language is saved by the file name
        // de, not by the shown name Deutsch.
        EXPECT_NE(saved.find("\r\nLang=1\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\r\nLanguage=de\r\n"), std::string::npos) << saved;
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
    }
    {
        SCOPED_TRACE("started again, it speaks the saved language; a broken file keeps it running");
        // The file now has a line of bad bytes and an unknown key. Its good lines still apply,
        // options.cancel is gone so Cancel is English, and the process must keep running.
        WriteWholeFile(german, "language.name=Deutsch\noptions.apply=Übernehmen\n\xFF\xFE broken\nbogus.key=x\n");
        SonaroProcess sonaro(install.Exe());
        const HWND main = sonaro.WaitMainWindow(kStart);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(Text(ChildControl(main, idOptionsButtonOk)), L"Übernehmen");
        EXPECT_EQ(Text(ChildControl(main, idOptionsButtonCancel)), L"Cancel");
        EXPECT_TRUE(sonaro.Running());
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
    }
    {
        SCOPED_TRACE("without the file it speaks English");
        // The saved settings still name de, but without the file the program falls back to
        // English.
        DeleteFileW(german.c_str());
        SonaroProcess sonaro(install.Exe());
        const HWND main = sonaro.WaitMainWindow(kStart);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(Text(ChildControl(main, idOptionsButtonOk)), L"Apply");
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(kStart), 0u);
    }
    // The lang folder is empty only after de.txt was deleted above, which is what lets it be
    // removed.
    RemoveDirectoryW(langDir.c_str());
}

}  // namespace
}  // namespace sonaro::testing
