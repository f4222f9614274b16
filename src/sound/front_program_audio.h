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
// Every process (Toolhelp32) with its creation time (GetProcessTimes), where it may be read.
std::vector<ProcessRecord> ProcessesOfThisSystem() noexcept;
// The FileDescription of the process's executable (QueryFullProcessImageNameW, then its
// version resource), or empty.
std::wstring FileDescriptionOfThisSystem(uint32_t pid) noexcept;

namespace seams {
struct FrontProgramCalls {
    decltype(&ForegroundOfThisSystem) Foreground = ForegroundOfThisSystem;
    decltype(&ProcessesOfThisSystem) Processes = ProcessesOfThisSystem;
    decltype(&FileDescriptionOfThisSystem) FileDescription = FileDescriptionOfThisSystem;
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

private:
    std::vector<ComPtr<ISimpleAudioVolume>> controls_;  // of the last listing, by index
};

}  // namespace sonaro
