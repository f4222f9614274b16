#pragma once
// The microphone's mute: the endpoint volume of the default capture device, for the console
// role and, where another device holds it, for the communications role. The state shown is
// the device's own, so a mute made elsewhere (a headset button, a meeting program, the system's
// settings) is followed through the devices' change notifications while they are watched.
#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>

#include <optional>

#include "sys/com_ptr.h"

namespace sonaro {

// Posted to the window by the microphone's callbacks (another thread): wParam 0 when a watched
// device's mute or volume changed, kMicrophoneDevicesChanged when the default capture devices
// may have changed.
inline constexpr UINT WM_MICROPHONECHANGE = WM_APP + 3;
inline constexpr WPARAM kMicrophoneDevicesChanged = 1;

class MicrophoneVolumeNotifier final : public IAudioEndpointVolumeCallback {
public:
    explicit MicrophoneVolumeNotifier(const HWND& window) : window_(window) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 1; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
    HRESULT STDMETHODCALLTYPE OnNotify(AUDIO_VOLUME_NOTIFICATION_DATA* data) noexcept override;

private:
    const HWND& window_;  // the owner's window, made after the owner
};

class MicrophoneDeviceNotifier final : public IMMNotificationClient {
public:
    explicit MicrophoneDeviceNotifier(const HWND& window) : window_(window) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 1; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR id) noexcept override;
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR id, DWORD state) noexcept override;
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR id) noexcept override;
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) noexcept override { return S_OK; }

private:
    const HWND& window_;  // the owner's window, made after the owner
};

class Microphone {
public:
    // The window is read when a callback posts: it may be made after this object.
    explicit Microphone(const HWND& notifyWindow) noexcept : volumeNotifier_(notifyWindow), deviceNotifier_(notifyWindow) {}
    ~Microphone() { Unwatch(); }
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    // Whether the default capture device is muted; nothing when there is no capture device.
    // The devices are looked up at each call, watched or not.
    std::optional<bool> Muted() noexcept;
    // Mutes or unmutes the default capture devices. Returns the state now set, or nothing
    // when there is no capture device (then nothing changed).
    std::optional<bool> SetMuted(bool muted) noexcept;
    std::optional<bool> ToggleMute() noexcept;

    // From Watch to Unwatch the default capture devices' changes and the change of the default
    // devices themselves are posted as WM_MICROPHONECHANGE. Both can run twice.
    void Watch() noexcept;
    void Unwatch() noexcept;
    bool Watched() const noexcept { return watched_; }
    // After a change of the default capture devices: the devices now the default are watched.
    void FollowDefaultDevices() noexcept;

private:
    // The default capture devices' endpoint volumes: the console one first, the communications
    // one second when it is another device. Returns how many were found.
    int DefaultEndpoints(ComPtr<IAudioEndpointVolume> (&endpoints)[2]) noexcept;
    IMMDeviceEnumerator* Enumerator() noexcept;
    void Detach() noexcept;

    MicrophoneVolumeNotifier volumeNotifier_;
    MicrophoneDeviceNotifier deviceNotifier_;
    ComPtr<IMMDeviceEnumerator> enumerator_;
    ComPtr<IAudioEndpointVolume> watchedEndpoints_[2];
    bool watched_ = false;
};

// The microphone's command: mutes (true), unmutes (false) or switches over (nothing) the default
// capture devices. Returns the state now set, or nothing without a capture device.
std::optional<bool> MicMuteCommand(Microphone& mic, std::optional<bool> muted) noexcept;

}  // namespace sonaro
