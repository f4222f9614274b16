// The program-in-front keys through the seams: fake processes, a fake window in front and fake
// audio sessions on two output devices. Which sessions change, by how much, that the master
// volume and the tray icon do not, and what the display shows; then what this system's Wine
// gives the same code.
#include "session_fakes.h"  // windows.h first

#include <memory>
#include <string>
#include <vector>

#include "app/product.h"
#include "common/desktop_processes.h"
#include "common/recording_backend.h"
#include "process_snapshot.h"
#include "sound/front_program_audio.h"
#include "sound/endpoint_volume.h"
#include "sound/volume_math.h"
#include "sys/com_ptr.h"
#include "test_support.h"
#include "ui/program_commands.h"

namespace sonaro::testing {
namespace {

// The fakes below answer from these globals. SetUp resets each of them, so a test's choices never
// carry into the next one.
ForegroundRecord Front;
std::vector<ProcessRecord> Processes;
std::wstring Description;
// Counts the calls of FakeProcesses, so a test can check that the process list is read once per
// key press and not before.
int ProcessListings = 0;
QUERY_USER_NOTIFICATION_STATE UserState = QUNS_ACCEPTS_NOTIFICATIONS;

ForegroundRecord FakeForeground() noexcept { return Front; }
std::vector<ProcessRecord> FakeProcesses() noexcept {
    ++ProcessListings;
    return Processes;
}
// Every process gets the same description, whatever its id; a test sets Description to name the
// program in front.
std::wstring FakeDescription(uint32_t) noexcept { return Description; }
// Always succeeds and reports UserState; tests set the full-screen and presentation states to
// check that the display stays hidden.
HRESULT WINAPI FakeUserState(QUERY_USER_NOTIFICATION_STATE* state) {
    *state = UserState;
    return S_OK;
}

// Builds and checks session levels in the master volume's numbers: Level goes through
// VolumeToScalar, and the tests read levels back with ScalarToVolume.
float Level(uint32_t volume) { return VolumeToScalar(volume); }

// The system's process list, answered as Windows documents it (process_snapshot.h).
std::vector<SnapshotProcess> Snapshot;
// Lets the test see that the first key press needs two passes and a later one needs only one.
int SnapshotCalls = 0;
// Serves Snapshot through AnswerProcessSnapshot, counting each call.
LONG WINAPI SnapshotOfProcesses(ULONG infoClass, void* buffer, ULONG length, ULONG* returned) {
    ++SnapshotCalls;
    return AnswerProcessSnapshot(Snapshot, infoClass, buffer, length, returned);
}

// Fails every call with the same status, so ProcessesOfThisSystem has to use its Toolhelp snapshot
// instead.
LONG WINAPI NoSystemInformation(ULONG, void*, ULONG, ULONG*) { return static_cast<LONG>(0xC0000002); }
// Holds the status of the last real call, and -1 until one is made, so the test can check that
// Wine answered the pass itself.
LONG LastAnswer = -1;
LONG WINAPI WinesSystemInformation(ULONG infoClass, void* buffer, ULONG length, ULONG* returned) {
    return LastAnswer = SystemInformationOfThisSystem(infoClass, buffer, length, returned);
}
// Always reports a mismatch and asks for more room than was offered, so the growing buffer never
// fits and the code has to give up on this pass.
LONG WINAPI NeverLongEnough(ULONG, void*, ULONG length, ULONG* returned) {
    *returned = length + 4096;  // as if processes kept starting faster than the buffer grew
    return kLengthMismatch;
}

// The executables' paths, as QueryFullProcessImageNameW gives them; empty where it is refused.
std::vector<std::pair<uint32_t, std::wstring>> Paths;
// A linear search by pid; an unlisted pid gives an empty path, the same answer as a refused query.
std::wstring FakeImagePath(uint32_t pid) noexcept {
    for (const auto& [p, path] : Paths) {
        if (p == pid) return path;
    }
    return {};
}

// Two active output devices, with the speakers as default, each with its own session manager. The
// master volume only records what it is asked, and the foreground, process, description and
// user-state seams are routed to the fakes above.
class FrontProgramKeys : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Points Audio at this fixture's fake system before any command runs; TearDown clears it
        // only after its checks.
        Audio = &audio;
        Front = {};
        Description.clear();
        ProcessListings = 0;
        UserState = QUNS_ACCEPTS_NOTIFICATIONS;
        Processes = kDesktopProcesses;
        // Program 1000 has a session on each device (speakers at 30000, headphones at 40000).
        // Every other session is on the speakers only.
        audio.enumerator.active.devices = {&audio.speakers, &audio.headphones};
        audio.enumerator.defaultDevice = &audio.speakers;
        audio.speakers.sessions = &speakerSessions;
        audio.headphones.sessions = &headphoneSessions;
        speakerSessions.list.sessions = {&playerOnSpeakers, &browserAudio, &music, &orphan, &editorGone};
        headphoneSessions.list.sessions = {&playerOnHeadphones};
        // Leaves program 4000 with one session, an expired one, which is the tests' case of a
        // program without sound.
        editorGone.state = AudioSessionStateExpired;
        // The master volume: whatever it is asked is recorded.
        sound().UseBackend(std::make_unique<RecordingBackend>([this](std::string e) { master.push_back(std::move(e)); }));
        // CurrentVolume 30000 is checked again after the keys to show it did not move; a 1 % step
        // is 655 of 65535.
        sound().MaxVolume = 65535;
        sound().CurrentVolume = 30000;
        form().SetStepPercent(1);
    }
    // Drops the backend and the display before the base teardown. It then unlinks the session
    // managers and requires every fake's held count to be zero again, so no reference taken during
    // a command outlives it.
    void TearDown() override {
        sound().UseBackend(nullptr);
        form().Osd.Destroy();
        MainWindowTest::TearDown();
        audio.speakers.sessions = nullptr;
        audio.headphones.sessions = nullptr;
        EXPECT_TRUE(audio.AllReleased());
        for (const FakeSessionManager* m : {&speakerSessions, &headphoneSessions}) {
            EXPECT_EQ(m->held, 0);
            EXPECT_EQ(m->list.held, 0);
        }
        for (const FakeSession* s : All()) {
            EXPECT_EQ(s->held, 0);
            EXPECT_EQ(s->volume.held, 0);
        }
        Audio = nullptr;
    }

