#include "sound/microphone.h"

#include "sound/endpoint_volume.h"
#include "sys/seams.h"

namespace sonaro {

namespace {

// The device's identifier, to tell whether the two roles' defaults are one device.
bool SameDevice(IMMDevice* a, IMMDevice* b) noexcept {
    LPWSTR idA = nullptr, idB = nullptr;
    const bool same = SUCCEEDED(a->GetId(&idA)) && SUCCEEDED(b->GetId(&idB)) && lstrcmpW(idA, idB) == 0;
    CoTaskMemFree(idA);
    CoTaskMemFree(idB);
    return same;
}

}  // namespace

IMMDeviceEnumerator* Microphone::Enumerator() noexcept {
    if (!enumerator_) seams::Noted("MMDeviceEnumerator", seams::Endpoint.CreateDeviceEnumerator(enumerator_.put()));
    return enumerator_.get();
}

int Microphone::DefaultEndpoints(ComPtr<IAudioEndpointVolume> (&endpoints)[2]) noexcept {
    IMMDeviceEnumerator* enumerator = Enumerator();
    if (!enumerator) return 0;
    ComPtr<IMMDevice> devices[2];
    const ERole roles[] = {eConsole, eCommunications};
    int found = 0;
    for (int i = 0; i < 2; ++i) {
        ComPtr<IMMDevice> device;
        if (FAILED(seams::Noted("GetDefaultAudioEndpoint capture",
                                enumerator->GetDefaultAudioEndpoint(eCapture, roles[i], device.put()))) ||
            !device) {
            continue;
        }
        if (found == 1 && SameDevice(devices[0].get(), device.get())) continue;
        if (FAILED(seams::Noted("Activate IAudioEndpointVolume capture",
                                device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                                                 endpoints[found].put_void())))) {
            endpoints[found].reset();
            continue;
        }
        devices[found++] = device;
    }
    return found;
}

std::optional<bool> Microphone::Muted() noexcept {
    ComPtr<IAudioEndpointVolume> endpoints[2];
    const int found = DefaultEndpoints(endpoints);
    for (int i = 0; i < found; ++i) {
        BOOL muted = FALSE;
        if (SUCCEEDED(seams::Noted("GetMute capture", endpoints[i]->GetMute(&muted)))) return muted != FALSE;
    }
    return std::nullopt;
}

std::optional<bool> Microphone::SetMuted(bool muted) noexcept {
    ComPtr<IAudioEndpointVolume> endpoints[2];
    const int found = DefaultEndpoints(endpoints);
    bool set = false;
    for (int i = 0; i < found; ++i) set = SUCCEEDED(seams::Noted("SetMute capture", endpoints[i]->SetMute(muted, nullptr))) || set;
    if (!set) return std::nullopt;
    return muted;
}

std::optional<bool> Microphone::ToggleMute() noexcept { return MicMuteCommand(*this, std::nullopt); }

std::optional<bool> MicMuteCommand(Microphone& mic, std::optional<bool> muted) noexcept {
    const std::optional<bool> now = mic.Muted();
    if (!now) return std::nullopt;  // no capture device
    return mic.SetMuted(muted.value_or(!*now));
}

void Microphone::Watch() noexcept {
    if (watched_ || !Enumerator()) return;
    watched_ = true;
    seams::Noted("RegisterEndpointNotificationCallback capture",
                 enumerator_->RegisterEndpointNotificationCallback(&deviceNotifier_));
    FollowDefaultDevices();
}

void Microphone::FollowDefaultDevices() noexcept {
    if (!watched_) return;
    Detach();
    const int found = DefaultEndpoints(watchedEndpoints_);
    for (int i = 0; i < found; ++i) {
        seams::Noted("RegisterControlChangeNotify capture", watchedEndpoints_[i]->RegisterControlChangeNotify(&volumeNotifier_));
    }
}

void Microphone::Detach() noexcept {
    for (ComPtr<IAudioEndpointVolume>& endpoint : watchedEndpoints_) {
        if (endpoint) endpoint->UnregisterControlChangeNotify(&volumeNotifier_);
        endpoint.reset();
    }
}

void Microphone::Unwatch() noexcept {
    // The callbacks go before the objects they are registered with.
    Detach();
    if (watched_) enumerator_->UnregisterEndpointNotificationCallback(&deviceNotifier_);
    watched_ = false;
    enumerator_.reset();
}

}  // namespace sonaro
