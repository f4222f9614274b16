// The tray icon as the shell is told about it, through the tray seam.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sys/program_error.h"
#include "sound/master_volume.h"
#include "sound/sound_commands.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

class TrayIcon : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        sound().MaxVolume = 65535;
        sound().CurrentVolume = 32767;
        sound().SoundOn = true;
    }
    const RecordedTrayCall& Last() { return TrayRecorder::Calls.back(); }
};

TEST_F(TrayIcon, AddModifyAndRemoveTellTheShellTheRecord) {
    TForm1& f = form();
    f.AddTrayIcon();
    ASSERT_EQ(TrayRecorder::Calls.size(), 1u);
    const RecordedTrayCall add = Last();
    EXPECT_EQ(add.operation, DWORD(NIM_ADD));
    EXPECT_EQ(add.id, 1u);
    EXPECT_EQ(add.window, f.Handle);
    EXPECT_EQ(add.flags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(add.callbackMessage, 0x047Bu);
    EXPECT_EQ(add.size, DWORD(NOTIFYICONDATAW_V1_SIZE));
    EXPECT_EQ(add.tip, L"Сонаро 1.2");  // designed state: no volume, no language chosen
    EXPECT_EQ(f.Hint, add.tip);
    EXPECT_NE(add.icon, nullptr);

    f.ShowSoundOffIcon();
    EXPECT_EQ(Last().operation, DWORD(NIM_MODIFY));
    EXPECT_NE(Last().icon, add.icon);  // the other picture
    EXPECT_EQ(Last().tip, L"Сонаро 1.2");
    f.ShowSoundOnIcon();
    EXPECT_EQ(Last().icon, add.icon);

    f.RemoveTrayIcon();
    EXPECT_EQ(Last().operation, DWORD(NIM_DELETE));
    EXPECT_EQ(Last().id, 1u);
    f.RemoveTrayIcon();  // removing twice is harmless
    EXPECT_EQ(Last().operation, DWORD(NIM_DELETE));
}

TEST_F(TrayIcon, TheTipFollowsTheLiveOptionsAtEachRefresh) {
    TForm1& f = form();
    f.AddTrayIcon();
    f.CheckBox3.SetChecked(true);
    f.ComboBox1.SetItemIndex(1);
    f.ShowSoundOffIcon();
    EXPECT_EQ(Last().tip, L"Sonaro 1.2\r\nSound is Off\r\nVolume: 50%");
    f.ComboBox1.SetItemIndex(0);
    sound().CurrentVolume = 65535;
    f.ShowSoundOffIcon();
    EXPECT_EQ(Last().tip, L"Сонаро 1.2\r\nЗвук выключен\r\nГромкость: 100%");
    f.ComboBox1.SetItemIndex(-1);
    sound().CurrentVolume = 328;
    f.ShowSoundOnIcon();
    EXPECT_EQ(Last().tip, L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: 1%");
    // A volume moved elsewhere does not change the tip until the next refresh.
    sound().CurrentVolume = 0;
    EXPECT_EQ(f.Hint, L"Сонаро 1.2\r\nЗвук включен\r\nГромкость: 1%");
}

TEST_F(TrayIcon, ANewTaskbarGetsTheIconBackInItsCurrentLook) {
    TForm1& f = form();
    f.CheckBox3.SetChecked(true);
    f.AddTrayIcon();
    f.ShowSoundOffIcon();
    const RecordedTrayCall off = Last();
    sound().CurrentVolume = 1000;  // moved elsewhere: the tip keeps the value of the last refresh
    SendMessageW(f.Handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_EQ(Last().operation, DWORD(NIM_ADD));
    EXPECT_EQ(Last().icon, off.icon);
    EXPECT_EQ(Last().tip, off.tip);

    // An icon removed on purpose is not brought back.
    f.RemoveTrayIcon();
    const size_t calls = TrayRecorder::Calls.size();
    SendMessageW(f.Handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_EQ(TrayRecorder::Calls.size(), calls);
}

// What the window asked of the message filter, and what the filter answers.
struct FilterChange {
    HWND window;
    UINT message;
    DWORD action;
    bool operator==(const FilterChange&) const = default;
};
std::vector<FilterChange> FilterChanges;
BOOL FilterAnswer = TRUE;
BOOL WINAPI RecordFilterChange(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
    FilterChanges.push_back({window, message, action});
    if (!FilterAnswer) SetLastError(ERROR_ACCESS_DENIED);
    return FilterAnswer;
}

// Started as administrator, the program lets the taskbar's announcement through the filter that
// keeps messages of less trusted programs away, and nothing else: its commands stay filtered.
class ElevatedCopy : public TrayIcon {
protected:
    explicit ElevatedCopy(BOOL answer = TRUE) {  // before the window is made
        FilterChanges.clear();
        FilterAnswer = answer;
    }
    SeamSwap<decltype(seams::MessageFilter.ChangeForWindow)> filter{seams::MessageFilter.ChangeForWindow,
                                                                   RecordFilterChange};
};

// Refused (a process of low integrity, or a system without the call): the window is made all the
// same, and an announcement that does arrive still brings the icon back.
class ElevatedCopyRefused : public ElevatedCopy {
protected:
    ElevatedCopyRefused() : ElevatedCopy(FALSE) {}
};

TEST_F(ElevatedCopy, OnlyTheTaskbarsAnnouncementIsLetThroughTheFilter) {
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    EXPECT_EQ(FilterChanges, (std::vector<FilterChange>{{form().Handle, taskbarCreated, MSGFLT_ALLOW}}));
    for (const FilterChange& change : FilterChanges) EXPECT_NE(change.message, UINT(WM_COPYDATA));
}

TEST_F(ElevatedCopyRefused, TheWindowRunsOnAndTheIconComesBackWithTheTaskbar) {
    ASSERT_EQ(FilterChanges.size(), 1u);
    form().AddTrayIcon();
    TrayRecorder::Calls.clear();
    SendMessageW(form().Handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_FALSE(TrayRecorder::Calls.empty());
    EXPECT_EQ(TrayRecorder::Calls.front().operation, DWORD(NIM_ADD));
}

TEST_F(TrayIcon, AFirstAddThatFailsComesBackWithTheTaskbar) {
    TForm1& f = form();
    TrayRecorder::Answer = [](DWORD) { return FALSE; };  // no taskbar yet, as at log-on
    f.AddTrayIcon();
    TrayRecorder::Answer = nullptr;
    SendMessageW(f.Handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_EQ(Last().operation, DWORD(NIM_ADD));
}

TEST_F(TrayIcon, AModifyOfAVanishedIconAddsItAgain) {
    TForm1& f = form();
    f.AddTrayIcon();
    TrayRecorder::Answer = [](DWORD operation) { return operation == NIM_MODIFY ? FALSE : TRUE; };
    f.ShowSoundOffIcon();
    ASSERT_GE(TrayRecorder::Calls.size(), 3u);
    EXPECT_EQ(TrayRecorder::Calls[1].operation, DWORD(NIM_MODIFY));
    EXPECT_EQ(TrayRecorder::Calls[2].operation, DWORD(NIM_ADD));
    EXPECT_EQ(TrayRecorder::Calls[2].icon, TrayRecorder::Calls[1].icon);

    // After a removal on purpose a failing modify adds nothing.
    f.RemoveTrayIcon();
    const size_t calls = TrayRecorder::Calls.size();
    f.ShowSoundOnIcon();
    EXPECT_EQ(TrayRecorder::Calls.size(), calls + 1);
}

TEST_F(TrayIcon, TheSoundCommandsSwitchThePicture) {
    TForm1& f = form();
    f.AddTrayIcon();
    const HICON on = Last().icon;
    EXPECT_THROW(f.ToggleMuteCommand(), ProgramError);  // no device: the look changes, then the error
    EXPECT_NE(Last().icon, on);
    EXPECT_TRUE(sound().SoundOn);
}

// The level pictures: one for each band, sent again only when the level crosses into another.
TEST_F(TrayIcon, ThePictureFollowsTheBandOfTheLevel) {
    TForm1& f = form();
    ASSERT_TRUE(f.CheckBoxLevelIcon.Checked()) << "on by default";
    sound().CurrentVolume = 0;
    f.AddTrayIcon();
    const HICON zero = Last().icon;
    const struct {
        uint32_t volume;
        const char* band;
    } steps[] = {{655, "low"},     {13100, "low"},     {21626, "low"},   {21627, "middle"}, {30000, "middle"},
                 {43253, "middle"}, {43254, "high"},   {65535, "high"},  {43253, "middle"}, {21626, "low"},
                 {0, "zero"}};
    std::map<std::string, HICON> pictures{{"zero", zero}};
    std::string previous = "zero";
    for (const auto& s : steps) {
        sound().CurrentVolume = s.volume;
        f.ShowSoundOnIcon();
        const RecordedTrayCall call = Last();
        ASSERT_EQ(call.operation, DWORD(NIM_MODIFY));
        const auto [known, first] = pictures.try_emplace(s.band, call.icon);
        EXPECT_EQ(call.icon, known->second) << s.volume << ": the same picture for the same band";
        // Only a step into another band gives the shell the picture again.
        EXPECT_EQ((call.flags & NIF_ICON) != 0, s.band != previous) << s.volume;
        previous = s.band;
    }
    f.ShowSoundOffIcon();
    const HICON muted = Last().icon;
    EXPECT_TRUE(Last().flags & NIF_ICON);
    pictures.emplace("muted", muted);
    std::set<HICON> distinct;
    for (const auto& [band, icon] : pictures) distinct.insert(icon);
    EXPECT_EQ(distinct.size(), 5u) << "five pictures";
    EXPECT_EQ(f.TrayPicture(false), muted);

    // Without the level pictures, the two designed looks whatever the level.
    f.CheckBoxLevelIcon.SetChecked(false);
    for (const uint32_t volume : {0u, 655u, 30000u, 65535u}) {
        sound().CurrentVolume = volume;
        f.ShowSoundOnIcon();
        EXPECT_EQ(Last().icon, pictures["high"]) << volume;
    }
    f.ShowSoundOffIcon();
    EXPECT_EQ(Last().icon, muted);
}

TEST_F(TrayIcon, TheLevelIconBoxRedrawsAtOnceAndCancelPutsItBack) {
    TForm1& f = form();
    sound().CurrentVolume = 1000;  // low
    f.AddTrayIcon();
    const HICON low = Last().icon;
    Click(f.CheckBoxLevelIcon);  // off: the designed sound-on look at once
    EXPECT_FALSE(f.CheckBoxLevelIcon.Checked());
    EXPECT_EQ(Last().operation, DWORD(NIM_MODIFY));
    const HICON designed = Last().icon;
    EXPECT_NE(designed, low);
    const size_t calls = TrayRecorder::Calls.size();
    f.OptionsButtonCancelClick();  // no settings file: back to on
    EXPECT_TRUE(f.CheckBoxLevelIcon.Checked());
    ASSERT_EQ(TrayRecorder::Calls.size(), calls + 1);
    EXPECT_EQ(Last().icon, low);
}

TEST_F(TrayIcon, UnderVersion4TheStandardTipIsAskedForRightAfterTheVersion) {
    TrayRecorder::TakesVersion4 = true;
    TForm1& f = form();
    f.CheckBox3.SetChecked(true);
    f.AddTrayIcon();
    ASSERT_EQ(TrayRecorder::Calls.size(), 2u) << "the add, then the tip's flag";
    EXPECT_EQ(TrayRecorder::Calls[0].flags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(TrayRecorder::Calls[0].size, DWORD(NOTIFYICONDATAW_V1_SIZE)) << "the add as designed";
    EXPECT_EQ(TrayRecorder::Calls[1].operation, DWORD(NIM_MODIFY));
    EXPECT_EQ(TrayRecorder::Calls[1].flags, UINT(NIF_MESSAGE | NIF_TIP | NIF_SHOWTIP)) << "the same picture";
    // The flag only counts in a record that holds it; the tip keeps its designed bound.
    EXPECT_EQ(TrayRecorder::Calls[1].size, DWORD(sizeof(NOTIFYICONDATAW)));
    EXPECT_EQ(TrayRecorder::Calls[1].tip, TrayRecorder::Calls[0].tip);
    f.ShowSoundOffIcon();
    EXPECT_TRUE(Last().flags & NIF_SHOWTIP);
    EXPECT_EQ(Last().size, DWORD(sizeof(NOTIFYICONDATAW)));
    EXPECT_LE(Last().tip.size(), 63u);
    // A hover asks for nothing more once the flag has gone ...
    TrayRecorder::Calls.clear();
    SendMessageW(f.Handle, WM_TRAYICON, MAKEWPARAM(10, 10), MAKELPARAM(0x0406, 1));  // NIN_POPUPOPEN
    EXPECT_TRUE(TrayRecorder::Calls.empty());
    // ... and asks for it once when it did not reach the shell.
    TrayRecorder::Answer = [](DWORD operation) { return operation == NIM_MODIFY ? FALSE : TRUE; };
    SendMessageW(f.Handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    TrayRecorder::Answer = nullptr;
    TrayRecorder::Calls.clear();
    SendMessageW(f.Handle, WM_TRAYICON, MAKEWPARAM(10, 10), MAKELPARAM(0x0406, 1));
    SendMessageW(f.Handle, WM_TRAYICON, MAKEWPARAM(10, 10), MAKELPARAM(0x0406, 1));
    ASSERT_EQ(TrayRecorder::Calls.size(), 1u);
    EXPECT_EQ(TrayRecorder::Calls[0].operation, DWORD(NIM_MODIFY));
    EXPECT_TRUE(TrayRecorder::Calls[0].flags & NIF_SHOWTIP);
}

TEST_F(TrayIcon, ANewTaskbarWhileTheIconStillExistsLeavesItDeafToNeitherProtocol) {
    TForm1& f = form();
    f.RadioGroup1.SetItemIndex(1);  // single click: the press opens the options window
    const auto opensOptions = [&](LPARAM callback) {
        f.HideOptionsWindow();
        PumpMessages(30);
        SendMessageW(f.Handle, WM_TRAYICON, MAKEWPARAM(10, 10), callback);
        return IsWindowVisible(f.Handle) != FALSE;
    };
    for (const bool shellTakesVersion4 : {true, false}) {
        TrayRecorder::TakesVersion4 = true;
        f.AddTrayIcon();
        TrayRecorder::Calls.clear();
        TrayRecorder::VersionRequests.clear();
        // The shell announces a new taskbar after a change of the primary display's scaling;
        // it still shows the icon and refuses to add it again.
        TrayRecorder::Answer = [](DWORD operation) { return operation == NIM_ADD ? FALSE : TRUE; };
        TrayRecorder::TakesVersion4 = shellTakesVersion4;
        SendMessageW(f.Handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
        TrayRecorder::Answer = nullptr;
        ASSERT_GE(TrayRecorder::Calls.size(), 2u);
        EXPECT_EQ(TrayRecorder::Calls[0].operation, DWORD(NIM_ADD));
        EXPECT_EQ(TrayRecorder::Calls[1].operation, DWORD(NIM_MODIFY)) << "the current look";
        EXPECT_EQ(TrayRecorder::VersionRequests, std::vector<UINT>{NOTIFYICON_VERSION_4}) << "asked for again";
        EXPECT_EQ(f.TrayVersion4(), shellTakesVersion4);
        // Whatever the program heard, a click in either protocol acts.
        EXPECT_TRUE(opensOptions(MAKELPARAM(WM_LBUTTONDOWN, 1))) << "version 4, " << shellTakesVersion4;
        EXPECT_TRUE(f.TrayVersion4()) << "learnt from the shell's own message";
        EXPECT_TRUE(opensOptions(WM_LBUTTONDOWN)) << "first protocol, " << shellTakesVersion4;
        EXPECT_FALSE(opensOptions(MAKELPARAM(WM_LBUTTONUP, 1)));
        f.RemoveTrayIcon();
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

}  // namespace
}  // namespace sonaro::testing
