#pragma once
// Which output device comes next when the user cycles through them. No Windows header:
// unit-tested natively.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sonaro {

// The position in ids (the active output devices in the order the system lists them) of the
// device after current, wrapping round from the last to the first. Without a current device
// among them the first is next. -1 when there is nothing to move to: no device at all, or
// only the current one.
int NextOutputDeviceIndex(const std::vector<std::wstring>& ids, std::wstring_view current);

// A device's state (DEVICE_STATE_*) in words, for the diagnostic report.
const wchar_t* DeviceStateText(uint32_t state);

}  // namespace sonaro
