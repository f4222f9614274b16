#pragma once
// The master volume through the Windows Core Audio API: the endpoint volume of the default
// output device for the console role. Since Vista the winmm mixer only reaches the program's
// own audio session, so this is the backend that moves what the user hears.
#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>

#include <atomic>
#include <memory>

#include "sound/change_notifiers.h"
#include "sound/master_volume.h"
#include "sys/com_ptr.h"

// Everything here is noexcept: COM calls raise no C++ exceptions, and saying so spares the
// program an unwinding cleanup around every interface pointer.

namespace sonaro {

// Posted to the notification window by the endpoint volume callback (another thread).
inline constexpr UINT WM_ENDPOINTVOLUMECHANGE = WM_APP + 1;
// Posted when the default output device changes or the device in use goes away.
inline constexpr UINT WM_ENDPOINTDEVICECHANGE = WM_APP + 2;

// Creates the system's device enumerator (CoCreateInstance in this thread's apartment).
HRESULT CreateSystemDeviceEnumerator(IMMDeviceEnumerator** enumerator) noexcept;

namespace seams {
struct EndpointCalls {
    // Wine's own endpoint volume cannot be set, so tests put their own enumerator here.
    decltype(&CreateSystemDeviceEnumerator) CreateDeviceEnumerator = CreateSystemDeviceEnumerator;
};
inline EndpointCalls Endpoint;
}  // namespace seams

// What the endpoint's callbacks post. The device callback posts WM_ENDPOINTDEVICECHANGE when
// the default output device may have changed, and while the endpoint waits to be tried again,
// also when a device arrives.
struct EndpointEvents {
    static constexpr UINT kVolumeMessage = WM_ENDPOINTVOLUMECHANGE;
    static constexpr WPARAM kVolumeWhat = 0;
    static constexpr UINT kDeviceMessage = WM_ENDPOINTDEVICECHANGE;
    static constexpr WPARAM kDeviceWhat = 0;
    // Every change except the program's own writes.
    static bool VolumeChanged(const AUDIO_VOLUME_NOTIFICATION_DATA* data) noexcept;
    bool DefaultChanged(EDataFlow flow, ERole role) const noexcept { return flow == eRender && role == eConsole; }
    // Which device went away is not compared here: the device in use belongs to the other
    // thread. The main window re-attaches to the default device, the same one if it stayed.
    bool StateChanged(DWORD state) const noexcept { return state != DEVICE_STATE_ACTIVE || arrivals; }
    bool Removed() const noexcept { return true; }
    bool Added() const noexcept { return arrivals; }
    std::atomic<bool> arrivals{false};  // read on the system's worker threads
};

class EndpointVolumeBackend final : public MasterVolumeBackend {
public:
    explicit EndpointVolumeBackend(HWND notifyWindow) noexcept;
    ~EndpointVolumeBackend() override;

    void Open() noexcept override;
    uint32_t ReadVolume(uint32_t held) noexcept override;
    // Returns the endpoint's HRESULT, or 2 (bad device id) without a device.
    uint32_t WriteVolume(uint32_t volume) noexcept override;
    uint32_t WriteMute(bool muted) noexcept override;
    // The endpoint's own mute, which every keyboard's mute key and the system's controls change.
    bool ReadMute(bool held) noexcept override;
    void Close() noexcept override;

    // Leaves the device in use for the current default output device (there may be none).
    // Does nothing before Open and after Close.
    bool FollowDefaultDevice() noexcept override;

    // Whether the device in use can no longer be reached (invalidated), or none was found when
    // last looked for. False before Open and after Close.
    bool DeviceLost() noexcept override;

    // The device enumerator, created on first use (null if the system has no Core Audio).
    IMMDeviceEnumerator* Enumerator() noexcept;
    // The endpoint could not be taken at start-up for a reason that may pass (the audio service
    // still starting, a device busy or going away): the stand-in (the mixer) serves until the
    // endpoint takes a volume write, which is tried again when a device arrives, when the
    // default device changes and back from sleep or to the session.
    void UseStandIn(std::unique_ptr<MasterVolumeBackend> standIn) noexcept;
    bool WaitingForEndpoint() const noexcept { return standIn_ != nullptr; }

private:
    void Detach() noexcept;
    // Takes the default endpoint if it now accepts a volume write; true when it did.
    bool TakeEndpoint() noexcept;
    // Registers for the devices' notifications, once from Open to Close.
    void Listen() noexcept;
    std::unique_ptr<MasterVolumeBackend> standIn_;

    HWND window_;  // the callbacks post to it
    VolumeCallback<EndpointEvents> volumeNotifier_{window_};
    DeviceCallback<EndpointEvents> deviceNotifier_{window_};
    ComPtr<IMMDeviceEnumerator> enumerator_;
    ComPtr<IAudioEndpointVolume> volume_;  // null while there is no output device
    bool open_ = false;                    // from Open to Close: notifications registered
    // The value the last read or write left; reads without a device return it unchanged.
    uint32_t value_ = 0;
};

// The endpoint backend if the system's endpoint accepts volume writes, else null. passing (if
// given) tells whether a refusal may pass, so that the endpoint is worth trying again; it may
// not where the system has no Core Audio or its endpoint cannot set a volume at all. probe (if
// given) is the default endpoint's answer to the volume write, S_FALSE without Core Audio.
std::unique_ptr<MasterVolumeBackend> MakeEndpointVolumeBackend(HWND notifyWindow, bool* passing = nullptr,
                                                               HRESULT* probe = nullptr) noexcept;

}  // namespace sonaro
