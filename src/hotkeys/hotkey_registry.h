#pragma once
// The program's global hot keys as the system holds them: one atom reference per row (its
// identifier), the combination registered under it, the code last applied, and the
// suspension while a combination is being edited. No Windows header: the system is reached
// through HotKeySystem, so the rules are unit-tested natively.
#include <array>
#include <cstdint>

#include "hotkeys/hotkey_code.h"

namespace sonaro {

// What the registry asks of the system; the program's implementation goes through the hot
// key seam with the main window as the owner of the registrations.
class HotKeySystem {
public:
    // A reference to the global atom of that name; 0 when none could be added.
    virtual uint16_t AddAtom(const wchar_t* name) = 0;
    virtual void DeleteAtom(uint16_t atom) = 0;
    virtual bool Register(int id, uint32_t modifiers, uint32_t key) = 0;
    virtual void Unregister(int id) = 0;

protected:
    ~HotKeySystem() = default;
};

class HotKeyRegistry {
public:
    explicit HotKeyRegistry(HotKeySystem& system) : system_(system) {}
    ~HotKeyRegistry() { Release(); }
    HotKeyRegistry(const HotKeyRegistry&) = delete;
    HotKeyRegistry& operator=(const HotKeyRegistry&) = delete;

    // Per row, in table order: the value of the row's atom, under which its hot key is
    // registered and recognised. 0 until the row's atom is first added, and for a row whose
    // atom could not be added; a released row keeps its last identifier.
    std::array<uint32_t, kHotKeyRowCount> HotKeyIds{};

    // Gives the row the combination of code (replacing the one it had); returns whether the
    // system took it. While suspended the code is only remembered.
    bool RegisterRow(int row, uint16_t code);
    // Every row anew: all are withdrawn before any is taken, so rows may trade combinations,
    // and of two rows given the same combination the earlier keeps it.
    void RegisterAll(const std::array<uint16_t, kHotKeyRowCount>& codes);
    // The codes last applied, registered once more (after the system may have lost them).
    void RegisterAgain();
    // Gives back every registration and atom reference still held; may run any number of times.
    void Release();

    // While a combination is edited the rows are withdrawn; Resume brings back the codes last
    // applied, not what the fields show now.
    void Suspend();
    void Resume();
    bool Suspended() const { return suspended_; }

    // The row an identifier belongs to, or -1. The identifier 0 belongs to no row.
    int RowOf(uint32_t id) const;
    bool Registered(int row) const { return registered_[row]; }
    // Whether the system refused the row's combination while no earlier row of the program
    // holds it, so that another program has it. Cleared by a later registration of the row
    // that succeeds, and by giving the row no combination.
    bool TakenElsewhere(int row) const { return takenElsewhere_[row]; }
    // The other row that holds the combination the system refused this row, or -1: the user
    // gave one combination to two rows, and the earlier in table order has it.
    int SharedWith(int row) const { return sharedWith_[row]; }
    // Rows whose combination the system refused, registered once more (the program that held
    // one may have let it go); rows that have theirs are left as they are.
    void RegisterRefused();
    bool AtomHeld(int row) const { return atomHeld_[row]; }
    uint16_t Applied(int row) const { return applied_[row]; }

private:
    void Withdraw(int row);
    int RowHolding(int row, const HotKeyRegistration& combination) const;

    HotKeySystem& system_;
    std::array<bool, kHotKeyRowCount> atomHeld_{};
    std::array<bool, kHotKeyRowCount> registered_{};
    std::array<uint16_t, kHotKeyRowCount> applied_{};
    std::array<bool, kHotKeyRowCount> takenElsewhere_{};
    std::array<int, kHotKeyRowCount> sharedWith_ = NoRows();
    static constexpr std::array<int, kHotKeyRowCount> NoRows() {
        std::array<int, kHotKeyRowCount> rows{};
        rows.fill(-1);
        return rows;
    }
    bool suspended_ = false;
};

}  // namespace sonaro
