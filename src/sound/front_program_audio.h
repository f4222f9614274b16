#pragma once
// The system side of the program-in-front commands: the window in front, a snapshot of the
// processes, and the audio sessions of every active output device with their volume controls.
// All of it is read when an app key is pressed and let go after the command.
#include <windows.h>
#include <audiopolicy.h>

#include <vector>

#include "sound/front_program.h"
#include "sys/com_ptr.h"

namespace sonaro {

// The window in front and, for a UWP frame (ApplicationFrameWindow), the process of the
// Windows.UI.Core.CoreWindow it hosts.
ForegroundRecord ForegroundOfThisSystem() noexcept;
// Every process with its parent, creation time and file name, from one pass of
// NtQuerySystemInformation (SystemProcessInformation) through the seam below; where that call
// is missing or fails, from a Toolhelp32 snapshot with each creation time (GetProcessTimes)
// where it may be read.
std::vector<ProcessRecord> ProcessesOfThisSystem() noexcept;
// The full path of the process's executable (QueryFullProcessImageNameW), or empty.
std::wstring ImagePathOfThisSystem(uint32_t pid) noexcept;
// The FileDescription of the process's executable (its version resource), or empty.
std::wstring FileDescriptionOfThisSystem(uint32_t pid) noexcept;
// ntdll's NtQuerySystemInformation, looked up by name (the program imports nothing from ntdll);
// STATUS_NOT_IMPLEMENTED where it is missing.
LONG WINAPI SystemInformationOfThisSystem(ULONG infoClass, void* buffer, ULONG length, ULONG* returned);

namespace seams {
struct FrontProgramCalls {
    decltype(&ForegroundOfThisSystem) Foreground = ForegroundOfThisSystem;
    decltype(&ProcessesOfThisSystem) Processes = ProcessesOfThisSystem;
    decltype(&ImagePathOfThisSystem) ImagePath = ImagePathOfThisSystem;
    decltype(&FileDescriptionOfThisSystem) FileDescription = FileDescriptionOfThisSystem;
    // The process list's one pass (ProcessesOfThisSystem).
    decltype(&SystemInformationOfThisSystem) QuerySystemInformation = SystemInformationOfThisSystem;
};
inline FrontProgramCalls FrontProgram;
}  // namespace seams

// The sessions come from IAudioSessionManager2 on each active output device of the device
// enumerator seam (seams::Endpoint), the rest from seams::FrontProgram.
class SystemFrontProgramAudio final : public FrontProgramAudio {
public:
    ForegroundRecord Foreground() override;
    std::vector<ProcessRecord> Processes() override;
    std::vector<SessionRecord> Sessions() override;
    bool SetSession(size_t index, uint32_t volume, bool muted) override;
    std::wstring FileDescription(uint32_t pid) override;
    std::wstring ImagePath(uint32_t pid) override;

private:
    std::vector<ComPtr<ISimpleAudioVolume>> controls_;  // of the last listing, by index
};

}  // namespace sonaro
