/*
 * Drives the volume, mute and percentage commands and the volume limit against a MasterVolume
 * whose backend records every mixer write in a shared log, with a FakeSoundHost standing for the
 * window's options. The fixture's Run gives the volume a fresh backend, opens it, clears the log,
 * copies a scenario's options into the host and plays its commands. The tests then compare the
 * log, the final volume and the SoundOn belief. The host is given the same log, where icon
 * refreshes appear beside the mixer writes, so their order is checked too. Separate tests cover
 * the brake on repeated pull-backs and MasterVolume without a device or with a backend that
 * reports mute.
 */
#include "sound/sound_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/expect_error.h"
#include "common/fake_sound_host.h"
#include "common/recording_backend.h"
#include "sys/failure_ring.h"
#include "sys/program_error.h"
#include "sound/master_volume.h"

namespace sonaro::testing {
namespace {

enum class Command { Up, Down, Mute };

// checkBox1, radioButton1 and checkBox2 are the host's options. The cases show them as: unmute on
// up, start from 0 % rather than the current level, and unmute on down.
struct Scenario {
    const char* name;
    bool soundOn;
    uint32_t volume;
    bool checkBox1, radioButton1, checkBox2;
    std::vector<Command> commands;
    std::vector<std::string> writes;  // mixer writes and icon refreshes, in order
    uint32_t finalVolume;
    bool finalSoundOn;
};

class SoundCommands : public ::testing::Test {
protected:
    // muteResult goes to the backend. The failure tests pass a nonzero one and expect the mute
    // write to throw a ProgramError naming that number.
    void Run(const Scenario& s, uint32_t muteResult = 0) {
        log.clear();
        auto backend = std::make_unique<RecordingBackend>([this](std::string e) { log.push_back(std::move(e)); },
                                                         s.volume, muteResult, true);
        sound.UseBackend(std::move(backend));
        sound.OpenMasterVolume();
        // Cleared again after opening, so the expected writes hold only what the commands do.
        log.clear();
        // Set after opening, so the scenario's belief is the one the commands see.
        sound.SoundOn = s.soundOn;
        // Only these options are reset per run; step and maxLevel keep whatever the test last set.
        window.checkBox1 = s.checkBox1;
        window.radioButton1 = s.radioButton1;
        window.checkBox2 = s.checkBox2;
        window.log = &log;
        window.sound = &sound;
        for (Command c : s.commands) {
            switch (c) {
            case Command::Up: lastLimited = VolumeUpCommand(sound, window); break;
            case Command::Down: lastLimited = VolumeDownCommand(sound, window); break;
            case Command::Mute:
                ToggleMuteCommand(sound, window);
                // The toggle reports nothing of the limit, so it clears what an earlier key said.
                lastLimited = false;
                break;
            }
        }
    }
    // Runs the scenario and checks what it wrote and where it left the volume and the belief.
    void RunAndCheck(const Scenario& s) {
        Run(s);
        EXPECT_EQ(log, s.writes) << s.name;
        EXPECT_EQ(sound.CurrentVolume, s.finalVolume) << s.name;
        EXPECT_EQ(sound.SoundOn, s.finalSoundOn) << s.name;
    }
    std::vector<std::string> log;
    MasterVolume sound;
    FakeSoundHost window;
    bool lastLimited = false;  // what the last volume key said of the limit
};

// With the host's step as it starts, one step is 655 here. Up does nothing within one step of
// 65535 (64880 = 65535 - 655), and a step that would land within one step of it goes to 65535, so
// 64225 gives 65535. Down mirrors this at 0: 1311 gives 656, then 0. A command that does nothing
// also leaves a muted output muted. The toggle follows the belief, not the device, writing the
// icon before the mixer.
TEST_F(SoundCommands, ScenarioTable) {
    using C = Command;
    const Scenario scenarios[] = {
        {"muted, up with unmute from 0%", false, 40000, true, true, false, {C::Up},
         {"mute off", "volume 655", "icon on @655"}, 655, true},
        {"muted, up with unmute from current", false, 40000, true, false, false, {C::Up},
         {"mute off", "volume 40655", "icon on @40655"}, 40655, true},
        {"muted, up without the option stays muted", false, 40000, false, true, false, {C::Up},
         {"volume 40655", "icon off @40655"}, 40655, false},
        {"muted, down with the option unmutes first", false, 40000, false, false, true, {C::Down},
         {"mute off", "volume 39345", "icon on @39345"}, 39345, true},
        {"muted, down without the option", false, 40000, true, true, false, {C::Down},
         {"volume 39345", "icon off @39345"}, 39345, false},
        {"muted at the top: up does nothing at all", false, 64880, true, true, false, {C::Up}, {}, 64880, false},
        {"muted above the top step: nothing", false, 65535, true, false, false, {C::Up}, {}, 65535, false},
        {"muted at the bottom: down does nothing", false, 655, false, false, true, {C::Down}, {}, 655, false},
        {"muted below one step: nothing", false, 100, false, false, true, {C::Down}, {}, 100, false},
        {"sound on at the top: no refresh", true, 64880, false, false, false, {C::Up}, {}, 64880, true},
        {"sound on, one step below the top lands on it", true, 64225, false, false, false, {C::Up},
         {"volume 65535", "icon on @65535"}, 65535, true},
        {"two toggles write muted then unmuted", true, 30000, false, false, false, {C::Mute, C::Mute},
         {"icon off @30000", "mute on", "icon on @30000", "mute off"}, 30000, true},
        {"muted elsewhere while believed on: first toggle mutes again", true, 30000, false, false, false,
         {C::Mute}, {"icon off @30000", "mute on"}, 30000, false},
        {"down from 1311 twice reaches 0", true, 1311, false, false, false, {C::Down, C::Down},
         {"volume 656", "icon on @656", "volume 0", "icon on @0"}, 0, true},
    };
    for (const Scenario& s : scenarios) RunAndCheck(s);
}

// The chosen step sets the edges too. With 1310, 64225 is within one step of the top and does
// nothing, while 64224 jumps to 65535. With 3275, a muted 3275 does nothing and stays muted, while
// 3276 unmutes and lands on 0. With 13100, 52435 = 65535 - 13100 is already within one step of the
// top.
TEST_F(SoundCommands, TheChosenStepMovesTheVolumeAndDecidesWhereACommandDoesNothing) {
    using C = Command;
    struct StepScenario {
        uint32_t step;
        Scenario scenario;
    };
    const StepScenario scenarios[] = {
        {1310, {"2 %: up from the middle", true, 40000, false, false, false, {C::Up}, {"volume 41310", "icon on @41310"},
                41310, true}},
        {1310, {"2 %: within one step of the top, up does nothing", true, 64225, true, false, false, {C::Up}, {},
                64225, true}},
        {1310, {"2 %: just below that, up lands on the top", true, 64224, false, false, false, {C::Up},
                {"volume 65535", "icon on @65535"}, 65535, true}},
        {3275, {"5 %: within one step of the bottom, down does nothing, muted stays muted", false, 3275, false, false,
                true, {C::Down}, {}, 3275, false}},
        {3275, {"5 %: just above that, down unmutes and lands on 0", false, 3276, false, false, true, {C::Down},
                {"mute off", "volume 0", "icon on @0"}, 0, true}},
        {13100, {"20 %: muted, up from 0 % gives one chosen step", false, 40000, true, true, false, {C::Up},
                 {"mute off", "volume 13100", "icon on @13100"}, 13100, true}},
        {13100, {"20 %: up from 52435 does nothing", true, 52435, false, false, false, {C::Up}, {}, 52435, true}},
    };
    for (const StepScenario& s : scenarios) {
        // Set before Run, which leaves the step in place.
        window.step = s.step;
        RunAndCheck(s.scenario);
    }
}

// The percentage is the share of 65535 rounded to the nearest unit: 30 % is 19660.5, written as
// 19661, and 35 % is 22937.25, written as 22937. Anything above 100 writes 65535. The muted state
// is neither changed nor written.
TEST_F(SoundCommands, SettingAPercentageWritesItsShareOfTheRangeAndLeavesTheMutedState) {
    const struct {
        bool soundOn;
        uint32_t percent;
        uint32_t volume;
        const char* icon;
    } cases[] = {
        {true, 0, 0, "icon on @0"},
        {true, 30, 19661, "icon on @19661"},
        {true, 35, 22937, "icon on @22937"},
        {true, 100, 65535, "icon on @65535"},
        {true, 250, 65535, "icon on @65535"},  // never beyond the top
        {false, 40, 26214, "icon off @26214"},  // a muted output stays muted
    };
    for (const auto& c : cases) {
        Run({"start", c.soundOn, 50000, true, false, true, {}, {}, 0, true});
        // Starts true, so the call must clear it.
        bool limited = true;
        EXPECT_EQ(SetVolumePercentCommand(sound, window, c.percent, limited), 0u);
        EXPECT_FALSE(limited) << "no limit, never limited: " << c.percent;
        EXPECT_EQ(log, (std::vector<std::string>{"volume " + std::to_string(c.volume), c.icon})) << c.percent;
        EXPECT_EQ(sound.SoundOn, c.soundOn);
        // VolumePercent reads the written level back as the same percentage, capped at 100.
        EXPECT_EQ(VolumePercent(sound.CurrentVolume, sound.MaxVolume), std::min(c.percent, 100u)) << "the tip's figure";
    }
}

// A limit from 1 to 99 cuts the level to the limit times 655, so 80 % under 50 % writes 32750 and
// sets limited. Asking exactly the limit writes the same level without limited. Below the limit
// the plain share is used: 49 % gives 32112, not 49 × 655 = 32095. A limit of 0, 100 or 101 limits
// nothing.
TEST_F(SoundCommands, SettingAPercentageKeepsToTheLimit) {
    const struct {
        int32_t maxLevel;
        uint32_t percent;
        uint32_t volume;
        bool limited;  // the limit set less than was asked
    } cases[] = {
        {50, 80, 32750, true},   // "/volume 80" under a limit of 50 % sets 50 %
        {50, 100, 32750, true},
        {50, 50, 32750, false},  // exactly the limit was asked
        {50, 49, 32112, false},  // under the limit it is the share of the range, not a multiple of the step
        {50, 0, 0, false},
        {1, 100, 655, true},
        {99, 100, 64845, true},
        {100, 100, 65535, false},
        {0, 100, 65535, false},  // out of range is no limit
        {101, 80, 52428, false},
    };
    for (const auto& c : cases) {
        window.maxLevel = c.maxLevel;
        Run({"start", true, 20000, false, false, false, {}, {}, 0, true});
        // Starts as the opposite of the expected answer, so the call must set it either way.
        bool limited = !c.limited;
        EXPECT_EQ(SetVolumePercentCommand(sound, window, c.percent, limited), 0u);
        EXPECT_EQ(limited, c.limited) << c.percent << " % at a limit of " << c.maxLevel;
        EXPECT_EQ(sound.CurrentVolume, c.volume) << c.percent << " % at a limit of " << c.maxLevel;
        // Only the volume write is checked here, not the refresh after it.
        EXPECT_EQ(log.front(), "volume " + std::to_string(c.volume)) << c.percent << " % at " << c.maxLevel;
    }
}

TEST_F(SoundCommands, FailingUnmuteOnVolumeUpKeepsWhatAlreadyHappened) {
    // With "from 0%", the volume was already set to the bottom when the mute write fails.
    const Scenario s{"", false, 40000, true, true, false, {Command::Up}, {}, 0, false};
    ExpectProgramError([&] { Run(s, 2); }, L"SetMasterMuteValue failure, multimedia system error #2");
    EXPECT_EQ(log, (std::vector<std::string>{"mute off"}));  // no step, no refresh
    // CurrentVolume is already 0 although no volume write reached the log: the program's view
    // moved before the failing mute write.
    EXPECT_EQ(sound.CurrentVolume, 0u);
    EXPECT_FALSE(sound.SoundOn);
}

TEST_F(SoundCommands, FailingUnmuteOnVolumeDownMakesNoStep) {
    // Without the from-0 option nothing moves before the mute write, so its failure leaves 40000
    // and the output muted.
    const Scenario s{"", false, 40000, false, false, true, {Command::Down}, {}, 0, false};
    EXPECT_THROW(Run(s, 5), ProgramError);
    EXPECT_EQ(log, (std::vector<std::string>{"mute off"}));
    EXPECT_EQ(sound.CurrentVolume, 40000u);
    EXPECT_FALSE(sound.SoundOn);
}

TEST_F(SoundCommands, FailingToggleShowsTheNewLookButKeepsTheBelief) {
    // The toggle refreshes the icon as muted before writing the mute, so a failing write leaves
    // that refresh in the log while SoundOn stays true.
    const Scenario s{"", true, 30000, false, false, false, {Command::Mute}, {}, 0, false};
    EXPECT_THROW(Run(s, 11), ProgramError);
    EXPECT_EQ(log, (std::vector<std::string>{"icon off @30000", "mute on"}));
    EXPECT_TRUE(sound.SoundOn);
}

// The volume limit at its edges, at the smallest, a middle and the largest step: no command ends
// above it, a level under it still moves by whole steps, and 100 % (or a value out of range)
// leaves the designed behaviour as it was.
TEST_F(SoundCommands, NoCommandSetsTheVolumeAboveTheLimit) {
    using C = Command;
    struct LimitScenario {
        int32_t maxLevel;
        uint32_t step;
        Scenario scenario;
        bool lastLimited;  // the last key says that the limit held the level lower than it would have set
    };
    // With a limit L, the top becomes L × 655 (50 % is 32750, 99 % is 64845) and no longer jumps
    // to 65535. 32095 + 655 lands exactly on 32750 without being held, while 31000 + 3275 would
    // pass it and stops there with lastLimited true. A level found above the limit is brought to
    // it by either key. Up at the limit does nothing and still reports lastLimited.
    const LimitScenario scenarios[] = {
        {50, 655, {"1 %, 50 %: one step below the limit lands on it", true, 32095, false, false, false, {C::Up},
                   {"volume 32750", "icon on @32750"}, 32750, true}, false},
        {50, 655, {"1 %, 50 %: at the limit, up does nothing", true, 32750, false, false, false, {C::Up}, {}, 32750,
                   true}, true},
        {50, 655, {"1 %, 50 %: muted at the limit, up neither unmutes nor writes", false, 32750, true, false, false,
                   {C::Up}, {}, 32750, false}, true},
        {50, 655, {"1 %, 50 %: down from the limit is a normal step", true, 32750, false, false, false, {C::Down},
                   {"volume 32095", "icon on @32095"}, 32095, true}, false},
        {50, 655, {"1 %, 50 %: found above it, up brings it down", true, 65535, false, false, false, {C::Up},
                   {"volume 32750", "icon on @32750"}, 32750, true}, true},
        {50, 655, {"1 %, 50 %: found above it, down ends at the limit", true, 40000, false, false, false, {C::Down},
                   {"volume 32750", "icon on @32750"}, 32750, true}, true},
        {50, 3275, {"5 %, 50 %: a step that would pass it stops at it", true, 31000, false, false, false, {C::Up},
                    {"volume 32750", "icon on @32750"}, 32750, true}, true},
        {50, 3275, {"5 %, 50 %: from 45 % exactly onto it", true, 29475, false, false, false, {C::Up, C::Up},
                    {"volume 32750", "icon on @32750"}, 32750, true}, true},
        {50, 13100, {"20 %, 50 %: 40 % up gives 50 %, not 60 %", true, 26200, false, false, false, {C::Up},
                     {"volume 32750", "icon on @32750"}, 32750, true}, true},
        {50, 13100, {"20 %, 50 %: muted, up from 0 % unmutes under the limit", false, 30000, true, true, false,
                     {C::Up, C::Up, C::Up},
                     {"mute off", "volume 13100", "icon on @13100", "volume 26200", "icon on @26200", "volume 32750",
                      "icon on @32750"},
                     32750, true}, true},
        {1, 13100, {"20 %, 1 %: from 0 one step is the limit", true, 0, false, false, false, {C::Up, C::Up},
                    {"volume 655", "icon on @655"}, 655, true}, true},
        {1, 655, {"1 %, 1 %: from 0 one step is the limit", true, 0, false, false, false, {C::Up, C::Up},
                  {"volume 655", "icon on @655"}, 655, true}, true},
        {99, 13100, {"20 %, 99 %: the jump to the top stops at 99 %", true, 52400, false, false, false, {C::Up},
                     {"volume 64845", "icon on @64845"}, 64845, true}, true},
        {99, 655, {"1 %, 99 %: within one step of the top is not the top", true, 64190, false, false, false,
                   {C::Up, C::Up}, {"volume 64845", "icon on @64845"}, 64845, true}, true},
        {100, 655, {"1 %, 100 %: designed, one step below the top lands on it", true, 64225, false, false, false,
                    {C::Up}, {"volume 65535", "icon on @65535"}, 65535, true}, false},
        {100, 3275, {"5 %, 100 %: designed, within one step of the top nothing", true, 62261, false, false, false,
                     {C::Up}, {}, 62261, true}, false},
        {100, 13100, {"20 %, 100 %: designed, 80 % up is the top", true, 52400, false, false, false, {C::Up},
                      {"volume 65535", "icon on @65535"}, 65535, true}, false},
        {0, 13100, {"20 %, 0 (out of range) is no limit", true, 52400, false, false, false, {C::Up},
                    {"volume 65535", "icon on @65535"}, 65535, true}, false},
        {101, 655, {"1 %, 101 (out of range) is no limit", true, 64225, false, false, false, {C::Up},
                    {"volume 65535", "icon on @65535"}, 65535, true}, false},
        {-50, 3275, {"5 %, -50 (out of range) is no limit", true, 40000, false, false, false, {C::Up},
                     {"volume 43275", "icon on @43275"}, 43275, true}, false},
    };
    for (const LimitScenario& s : scenarios) {
        // Both host values carry over between scenarios, so each scenario sets them again before
        // its run.
        window.maxLevel = s.maxLevel;
        window.step = s.step;
        RunAndCheck(s.scenario);
        // Only the last command counts; for two ups, the second one, made at the limit, reports
        // it.
        EXPECT_EQ(lastLimited, s.lastLimited) << s.scenario.name;
    }
}

// Every step at every limit: brought down from the top, three steps down, then a long run up
// that never passes the limit and ends on it.
TEST_F(SoundCommands, EveryStepAtEveryLimitEndsOnTheLimitAndNeverAbove) {
    // Nine runs cross the three step sizes with the three limits. In each, KeepUnderMaxLevel first
    // brings 65535 down to the limit's level.
    for (const uint32_t percent : {1u, 5u, 20u}) {
        for (const int32_t limit : {1, 50, 99}) {
            window.maxLevel = limit;
            window.step = percent * VolumeStep;
            Run({"at the top", true, 65535, false, false, false, {}, {}, 0, true});
            // The level the limit allows, the same figure the commands stop at.
            const uint32_t top = MaxLevelVolume(limit, 65535);
            EXPECT_TRUE(KeepUnderMaxLevel(sound, window));
            EXPECT_EQ(sound.CurrentVolume, top) << "brought down to " << limit << " %";
            for (int i = 0; i < 3; ++i) VolumeDownCommand(sound, window);
            // 120 ups are more than any combination needs to climb back, so the later ones also
            // check that repeated ups at the limit stay there.
            for (int i = 0; i < 120; ++i) {
                VolumeUpCommand(sound, window);
                ASSERT_LE(sound.CurrentVolume, top) << "step " << percent << " %, limit " << limit << " %";
            }
            EXPECT_EQ(sound.CurrentVolume, top) << "step " << percent << " %, limit " << limit << " %: reached";
        }
    }
}

// At start-up and after another program's change the level found is brought down, never up.
TEST_F(SoundCommands, ALevelFoundAboveTheLimitIsBroughtDownToIt) {
    struct Found {
        const char* name;
        int32_t maxLevel;
        uint32_t volume;
        bool brought;
        uint32_t after;
    };
    // brought is what KeepUnderMaxLevel returns. A level at or under the limit is left as it is.
    const Found cases[] = {
        {"100 % found under 50 %", 50, 65535, true, 32750},
        {"one unit above 50 %", 50, 32751, true, 32750},
        {"exactly 50 %", 50, 32750, false, 32750},
        {"under it stays", 50, 1000, false, 1000},
        {"1 %", 1, 65535, true, 655},
        {"99 %", 99, 65535, true, 64845},
        {"no limit", 100, 65535, false, 65535},
        {"out of range is no limit", 250, 65535, false, 65535},
    };
    for (const Found& c : cases) {
        window.maxLevel = c.maxLevel;
        Run({c.name, true, c.volume, false, false, false, {}, {}, 0, true});
        EXPECT_EQ(KeepUnderMaxLevel(sound, window), c.brought) << c.name;
        EXPECT_EQ(sound.CurrentVolume, c.after) << c.name;
        // A level brought down is written once, without an icon refresh; a level left alone writes
        // nothing.
        EXPECT_EQ(log, c.brought ? std::vector<std::string>{"volume " + std::to_string(c.after)}
                                 : std::vector<std::string>{})
            << c.name;
    }
}

// The brake on pulling the level back, with the clock given in milliseconds.
TEST(PullBackBrake, FivePullBacksWithinASecondStopTheSixthUntilReleased) {
    using A = PullBackBrake::Answer;
    // A pull passes unless the fifth pass before it came less than 1000 ms earlier: the sixth at
    // 1999, after a first at 1000, stops, and at 2000 it passes. In the last case, the call at
    // 2030 sees passes from 1200 to 2020, 830 ms back, and stops. After Stop, every call answers
    // Stopped until Release.
    const struct {
        const char* name;
        std::vector<uint64_t> times;
        std::vector<A> answers;
    } cases[] = {
        {"five at once pass, the sixth stops, every later one is stopped", {0, 0, 0, 0, 0, 0, 5000},
         {A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Stop, A::Stopped}},
        {"the sixth 999 ms after the first stops", {1000, 1200, 1400, 1600, 1800, 1999},
         {A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Stop}},
        {"the sixth a whole second after the first passes", {1000, 1200, 1400, 1600, 1800, 2000, 2200},
         {A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull}},
        {"one every 250 ms never stops: the window slides", {0, 250, 500, 750, 1000, 1250, 1500, 1750, 2000},
         {A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull}},
        {"a burst after a slow start counts only the last five",
         {0, 400, 800, 1200, 1600, 2000, 2010, 2020, 2030},
         {A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Pull, A::Stop}},
    };
    for (const auto& c : cases) {
        PullBackBrake brake;
        std::vector<A> answers;
        for (const uint64_t t : c.times) answers.push_back(brake.Ask(t));
        EXPECT_EQ(answers, c.answers) << c.name;
    }
    // Released by the program's own command, it counts from nothing again.
    PullBackBrake brake;
    // Six asks at one time give five Pull and then Stop, so the next ask is Stopped.
    for (int i = 0; i < 6; ++i) brake.Ask(100);
    ASSERT_EQ(brake.Ask(200), A::Stopped);
    brake.Release();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(brake.Ask(300), A::Pull) << i;
    EXPECT_EQ(brake.Ask(300), A::Stop);
}

// Another program keeps setting 100 % under a limit of 50 %: five pull-backs, then the level
// is left alone and one failure is noted for the report; the next own command pulls again.
TEST_F(SoundCommands, ATugOfWarWithAnotherProgramEndsAfterFivePullBacks) {
    window.maxLevel = 50;
    Run({"above the limit", true, 65535, false, false, false, {}, {}, 0, true});
    PullBackBrake brake;
    const size_t failuresBefore = RecentFailures.Count();
    int pulled = 0;
    for (int i = 0; i < 20; ++i) {
        sound.CurrentVolume = 65535;  // what the outside change left, as read
        // The asks come at 10000, 10010 and so on. The sixth, at 10050, is within a second of the
        // first, so the brake stops it and answers every later one with Stopped.
        if (PullBackUnderMaxLevel(sound, window, brake, 10000 + static_cast<uint64_t>(i) * 10)) ++pulled;
    }
    EXPECT_EQ(pulled, 5);
    EXPECT_EQ(sound.CurrentVolume, 65535u) << "the last outside level stays";
    // The ring holds at most kCapacity entries, so once full its count stays there.
    ASSERT_EQ(RecentFailures.Count(), std::min(failuresBefore + 1, FailureRing::kCapacity)) << "noted once";
    // rfind from position 0 checks that the noted call name starts with "volume limit".
    EXPECT_EQ(std::string(RecentFailures.Recent(0).call).rfind("volume limit", 0), 0u);
    EXPECT_EQ(RecentFailures.Recent(0).when, 10050u) << "when the brake engaged";
    // A level under the limit asks nothing of the brake.
    brake.Release();
    for (int i = 0; i < 10; ++i) {
        sound.CurrentVolume = 1000;
        // Under the limit nothing is pulled and the brake is not asked, so these ten leave it
        // counting from nothing.
        EXPECT_FALSE(PullBackUnderMaxLevel(sound, window, brake, 20000));
    }
    sound.CurrentVolume = 65535;
    EXPECT_TRUE(PullBackUnderMaxLevel(sound, window, brake, 20000)) << "released: the brake counts from nothing";
    EXPECT_EQ(sound.CurrentVolume, 32750u);
}

// With no backend given, the open reads 0 of 65535. A step up still moves CurrentVolume to 655
// while returning 2, and the mute write fails with the error naming 2.
TEST(MasterVolume, WithoutADeviceStepsMoveOnlyTheProgramsViewAndMuteFails) {
    MasterVolume sound;  // a system without a sound device until told otherwise
    sound.OpenMasterVolume();
    EXPECT_EQ(sound.CurrentVolume, 0u);
    EXPECT_EQ(sound.MaxVolume, 65535u);
    EXPECT_EQ(sound.VolumeStepUp(), 2u);
    EXPECT_EQ(sound.CurrentVolume, 655u);
    sound.ReadMasterVolume();  // nothing to read: the view stays
    EXPECT_EQ(sound.CurrentVolume, 655u);
    ExpectProgramError([&] { sound.SetMasterMuteValue(true); }, L"SetMasterMuteValue failure, multimedia system error #2");
    sound.CloseMasterVolume();
    sound.CloseMasterVolume();  // harmless twice
}

// A backend that reports the device's own mute, as the endpoint does.
class MuteTellingBackend final : public MasterVolumeBackend {
public:
    // Holds a reference to the caller's bool so the test can flip the device's mute between reads.
    // The bool must outlive the backend, which deviceMuted does because told is declared after it.
    explicit MuteTellingBackend(const bool& muted) : muted_(muted) {}
    void Open() override {}
    uint32_t ReadVolume(uint32_t) override { return 30000; }
    uint32_t WriteVolume(uint32_t) override { return 0; }
    uint32_t WriteMute(bool) override { return 0; }
    void Close() override {}
    // Ignores its argument and reports the referenced value.
    bool ReadMute(bool) override { return muted_; }

private:
    const bool& muted_;
};

// Here the open, MixerControlChange and ReadMasterVolume each take SoundOn from the backend's
// mute.
TEST(MasterVolume, EveryReadFollowsTheDevicesOwnMuteWhereTheBackendTellsIt) {
    bool deviceMuted = true;
    MasterVolume told;
    told.UseBackend(std::make_unique<MuteTellingBackend>(deviceMuted));
    told.OpenMasterVolume();
    EXPECT_FALSE(told.SoundOn) << "muted before the start";
    deviceMuted = false;
    told.MixerControlChange();
    EXPECT_TRUE(told.SoundOn);
    deviceMuted = true;
    told.ReadMasterVolume();
    EXPECT_FALSE(told.SoundOn);

    // A backend that tells nothing (the mixer) leaves the belief to the sound commands.
    for (const bool belief : {true, false}) {
        MasterVolume kept;
        kept.UseBackend(std::make_unique<RecordingBackend>([](std::string) {}, 1000, 0, true));
        // Set before opening; it survives both the open and a change notice, while the volume is
        // still read as 1000.
        kept.SoundOn = belief;
        kept.OpenMasterVolume();
        kept.MixerControlChange();
        EXPECT_EQ(kept.SoundOn, belief);
        EXPECT_EQ(kept.CurrentVolume, 1000u);
    }
}

}  // namespace
}  // namespace sonaro::testing
