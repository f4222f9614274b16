#pragma once
// The master volume through the Windows multimedia mixer: the speakers line of mixer 0.
#include <windows.h>
#include <mmsystem.h>

#include <memory>

#include "sound/master_volume.h"

namespace sonaro {

// Finds the mute switch of the speakers line of the mixer with the given identifier.
MMRESULT FindMasterMuteControl(UINT mixerId, MIXERCONTROLA& control);

class WinmmMixerBackend final : public MasterVolumeBackend {
public:
    explicit WinmmMixerBackend(HWND notifyWindow) : notifyWindow_(notifyWindow) {}
    ~WinmmMixerBackend() override { Close(); }
    WinmmMixerBackend(const WinmmMixerBackend&) = delete;
    WinmmMixerBackend& operator=(const WinmmMixerBackend&) = delete;

    void Open() override;
    uint32_t ReadVolume(uint32_t held) override;
    uint32_t WriteVolume(uint32_t volume) override;
    uint32_t WriteMute(bool muted) override;
    void Close() override;

    // Looks up the speakers line's volume fader and points VolumeDetails at VolumeValue; on
    // any failure VolumeDetails is left as it was.
    void InitMasterVolumeFader();

    // The mixer opened for the fader with notifications to the main window (null when closed
    // or never opened), the fader's details record, and the buffer it reads into and writes from.
    HMIXER MixerHandle = nullptr;
    MIXERCONTROLDETAILS VolumeDetails{};
    DWORD VolumeValue = 0;

private:
    HWND notifyWindow_;
};

std::unique_ptr<MasterVolumeBackend> MakeWinmmMixerBackend(HWND notifyWindow);

}  // namespace sonaro