    // Order matters: Changed lists sessions in this order, and the expected vectors are compared
    // element by element, so they must follow it too.
    std::vector<FakeSession*> All() {
        return {&playerOnSpeakers, &playerOnHeadphones, &browserAudio, &music, &orphan, &editorGone};
    }
    // The sessions a command wrote to.
    std::vector<FakeSession*> Changed() {
        std::vector<FakeSession*> changed;
        for (FakeSession* s : All()) {
            // A write of either kind counts, even one that sets the same value again.
            if (s->volume.levelWrites + s->volume.muteWrites > 0) changed.push_back(s);
        }
        return changed;
    }
    // Clears both counters so the next Changed reports a single command only.
    void ForgetWrites() {
        for (FakeSession* s : All()) s->volume.levelWrites = s->volume.muteWrites = 0;
    }
    // Also false when the display window was never created.
    bool OsdShown() { return form().Osd.Handle() && IsWindowVisible(form().Osd.Handle()); }

    FakeAudioSystem audio;
    FakeSessionManager speakerSessions, headphoneSessions;
    // Both players share pid 1000, so they belong to the same program. music carries its own
    // display name, "Music".
    FakeSession playerOnSpeakers{1000, Level(30000)}, playerOnHeadphones{1000, Level(40000)};
    FakeSession browserAudio{2020, Level(50000)}, music{3100, Level(10000), L"Music"};
    FakeSession orphan{5100, Level(60000)}, editorGone{4000, Level(20000)};
    std::vector<std::string> master;

    SeamSwap<decltype(seams::Endpoint.CreateDeviceEnumerator)> enumeratorSeam{seams::Endpoint.CreateDeviceEnumerator,
                                                                              &CreateFakeEnumerator};
    SeamSwap<decltype(seams::FrontProgram.Foreground)> frontSeam{seams::FrontProgram.Foreground, &FakeForeground};
    SeamSwap<decltype(seams::FrontProgram.Processes)> processSeam{seams::FrontProgram.Processes, &FakeProcesses};
    SeamSwap<decltype(seams::FrontProgram.FileDescription)> descriptionSeam{seams::FrontProgram.FileDescription,
                                                                        &FakeDescription};
    SeamSwap<decltype(seams::UserState.Query)> stateSeam{seams::UserState.Query, FakeUserState};
};

