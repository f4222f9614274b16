#include "sound/output_device_order.h"

namespace sonaro {

int NextOutputDeviceIndex(const std::vector<std::wstring>& ids, std::wstring_view current) {
    const int count = static_cast<int>(ids.size());
    for (int i = 0; i < count; ++i) {
        if (ids[static_cast<size_t>(i)] != current) continue;
        const int next = (i + 1) % count;
        return next == i ? -1 : next;
    }
    return count > 0 ? 0 : -1;
}

}  // namespace sonaro
