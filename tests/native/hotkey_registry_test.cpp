// The hot key registry's rules against a recording stand-in for the system.
#include "hotkeys/hotkey_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sonaro {
namespace {

using Combination = std::pair<uint32_t, uint32_t>;  // modifiers, key

// Keeps atoms with reference counts and combinations with their identifiers, as the system
// does, and refuses a combination that is taken already (by this program or another).
class FakeSystem final : public HotKeySystem {
public:
    std::vector<std::string> calls;
    std::map<std::wstring, uint16_t> atoms;
    std::map<uint16_t, int> references;
    std::map<int, Combination> registered;
    std::set<Combination> heldElsewhere;
    bool noMoreAtoms = false;

    uint16_t AddAtom(const wchar_t* name) override {
        if (noMoreAtoms) return 0;
        auto [it, added] = atoms.emplace(name, static_cast<uint16_t>(0xC000 + atoms.size()));
        ++references[it->second];
        calls.push_back("atom+ " + std::to_string(it->second));
        return it->second;
    }
    void DeleteAtom(uint16_t atom) override {
        --references[atom];
        calls.push_back("atom- " + std::to_string(atom));
    }
    bool Register(int id, uint32_t modifiers, uint32_t key) override {
        const Combination c{modifiers, key};
        bool taken = heldElsewhere.count(c) > 0 || registered.count(id) > 0;
        for (const auto& [other, combination] : registered) taken = taken || combination == c;
        calls.push_back("register " + std::to_string(id) + (taken ? " refused" : ""));
        if (!taken) registered[id] = c;
        return !taken;
    }
    void Unregister(int id) override {
        calls.push_back("unregister " + std::to_string(id));
        registered.erase(id);
    }

    int HeldReferences() const {
        int n = 0;
        for (const auto& [atom, count] : references) n += count;
        return n;
    }
};

constexpr uint16_t kCtrlAltUp = 0xC026, kCtrlAltDown = 0xC028, kCtrlAltM = 0xC04D;

std::array<uint16_t, kHotKeyRowCount> Codes(std::initializer_list<uint16_t> first) {
    std::array<uint16_t, kHotKeyRowCount> codes{};
    std::copy(first.begin(), first.end(), codes.begin());
    return codes;
}

class HotKeyRegistryTest : public ::testing::Test {
protected:
    FakeSystem system;
    HotKeyRegistry registry{system};

    int Id(int row) const { return static_cast<int>(registry.HotKeyIds[row]); }
};

TEST_F(HotKeyRegistryTest, EachRowTakesOneAtomForTheWholeRunAndIsFoundByIt) {
    for (int i = 0; i < 3; ++i) registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltDown}));
    EXPECT_EQ(system.HeldReferences(), kHotKeyRowCount);  // rows without a key keep an atom too
    EXPECT_EQ(system.registered.size(), 2u);
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        EXPECT_NE(registry.HotKeyIds[row], 0u) << row;
        EXPECT_EQ(registry.RowOf(registry.HotKeyIds[row]), row);
    }
    EXPECT_EQ(registry.RowOf(0), -1);
    EXPECT_EQ(registry.RowOf(12345), -1);
}

TEST_F(HotKeyRegistryTest, EverythingIsWithdrawnBeforeAnythingIsTakenSoRowsCanTrade) {
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltDown}));
    system.calls.clear();
    registry.RegisterAll(Codes({kCtrlAltDown, kCtrlAltUp}));
    EXPECT_EQ(system.calls, (std::vector<std::string>{"unregister " + std::to_string(Id(0)),
                                                      "unregister " + std::to_string(Id(1)),
                                                      "register " + std::to_string(Id(0)),
                                                      "register " + std::to_string(Id(1))}));
    EXPECT_EQ(system.registered[Id(0)], (Combination{3, 0x28}));
    EXPECT_EQ(system.registered[Id(1)], (Combination{3, 0x26}));
}

TEST_F(HotKeyRegistryTest, OfTwoRowsWithOneCombinationTheEarlierKeepsIt) {
    registry.RegisterAll(Codes({kCtrlAltM, 0, kCtrlAltM}));
    EXPECT_TRUE(registry.Registered(0));
    EXPECT_FALSE(registry.Registered(2));
}

