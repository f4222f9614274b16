// The system side of the global hot keys and the media player's commands.
#include "hotkeys/hotkeys.h"

#include "sys/seams.h"

namespace sonaro {

uint16_t WindowHotKeys::AddAtom(const wchar_t* name) { return seams::HotKeys.AddAtom(name); }
void WindowHotKeys::DeleteAtom(uint16_t atom) { seams::HotKeys.DeleteAtom(atom); }

bool WindowHotKeys::Register(int id, uint32_t modifiers, uint32_t key) {
    if (seams::HotKeys.Register(owner_, id, modifiers, key)) return true;
    seams::NoteFailure("RegisterHotKey", GetLastError());
    return false;
}

void WindowHotKeys::Unregister(int id) { seams::HotKeys.Unregister(owner_, id); }

HWND FindPlayerWindow() { return seams::Player.FindWindow(kPlayerWindowClass, nullptr); }

void SendMediaKey(uint16_t key) {
    // One press and release in one call, so that nothing comes in between; the media keys are
    // extended keys, as a keyboard sends them.
    INPUT press[2] = {};
    for (INPUT& input : press) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    }
    press[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    seams::Player.SendInput(2, press, sizeof(INPUT));
}

void SendPlayerCommand(HWND player, uint32_t command) {
    if (!player) return;
    // The command waits for the player to handle it, but a hung player must not freeze the
    // program.
    DWORD_PTR answer = 0;
    seams::Player.SendMessageTimeout(player, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, kPlayerSendTimeoutMs, &answer);
}

}  // namespace sonaro