// Which sessions belong to which program in front (UWP frames, browsers and their children,
// reused process ids) is decided natively (FrontProgram); here that the sessions of every output
// device reach that decision and only the live ones are written.
TEST_F(FrontProgramKeys, EachProgramInFrontChangesItsOwnSessionsOnly) {
    // The second field of a ForegroundRecord is the hosted process; 0 means the window's own
    // process is the program.
    const struct {
        const char* what;
        ForegroundRecord front;
        std::vector<FakeSession*> changed;
    } cases[] = {
        {"a plain program: its two sessions, on both devices", {1000, 0}, {&playerOnSpeakers, &playerOnHeadphones}},
        {"no session (its only one has expired)", {4000, 0}, {}},
    };
    for (const auto& c : cases) {
        Front = c.front;
        CarryOutCommand(form(), CommandId::FrontVolumeUp);
        EXPECT_EQ(Changed(), c.changed) << c.what;
        ForgetWrites();
    }
    // Checked once after both cases: neither the master volume nor the tray icon was touched by
    // any of the presses.
    EXPECT_TRUE(master.empty()) << "the master volume is never asked";
    EXPECT_EQ(sound().CurrentVolume, 30000u);
    EXPECT_TRUE(TrayRecorder::Calls.empty()) << "nor is the tray icon";
}

TEST_F(FrontProgramKeys, ABrowserWhoseAudioChildWasReplacedIsFollowedToTheNewOne) {
    // The browser's first audio child, 2020, has expired and left the list. Its replacement, 2040,
    // is a child of 2000 with a live session on the speakers.
    Front = {2000, 0};
    // The audio child ended (its session expired) and the browser started another.
    browserAudio.state = AudioSessionStateExpired;
    std::erase_if(Processes, [](const ProcessRecord& p) { return p.pid == 2020; });
    Processes.push_back({2040, 2000, 2040, L"browser.exe"});
    FakeSession newAudio{2040, Level(20000)};
    speakerSessions.list.sessions.push_back(&newAudio);
    CarryOutCommand(form(), CommandId::FrontVolumeDown);
    // Empty because newAudio is not among All(); its write is checked directly below.
    EXPECT_EQ(Changed(), std::vector<FakeSession*>{});
    // Worked step: 1 % of 65535 is 655, and 20000 - 655 = 19345.
    EXPECT_EQ(ScalarToVolume(newAudio.volume.level), 19345u);
    EXPECT_EQ(newAudio.volume.levelWrites, 1);
    EXPECT_EQ(ScalarToVolume(browserAudio.volume.level), 50000u) << "the expired session is not written";
    // Removed before newAudio goes out of scope, so the manager's list holds no pointer to it when
    // TearDown runs its checks.
    speakerSessions.list.sessions.pop_back();
    EXPECT_EQ(newAudio.held, 0);
}

