#pragma once
// What the hot keys reach in the system: the registrations (for HotKeyRegistry), the
// Winamp-class media player, and the power actions.
#include <windows.h>

#include <cstdint>
#include <string>

#include "hotkeys/hotkey_registry.h"

namespace sonaro {

// The system's hot keys and global atoms through the hot key seam, registered for one window.
class WindowHotKeys final : public HotKeySystem {
public:
    // owner: the window's handle as it will be once the window exists.
    explicit WindowHotKeys(const HWND& owner) : owner_(owner) {}

    uint16_t AddAtom(const wchar_t* name) override;
    void DeleteAtom(uint16_t atom) override;
    bool Register(int id, uint32_t modifiers, uint32_t key) override;
    void Unregister(int id) override;

private:
    const HWND& owner_;
};

// The window class the Winamp-class players (Winamp, QCD) answer to.
inline constexpr wchar_t kPlayerWindowClass[] = L"Winamp v1.x";

// How long a track command may wait for the player before the program gives up on it.
inline constexpr unsigned kPlayerSendTimeoutMs = 3000;

// The first top-level window of a Winamp-class player, or null.
HWND FindPlayerWindow();
// Sends one of the player's button commands; a hung player is given up after the bound.
void SendPlayerCommand(HWND player, uint32_t command);
// Presses and releases a media key of multimedia keyboards once, for whichever player holds the
// system's media session.
void SendMediaKey(uint16_t key);

// The running system's version text (see OSVersionText); empty when the version record cannot
// be read.
std::string GetOSVersionText();

// Restart and shut-down, forcing only the programs that do not respond; every failure is
// silent.
void RebootComputer();
void ShutdownComputer();

}  // namespace sonaro
