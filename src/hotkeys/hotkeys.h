#pragma once
// The identifiers of the seven global hot keys and the system's version text.
#include <array>
#include <cstdint>
#include <string>

#include "hotkeys/hotkey_code.h"

namespace sonaro {

// Per hot key row, in table order: the value of the row's global atom (zero-extended), the
// identifier under which the row's hot key is registered and recognised. 0 until the row's
// atom is first added, and 0 for a row whose atom could not be added; never cleared.
extern std::array<uint32_t, kHotKeyRowCount> HotKeyIds;

// The window class the Winamp-class players (Winamp, QCD) answer to.
inline constexpr wchar_t kPlayerWindowClass[] = L"Winamp v1.x";

// How long a track command may wait for the player before the program gives up on it.
inline constexpr unsigned kPlayerSendTimeoutMs = 3000;

// The running system's version text (see OSVersionText); empty when the version record cannot
// be read.
std::string GetOSVersionText();

}  // namespace sonaro
