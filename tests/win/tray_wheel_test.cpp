// The mouse wheel over the tray icon. The shell's mouse notifications are posted to the window
// as the shell sends them; where the icon is, where the cursor is and what the mouse reports
// come through the wheel seams, and the raw input registrations go on to Wine's real call.
#include "test_support.h"  // windows.h first

#include <map>
#include <string>
#include <vector>

#include "sound/master_volume.h"
#include "sound/sound_commands.h"

namespace sonaro::testing {
namespace {

constexpr RECT kIcon{900, 740, 924, 764};
constexpr POINT kOnIcon{910, 750}, kOffIcon{700, 750};

struct Registration {
    USHORT page, usage;
    DWORD flags;
    HWND target;
    BOOL answer;
    friend bool operator==(const Registration&, const Registration&) = default;
};

struct WheelWorld {
    HRESULT rectAnswer = S_OK;
    std::vector<NOTIFYICONIDENTIFIER> rectsAsked;
    POINT cursor = kOnIcon;
    std::vector<Registration> registrations;
    std::map<HRAWINPUT, RAWINPUT> reports;
};
WheelWorld* World = nullptr;

// Whether the calling thread sees physical pixels (aware of each monitor's scaling), as the
// shell gives the icon's place; counted for every question the program asks.
int PhysicalQuestions = 0, ScaledQuestions = 0;
void NoteScalingSpace() {
    using GetContext = void*(WINAPI*)();
    using Awareness = int(WINAPI*)(void*);
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    const auto context = reinterpret_cast<GetContext>(
        reinterpret_cast<void (*)()>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<Awareness>(
        reinterpret_cast<void (*)()>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    if (!context || !awareness) return;
    constexpr int kPerMonitorAware = 2;
    ++(awareness(context()) == kPerMonitorAware ? PhysicalQuestions : ScaledQuestions);
}

HRESULT WINAPI FakeIconRect(const NOTIFYICONIDENTIFIER* icon, RECT* place) {
    NoteScalingSpace();
    World->rectsAsked.push_back(*icon);
    if (FAILED(World->rectAnswer)) return World->rectAnswer;
    *place = kIcon;
    return S_OK;
}

BOOL WINAPI FakeCursorPos(LPPOINT point) {
    NoteScalingSpace();
    *point = World->cursor;
    return TRUE;
}

BOOL WINAPI PassOnRegistration(PCRAWINPUTDEVICE devices, UINT count, UINT size) {
    const BOOL answer = RegisterRawInputDevices(devices, count, size);
    for (UINT i = 0; i < count; ++i) {
        World->registrations.push_back(
            {devices[i].usUsagePage, devices[i].usUsage, devices[i].dwFlags, devices[i].hwndTarget, answer});
    }
    return answer;
}

UINT WINAPI FakeRawInputData(HRAWINPUT input, UINT command, LPVOID data, PUINT size, UINT headerSize) {
    const auto found = World->reports.find(input);
    if (command != RID_INPUT || headerSize != sizeof(RAWINPUTHEADER) || found == World->reports.end() || !size ||
        *size < sizeof(RAWINPUT)) {
        return static_cast<UINT>(-1);
    }
    *static_cast<RAWINPUT*>(data) = found->second;
    return *size = sizeof(RAWINPUT);
}

class TrayWheel : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        World = &world;
        sound().MaxVolume = 65535;
        sound().MinVolume = 0;
        sound().CurrentVolume = 30000;
        sound().SoundOn = true;
        form().CheckBoxWheel.SetChecked(true);  // as for a settings file without the key
        form().AddTrayIcon();
    }
    void TearDown() override {
        form().StopWheelListening();
        MainWindowTest::TearDown();
        World = nullptr;
    }

    // The shell tells the icon's window of a mouse move over the icon.
    void MouseOverIcon() {
        PostMessageW(form().Handle, WM_TRAYICON, 1, WM_MOUSEMOVE);
        PumpMessages();
    }
    // One report of the mouse as raw input delivers it: a wheel delta, or a move (delta 0).
    void Report(int delta) {
        RAWINPUT report{};
        report.header.dwType = RIM_TYPEMOUSE;
        report.header.dwSize = sizeof report;
        if (delta != 0) {
            report.data.mouse.usButtonFlags = RI_MOUSE_WHEEL;
            report.data.mouse.usButtonData = static_cast<USHORT>(static_cast<SHORT>(delta));
        } else {
            report.data.mouse.lLastX = 3;
        }
        const auto handle = reinterpret_cast<HRAWINPUT>(static_cast<INT_PTR>(0x5000 + world.reports.size()));
        world.reports[handle] = report;
        PostMessageW(form().Handle, WM_INPUT, RIM_INPUTSINK, reinterpret_cast<LPARAM>(handle));
        PumpMessages();
    }
    // Volume steps taken since the start: each is one step of 655 and one refresh of the tray.
    int StepsTaken(size_t traySince) {
        const int steps = (static_cast<int>(sound().CurrentVolume) - 30000) / 655;
        EXPECT_EQ(static_cast<int>(sound().CurrentVolume), 30000 + steps * 655);
        EXPECT_EQ(TrayRecorder::Calls.size() - traySince, static_cast<size_t>(steps < 0 ? -steps : steps));
        return steps;
    }

    // Raw input from the mouse (generic desktop page 1, usage 2) for the main window, also while
    // it is hidden and not in front; and the same given back.
    Registration Listen() { return {1, 2, RIDEV_INPUTSINK, form().Handle, TRUE}; }
    static Registration StopListening() { return {1, 2, RIDEV_REMOVE, nullptr, TRUE}; }

    WheelWorld world;
    SeamSwap<decltype(seams::Wheel.GetIconRect)> rectSeam{seams::Wheel.GetIconRect, FakeIconRect};
    SeamSwap<decltype(seams::Wheel.GetCursorPos)> cursorSeam{seams::Wheel.GetCursorPos, FakeCursorPos};
    SeamSwap<decltype(seams::Wheel.RegisterRawInputDevices)> registerSeam{seams::Wheel.RegisterRawInputDevices,
                                                                         PassOnRegistration};
    SeamSwap<decltype(seams::Wheel.GetRawInputData)> dataSeam{seams::Wheel.GetRawInputData, FakeRawInputData};
};

TEST_F(TrayWheel, TheMouseOverTheIconStartsListeningAndLeavingItsPlaceStopsIt) {
    EXPECT_TRUE(world.registrations.empty()) << "nothing listens before the mouse comes";
    MouseOverIcon();
    ASSERT_EQ(world.registrations, std::vector<Registration>{Listen()});
    // The icon asked about is the program's own.
    ASSERT_EQ(world.rectsAsked.size(), 1u);
    EXPECT_EQ(world.rectsAsked[0].cbSize, sizeof(NOTIFYICONIDENTIFIER));
    EXPECT_EQ(world.rectsAsked[0].hWnd, form().Handle);
    EXPECT_EQ(world.rectsAsked[0].uID, 1u);

    // More moves over the icon, and mouse reports on it, change nothing.
    MouseOverIcon();
    Report(0);
    world.cursor = {kIcon.right - 1, kIcon.bottom - 1};
    Report(0);
    EXPECT_EQ(world.registrations.size(), 1u);

    // The first report with the cursor off the icon ends the listening.
    world.cursor = {kIcon.right, kIcon.top};  // the right edge is outside
    Report(0);
    EXPECT_EQ(world.registrations, (std::vector<Registration>{Listen(), StopListening()}));
    Report(0);
    EXPECT_EQ(world.registrations.size(), 2u);
}

// The icon's place comes in physical pixels; a thread that follows the system's scaling would
// read the cursor in other pixels wherever the primary monitor's scaling differs from it.
TEST_F(TrayWheel, TheIconsPlaceAndTheCursorAreComparedInPhysicalPixels) {
    // The program's thread follows the system's scaling, as its entry makes it.
    using SetContext = void*(WINAPI*)(void*);
    const auto set = reinterpret_cast<SetContext>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    if (!set) GTEST_SKIP() << "no thread scaling on this system";
    void* const previous = set(reinterpret_cast<void*>(static_cast<intptr_t>(-2)));  // system aware
    PhysicalQuestions = ScaledQuestions = 0;
    MouseOverIcon();
    Report(0);
    world.cursor = kOffIcon;
    Report(0);
    set(previous);
    EXPECT_GE(PhysicalQuestions, 3) << "the icon's place and the cursor, twice";
    EXPECT_EQ(ScaledQuestions, 0);
    EXPECT_EQ(world.registrations, (std::vector<Registration>{Listen(), StopListening()}));
}

// The notch arithmetic has its table of cases in the native tests; here one case shows that
// raw input reports reach it and its steps reach the volume.
TEST_F(TrayWheel, OneStepPerFullNotch) {
    sound().CurrentVolume = 30000;
    const size_t traySince = TrayRecorder::Calls.size();
    world.cursor = kOnIcon;
    MouseOverIcon();
    Report(-360);  // three notches towards the user in one report
    EXPECT_EQ(StepsTaken(traySince), -3);
}

TEST_F(TrayWheel, TheWheelAfterLeavingDoesNothingAndAPartNotchIsForgotten) {
    MouseOverIcon();
    Report(60);
    world.cursor = kOffIcon;
    const size_t traySince = TrayRecorder::Calls.size();
    Report(120);  // the cursor has left: this report ends the listening and steps nothing
    Report(120);
    EXPECT_EQ(StepsTaken(traySince), 0);

    // Back on the icon: the half notch from before does not count.
    world.cursor = kOnIcon;
    MouseOverIcon();
    Report(60);
    EXPECT_EQ(StepsTaken(traySince), 0);
    Report(60);
    EXPECT_EQ(StepsTaken(traySince), 1);
}

TEST_F(TrayWheel, AWheelStepIsAVolumeCommandInEveryRespect) {
    MouseOverIcon();
    // The chosen step, and the rule that a command within one step of the top does nothing.
    form().SetStepPercent(5);
    Report(120);
    EXPECT_EQ(sound().CurrentVolume, 33275u);
    sound().CurrentVolume = 62260;  // within 5 % of the top
    const size_t calls = TrayRecorder::Calls.size();
    Report(120);
    EXPECT_EQ(sound().CurrentVolume, 62260u);
    EXPECT_EQ(TrayRecorder::Calls.size(), calls);  // no refresh either

    // Muted without the option: the volume moves, the icon keeps its sound-off look and tip.
    form().SetStepPercent(1);
    form().ShowSoundOffIcon();
    const HICON off = TrayRecorder::Calls.back().icon;
    sound().SoundOn = false;
    form().CheckBox3.SetChecked(true);
    Report(-120);
    EXPECT_EQ(sound().CurrentVolume, 61605u);
    EXPECT_FALSE(sound().SoundOn);
    EXPECT_EQ(TrayRecorder::Calls.back().icon, off);
    EXPECT_EQ(TrayRecorder::Calls.back().tip, L"Сонаро 1.2\r\nЗвук выключен\r\nГромкость: 94%");

    // With the option, leaving mute fails here (no sound device): the error box of the mute
    // write, as for the hot key.
    form().CheckBox2.SetChecked(true);
    Report(-120);
    ASSERT_EQ(MessageBoxRecorder::Boxes.size(), 1u);
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].text, L"SetMasterMuteValue failure, multimedia system error #2.");
}

