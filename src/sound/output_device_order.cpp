/*
 * Both functions work on plain values only: cycling through device identifiers, and state codes
 * turned into words.
 */
#include "sound/output_device_order.h"

namespace sonaro {

int NextOutputDeviceIndex(const std::vector<std::wstring>& ids, std::wstring_view current) {
    const int count = static_cast<int>(ids.size());
    for (int i = 0; i < count; ++i) {
        if (ids[static_cast<size_t>(i)] != current) continue;
        const int next = (i + 1) % count;
        // A single device that is itself current wraps to its own index and gives -1.
        return next == i ? -1 : next;
    }
    // For {A, B, C} with current C the result is 0; with current X (not listed) it is also 0, and
    // with no ids it is -1.
    return count > 0 ? 0 : -1;
}

const wchar_t* DeviceStateText(uint32_t state) {
    switch (state) {
    case 1: return L"active";  // DEVICE_STATE_ACTIVE
    case 2: return L"disabled";  // DEVICE_STATE_DISABLED
    case 4: return L"not present";  // DEVICE_STATE_NOTPRESENT
    case 8: return L"unplugged";  // DEVICE_STATE_UNPLUGGED
    default: return L"in an unknown state";
    }
}

}  // namespace sonaro
