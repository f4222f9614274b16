#pragma once
// The microphone's mute: the endpoint volumes of the default capture device, for the console
// role and, where another device holds it, for the communications role; or, as chosen, of every
// active capture device. The state shown is the devices' own, so a mute made elsewhere (a headset
// button, a meeting program, the system's settings) is followed through the devices' change
// notifications while they are watched.
#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>

#include <optional>

#include "sound/change_notifiers.h"
#include "sound/microphone_rules.h"
#include "sys/com_ptr.h"

namespace sonaro {

// Posted to the window by the microphone's callbacks (another thread): wParam 0 when a watched
// device's mute or volume changed, kMicrophoneDevicesChanged when the default or the active
// capture devices may have changed.
inline constexpr UINT WM_MICROPHONECHANGE = WM_APP + 3;
inline constexpr WPARAM kMicrophoneDevicesChanged = 1;

// What the microphone's callbacks post. The program's own writes come back too: the window
// reads the state again, which it already shows, so nothing is filtered. Which device changed
// is not compared (the watched ones belong to the other thread): the window looks the defaults
// up again, which finds the same devices if they stayed.
struct MicrophoneEvents {
    static constexpr UINT kVolumeMessage = WM_MICROPHONECHANGE;
    static constexpr WPARAM kVolumeWhat = 0;
    static constexpr UINT kDeviceMessage = WM_MICROPHONECHANGE;
    static constexpr WPARAM kDeviceWhat = kMicrophoneDevicesChanged;
    static bool VolumeChanged(const AUDIO_VOLUME_NOTIFICATION_DATA*) noexcept { return true; }
    bool DefaultChanged(EDataFlow flow, ERole role) const noexcept {
        return flow == eCapture && (role == eConsole || role == eCommunications);
    }
    bool StateChanged(DWORD) const noexcept { return true; }
    bool Removed() const noexcept { return true; }
    bool Added() const noexcept { return true; }
};

class Microphone {
public:
    // The window is read when a callback posts: it may be made after this object.
    explicit Microphone(const HWND& notifyWindow) noexcept : volumeNotifier_(notifyWindow), deviceNotifier_(notifyWindow) {}
    ~Microphone() { Unwatch(); }
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    // Which devices the key and the indicator act on (the defaults until told).
    void Choose(MicDevices devices) noexcept;
    // Whether the targeted devices show as muted (every one of them); nothing when there is no
    // capture device. The devices are looked up at each call, watched or not.
    std::optional<bool> Muted() noexcept;
    // Mutes or unmutes the targeted devices. Returns the state now set, or nothing when there is
    // no capture device (then nothing changed).
    std::optional<bool> SetMuted(bool muted) noexcept;
    std::optional<bool> ToggleMute() noexcept;

    // From Watch to Unwatch the default capture devices' changes and the change of the default
    // devices themselves are posted as WM_MICROPHONECHANGE. Both can run twice.
    void Watch() noexcept;
    void Unwatch() noexcept;
    bool Watched() const noexcept { return watched_; }
    // After a change of the capture devices: the devices now targeted are watched, and one that
    // arrived while all were muted is muted too.
    void FollowDefaultDevices() noexcept;

private:
    // The targeted devices' endpoint volumes, each device once: the console default first and
    // the communications one second, or the active devices in the system's order. Returns how
    // many were found.
    int Endpoints(ComPtr<IAudioEndpointVolume> (&endpoints)[kMostMicrophones]) noexcept;
    IMMDeviceEnumerator* Enumerator() noexcept;
    void Detach() noexcept;

    VolumeCallback<MicrophoneEvents> volumeNotifier_;
    DeviceCallback<MicrophoneEvents> deviceNotifier_;
    ComPtr<IMMDeviceEnumerator> enumerator_;
    ComPtr<IAudioEndpointVolume> watchedEndpoints_[kMostMicrophones];
    bool watched_ = false;
    MicDevices choice_ = MicDevices::Defaults;
    // The state the program last set (a device may not let its mute be read), and the state last
    // shown.
    std::optional<bool> lastSet_, shown_;
};

// The microphone's command: mutes (true), unmutes (false) or switches over (nothing) the targeted
// capture devices: a switch mutes all when any is live, else unmutes all. Returns the state now
// set, or nothing without a capture device.
std::optional<bool> MicMuteCommand(Microphone& mic, std::optional<bool> muted) noexcept;

}  // namespace sonaro
