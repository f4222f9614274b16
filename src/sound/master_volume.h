#pragma once
// The program's view of the master volume and its access to the master output.
// The sound system itself sits behind MasterVolumeBackend (the winmm mixer, or the endpoint
// volume of the default output device); nothing here includes a Windows header.
#include <cstdint>
#include <memory>

#include "sound/volume_math.h"

namespace sonaro {

class MasterVolumeBackend {
public:
    virtual ~MasterVolumeBackend() = default;
    // Finds the master volume and starts change notifications.
    virtual void Open() = 0;
    // The value a volume read leaves in the program's buffer; held is the program's view now,
    // what a backend without a device keeps.
    virtual uint32_t ReadVolume(uint32_t held) = 0;
    // Writes the master volume; returns the system's result code (0 is success).
    virtual uint32_t WriteVolume(uint32_t volume) = 0;
    // Writes the master mute switch; returns 0 or the multimedia error number.
    virtual uint32_t WriteMute(bool muted) = 0;
    // Whether the output is muted, where the sound system tells it for the whole device; held
    // is the program's belief now, what a backend that tells nothing keeps (the mixer's mute
    // is the program's own to keep).
    virtual bool ReadMute(bool held) { return held; }
    // Stops notifications and releases the device; may run more than once.
    virtual void Close() = 0;
    // The default output device changed or the device in use went away: a backend bound to a
    // device moves to the current default one and says so, the volume is then read again.
    // A backend that addresses its device by number has nothing to follow.
    virtual bool FollowDefaultDevice() { return false; }
    // Whether the device in use went away without a word (as it may during sleep), so that
    // the backend should follow the default device again.
    virtual bool DeviceLost() { return false; }
};

// The master volume as the program sees and drives it: the volume it believes the fader
// holds, the fader's bounds, whether it believes the output is not muted, and the backend.
class MasterVolume {
public:
    MasterVolume();
    ~MasterVolume();
    MasterVolume(const MasterVolume&) = delete;
    MasterVolume& operator=(const MasterVolume&) = delete;

    uint32_t CurrentVolume = 0;
    uint32_t MaxVolume = 0;
    uint32_t MinVolume = 0;
    // The program's belief that the master output is not muted; changed by the sound commands
    // and, where the backend reads the device's own mute (the endpoint's, which every keyboard's
    // mute key and the system's volume controls change too), by each read of the volume.
    bool SoundOn = true;

    // Installs the backend the operations below use (replacing and destroying an earlier one);
    // null installs the backend of a system without a sound device.
    void UseBackend(std::unique_ptr<MasterVolumeBackend> backend);
    MasterVolumeBackend& Backend() { return *backend_; }

    void OpenMasterVolume();
    void ReadMasterVolume();
    void MixerControlChange();
    // One step of VolumeStep, or of the step the user chose, never above the ceiling (the
    // volume limit). Return the backend's result.
    uint32_t VolumeStepUp(uint32_t step = VolumeStep, uint32_t ceiling = UINT32_MAX);
    uint32_t VolumeStepDown(uint32_t step = VolumeStep, uint32_t ceiling = UINT32_MAX);
    // Writes the master volume as it is given.
    uint32_t SetMasterVolume(uint32_t volume);
    // Raises ProgramError "SetMasterMuteValue failure, multimedia system error #N" on failure.
    void SetMasterMuteValue(bool value);
    void CloseMasterVolume();
    // The default output device changed or the device in use went away.
    void MasterVolumeDeviceChanged();
    // Back from sleep or to the session: a device lost meanwhile is left for the current
    // default device, as on a device change.
    void MasterVolumeResumed();

private:
    std::unique_ptr<MasterVolumeBackend> backend_;
};

// A backend for a system with no sound device: reads keep the buffer, writes fail with
// "bad device id" (2), as the mixer interface answers when there is no mixer.
std::unique_ptr<MasterVolumeBackend> MakeNoDeviceBackend();

}  // namespace sonaro
