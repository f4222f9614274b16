#pragma once
// A process tree such as a desktop has, for the tests of the program-in-front keys (natively
// and through the seams under Wine). No Windows header.
#include <vector>

#include "sound/front_program.h"

namespace sonaro::testing {

// The three keys of the program in front, as the tests' tables name them.
enum class FrontKey { Louder, Quieter, Mute };

inline FrontProgramResult Press(FrontProgramAudio& system, FrontKey key, uint32_t step) {
    const int32_t signedStep = static_cast<int32_t>(step);
    return ChangeFrontProgram(system, {key == FrontKey::Louder ? signedStep : key == FrontKey::Quieter ? -signedStep : 0});
}

// The shell, a plain player, a browser whose sound comes from a child (created after it), a UWP
// app behind its frame host, and a few bystanders.
inline const std::vector<ProcessRecord> kDesktopProcesses = {
    {4, 0, 100, L"System"},
    {600, 4, 200, L"explorer.exe"},
    {1000, 600, 1000, L"player.exe"},
    {2000, 600, 2000, L"browser.exe", L"C:\\Browser\\browser.exe"},
    {2010, 2000, 2010, L"browser.exe", L"C:\\Browser\\browser.exe"},  // the renderer: no sound of its own
    {2020, 2000, 2020, L"browser.exe", L"C:\\Browser\\browser.exe"},  // the audio service
    {2030, 2020, 2030, L"helper.exe"},   // a grandchild
    {3000, 600, 3000, L"ApplicationFrameHost.exe"},
    {3100, 700, 3100, L"Music.exe"},
    {4000, 600, 4000, L"editor.exe"},
    // pid 5000 once belonged to a process that started this orphan; the pid is now an unrelated
    // program's, created after the orphan.
    {5100, 5000, 4500, L"orphan.exe"},
    {5000, 600, 5000, L"notes.exe"},
    // Two copies of one game; the second in front, the first the one that plays.
    {6000, 600, 6000, L"Game.exe", L"D:\\Games\\Game.exe"},
    {6100, 600, 6100, L"game.EXE", L"d:\\games\\GAME.exe"},
    // A process whose creation time could not be read (another user's): not followed.
    {7000, 600, 0, L"locked.exe"},
    {7100, 7000, 7100, L"locked-child.exe"},
};

}  // namespace sonaro::testing