// Through every seam as Windows answers: the process list from the one system pass (which needs
// a second call, its first buffer being too small for a browser of many threads), the sessions
// with their grouping parameters, the executables' paths.
TEST_F(FrontProgramKeys, TheSystemsProcessListLeadsToTheFamilyTheGroupAndTheSameExecutable) {
    // The real ProcessesOfThisSystem runs here, over a system pass that answers from Snapshot.
    SeamSwap<decltype(seams::FrontProgram.Processes)> realList{seams::FrontProgram.Processes, &ProcessesOfThisSystem};
    SeamSwap<decltype(seams::FrontProgram.QuerySystemInformation)> pass{seams::FrontProgram.QuerySystemInformation,
                                                                        &SnapshotOfProcesses};
    SeamSwap<decltype(seams::FrontProgram.ImagePath)> paths{seams::FrontProgram.ImagePath, &FakeImagePath};
    // meeting.exe (8000) and audiohost.exe (8100) are not related by parent: 8100's parent, 900,
    // is not in the list. Only the group GUID joins their sessions.
    Snapshot = {{0, 0, 0, L"", 2},
                {4, 0, 100, L"System"},
                {600, 4, 200, L"explorer.exe"},
                {2000, 600, 2000, L"browser.exe", 400},
                {2020, 2000, 2020, L"browser.exe"},
                {8000, 600, 8000, L"meeting.exe"},
                {8100, 900, 8100, L"audiohost.exe"},
                {8200, 600, 8200, L"other.exe"},
                {9000, 600, 9000, L"python.exe"},
                {9100, 600, 9100, L"python.exe"},
                {9200, 600, 9200, L"python.exe"}};
    // 9000 has no session of its own. 9200's path matches it except for case, while 9100 sits in
    // another folder, so only python2 may change.
    Paths = {{9000, L"C:\\Tools\\python.exe"}, {9100, L"C:\\Other\\python.exe"}, {9200, L"c:\\tools\\PYTHON.EXE"}};
    SnapshotCalls = 0;
    const GUID meeting{0x5a17e0c3, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};
    FakeSession browserIdle{2000, Level(30000)}, browserPlays{2020, Level(40000)};
    FakeSession meetingOwn{8000, Level(10000)}, meetingHost{8100, Level(20000)}, other{8200, Level(50000)};
    FakeSession python1{9100, Level(1000)}, python2{9200, Level(2000)};
    // The same grouping parameter on a session of each device, which ties the meeting host's
    // session to the meeting program.
    meetingOwn.group = meetingHost.group = meeting;
    speakerSessions.list.sessions = {&browserIdle, &browserPlays, &meetingOwn, &other, &python1, &python2};
    headphoneSessions.list.sessions = {&meetingHost};
    // Includes sessions that must stay untouched (other, python1), so that a wrong write shows up.
    const std::vector<FakeSession*> mine = {&browserIdle, &browserPlays, &meetingOwn, &meetingHost,
                                            &other,       &python1,      &python2};
    const struct {
        const char* what;
        uint32_t front;
        std::vector<FakeSession*> changed;
    } cases[] = {
        {"the browser's idle session and its child's", 2000, {&browserIdle, &browserPlays}},
        {"the meeting program's and, on the other device, its group's", 8000, {&meetingOwn, &meetingHost}},
        {"no session of its own: the one of the same executable only", 9000, {&python2}},
    };
    for (const auto& c : cases) {
        Front = {c.front, 0};
        // Reset for every case. &c == cases is true only for the first case, which must grow its
        // buffer once; later presses reuse the length learned then.
        SnapshotCalls = 0;
        CarryOutCommand(form(), CommandId::FrontVolumeUp);
        std::vector<FakeSession*> changed;
        for (FakeSession* s : mine) {
            if (s->volume.levelWrites > 0) changed.push_back(s);
            s->volume.levelWrites = s->volume.muteWrites = 0;
        }
        EXPECT_EQ(changed, c.changed) << c.what;
        // Told the length it needs, the second call fits; a later press starts from that length.
        EXPECT_EQ(SnapshotCalls, &c == cases ? 2 : 1) << c.what;
    }
    // Cleared before the local sessions are destroyed, as in the test above.
    speakerSessions.list.sessions.clear();
    headphoneSessions.list.sessions.clear();
    for (const FakeSession* s : mine) EXPECT_EQ(s->held, 0);
}

TEST_F(FrontProgramKeys, StepsUseTheChosenStepFromTheLoudestSessionAndMuteTogglesThemAll) {
    Front = {1000, 0};
    form().SetStepPercent(5);
    // The louder session sets the start: both get 43275, one 5 % step up from the headphones'
    // 40000, not from the speakers' 30000.
    CarryOutCommand(form(), CommandId::FrontVolumeUp);
    EXPECT_EQ(ScalarToVolume(playerOnSpeakers.volume.level), 43275u);
    EXPECT_EQ(ScalarToVolume(playerOnHeadphones.volume.level), 43275u);
    EXPECT_TRUE(OsdShown());
    form().SetStepPercent(20);
    CarryOutCommand(form(), CommandId::FrontVolumeDown);
    EXPECT_EQ(ScalarToVolume(playerOnSpeakers.volume.level), 30175u);
    EXPECT_EQ(ScalarToVolume(playerOnHeadphones.volume.level), 30175u);

    CarryOutCommand(form(), CommandId::FrontMute);
    EXPECT_TRUE(playerOnSpeakers.volume.muted && playerOnHeadphones.volume.muted);
    EXPECT_EQ(ScalarToVolume(playerOnSpeakers.volume.level), 30175u) << "muting keeps the level";
    CarryOutCommand(form(), CommandId::FrontVolumeUp);
    EXPECT_TRUE(playerOnSpeakers.volume.muted && playerOnHeadphones.volume.muted) << "a step keeps the mute";
    CarryOutCommand(form(), CommandId::FrontMute);
    EXPECT_FALSE(playerOnSpeakers.volume.muted || playerOnHeadphones.volume.muted);
    // One muted elsewhere: the key mutes both rather than unmuting one.
    playerOnHeadphones.volume.muted = TRUE;
    CarryOutCommand(form(), CommandId::FrontMute);
    EXPECT_TRUE(playerOnSpeakers.volume.muted && playerOnHeadphones.volume.muted);

    EXPECT_TRUE(master.empty());
    EXPECT_EQ(sound().CurrentVolume, 30000u);
    // The master mute is left alone as well.
    EXPECT_TRUE(sound().SoundOn);
    EXPECT_TRUE(TrayRecorder::Calls.empty());
}

