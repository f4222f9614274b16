// The system side of the global hot keys and the media player's commands.
#include "hotkeys/hotkeys.h"

#include <iterator>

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

namespace {

INPUT KeyInput(uint16_t key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    return input;
}

// The modifiers a hot key may be held with, each side on its own; the right ones and the
// Windows keys are extended keys. Alt and the Windows keys, put back, need the mask key.
struct Modifier {
    uint16_t key;
    DWORD extended;
    bool needsMask;
};
constexpr Modifier kModifiers[] = {
    {VK_LCONTROL, 0, false}, {VK_RCONTROL, KEYEVENTF_EXTENDEDKEY, false}, {VK_LMENU, 0, true},
    {VK_RMENU, KEYEVENTF_EXTENDEDKEY, true}, {VK_LSHIFT, 0, false}, {VK_RSHIFT, 0, false},
    {VK_LWIN, KEYEVENTF_EXTENDEDKEY, true}, {VK_RWIN, KEYEVENTF_EXTENDEDKEY, true},
};

// Pressed and let go after Alt or a Windows key is put back, so that their later release
// alone does not open the window's menu or the Start menu. An unassigned key, as scripting
// tools use.
constexpr uint16_t kMaskKey = 0xE8;

}  // namespace

void SendMediaKey(uint16_t key) {
    // A player that registered the bare media key does not match it with the hot key's
    // modifiers still held: they are let go, the key is pressed and released, and they are
    // put back as the user still holds them, all in one call so that nothing comes in between.
    // The media keys are extended keys, as a keyboard sends them.
    INPUT inputs[std::size(kModifiers) * 2 + 4];
    UINT count = 0;
    bool masked = false;
    bool held[std::size(kModifiers)] = {};
    for (size_t i = 0; i < std::size(kModifiers); ++i) {
        held[i] = seams::Player.GetAsyncKeyState(kModifiers[i].key) < 0;
        if (held[i]) inputs[count++] = KeyInput(kModifiers[i].key, kModifiers[i].extended | KEYEVENTF_KEYUP);
    }
    inputs[count++] = KeyInput(key, KEYEVENTF_EXTENDEDKEY);
    inputs[count++] = KeyInput(key, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    for (size_t i = 0; i < std::size(kModifiers); ++i) {
        if (!held[i]) continue;
        inputs[count++] = KeyInput(kModifiers[i].key, kModifiers[i].extended);
        masked = masked || kModifiers[i].needsMask;
    }
    if (masked) {
        inputs[count++] = KeyInput(kMaskKey, 0);
        inputs[count++] = KeyInput(kMaskKey, KEYEVENTF_KEYUP);
    }
    // Nothing is injected when a window of higher integrity is in front: then nothing else is
    // done and nothing is said, as a keyboard's own key would do nothing there either.
    seams::Player.SendInput(count, inputs, sizeof(INPUT));
}

void SendPlayerCommand(HWND player, uint32_t command) {
    if (!player) return;
    // The command waits for the player to handle it, but a hung player must not freeze the
    // program.
    DWORD_PTR answer = 0;
    if (!seams::Player.SendMessageTimeout(player, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, kPlayerSendTimeoutMs,
                                          &answer)) {
        seams::NoteFailure("SendMessageTimeout player", GetLastError());
    }
}

}  // namespace sonaro