TEST_F(HotKeyRegistryTest, ARowRefusedForTheUsersOwnDoubleKnowsWhichRowHasIt) {
    // The volume-up combination given to every row: each later row names the first, the
    // newest rows (on the page "More") as much as the designed ones.
    std::array<uint16_t, kHotKeyRowCount> same{};
    same.fill(kCtrlAltUp);
    registry.RegisterAll(same);
    EXPECT_EQ(registry.SharedWith(0), -1);
    for (int row = 1; row < kHotKeyRowCount; ++row) {
        EXPECT_FALSE(registry.Registered(row)) << row;
        EXPECT_EQ(registry.SharedWith(row), 0) << row;
        EXPECT_FALSE(registry.TakenElsewhere(row)) << row;
    }

    // Registered alone, a row meets the combination of a later row too.
    registry.RegisterAll(Codes({kCtrlAltUp, 0, 0, kCtrlAltDown}));
    EXPECT_FALSE(registry.RegisterRow(1, kCtrlAltDown));
    EXPECT_EQ(registry.SharedWith(1), 3);

    // Given a free combination, or none, the row names no other.
    EXPECT_TRUE(registry.RegisterRow(1, kCtrlAltM));
    EXPECT_EQ(registry.SharedWith(1), -1);
    EXPECT_FALSE(registry.RegisterRow(2, kCtrlAltUp));
    EXPECT_EQ(registry.SharedWith(2), 0);
    registry.RegisterRow(2, 0);
    EXPECT_EQ(registry.SharedWith(2), -1);

    // Another program's refusal is no double.
    system.heldElsewhere.insert({3, 0x28});
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltDown}));
    EXPECT_EQ(registry.SharedWith(1), -1);
    EXPECT_TRUE(registry.TakenElsewhere(1));
}

TEST_F(HotKeyRegistryTest, OnlyRowsAnotherProgramRefusedAreTriedAgain) {
    system.heldElsewhere.insert({3, 0x28});  // Ctrl+Alt+Down
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltDown, kCtrlAltUp}));
    ASSERT_TRUE(registry.TakenElsewhere(1));
    ASSERT_EQ(registry.SharedWith(2), 0);

    // Still held: tried once more, nothing else touched.
    system.calls.clear();
    registry.RegisterRefused();
    EXPECT_EQ(system.calls, (std::vector<std::string>{"register " + std::to_string(Id(1)) + " refused"}));
    EXPECT_TRUE(registry.TakenElsewhere(1));

    // While a field is being edited nothing is registered.
    system.heldElsewhere.clear();
    registry.Suspend();
    system.calls.clear();
    registry.RegisterRefused();
    EXPECT_TRUE(system.calls.empty());
    registry.Resume();

    // Let go meanwhile: taken, and the row is no longer marked.
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltDown}));
    system.heldElsewhere.insert({3, 0x4D});
    registry.RegisterRow(2, kCtrlAltM);
    system.heldElsewhere.clear();
    system.calls.clear();
    registry.RegisterRefused();
    EXPECT_EQ(system.calls, (std::vector<std::string>{"register " + std::to_string(Id(2))}));
    EXPECT_TRUE(registry.Registered(2));
    EXPECT_FALSE(registry.TakenElsewhere(2));
}

TEST_F(HotKeyRegistryTest, NothingIsRegisteredWithoutAKeyOrWithoutAnAtom) {
    EXPECT_FALSE(registry.RegisterRow(0, 0));
    EXPECT_FALSE(registry.RegisterRow(1, 0x6000));  // modifiers alone
    EXPECT_TRUE(system.registered.empty());
    system.noMoreAtoms = true;
    EXPECT_FALSE(registry.RegisterRow(2, kCtrlAltUp));
    EXPECT_EQ(registry.HotKeyIds[2], 0u);
    EXPECT_TRUE(system.registered.empty());
    EXPECT_EQ(registry.RowOf(0), -1);  // the row without an atom is never matched
}

TEST_F(HotKeyRegistryTest, ACombinationHeldElsewhereFailsAndTheOthersStillRegister) {
    system.heldElsewhere.insert({3, 0x26});
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltDown}));
    EXPECT_FALSE(registry.Registered(0));
    EXPECT_TRUE(registry.Registered(1));
}

TEST_F(HotKeyRegistryTest, TheMediaKeysAreNeverTaken) {
    // Next track, previous track, stop and play/pause, alone or with modifiers: the program
    // sends them itself for players other than Winamp.
    for (const uint16_t code : {0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x40B3, 0xE0B0}) {
        EXPECT_FALSE(registry.RegisterRow(7, code)) << std::hex << code;
        EXPECT_FALSE(registry.TakenElsewhere(7)) << std::hex << code;
    }
    EXPECT_TRUE(system.registered.empty());
    // The keys around them are ordinary keys (volume mute, down and up; launch mail).
    for (const uint16_t code : {0x00AD, 0x00AE, 0x00AF, 0x00B4}) EXPECT_TRUE(registry.RegisterRow(7, code));
}

