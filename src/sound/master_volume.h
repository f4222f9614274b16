#pragma once
// The program's view of the master volume and its access to the master output.
// The sound system itself sits behind MasterVolumeBackend (the winmm mixer, or the endpoint
// volume of the default output device); nothing here includes a Windows header.
#include <cstdint>
#include <memory>

namespace sonaro {

class MasterVolumeBackend {
public:
    virtual ~MasterVolumeBackend() = default;
    // Finds the master volume and starts change notifications.
    virtual void Open() = 0;
    // The value a volume read leaves in the program's buffer (on failure the buffer keeps
    // what it held before).
    virtual uint32_t ReadVolume() = 0;
    // Writes the master volume; returns the system's result code (0 is success).
    virtual uint32_t WriteVolume(uint32_t volume) = 0;
    // Writes the master mute switch; returns 0 or the multimedia error number.
    virtual uint32_t WriteMute(bool muted) = 0;
    // Stops notifications and releases the device; may run more than once.
    virtual void Close() = 0;
};

extern uint32_t CurrentVolume;
extern uint32_t MaxVolume;
extern uint32_t MinVolume;

// Installs the backend that the operations below use (replacing and destroying an earlier one).
void UseMasterVolumeBackend(std::unique_ptr<MasterVolumeBackend> backend);
MasterVolumeBackend* ActiveMasterVolumeBackend();

void OpenMasterVolume();
void ReadMasterVolume();
void MixerControlChange();
uint32_t VolumeStepUp();
uint32_t VolumeStepDown();
// Raises ProgramError "SetMasterMuteValue failure, multimedia system error #N" on failure.
void SetMasterMuteValue(bool value);
void CloseMasterVolume();

// A backend for a system with no sound device: reads keep the buffer, writes fail with
// "bad device id" (2), as the mixer interface answers when there is no mixer.
std::unique_ptr<MasterVolumeBackend> MakeNoDeviceBackend();

}  // namespace sonaro
