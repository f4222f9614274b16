// The About window, in process with a real main window and a real About window: its texts
// per language, how opening it treats the options window, closing, links, layout, and
// screenshots in both languages for people to look at.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "ui/shellUnit.h"
#include "ui/shellUnit2.h"

namespace sonaro::testing {
namespace {

// One ShellExecute call as RecordShell saw it. The strings are copied, a null verb or file is kept
// as empty, and for parameters and directory only whether they were given is kept.
struct ShellCall {
    HWND owner;
    std::wstring verb, file;
    bool parameters, directory;
    INT show;
};
// Calls recorded since SetUp last cleared the list. The list is global because RecordShell is a
// plain function with the ShellExecute signature.
std::vector<ShellCall> ShellCalls;
// Returned by RecordShell. 42 is above 32, which callers of ShellExecute take as success, and a
// test sets SE_ERR_NOASSOC here to make the opening fail.
HINSTANCE ShellAnswer = reinterpret_cast<HINSTANCE>(42);

HINSTANCE WINAPI RecordShell(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                             INT show) {
    ShellCalls.push_back({owner, verb ? verb : L"", file ? file : L"", parameters != nullptr, directory != nullptr,
                          show});
    return ShellAnswer;
}

std::wstring WindowText(HWND hwnd) {
    // A caption longer than 255 characters comes back cut short, which is enough for every caption
    // tested here.
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

BOOL CALLBACK CountAboutWindows(HWND hwnd, LPARAM count) {
    // Counts the top-level windows of class TForm2. EnumThreadWindows calls this once per window,
    // and the count lives behind the LPARAM.
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    if (lstrcmpW(cls, L"TForm2") == 0) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

class AboutWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // ShellCalls and ShellAnswer are globals, so they are reset here so that no test sees
        // another test's calls or failure code.
        ShellCalls.clear();
        ShellAnswer = reinterpret_cast<HINSTANCE>(42);
        about_ = std::make_unique<TForm2>();
        // The global Form2 points at the instance under test, so the tray command opens this
        // window. Create leaves it hidden, as the layout test checks.
        Form2 = about_.get();
        ASSERT_TRUE(about_->Create(GetModuleHandleW(nullptr)));
    }

    void TearDown() override {
        // The handle may already be gone, hence the check. Form2 is cleared before the instance is
        // freed so that the global never points at a freed window.
        if (about_->Handle) DestroyWindow(about_->Handle);
        Form2 = nullptr;
        about_.reset();
        MainWindowTest::TearDown();
    }

    TForm2& about() { return *about_; }

    // The About item of the tray menu, as the main window receives it.
    void ChooseAbout() {
        MenuCommand(idAboutItem1);
        // PumpMessages lets whatever the command set going run before the test looks at any
        // window.
        PumpMessages();
    }

    // The hint the tool tip shows for a control; "<none>" when the control has no tool tip.
    std::wstring HintOf(const TControl& control) {
        // The tooltip's tools are keyed by the control's window handle, so TTM_GETTOOLINFOW fails
        // for a control that was never added. Only when it succeeds is the text asked for, into a
        // buffer of 128 characters.
        wchar_t text[128] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = about().Handle;
        tool.uId = reinterpret_cast<UINT_PTR>(control.Handle);
        if (!SendMessageW(about().HintWindow, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) return L"<none>";
        tool.lpszText = text;
        SendMessageW(about().HintWindow, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
        return text;
    }

    POINT CentredPlace() {
        // Where the window's frame sits when centred on the primary screen, using integer halves
        // of the leftover width and height.
        RECT frame;
        GetWindowRect(about().Handle, &frame);
        return POINT{(GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2};
    }

    POINT Place() {
        RECT frame;
        GetWindowRect(about().Handle, &frame);
        return POINT{frame.left, frame.top};
    }

    // Every test of this fixture routes ShellExecute to RecordShell, so a click on a link is
    // recorded and nothing is opened.
    SeamSwap<decltype(seams::Shell.ShellExecute)> shell{seams::Shell.ShellExecute, RecordShell};

private:
    std::unique_ptr<TForm2> about_;
};

TEST_F(AboutWindowTest, TextsAndHintsFollowTheLanguageSettingAtOpening) {
    // The cases run in turn on one window: English, Russian, -1 (nothing selected, which falls
    // back to Russian), and English again. The last case shows the texts are set anew at each
    // opening.
    const struct {
        int itemIndex;
        const wchar_t *caption, *product, *version, *author, *authorHint, *infoHint, *mailHint, *visitHint,
            *pageHint;
    } cases[] = {
        {1, L"About", L"Sonaro", L"Version 1.2", L"Sonaro Team", L"Author", L"About Programm", L"E-mail",
         L"Visit Page of Programm", L"Page of Programm"},
        {0, L"О программе", L"Сонаро", L"Версия 1.2", L"Команда Сонаро", L"Автор", L"Сведения о программе",
         L"E-mail автора", L"Посетить страницу программы", L"Страница программы"},
        {-1, L"О программе", L"Сонаро", L"Версия 1.2", L"Команда Сонаро", L"Автор", L"Сведения о программе",
         L"E-mail автора", L"Посетить страницу программы", L"Страница программы"},
        {1, L"About", L"Sonaro", L"Version 1.2", L"Sonaro Team", L"Author", L"About Programm", L"E-mail",
         L"Visit Page of Programm", L"Page of Programm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemIndex);
        form().ComboBox1.SetItemIndex(c.itemIndex);
        ASSERT_EQ(form().ComboBox1.ItemIndex(), c.itemIndex);
        ChooseAbout();
        ASSERT_TRUE(IsWindowVisible(about().Handle));
        EXPECT_EQ(WindowText(about().Handle), c.caption);
        EXPECT_EQ(about().Button1.Caption(), L"Ok");
        EXPECT_EQ(about().Label2.Caption(), c.product);
        EXPECT_EQ(about().Label4.Caption(), c.version);
        EXPECT_EQ(about().Label1.Caption(), c.author);
        // The same in both languages.
        EXPECT_EQ(about().Label5.Caption(), L"aka sonaro");
        EXPECT_EQ(about().Label3.Caption(), L"sonaro@example.org");
        EXPECT_EQ(about().Label9.Caption(), L"sonaro.example.org/");

        // The name, nickname and author picture share one hint, and so do the mail picture and the
        // address. The page picture and the page label have different hints.
        EXPECT_EQ(HintOf(about().Label1), c.authorHint);
        EXPECT_EQ(HintOf(about().Label5), c.authorHint);
        EXPECT_EQ(HintOf(about().Image1), c.authorHint);
        EXPECT_EQ(HintOf(about().Image4), c.infoHint);
        EXPECT_EQ(HintOf(about().Image2), c.mailHint);
        EXPECT_EQ(HintOf(about().Label3), c.mailHint);
        EXPECT_EQ(HintOf(about().Label9), c.visitHint);
        EXPECT_EQ(HintOf(about().Image3), c.pageHint);
        // The product name, the version and Ok have no tool at all, not just an empty text.
        for (const TControl* none : {&about().Label2, &about().Label4, &about().Button1}) {
            EXPECT_EQ(HintOf(*none), L"<none>");
        }
        // Hides the window between cases so that the next ChooseAbout reopens a hidden window.
        about().Button1Click();
    }
}

TEST_F(AboutWindowTest, OpeningDropsUnappliedOptionsAndHidesTheOptionsWindow) {
    // Stored settings in Russian, against which the unapplied clicks below can be told apart.
    WriteWholeFile(settingsPath, "[Options]\r\nOptions=1\r\nSurMix=0\r\nKXMixer=0\r\nWinVolContr=0\r\nLang=0\r\n"
                                 "ShowHint=0\r\n");
    form().ReadParams();
    form().ShowOptionsWindow();
    ASSERT_TRUE(IsWindowVisible(form().Handle));
    // Changes made in the window and not applied: the language among them.
    form().ComboBox1.SetItemIndex(1);
    form().ComboBox1Change();
    Click(form().CheckBox3);
    Click(form().RadioButtonKXMixer);
    // ComboBox1Change retitles the options window in English at once. The Russian title after
    // opening About therefore proves the change was undone, not just never shown.
    ASSERT_EQ(WindowText(form().Handle), L"Sonaro");

    ChooseAbout();

    EXPECT_FALSE(IsWindowVisible(form().Handle));
    EXPECT_FALSE(IsWindowVisible(Application.Handle()));
    EXPECT_TRUE(IsWindowVisible(about().Handle));
    // About speaks the language chosen when it was opened; everything else is as stored.
    EXPECT_EQ(WindowText(about().Handle), L"About");
    EXPECT_EQ(form().ComboBox1.ItemIndex(), 0);
    EXPECT_EQ(WindowText(form().Handle), L"Сонаро");
    // The tray menu item's caption is Russian again too, so the unapplied language did not reach
    // the menu.
    EXPECT_EQ(form().N4.Caption(form().PopupMenu1.get()), L"Выключение");
    EXPECT_FALSE(form().CheckBox3.Checked());
    EXPECT_TRUE(form().RadioButtonOptions.Checked());
    EXPECT_FALSE(form().RadioButtonKXMixer.Checked());
}

TEST_F(AboutWindowTest, ChoosingAboutAgainReusesTheWindowCentresItAndRefreshesItsTexts) {
    ChooseAbout();
    const HWND window = about().Handle;
    // The first opening is in Russian, the fixture's default language, and the window lands
    // centred.
    const POINT centre = CentredPlace();
    EXPECT_EQ(Place().x, centre.x);
    EXPECT_EQ(Place().y, centre.y);
    EXPECT_EQ(WindowText(window), L"О программе");

    // Moving the window off centre shows that the second opening centres it again rather than
    // leaving it where it was.
    SetWindowPos(window, nullptr, 3, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    form().ComboBox1.SetItemIndex(1);
    ChooseAbout();

    EXPECT_EQ(about().Handle, window);
    int aboutWindows = 0;
    // Counting the thread's TForm2 windows shows that no second About window was created beside
    // the reused one.
    EnumThreadWindows(GetCurrentThreadId(), CountAboutWindows, reinterpret_cast<LPARAM>(&aboutWindows));
    EXPECT_EQ(aboutWindows, 1);
    EXPECT_EQ(Place().x, centre.x);
    EXPECT_EQ(Place().y, centre.y);
    EXPECT_EQ(WindowText(window), L"About");
    EXPECT_TRUE(IsWindowVisible(window));
    // The window also comes to the foreground when reopened while still visible.
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(AboutWindowTest, EveryWayOfClosingOnlyHidesTheWindow) {
    // Alt+F4's lParam has a repeat count of 1 and bit 29 set, the context code for Alt held.
    // SC_CLOSE | 2 carries low bits, which the system uses for itself in WM_SYSCOMMAND, so the
    // window has to look past them.
    const struct {
        const char* way;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    } ways[] = {
        {"close box", WM_SYSCOMMAND, SC_CLOSE, 0},
        {"close command with the system's low bits", WM_SYSCOMMAND, SC_CLOSE | 2, 0},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29)},
        {"close request from elsewhere", WM_CLOSE, 0, 0},
        {"Ok", BM_CLICK, 0, 0},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ChooseAbout();
        const HWND window = about().Handle;
        ASSERT_TRUE(IsWindowVisible(window));
        // Ok is clicked by sending BM_CLICK to the button, while every other way goes to the
        // window itself.
        SendMessageW(w.msg == BM_CLICK ? about().Button1.Handle : window, w.msg, w.wParam, w.lParam);
        PumpMessages();
        // The handle stays valid and Form2 keeps the same one, so each way of closing hides the
        // window and none destroys it.
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(about().Handle, window);
        EXPECT_FALSE(IsWindowVisible(window));
    }
    // The same window comes back with fresh texts.
    form().ComboBox1.SetItemIndex(1);
    const HWND window = about().Handle;
    ChooseAbout();
    EXPECT_EQ(about().Handle, window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(WindowText(window), L"About");
}

TEST_F(AboutWindowTest, ShowingAndOkHideTheApplicationAndMainWindows) {
    // SW_SHOWNA shows the application and main windows without activating them. Showing About must
    // hide both again.
    ShowWindow(Application.Handle(), SW_SHOWNA);
    ShowWindow(form().Handle, SW_SHOWNA);
    ShowWindow(about().Handle, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(Application.Handle()));
    EXPECT_FALSE(IsWindowVisible(form().Handle));
    EXPECT_TRUE(IsWindowVisible(about().Handle));

    // Both are shown again first, so the checks after Ok prove that Ok hides them rather than that
    // they were still hidden.
    ShowWindow(Application.Handle(), SW_SHOWNA);
    ShowWindow(form().Handle, SW_SHOWNA);
    Click(about().Button1);
    EXPECT_FALSE(IsWindowVisible(Application.Handle()));
    EXPECT_FALSE(IsWindowVisible(form().Handle));
    EXPECT_FALSE(IsWindowVisible(about().Handle));
}

TEST_F(AboutWindowTest, OpeningTheOptionsWindowHidesAbout) {
    ChooseAbout();
    ASSERT_TRUE(IsWindowVisible(about().Handle));
    MenuCommand(idOptionsItem1);
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(about().Handle));
    EXPECT_TRUE(IsWindowVisible(form().Handle));
}

TEST_F(AboutWindowTest, LinksOpenTheMailAndThePageVisibly) {
    ChooseAbout();
    const struct {
        const TControl& label;
        const wchar_t* target;
    } links[] = {{about().Label3, L"mailto:sonaro@example.org"}, {about().Label9, L"https://sonaro.example.org/"}};
    for (const auto& link : links) {
        ShellCalls.clear();
        // A press and a release are sent straight to the label. The link test below sends only the
        // press and still expects a call, so the link opens on the press and the release adds no
        // second call.
        SendMessageW(link.label.Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(link.label.Handle, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        PumpMessages();
        ASSERT_EQ(ShellCalls.size(), 1u) << Narrow(link.target);
        const ShellCall& call = ShellCalls[0];
        // The opening is owned by the application window and shown normally, with no parameters
        // and no working folder.
        EXPECT_EQ(call.owner, Application.Handle());
        EXPECT_EQ(call.verb, L"open");
        EXPECT_EQ(call.file, link.target);
        EXPECT_FALSE(call.parameters);
        EXPECT_FALSE(call.directory);
        EXPECT_EQ(call.show, SW_SHOWNORMAL);
    }
    // The other labels and the pictures are no links.
    ShellCalls.clear();
    // Image2 and Image3 are clicked too: their hints speak of the mail and the page, yet they open
    // nothing.
    for (const TControl* other : {&about().Label1, &about().Label5, &about().Image2, &about().Image3}) {
        SendMessageW(other->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(other->Handle, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    PumpMessages();
    EXPECT_TRUE(ShellCalls.empty());
}

TEST_F(AboutWindowTest, LinkWithoutAHandlerChangesNothing) {
    ChooseAbout();
    // ShellExecute now answers with an error code. The link must then fail quietly, with no
    // message box and the About window unchanged.
    ShellAnswer = reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
    SendMessageW(about().Label3.Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PumpMessages();
    EXPECT_EQ(ShellCalls.size(), 1u);
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_TRUE(IsWindowVisible(about().Handle));
    EXPECT_EQ(WindowText(about().Handle), L"О программе");
}

TEST_F(AboutWindowTest, LinksShowTheHandPointer) {
    ChooseAbout();
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const struct {
        const TControl& control;
        bool hand;
    } cases[] = {{about().Label3, true}, {about().Label9, true}, {about().Label1, false}, {about().Image2, false}};
    for (const auto& c : cases) {
        // The cursor is cleared before each control, so a hand left by the previous control cannot
        // pass for this one's.
        SetCursor(nullptr);
        // WM_SETCURSOR as the system sends it for a mouse move over the client area, with the
        // control itself in wParam.
        SendMessageW(c.control.Handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(c.control.Handle),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == hand, c.hand) << Narrow(c.control.Caption());
    }
}

LOGFONTW FontOf(HWND hwnd) {
    LOGFONTW lf{};
    // A window without a font answers WM_GETFONT with null. GetObjectW then fails and lf stays
    // zeroed, so the face-name checks fail instead of reading garbage.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

TEST_F(AboutWindowTest, LayoutFontsColoursAndPictures) {
    RECT client;
    GetClientRect(about().Handle, &client);
    EXPECT_EQ(client.right, Scaled(193));
    EXPECT_EQ(client.bottom, Scaled(171));
    const LONG_PTR style = GetWindowLongPtrW(about().Handle, GWL_STYLE);
    // The size is fixed: there is a system menu for the close box, but no resizing frame and no
    // minimize or maximize box.
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_FALSE(IsWindowVisible(about().Handle));  // created hidden
    EXPECT_NE(SendMessageW(about().Handle, WM_GETICON, ICON_SMALL, 0), 0);

    const struct {
        const TControl& control;
        HWND parent;
        RECT place;  // left, top, and for the fixed-size controls right and bottom
        bool fixedSize;
    } places[] = {
        {about().Button1, about().Handle, {60, 140, 135, 165}, true},
        {about().Panel1, about().Handle, {8, 8, 186, 135}, true},
        {about().Image4, about().Panel1.Handle, {8, 8, 40, 40}, true},
        {about().Image1, about().Panel1.Handle, {8, 39, 40, 71}, true},
        {about().Image2, about().Panel1.Handle, {8, 66, 40, 98}, true},
        {about().Image3, about().Panel1.Handle, {8, 93, 40, 125}, true},
        {about().Label2, about().Panel1.Handle, {39, 7, 0, 0}, false},
        {about().Label4, about().Panel1.Handle, {39, 20, 0, 0}, false},
        {about().Label1, about().Panel1.Handle, {39, 38, 0, 0}, false},
        {about().Label5, about().Panel1.Handle, {39, 52, 0, 0}, false},
        {about().Label3, about().Panel1.Handle, {39, 71, 0, 0}, false},
        {about().Label9, about().Panel1.Handle, {39, 98, 0, 0}, false},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(Narrow(p.control.Caption()) + " at " + std::to_string(p.place.left) + "," +
                     std::to_string(p.place.top));
        // Places are relative to the parent. The pictures and labels sit on Panel1, not on the
        // window, so their coordinates start at the panel's corner.
        EXPECT_EQ(GetParent(p.control.Handle), p.parent);
        const RECT r = p.control.PlaceInParent();
        EXPECT_EQ(r.left, p.place.left);
        EXPECT_EQ(r.top, p.place.top);
        if (p.fixedSize) {
            EXPECT_EQ(r.right, p.place.right);
            EXPECT_EQ(r.bottom, p.place.bottom);
        } else {
            // Labels take the size of their text: a line of it, and the whole of it.
            EXPECT_GE(r.bottom - r.top, 11);
            EXPECT_LE(r.bottom - r.top, 16);
            EXPECT_GT(r.right - r.left, 0);
            EXPECT_LE(r.right, 178);  // inside the panel
        }
    }

    // Tab order: the button, then the panel.
    EXPECT_EQ(GetWindow(about().Handle, GW_CHILD), about().Button1.Handle);
    // GW_CHILD and GW_HWNDNEXT walk the children in z-order, which is also the order that Tab
    // moves through.
    EXPECT_EQ(GetWindow(about().Button1.Handle, GW_HWNDNEXT), about().Panel1.Handle);
    const LONG_PTR buttonStyle = GetWindowLongPtrW(about().Button1.Handle, GWL_STYLE);
    // BS_TYPEMASK keeps only the button type, so a BS_DEFPUSHBUTTON would fail here.
    EXPECT_EQ(buttonStyle & BS_TYPEMASK, BS_PUSHBUTTON);  // not the default button
    EXPECT_TRUE(buttonStyle & WS_TABSTOP);

    const LOGFONTW windowFont = FontOf(about().Handle);
    EXPECT_STREQ(windowFont.lfFaceName, L"MS Sans Serif");
    // A negative lfHeight is the character height without internal leading, here 11 units scaled.
    EXPECT_EQ(windowFont.lfHeight, -Scaled(11));
    for (const TControl* c : {&about().Button1, &about().Label1, &about().Label2, &about().Label3, &about().Label4,
                              &about().Label5, &about().Label9}) {
        const LOGFONTW lf = FontOf(c->Handle);
        EXPECT_STREQ(lf.lfFaceName, L"Arial") << Narrow(c->Caption());
        EXPECT_EQ(lf.lfHeight, -Scaled(11));
        // RUSSIAN_CHARSET is needed for the Cyrillic captions, and a weight of FW_NORMAL or
        // lighter rules out bold.
        EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
        EXPECT_LE(lf.lfWeight, FW_NORMAL);
        EXPECT_FALSE(lf.lfItalic || lf.lfUnderline || lf.lfStrikeOut);
    }

    // Text colours as the window hands them to its labels.
    const HDC dc = CreateCompatibleDC(nullptr);
    const struct {
        const TControl& label;
        COLORREF colour;
    } colours[] = {{about().Label3, RGB(0, 0, 255)},
                   {about().Label9, RGB(0, 0, 255)},
                   {about().Label1, GetSysColor(COLOR_WINDOWTEXT)},
                   {about().Label2, GetSysColor(COLOR_WINDOWTEXT)},
                   {about().Label5, GetSysColor(COLOR_WINDOWTEXT)}};
    for (const auto& c : colours) {
        // RGB(1, 2, 3) is set before each message, so the colour read back can only come from the
        // panel's WM_CTLCOLORSTATIC handler.
        SetTextColor(dc, RGB(1, 2, 3));
        // The message goes to Panel1, the labels' parent, because a static control asks its parent
        // for its colours.
        SendMessageW(about().Panel1.Handle, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(c.label.Handle));
        EXPECT_EQ(GetTextColor(dc), c.colour) << Narrow(c.label.Caption());
    }
    DeleteDC(dc);

    // Each picture is a 32 x 32 icon.
    for (const TControl* image : {&about().Image1, &about().Image2, &about().Image3, &about().Image4}) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(image->Handle, STM_GETICON, 0, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        // GetIconInfo hands back bitmaps that the caller deletes. A monochrome icon has no colour
        // bitmap, but its mask has the same width.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, Scaled(32));
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
}

// The X display's root window into a PNG file, by ImageMagick's import (a Unix program, which
// Wine starts directly). Returns the Windows path of the file, empty when it did not appear.
std::wstring ScreenShot(const std::wstring& name) {
    wchar_t value[MAX_PATH] = {};
    std::wstring directory;  // a Unix path
    // SONARO_ARTIFACTS, when set, names the Unix folder for the pictures. Otherwise the test
    // program's own folder becomes a Unix path by dropping the drive and turning backslashes into
    // slashes.
    if (GetEnvironmentVariableW(L"SONARO_ARTIFACTS", value, MAX_PATH) > 0) {
        directory = value;
    } else {
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        directory = module;
        directory.resize(directory.find_last_of(L'\\'));
        if (directory.size() >= 2 && directory[1] == L':') directory.erase(0, 2);  // Z: is the Unix root
        for (wchar_t& ch : directory) {
            if (ch == L'\\') ch = L'/';
        }
    }
    wchar_t display[64] = {};
    // Without DISPLAY there is no X screen to grab, and no picture is taken.
    if (GetEnvironmentVariableW(L"DISPLAY", display, 64) == 0) return {};
    const std::wstring unixFile = directory + L"/" + name;
    std::wstring windowsFile = L"Z:" + unixFile;
    for (wchar_t& ch : windowsFile) {
        if (ch == L'/') ch = L'\\';
    }
    // Only the last folder level is created, and a failure because it already exists is ignored.
    CreateDirectoryW((L"Z:" + directory).c_str(), nullptr);
    // An old picture is removed first so that its size cannot end the wait below.
    DeleteFileW(windowsFile.c_str());
    std::wstring command = L"Z:\\usr\\bin\\import -display " + std::wstring(display) + L" -window root \"" + unixFile +
                           L"\"";
    if (!RunUnixProgram(command)) return {};
    // A Unix process gives Wine no handle to wait on: wait until the file stops growing.
    LONGLONG last = -1;
    // Up to 300 rounds of pumping. The file counts as done once two rounds in a row see the same
    // non-zero size, and a file that never appears or never settles gives an empty result.
    for (int i = 0; i < 300; ++i) {
        PumpMessages(100);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExW(windowsFile.c_str(), GetFileExInfoStandard, &data)) {
            const LONGLONG size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            if (size > 0 && size == last) return windowsFile;
            last = size;
        }
    }
    return {};
}

TEST_F(AboutWindowTest, ScreenshotsInBothLanguages) {
    std::wstring shots[2];
    const struct {
        int itemIndex;
        const wchar_t* file;
    } languages[] = {{0, L"about_window_russian"}, {1, L"about_window_english"}};
    // ctest takes them once more at 200 %, beside the ones at 100 %.
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // At 96 dpi the names end in .png. At 192 dpi, for instance, they end in -192dpi.png, so the
    // runs at the two scales do not overwrite each other.
    const std::wstring suffix = dpi == 96 ? L".png" : L"-" + std::to_wstring(dpi) + L"dpi.png";
    for (int i = 0; i < 2; ++i) {
        form().ComboBox1.SetItemIndex(languages[i].itemIndex);
        ChooseAbout();
        // Point at the house so that a hint shows in the picture too, below the texts.
        RECT picture;
        GetWindowRect(about().Image3.Handle, &picture);
        // Points 16 pixels in from the page picture's top-left corner, inside the picture at
        // either scale.
        SetCursorPos(picture.left + 16, picture.top + 16);
        // Long enough for the hint's delay to pass and the hint to be drawn.
        PumpMessages(1500);
        shots[i] = ScreenShot(languages[i].file + suffix);
        EXPECT_FALSE(shots[i].empty()) << Narrow(languages[i].file);
    }
    if (!shots[0].empty() && !shots[1].empty()) {
        // The two pictures must differ, which happens only if the language really changed what is
        // drawn.
        EXPECT_NE(ReadWholeFile(shots[0]), ReadWholeFile(shots[1]));
    }
}

}  // namespace
}  // namespace sonaro::testing