TEST_F(FrontProgramKeys, TheProcessListIsReadOnlyWhenAKeyIsPressed) {
    Front = {1000, 0};
    // Nothing is listed at setup; the process list and each device's sessions are read only at the
    // press.
    EXPECT_EQ(ProcessListings, 0);
    EXPECT_EQ(speakerSessions.listings, 0);
    CarryOutCommand(form(), CommandId::FrontMute);
    EXPECT_EQ(ProcessListings, 1);
    EXPECT_EQ(speakerSessions.listings, 1);
    EXPECT_EQ(headphoneSessions.listings, 1);
    // Nothing is kept between keys: every reference went back (checked again at the end).
    EXPECT_EQ(playerOnSpeakers.held, 0);
    EXPECT_EQ(playerOnSpeakers.volume.held, 0);
}

TEST_F(FrontProgramKeys, AFullScreenProgramInFrontStillGetsItsStepButNoDisplay) {
    Front = {1000, 0};
    // The step still applies in both states, but the display must stay hidden.
    for (const auto state : {QUNS_RUNNING_D3D_FULL_SCREEN, QUNS_PRESENTATION_MODE}) {
        UserState = state;
        ForgetWrites();
        CarryOutCommand(form(), CommandId::FrontVolumeUp);
        EXPECT_EQ(Changed().size(), 2u);
        EXPECT_FALSE(OsdShown());
    }
}

TEST_F(FrontProgramKeys, WithoutSessionsOrWithoutADeviceListNothingChanges) {
    // Wine's own session manager answers E_NOTIMPL; a failing listing is a program without sound.
    speakerSessions.listAnswer = E_NOTIMPL;
    headphoneSessions.listAnswer = E_NOTIMPL;
    Front = {1000, 0};
    CarryOutCommand(form(), CommandId::FrontVolumeUp);
    EXPECT_TRUE(Changed().empty());
    EXPECT_TRUE(OsdShown()) << "it says there is no sound";
    // No process in front: nothing at all, not even the display.
    form().Osd.Hide();
    // An empty record has no process in front, so the key does nothing at all.
    Front = {};
    CarryOutCommand(form(), CommandId::FrontMute);
    EXPECT_FALSE(OsdShown());
    EXPECT_TRUE(master.empty());
}

TEST_F(FrontProgramKeys, TheDisplayIsOffWhenTheOptionSaysSo) {
    // Turning the option off hides only the display; both sessions are still written.
    form().CheckBoxOsd.SetChecked(false);
    Front = {1000, 0};
    CarryOutCommand(form(), CommandId::FrontVolumeUp);
    EXPECT_EQ(Changed().size(), 2u);
    EXPECT_FALSE(OsdShown());
}

// The system side of the same code on this machine: its process list, this program's file
// description and Wine's session manager.
TEST(FrontProgramOnThisSystem, TheProcessListHoldsThisProcessAndItsParentCreatedBeforeIt) {
    // From the system's one pass, and from the Toolhelp snapshot where that call is missing or
    // never gets a buffer long enough.
    for (const auto pass : {&WinesSystemInformation, &NoSystemInformation, &NeverLongEnough}) {
        // Each variant is used in turn: the real pass, a missing call, and one that never fits.
        // The last two must end in the Toolhelp snapshot.
        SeamSwap<decltype(seams::FrontProgram.QuerySystemInformation)> swap{seams::FrontProgram.QuerySystemInformation,
                                                                            pass};
        const std::vector<ProcessRecord> processes = ProcessesOfThisSystem();
        const uint32_t self = GetCurrentProcessId();
        const ProcessRecord* me = nullptr;
        for (const ProcessRecord& p : processes) {
            if (p.pid == self) me = &p;
        }
        ASSERT_NE(me, nullptr);
        // Compared without case, since the system may report the name in any case.
        EXPECT_EQ(_wcsicmp(me->exeName.c_str(), L"win_tests.exe"), 0) << Narrow(me->exeName);
        FILETIME created{}, exited{}, kernel{}, user{};
        ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user));
        // GetProcessTimes gives the creation time as two halves; the record keeps them as one
        // 64-bit value.
        EXPECT_EQ(me->created, uint64_t{created.dwHighDateTime} << 32 | created.dwLowDateTime);
        for (const ProcessRecord& p : processes) {
            // A parent whose creation time is 0 is skipped, since there is nothing to compare
            // against.
            if (p.pid == me->parentPid && p.created != 0) {
                EXPECT_LE(p.created, me->created) << "the parent is older";
            }
        }
        if (pass == &WinesSystemInformation) {
            EXPECT_EQ(LastAnswer, 0) << "Wine answers the one pass itself";
        }
    }
    // The path the last rule compares is this executable's own.
    wchar_t module[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
    EXPECT_EQ(_wcsicmp(ImagePathOfThisSystem(GetCurrentProcessId()).c_str(), module), 0) << Narrow(module);
    // Process 0 gives an empty path and an empty description below, rather than failing.
    EXPECT_EQ(ImagePathOfThisSystem(0), L"");
    // This test program carries the program's version resource.
    EXPECT_EQ(FileDescriptionOfThisSystem(GetCurrentProcessId()), std::wstring(L"" SONARO_DESCRIPTION));
    EXPECT_EQ(FileDescriptionOfThisSystem(0), L"");
}

