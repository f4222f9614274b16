#include "hotkeys/hotkey_registry.h"

namespace sonaro {

void HotKeyRegistry::Withdraw(int row) {
    if (!registered_[row]) return;
    system_.Unregister(static_cast<int>(HotKeyIds[row]));
    registered_[row] = false;
}

bool HotKeyRegistry::RegisterRow(int row, uint16_t code) {
    // One atom reference per row for the whole run: the same name keeps the same value, so the
    // identifier stays put however often the row is registered again.
    if (!atomHeld_[row]) {
        const uint16_t atom = system_.AddAtom(kHotKeyRows[row].atomName);
        atomHeld_[row] = atom != 0;
        HotKeyIds[row] = atom;
    }
    // Withdrawn first: the system may keep or replace a second registration under the same
    // identifier, depending on its version.
    Withdraw(row);
    applied_[row] = code;
    // Without an atom the row has no identifier of its own to be told apart by; a code without
    // a key is no combination, and a media key is what the program itself sends for players;
    // while a field is being edited the row waits for Resume.
    const HotKeyRegistration r = RegistrationForCode(code);
    const bool combination = r.key != 0 && !IsMediaKey(r.key);
    if (!combination) {  // nothing for anyone to hold
        takenElsewhere_[row] = false;
        sharedWith_[row] = -1;
    }
    if (!atomHeld_[row] || !combination || suspended_) return false;
    registered_[row] = system_.Register(static_cast<int>(HotKeyIds[row]), r.modifiers, r.key);
    // A combination another row holds is the user's own double, not another program's.
    sharedWith_[row] = registered_[row] ? -1 : RowHolding(row, r);
    takenElsewhere_[row] = !registered_[row] && sharedWith_[row] < 0;
    return registered_[row];
}

int HotKeyRegistry::RowHolding(int row, const HotKeyRegistration& combination) const {
    for (int other = 0; other < kHotKeyRowCount; ++other) {
        if (other != row && registered_[other] && RegistrationForCode(applied_[other]) == combination) return other;
    }
    return -1;
}

void HotKeyRegistry::RegisterRefused() {
    if (suspended_) return;
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (atomHeld_[row] && takenElsewhere_[row]) {
            RegisterRow(row, applied_[row]);
        }
    }
}

void HotKeyRegistry::RegisterAll(const std::array<uint16_t, kHotKeyRowCount>& codes) {
    for (int row = 0; row < kHotKeyRowCount; ++row) Withdraw(row);
    for (int row = 0; row < kHotKeyRowCount; ++row) RegisterRow(row, codes[row]);
}

void HotKeyRegistry::RegisterAgain() {
    // Rows released by the exit routine hold no atom and stay away.
    for (int row = 0; row < kHotKeyRowCount; ++row) Withdraw(row);
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (atomHeld_[row]) RegisterRow(row, applied_[row]);
    }
}

void HotKeyRegistry::Release() {
    // Only what is still held is given back, so the exit routine may run any number of times
    // without deleting an atom reference that belongs to someone else.
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        Withdraw(row);
        if (atomHeld_[row]) {
            system_.DeleteAtom(static_cast<uint16_t>(HotKeyIds[row] & 0xFFFFu));
            atomHeld_[row] = false;
        }
    }
    suspended_ = false;
}

void HotKeyRegistry::Suspend() {
    if (suspended_) return;
    suspended_ = true;
    for (int row = 0; row < kHotKeyRowCount; ++row) Withdraw(row);
}

void HotKeyRegistry::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    RegisterAgain();
}

int HotKeyRegistry::RowOf(uint32_t id) const {
    if (id == 0) return -1;
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        if (HotKeyIds[row] == id) return row;
    }
    return -1;
}

}  // namespace sonaro
