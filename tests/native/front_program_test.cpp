/*
 * Tests how the program in front is mapped to its audio sessions and what a volume or mute key
 * does to them. ProgramProcess picks the process from a foreground record, which holds the
 * window's process and any hosted core window's process. ProgramSessions then returns indexes into
 * the session list, found through the process tree, through shared session groups and, if the
 * program's family has no session, through processes with the same executable path. Press runs the
 * whole key through the FrontProgramAudio interface (foreground, process list, sessions, paths,
 * setting each session) and returns whether something is in front, whether sessions were found,
 * their name, volume and mute. FakeSystem stands behind that interface and records every call, so
 * tests can check what was read and set.
 */
#include "sound/front_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/desktop_processes.h"

namespace sonaro::testing {
namespace {

// Fields as the tests use them: process id, device index, display name, volume on a 0..65535 scale
// and mute; the processes come from kDesktopProcesses.
const std::vector<SessionRecord> kSessions = {
    {0, 0, L"@%SystemRoot%\\System32\\AudioSrv.Dll,-202", 65535, false},  // system sounds
    {1000, 0, L"", 30000, false},
    {1000, 1, L"", 40000, false},  // the player on a second device too
    {2020, 0, L"", 50000, false},
    {2030, 1, L"", 20000, true},
    {3100, 0, L"Music", 10000, false},
    {5100, 0, L"", 60000, false},
    {6000, 0, L"", 25000, false},
    {7100, 0, L"", 25000, false},
};

// Each expected list holds indexes into kSessions; a front record is {window's process, hosted
// core window's process}.
TEST(FrontProgram, EachProgramFindsItsOwnSessions) {
    struct Case {
        const char* name;
        ForegroundRecord front;
        std::vector<size_t> sessions;
    };
    const Case cases[] = {
        {"a plain program: both its sessions, on two devices", {1000, 0}, {1, 2}},
        {"a UWP frame: the hosted core window's process", {3000, 3100}, {5}},
        {"a UWP frame without a hosted window: the frame host, which plays nothing", {3000, 0}, {}},
        {"a browser: its children and grandchildren that play", {2000, 0}, {3, 4}},
        {"a browser's renderer in front: its own subtree, then the processes of its executable", {2010, 0}, {3}},
        {"a reused process id: the older orphan is not its child", {5000, 0}, {}},
        {"no session of its own nor of a child: the same executable, its path in any case", {6100, 0}, {7}},
        {"a program with no sound anywhere", {4000, 0}, {}},
        {"a parent without a creation time is not followed", {7000, 0}, {}},
        {"nothing in front", {0, 0}, {}},
        {"a process gone since the window was found", {9999, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramSessions(ProgramProcess(c.front), kDesktopProcesses, kSessions), c.sessions) << c.name;
    }
}

// A child is followed only when it was created no earlier than the parent: the same tick counts,
// one tick before does not.
TEST(FrontProgram, AReplacedAudioChildIsFollowedAndAnOlderHolderOfItsIdIsNot) {
    // The browser's audio child has gone and another plays now: under a new id, under the old
    // id again (created after the browser), or the old id holds a process older than the browser
    // that only names it as parent (its own parent, long gone, had that id).
    struct Case {
        const char* name;
        ProcessRecord child;
        bool followed;
    };
    const Case cases[] = {
        {"a new child under a new id", {2050, 2000, 2600, L"browser.exe"}, true},
        {"a new child under the old id", {2020, 2000, 2500, L"browser.exe"}, true},
        {"an older process under the old id", {2020, 2000, 1500, L"other.exe"}, false},
        {"a child started in the same tick as the browser", {2050, 2000, 2000, L"helper.exe"}, true},
        {"a child one tick older than the browser", {2050, 2000, 1999, L"other.exe"}, false},
    };
    for (const Case& c : cases) {
        // A ProcessRecord here is {process id, parent id, creation time, file name}.
        const std::vector<ProcessRecord> processes = {{2000, 600, 2000, L"browser.exe"}, c.child};
        const std::vector<SessionRecord> sessions = {{c.child.pid, 0, L"", 1000, false}};
        EXPECT_EQ(ProgramSessions(2000, processes, sessions).size(), c.followed ? 1u : 0u) << c.name;
    }
}

// The browser and its child both play, so those two sessions are returned in session-list order;
// process 2100 has the same path but another parent, and the same-executable rule is not reached.
TEST(FrontProgram, AProgramThatPlaysItselfTakesItsChildrenAlongButNotOtherCopies) {
    // Another window of the same browser, started apart from this one, plays too: it is left alone.
    const std::vector<ProcessRecord> processes = {{2000, 600, 2000, L"browser.exe", L"C:\\B\\browser.exe"},
                                                  {2050, 2000, 2600, L"browser.exe", L"C:\\B\\browser.exe"},
                                                  {2100, 600, 2700, L"browser.exe", L"C:\\B\\browser.exe"}};
    const std::vector<SessionRecord> sessions = {
        {2050, 0, L"", 1000, false}, {2000, 0, L"", 1000, false}, {2100, 0, L"", 1000, false}};
    EXPECT_EQ(ProgramSessions(2000, processes, sessions), (std::vector<size_t>{0, 1}));
}

// A browser whose main process holds an idle session while its audio child plays; a meeting
// program whose audio runs in a process of another tree under its grouping parameter; one
// tool's file name in three folders.
const SessionGroup kMeeting{0x5A17E0C3, 0, 0, 1};
// The python.exe rows give one file name under several paths, including one differing only in case
// and two with unreadable (empty) paths.
const std::vector<ProcessRecord> kFamilies = {
    {2000, 600, 2000, L"browser.exe", L"C:\\Browser\\browser.exe"},
    {2020, 2000, 2020, L"browser.exe", L"C:\\Browser\\browser.exe"},
    {2030, 2000, 1500, L"old.exe", L"C:\\Old\\old.exe"},  // an id the browser gave a child once; older than it
    {8000, 600, 8000, L"meeting.exe", L"C:\\Meeting\\meeting.exe"},
    {8100, 900, 8100, L"audiohost.exe", L"C:\\Meeting\\audiohost.exe"},  // a service started it
    {8200, 600, 8200, L"other.exe", L"C:\\Other\\other.exe"},
    {9000, 600, 9000, L"python.exe", L"C:\\Tools\\python.exe"},
    {9100, 600, 9100, L"python.exe", L"C:\\Other\\python.exe"},
    {9200, 600, 9200, L"python.exe", L"c:\\TOOLS\\Python.EXE"},
    {9300, 600, 9300, L"python.exe", L""},  // another user's: its path cannot be read
    {9400, 600, 9400, L"python.exe", L""},
};
const std::vector<SessionRecord> kFamilySessions = {
    {2000, 0, L"", 30000, false},            // 0: idle
    {2020, 0, L"", 40000, false},            // 1: plays
    {2030, 0, L"", 50000, false},            // 2
    {8000, 0, L"", 10000, false, kMeeting},  // 3
    {8100, 1, L"", 20000, false, kMeeting},  // 4
    {8200, 0, L"", 60000, false},            // 5: no group, like most
    {9100, 0, L"", 1000, false},             // 6
    {9200, 0, L"", 2000, false},             // 7
    {9300, 0, L"", 3000, false},             // 8
};

// For 9000 (no session of its own) the match is 9200's path, which is the same path but in
// different case; 9100 sits in another folder and 9300's path cannot be read. 9400 has no readable
// path of its own, so nothing matches it.
TEST(FrontProgram, TheProgramsSessionsAreItsFamilysTogetherWithTheirGroupElseThoseOfItsExecutable) {
    struct Case {
        const char* name;
        uint32_t front;
        std::vector<size_t> sessions;
    };
    const Case cases[] = {
        {"the browser's idle session and its child's that plays, not the older holder of an old id", 2000, {0, 1}},
        {"the meeting program and the session of another tree under its grouping parameter", 8000, {3, 4}},
        {"that other tree in front: the same group, the other way round", 8100, {3, 4}},
        {"sessions without a group share none", 8200, {5}},
        {"no session: the same executable in another case, not the same name in another folder", 9000, {7}},
        {"nor a process whose path cannot be read", 9100, {6}},
        {"a program whose own path cannot be read matches no other by its name", 9400, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramSessions(c.front, kFamilies, kFamilySessions), c.sessions) << c.name;
    }
}

// Process 10 names itself as its parent, so the upward walk must stop there; its grandchild 12 is
// still reached downward, giving session 0.
TEST(FrontProgram, AProcessThatNamesItselfAsParentEndsTheSearch) {
    const std::vector<ProcessRecord> processes = {{10, 10, 5, L"a.exe"}, {11, 10, 6, L"b.exe"}, {12, 11, 7, L"c.exe"}};
    const std::vector<SessionRecord> sessions = {{12, 0, L"", 1, false}};
    EXPECT_EQ(ProgramSessions(10, processes, sessions), (std::vector<size_t>{0}));
}

// The system as the command sees it, with what it was asked to set.
struct FakeSystem final : FrontProgramAudio {
    ForegroundRecord front;
    std::vector<ProcessRecord> processes = kDesktopProcesses;
    std::vector<SessionRecord> sessions = kSessions;
    std::wstring description;
    // Pairs of process id and path that ImagePath returns; any other id reads as an empty path.
    std::vector<std::pair<uint32_t, std::wstring>> paths;  // what ImagePath can read
    // Each ImagePath call in order, so a test can tell which paths were read and when.
    std::vector<uint32_t> pathsRead;
    // Counts Processes calls, so a test can check that no process list was read.
    int listings = 0;
    struct Set {
        size_t index;
        uint32_t volume;
        bool muted;
        bool operator==(const Set&) const = default;
    };
    std::vector<Set> sets;

    ForegroundRecord Foreground() override { return front; }
    std::vector<ProcessRecord> Processes() override {
        ++listings;
        return processes;
    }
    std::vector<SessionRecord> Sessions() override { return sessions; }
    bool SetSession(size_t index, uint32_t volume, bool muted) override {
        sets.push_back({index, volume, muted});
        sessions[index].volume = volume;
        sessions[index].muted = muted;
        return true;
    }
    std::wstring FileDescription(uint32_t) override { return description; }
    std::wstring ImagePath(uint32_t pid) override {
        pathsRead.push_back(pid);
        for (const auto& [p, path] : paths) {
            if (p == pid) return path;
        }
        return {};
    }
};

// The process list keeps file names only, so a path can come only through ImagePath and every read
// shows in pathsRead.
TEST(FrontProgram, PathsAreReadOnlyForTheLastRuleAndOnlyForProcessesOfTheSameFileName) {
    FakeSystem system;
    system.processes = kFamilies;
    system.sessions = kFamilySessions;
    for (ProcessRecord& p : system.processes) {
        if (!p.imagePath.empty()) system.paths.emplace_back(p.pid, p.imagePath);
        p.imagePath.clear();  // as the system lists them: names only
    }
    system.front = {2000, 0};
    EXPECT_TRUE(Press(system, FrontKey::Louder, 655).found);
    EXPECT_TRUE(system.pathsRead.empty()) << "the browser's family plays: no path is needed";
    EXPECT_EQ(system.sets.size(), 2u);

    system.sets.clear();
    system.front = {9000, 0};
    const FrontProgramResult r = Press(system, FrontKey::Quieter, 655);
    // The front process's own path is read first, then those of the processes sharing its file
    // name, in list order; session 7 drops from 2000 to 1345 by the step of 655.
    EXPECT_EQ(system.pathsRead, (std::vector<uint32_t>{9000, 9100, 9200, 9300, 9400}));
    EXPECT_TRUE(r.found);
    EXPECT_EQ(system.sets, (std::vector<FakeSystem::Set>{{7, 1345, false}}));

    system.sets.clear();
    system.pathsRead.clear();
    // With no path readable, the front program has no path to match, so nothing is found and
    // nothing is set.
    system.paths.clear();  // none can be read
    EXPECT_FALSE(Press(system, FrontKey::Mute, 655).found);
    EXPECT_TRUE(system.sets.empty());
}

// The player's loudest session is at 40000, and both sessions are set to that value plus or minus
// the step: 40000 + 655 = 40655, 40000 - 13100 = 26900. The steps are 1, 5 and 20 percent of
// 65535, rounded.
TEST(FrontProgram, StepsMoveEverySessionFromTheLoudestByTheChosenStep) {
    struct Case {
        const char* name;
        FrontKey command;
        uint32_t step;
        uint32_t volume;  // where both player sessions end
    };
    const Case cases[] = {
        {"1 % up", FrontKey::Louder, 655, 40655},
        {"5 % up", FrontKey::Louder, 3275, 43275},
        {"20 % down", FrontKey::Quieter, 13100, 26900},
        {"1 % down", FrontKey::Quieter, 655, 39345},
    };
    for (const Case& c : cases) {
        FakeSystem system;
        system.front = {1000, 0};
        const FrontProgramResult r = Press(system, c.command, c.step);
        EXPECT_TRUE(r.inFront && r.found) << c.name;
        EXPECT_EQ(r.volume, c.volume) << c.name;
        EXPECT_FALSE(r.muted) << c.name;
        EXPECT_EQ(system.sets, (std::vector<FakeSystem::Set>{{1, c.volume, false}, {2, c.volume, false}})) << c.name;
    }
}

// Steps are clamped to the scale: 52435 + 13100 reaches 65535 exactly, 52434 + 13100 stops at
// 65534, and 600 - 655 ends at 0 instead of wrapping.
TEST(FrontProgram, StepsStopAtBothEndsOfTheScale) {
    struct Case {
        FrontKey command;
        uint32_t step, from, to;
    };
    const Case cases[] = {
        {FrontKey::Louder, 655, 65000, 65535},   {FrontKey::Louder, 13100, 52435, 65535},
        {FrontKey::Louder, 13100, 52434, 65534}, {FrontKey::Louder, 655, 65535, 65535},
        {FrontKey::Quieter, 655, 600, 0},       {FrontKey::Quieter, 13100, 13100, 0},
        {FrontKey::Quieter, 655, 0, 0},
    };
    for (const Case& c : cases) {
        FakeSystem system;
        system.front = {4000, 0};
        system.sessions = {{4000, 0, L"", c.from, false}};
        EXPECT_EQ(Press(system, c.command, c.step).volume, c.to) << c.from << " step " << c.step;
        EXPECT_EQ(system.sessions[0].volume, c.to);
    }
}

// The browser's sessions are 3 (volume 50000, not muted) and 4 (volume 20000, muted). A step sets
// both from the loudest, 50000 + 655 = 50655, and keeps each mute; Mute mutes both because not all
// were muted, and a second Mute unmutes both because all were.
TEST(FrontProgram, MuteMutesAllUnlessAllAreMutedAndVolumeKeysKeepEachMute) {
    FakeSystem system;
    system.front = {2000, 0};  // the browser: one session muted, one not
    FrontProgramResult r = Press(system, FrontKey::Louder, 655);
    EXPECT_FALSE(r.muted);
    EXPECT_EQ(system.sets, (std::vector<FakeSystem::Set>{{3, 50655, false}, {4, 50655, true}}));
    system.sets.clear();
    r = Press(system, FrontKey::Mute, 655);
    EXPECT_TRUE(r.muted);
    EXPECT_EQ(r.volume, 50655u);
    EXPECT_EQ(system.sets, (std::vector<FakeSystem::Set>{{3, 50655, true}, {4, 50655, true}}));
    system.sets.clear();
    r = Press(system, FrontKey::Quieter, 655);
    EXPECT_TRUE(r.muted);  // still muted, one step quieter
    EXPECT_EQ(system.sets, (std::vector<FakeSystem::Set>{{3, 50000, true}, {4, 50000, true}}));
    system.sets.clear();
    r = Press(system, FrontKey::Mute, 655);
    EXPECT_FALSE(r.muted);
    EXPECT_EQ(system.sets, (std::vector<FakeSystem::Set>{{3, 50000, false}, {4, 50000, false}}));
}

// A session's display name wins, then the front program's file description, then its file name; a
// program with no sound is still named, but nothing is set.
TEST(FrontProgram, TheNameIsTheSessionsThenTheDescriptionThenTheFileName) {
    struct Case {
        const char* name;
        ForegroundRecord front;
        std::wstring description;
        std::wstring shown;
        bool found;
    };
    const Case cases[] = {
        {"the session's display name", {3000, 3100}, L"Media Player", L"Music", true},
        {"no display name: the file description", {1000, 0}, L"Plain Player", L"Plain Player", true},
        {"neither: the file name", {1000, 0}, L"", L"player.exe", true},
        {"no sound: still named, from the program in front", {4000, 0}, L"Text Editor", L"Text Editor", false},
        {"a frame host without its app: the frame host", {3000, 0}, L"", L"ApplicationFrameHost.exe", false},
    };
    for (const Case& c : cases) {
        FakeSystem system;
        system.front = c.front;
        system.description = c.description;
        const FrontProgramResult r = Press(system, FrontKey::Louder, 655);
        EXPECT_TRUE(r.inFront) << c.name;
        EXPECT_EQ(r.found, c.found) << c.name;
        EXPECT_EQ(r.name, c.shown) << c.name;
        EXPECT_EQ(system.sets.empty(), !c.found) << c.name;
    }
    // A resource reference is no name: the system sounds' session never names a program.
    FakeSystem system;
    // A display name starting with '@' is a resource reference and is skipped; with no
    // description, the file name is used.
    system.front = {4000, 0};
    system.sessions = {{4000, 0, L"@%SystemRoot%\\System32\\AudioSrv.Dll,-202", 100, false}};
    EXPECT_EQ(Press(system, FrontKey::Mute, 655).name, L"editor.exe");
}

TEST(FrontProgram, NothingInFrontChangesNothingAndShowsNothing) {
    // Process 0 means no window is in front; 9999 is an id missing from the process list.
    for (const ForegroundRecord front : {ForegroundRecord{0, 0}, ForegroundRecord{9999, 0}}) {
        FakeSystem system;
        system.front = front;
        const FrontProgramResult r = Press(system, FrontKey::Mute, 655);
        EXPECT_FALSE(r.inFront);
        EXPECT_FALSE(r.found);
        EXPECT_TRUE(system.sets.empty());
    }
    FakeSystem idle;
    idle.front = {0, 0};
    Press(idle, FrontKey::Louder, 655);
    // With process 0 in front, Press returns before asking for the process list.
    EXPECT_EQ(idle.listings, 0);  // no process list read for nothing
}

TEST(FrontProgram, NoSoundTextInBothLanguages) {
    // The second argument selects the language: false gives the Russian text and true the English
    // one.
    EXPECT_EQ(NoSoundText(L"editor.exe", false), L"Нет звука от editor.exe");
    EXPECT_EQ(NoSoundText(L"Text Editor", true), L"No sound from Text Editor");
}

}  // namespace
}  // namespace sonaro::testing
