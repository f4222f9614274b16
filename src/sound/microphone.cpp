/*
 * Microphone looks up the targeted capture endpoints afresh on every call through Endpoints, which
 * lists the devices (the console and communications defaults, or every active one), keeps each
 * identifier once and activates an endpoint volume on each. Muted reads every endpoint and folds
 * the results with the last state set; SetMuted writes them all. Watch registers the device
 * callback, and FollowDefaultDevices registers the volume callback on the endpoints now targeted.
 * lastSet_ and shown_ link the calls: what was last written fills in for unreadable mutes and
 * decides whether an arriving device is muted.
 */
#include "sound/microphone.h"

#include "sound/endpoint_volume.h"
#include "sys/seams.h"

namespace sonaro {

IMMDeviceEnumerator* Microphone::Enumerator() noexcept {
    // The enumerator is created once and kept; if creation fails it stays null and the next call
    // tries again.
    if (!enumerator_) seams::Noted("MMDeviceEnumerator", seams::Endpoint.CreateDeviceEnumerator(enumerator_.put()));
    return enumerator_.get();
}

int Microphone::Endpoints(ComPtr<IAudioEndpointVolume> (&endpoints)[kMostMicrophones]) noexcept {
    IMMDeviceEnumerator* enumerator = Enumerator();
    if (!enumerator) return 0;
    ComPtr<IMMDevice> devices[kMostMicrophones];
    int listed = 0;
    if (choice_ == MicDevices::AllActive) {
        ComPtr<IMMDeviceCollection> list;
        UINT count = 0;
        if (SUCCEEDED(seams::Noted("EnumAudioEndpoints capture",
                                   enumerator->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, list.put()))) &&
            SUCCEEDED(list->GetCount(&count))) {
            // At most kMostMicrophones (8) devices are taken; any beyond that are ignored.
            for (UINT i = 0; i < count && listed < kMostMicrophones; ++i) {
                // A failed Item does not advance listed, so the next device reuses the slot.
                if (SUCCEEDED(list->Item(i, devices[listed].put())) && devices[listed]) ++listed;
            }
        }
    } else {
        // Each role fills the next slot, so the same device may take both places here; the
        // identifiers below drop the second one.
        for (const ERole role : {eConsole, eCommunications}) {
            if (SUCCEEDED(seams::Noted("GetDefaultAudioEndpoint capture",
                                       enumerator->GetDefaultAudioEndpoint(eCapture, role, devices[listed].put()))) &&
                devices[listed]) {
                ++listed;
            }
        }
    }
    // One device may hold both roles: it is acted on once.
    LPWSTR ids[kMostMicrophones] = {};
    for (int i = 0; i < listed; ++i) {
        // A device without an identifier gets null and is left out by TargetedMicrophones.
        if (FAILED(devices[i]->GetId(&ids[i]))) ids[i] = nullptr;
    }
    // Bit i set means device i is acted on: identifiers {A, A} give 0b01, so only the first is
    // activated.
    const uint32_t targeted = TargetedMicrophones(std::span<const wchar_t* const>(ids, static_cast<size_t>(listed)));
    // Every slot is freed, including the unused ones, which are null.
    for (LPWSTR id : ids) CoTaskMemFree(id);
    int found = 0;
    for (int i = 0; i < listed; ++i) {
        // found only grows on success, so endpoints[0..found) stays packed even when devices are
        // skipped.
        if ((targeted >> i & 1) == 0) continue;
        if (SUCCEEDED(seams::Noted("Activate IAudioEndpointVolume capture",
                                   devices[i]->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                                                        endpoints[found].put_void())))) {
            ++found;
        } else {
            // The slot is cleared so a failed activation leaves nothing in it, and the next device
            // reuses it.
            endpoints[found].reset();
        }
    }
    return found;
}

std::optional<bool> Microphone::Muted() noexcept {
    ComPtr<IAudioEndpointVolume> endpoints[kMostMicrophones];
    const int found = Endpoints(endpoints);
    // With no endpoint, shown_ is left as it was.
    if (found == 0) return std::nullopt;
    std::optional<bool> states[kMostMicrophones];
    for (int i = 0; i < found; ++i) {
        BOOL muted = FALSE;
        // A failed GetMute leaves the state empty, and MicrophonesShownMuted then counts it as
        // lastSet_.
        if (SUCCEEDED(seams::Noted("GetMute capture", endpoints[i]->GetMute(&muted)))) states[i] = muted != FALSE;
    }
    shown_ = MicrophonesShownMuted(std::span(states, static_cast<size_t>(found)), lastSet_);
    return shown_;
}

std::optional<bool> Microphone::SetMuted(bool muted) noexcept {
    ComPtr<IAudioEndpointVolume> endpoints[kMostMicrophones];
    const int found = Endpoints(endpoints);
    bool set = false;
    // The call comes before || set, so every endpoint is written even after one has already
    // succeeded.
    for (int i = 0; i < found; ++i) set = SUCCEEDED(seams::Noted("SetMute capture", endpoints[i]->SetMute(muted, nullptr))) || set;
    // No endpoint, or every write failed: lastSet_ and shown_ stay as they were.
    if (!set) return std::nullopt;
    lastSet_ = shown_ = muted;
    return muted;
}

std::optional<bool> Microphone::ToggleMute() noexcept { return MicMuteCommand(*this, std::nullopt); }

std::optional<bool> MicMuteCommand(Microphone& mic, std::optional<bool> muted) noexcept {
    const std::optional<bool> now = mic.Muted();
    if (!now) return std::nullopt;  // no capture device
    // A toggle inverts the shown state: with one of two devices muted the state shows as live
    // (false), so both are muted.
    return mic.SetMuted(muted.value_or(!*now));
}

void Microphone::Choose(MicDevices devices) noexcept {
    // Choosing the same devices again changes nothing and registers nothing again.
    if (devices == choice_) return;
    choice_ = devices;
    // What was shown was of other devices: none of the newly targeted is muted for arriving.
    shown_.reset();
    FollowDefaultDevices();
}

void Microphone::Watch() noexcept {
    // A second Watch returns here; without an enumerator the microphone stays unwatched.
    if (watched_ || !Enumerator()) return;
    watched_ = true;
    seams::Noted("RegisterEndpointNotificationCallback capture",
                 enumerator_->RegisterEndpointNotificationCallback(&deviceNotifier_));
    FollowDefaultDevices();
}

void Microphone::FollowDefaultDevices() noexcept {
    if (!watched_) return;
    // The earlier registrations are removed before the list is rebuilt, so a device is never
    // registered twice.
    Detach();
    const int found = Endpoints(watchedEndpoints_);
    // Slots from found onward are null, since Detach cleared them all.
    for (int i = 0; i < found; ++i) watchedEndpoints_[i]->RegisterControlChangeNotify(&volumeNotifier_);
    // shown_ still holds the state from before this lookup: with every active device targeted and
    // that state muted, the new set is muted too.
    if (MuteArrivingMicrophones(choice_, shown_)) SetMuted(true);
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
    // enumerator_ is set whenever watched_ is true, because Watch only sets the flag once it has
    // an enumerator.
    if (watched_) enumerator_->UnregisterEndpointNotificationCallback(&deviceNotifier_);
    watched_ = false;
    // The enumerator is released, so the next lookup creates a new one.
    enumerator_.reset();
}

}  // namespace sonaro
