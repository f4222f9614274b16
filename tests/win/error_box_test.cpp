// The standard error box is modal to the window the user works in: the options or the About
// window when one is shown, the hidden application window otherwise, and a box already shown
// over that window when there is one.
#include "test_support.h"  // windows.h first

#include <memory>
#include <string>

#include "ui/shellUnit2.h"

namespace sonaro::testing {
namespace {

class ErrorBox : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        about_ = std::make_unique<TForm2>();
        Form2 = about_.get();
        ASSERT_TRUE(about_->Create(GetModuleHandleW(nullptr)));
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SonaroTestEarlierBox";
        RegisterClassW(&wc);
    }
    void TearDown() override {
        CloseEarlierBox();
        if (about_->Handle) DestroyWindow(about_->Handle);
        Form2 = nullptr;
        about_.reset();
        MainWindowTest::TearDown();
    }

    // The error that the tray menu's Mute item raises without a sound device.
    HWND OwnerOfTheMuteError() {
        MessageBoxRecorder::Boxes.clear();
        MenuCommand(idN6);
        EXPECT_EQ(MessageBoxRecorder::Boxes.size(), 1u);
        if (MessageBoxRecorder::Boxes.size() != 1) return nullptr;
        const RecordedBox& box = MessageBoxRecorder::Boxes[0];
        EXPECT_EQ(box.text, L"SetMasterMuteValue failure, multimedia system error #2.");
        EXPECT_EQ(box.caption, Application.Title());
        EXPECT_EQ(box.flags & (MB_ICONMASK | MB_TYPEMASK), UINT(MB_ICONERROR | MB_OK));
        return box.owner;
    }

    // A box shown over a window, as the system shows one: owned by it, active, the window
    // disabled under it.
    HWND ShowEarlierBoxOver(HWND window) {
        earlierBox_ = CreateWindowExW(WS_EX_DLGMODALFRAME, L"SonaroTestEarlierBox", L"earlier", WS_POPUP | WS_CAPTION,
                                      10, 10, 200, 100, window, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (IsWindowVisible(window)) EnableWindow(window, FALSE);
        ShowWindow(earlierBox_, SW_SHOW);
        SetActiveWindow(earlierBox_);
        PumpMessages();
        return earlierBox_;
    }

    void CloseEarlierBox() {
        if (!earlierBox_) return;
        EnableWindow(GetWindow(earlierBox_, GW_OWNER), TRUE);
        DestroyWindow(earlierBox_);
        earlierBox_ = nullptr;
    }

    TForm2& about() { return *about_; }

private:
    std::unique_ptr<TForm2> about_;
    HWND earlierBox_ = nullptr;
};

TEST_F(ErrorBox, NothingShownTheApplicationWindowOwnsIt) {
    form().ReadParams();
    ASSERT_FALSE(IsWindowVisible(form().Handle));
    EXPECT_EQ(OwnerOfTheMuteError(), Application.Handle());
}

TEST_F(ErrorBox, TheOptionsWindowShownOwnsIt) {
    form().ReadParams();
    form().ShowOptionsWindow();
    EXPECT_EQ(OwnerOfTheMuteError(), form().Handle);
    form().HideOptionsWindow();
    EXPECT_EQ(OwnerOfTheMuteError(), Application.Handle());
}

TEST_F(ErrorBox, TheAboutWindowShownOwnsIt) {
    form().ReadParams();
    MenuCommand(idAboutItem1);
    PumpMessages();
    ASSERT_TRUE(IsWindowVisible(about().Handle));
    EXPECT_EQ(OwnerOfTheMuteError(), about().Handle);
}

TEST_F(ErrorBox, ABoxAlreadyShownOwnsTheNextOne) {
    form().ReadParams();
    const struct {
        const char* what;
        bool optionsShown;
    } cases[] = {{"over the options window", true}, {"over the application window", false}};
    for (const auto& c : cases) {
        if (c.optionsShown) form().ShowOptionsWindow();
        const HWND earlier = ShowEarlierBoxOver(c.optionsShown ? form().Handle : Application.Handle());
        EXPECT_EQ(OwnerOfTheMuteError(), earlier) << c.what;
        CloseEarlierBox();
        form().HideOptionsWindow();
    }
}

}  // namespace
}  // namespace sonaro::testing
