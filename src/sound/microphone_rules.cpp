/*
 * Both decisions work on plain values only: a bitmask of the listed devices to act on, and the
 * indicator's state.
 */
#include "sound/microphone_rules.h"

#include <string_view>

namespace sonaro {

uint32_t TargetedMicrophones(std::span<const wchar_t* const> ids) {
    uint32_t chosen = 0;
    for (size_t i = 0; i < ids.size() && i < kMostMicrophones; ++i) {
        bool earlier = ids[i] == nullptr;
        // Identifiers {A, null, A} give 0b001: the null is skipped and the second A matches the
        // first.
        for (size_t j = 0; j < i && !earlier; ++j) earlier = ids[j] && std::wstring_view(ids[j]) == ids[i];
        if (!earlier) chosen |= 1u << i;
    }
    return chosen;
}

bool MicrophonesShownMuted(std::span<const std::optional<bool>> muted, std::optional<bool> lastSet) {
    if (muted.empty()) return false;
    for (const std::optional<bool>& device : muted) {
        // With lastSet_ empty an unreadable device counts as live, so the indicator shows live.
        if (!device.value_or(lastSet.value_or(false))) return false;
    }
    return true;
}

}  // namespace sonaro