TEST(FrontProgramOnThisSystem, WinesSessionsAreNoneAndThisProgramThenHasNoSound) {
    InitApplication();
    // COM is uninitialised only if this call succeeded. The inner block destroys the system object
    // and the seam first, so both are gone before CoUninitialize.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        SeamSwap<decltype(seams::FrontProgram.Foreground)> front(seams::FrontProgram.Foreground, [] () noexcept {
            return ForegroundRecord{static_cast<uint32_t>(GetCurrentProcessId()), 0};
        });
        SystemFrontProgramAudio system;
        // Front is this process. Wine's sessions give it none, so the result is in front but not
        // found, and it is named by its file description.
        const FrontProgramResult r = Press(system, FrontKey::Louder, VolumeStep);
        EXPECT_TRUE(r.inFront);
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.name, std::wstring(L"" SONARO_DESCRIPTION));
    }
    if (SUCCEEDED(com)) CoUninitialize();
}

TEST(FrontProgramOnThisSystem, TheWindowInFrontIsFoundWithItsProcess) {
    InitApplication();
    const HWND window = CreateWindowExW(0, L"STATIC", L"front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                                        nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(window);
    PumpMessages(100);
    // The system may refuse to bring the window to the front; the checks run only when it did.
    if (GetForegroundWindow() == window) {
        const ForegroundRecord front = ForegroundOfThisSystem();
        EXPECT_EQ(front.windowPid, GetCurrentProcessId());
        EXPECT_EQ(front.hostedPid, 0u) << "not a UWP frame";
    }
    DestroyWindow(window);
}

// The display of the program-in-front keys, in both languages, for people to look at (and at
// 200 % in the scaled prefix).
class OsdOfTheProgramInFront : public FrontProgramKeys {};

TEST_F(OsdOfTheProgramInFront, ScreenshotsForPeople) {
    const HDC screen = GetDC(nullptr);
    // The screen's DPI goes into each file name, so shots taken at different scales do not
    // overwrite each other.
    const std::wstring dpi = std::to_wstring(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    // Window process 3000 hosts 3100, whose session carries the name "Music", so the display shows
    // a hosted program's own session.
    Front = {3000, 3100};
    CarryOutCommand(form(), CommandId::FrontVolumeUp);
    ASSERT_TRUE(OsdShown());
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowShot(form().Osd.Handle(), ArtifactPath(L"osd-app-level-" + dpi + L"dpi.bmp")));
    CarryOutCommand(form(), CommandId::FrontMute);
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowShot(form().Osd.Handle(), ArtifactPath(L"osd-app-muted-" + dpi + L"dpi.bmp")));
    // Program 4000 has only an expired session, so these shots show the no-sound display, named
    // "Text Editor", once for each language index.
    Front = {4000, 0};
    Description = L"Text Editor";
    for (const int language : {0, 1}) {
        form().ComboBox1.SetItemIndex(language);
        CarryOutCommand(form(), CommandId::FrontVolumeUp);
        PumpMessages(100);
        EXPECT_TRUE(SaveWindowShot(form().Osd.Handle(), ArtifactPath(std::wstring(L"osd-app-nosound-") +
                                                                      (language ? L"en-" : L"ru-") + dpi + L"dpi.bmp")));
    }
    EXPECT_TRUE(master.empty());
}

}  // namespace
}  // namespace sonaro::testing