TEST_F(TrayWheel, NothingListensWhenTheWheelIsOffOrTheShellCannotSayWhereTheIconIs) {
    form().CheckBoxWheel.SetChecked(false);
    MouseOverIcon();
    EXPECT_TRUE(world.registrations.empty());

    form().CheckBoxWheel.SetChecked(true);
    world.rectAnswer = E_NOTIMPL;  // before Windows 7
    MouseOverIcon();
    EXPECT_TRUE(world.registrations.empty());

    // The notification can come a moment after the cursor has already gone on.
    world.rectAnswer = S_OK;
    world.cursor = kOffIcon;
    MouseOverIcon();
    EXPECT_TRUE(world.registrations.empty());
    EXPECT_EQ(sound().CurrentVolume, 30000u);
}

TEST_F(TrayWheel, UntickingTheWheelOrTheExitRoutineEndsTheListening) {
    MouseOverIcon();
    form().CheckBoxWheel.SetChecked(false);
    Report(120);
    EXPECT_EQ(sound().CurrentVolume, 30000u);
    EXPECT_EQ(world.registrations, (std::vector<Registration>{Listen(), StopListening()}));

    form().CheckBoxWheel.SetChecked(true);
    MouseOverIcon();
    form().FileExitItem1Click();
    EXPECT_EQ(world.registrations, (std::vector<Registration>{Listen(), StopListening(), Listen(), StopListening()}));
    form().FileExitItem1Click();  // teardown may run twice
    EXPECT_EQ(world.registrations.size(), 4u);
}

TEST_F(TrayWheel, OtherMouseMessagesOfTheIconStillDoWhatTheyDid) {
    // A left click in single-click mode still opens the options window; the move only listens.
    form().RadioGroup1.SetItemIndex(1);
    MouseOverIcon();
    EXPECT_FALSE(IsWindowVisible(form().Handle));
    PostMessageW(form().Handle, WM_TRAYICON, 1, WM_LBUTTONDOWN);
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(form().Handle));
    form().HideOptionsWindow();
}

}  // namespace
}  // namespace sonaro::testing