TEST_F(HotKeyRegistryTest, ARowIsTakenElsewhereOnlyWhenAnotherProgramHoldsItsCombination) {
    system.heldElsewhere.insert({3, 0x4D});  // Ctrl+Alt+M
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltM, kCtrlAltUp}));
    EXPECT_FALSE(registry.TakenElsewhere(0));
    EXPECT_TRUE(registry.TakenElsewhere(1));
    EXPECT_FALSE(registry.Registered(2));
    EXPECT_FALSE(registry.TakenElsewhere(2));  // the user's own double of row 0

    // Two rows on a combination another program holds: neither has it, both are marked.
    registry.RegisterAll(Codes({kCtrlAltM, kCtrlAltM}));
    EXPECT_TRUE(registry.TakenElsewhere(0));
    EXPECT_TRUE(registry.TakenElsewhere(1));

    // Still held at the next Apply; suspension and resumption keep the finding.
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltM}));
    registry.Suspend();
    EXPECT_TRUE(registry.TakenElsewhere(1));
    registry.Resume();
    EXPECT_TRUE(registry.TakenElsewhere(1));

    // Given back by the other program: the next registration succeeds and clears it.
    system.heldElsewhere.clear();
    registry.RegisterAgain();
    EXPECT_TRUE(registry.Registered(1));
    EXPECT_FALSE(registry.TakenElsewhere(1));

    // A row left without a combination has nothing anyone could hold.
    system.heldElsewhere.insert({3, 0x28});
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltDown}));
    EXPECT_TRUE(registry.TakenElsewhere(1));
    registry.RegisterAll(Codes({kCtrlAltUp, 0}));
    EXPECT_FALSE(registry.TakenElsewhere(1));
}

TEST_F(HotKeyRegistryTest, SuspensionWithdrawsAndResumeBringsBackTheCodesLastApplied) {
    registry.RegisterAll(Codes({kCtrlAltUp}));
    registry.Suspend();
    registry.Suspend();  // a second field taking the focus changes nothing
    EXPECT_TRUE(system.registered.empty());
    // An Apply during the edit is remembered, not registered.
    registry.RegisterAll(Codes({kCtrlAltDown}));
    EXPECT_TRUE(system.registered.empty());
    registry.Resume();
    EXPECT_EQ(system.registered, (std::map<int, Combination>{{Id(0), {3, 0x28}}}));
    system.calls.clear();
    registry.Resume();  // not suspended: nothing happens
    EXPECT_TRUE(system.calls.empty());
}

TEST_F(HotKeyRegistryTest, RegisteringAgainHoldsNothingTwice) {
    registry.RegisterAll(Codes({kCtrlAltUp, kCtrlAltDown}));
    registry.RegisterAgain();
    registry.RegisterAgain();
    EXPECT_EQ(system.registered.size(), 2u);
    EXPECT_EQ(system.HeldReferences(), kHotKeyRowCount);
    for (const std::string& call : system.calls) EXPECT_EQ(call.find("refused"), std::string::npos) << call;
}

TEST_F(HotKeyRegistryTest, ReleaseGivesBackOnlyWhatIsHeldAndMayRunAgain) {
    registry.RegisterAll(Codes({kCtrlAltUp}));
    const auto ids = registry.HotKeyIds;
    registry.Release();
    EXPECT_TRUE(system.registered.empty());
    EXPECT_EQ(system.HeldReferences(), 0);
    system.calls.clear();
    registry.Release();
    registry.Resume();
    registry.RegisterAgain();  // released rows stay away
    EXPECT_TRUE(system.calls.empty());
    EXPECT_EQ(registry.HotKeyIds, ids);  // identifiers are kept after the release
}

TEST_F(HotKeyRegistryTest, TheExitRoutineDuringAnEditLeavesNothingToComeBack) {
    registry.RegisterAll(Codes({kCtrlAltUp}));
    registry.Suspend();
    registry.Release();
    registry.Resume();
    EXPECT_TRUE(system.registered.empty());
    EXPECT_EQ(system.HeldReferences(), 0);
}

TEST(HotKeyRegistryLifetime, DestructionReleasesWhatIsStillHeld) {
    FakeSystem system;
    {
        HotKeyRegistry registry(system);
        registry.RegisterAll(Codes({kCtrlAltUp}));
    }
    EXPECT_TRUE(system.registered.empty());
    EXPECT_EQ(system.HeldReferences(), 0);
}

}  // namespace
}  // namespace sonaro
