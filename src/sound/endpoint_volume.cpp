#include "sound/endpoint_volume.h"

#include <mmsystem.h>

#include <cstring>

#include "sound/volume_math.h"
#include "sys/seams.h"

// The interface and class identifiers come from the headers' __uuidof declarations:
// mingw-w64's libuuid has none of the Core Audio ones.

namespace sonaro {

namespace {

// Marks the program's own writes. Their change notifications are not read back: an endpoint
// may round a level it was given, and CurrentVolume keeps the value the program set. The
// context is made anew for each run: another copy of the
// program (another user's, under fast user switching) has its own, and its writes are outside
// changes here. Made before the program starts, so that the system's threads that read it never
// meet it half made.
GUID MakeOwnWritesContext() noexcept {
    GUID made{};
    if (FAILED(CoCreateGuid(&made))) {
        // Still this run's own: the process's identifier and the time it started.
        made.Data1 = GetCurrentProcessId();
        const ULONGLONG now = GetTickCount64();
        memcpy(made.Data4, &now, sizeof made.Data4);
    }
    return made;
}
const GUID kOwnWrites = MakeOwnWritesContext();

constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070490);           // no default device
constexpr HRESULT kDeviceInvalidated = static_cast<HRESULT>(0x88890004);  // AUDCLNT_E_DEVICE_INVALIDATED

// The multimedia error number that best tells what went wrong, for the mute error's text.
uint32_t MultimediaError(HRESULT hr) noexcept {
    if (SUCCEEDED(hr)) return MMSYSERR_NOERROR;
    if (hr == kNotFound || hr == kDeviceInvalidated) return MMSYSERR_BADDEVICEID;
    if (hr == E_NOTIMPL) return MMSYSERR_NOTSUPPORTED;
    return MMSYSERR_ERROR;
}

HRESULT DefaultEndpointVolume(IMMDeviceEnumerator* enumerator, ComPtr<IAudioEndpointVolume>& volume) noexcept {
    if (!enumerator) return kNotFound;
    ComPtr<IMMDevice> device;
    HRESULT hr = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, device.put());
    if (SUCCEEDED(hr)) hr = device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr, volume.put_void());
    return hr;
}

// The start-up probe: the default endpoint found and read, and the value read written back.
HRESULT ProbeEndpoint(IMMDeviceEnumerator* enumerator, ComPtr<IAudioEndpointVolume>& volume) noexcept {
    HRESULT hr = DefaultEndpointVolume(enumerator, volume);
    float level;
    if (SUCCEEDED(hr)) hr = volume->GetMasterVolumeLevelScalar(&level);
    if (SUCCEEDED(hr)) hr = volume->SetMasterVolumeLevelScalar(level, &kOwnWrites);
    return hr;
}

bool SameGuid(const GUID& a, const GUID& b) noexcept { return memcmp(&a, &b, sizeof a) == 0; }


}  // namespace

HRESULT QueryCallbackInterface(IUnknown* callback, REFIID own, REFIID iid, void** object) noexcept {
    if (!object) return E_POINTER;
    *object = SameGuid(iid, own) || SameGuid(iid, __uuidof(IUnknown)) ? callback : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
}

HRESULT CreateSystemDeviceEnumerator(IMMDeviceEnumerator** enumerator) noexcept {
    return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                            reinterpret_cast<void**>(enumerator));
}

bool EndpointEvents::VolumeChanged(const AUDIO_VOLUME_NOTIFICATION_DATA* data) noexcept {
    return !data || !SameGuid(data->guidEventContext, kOwnWrites);
}

EndpointVolumeBackend::EndpointVolumeBackend(HWND notifyWindow) noexcept : window_(notifyWindow) {}

EndpointVolumeBackend::~EndpointVolumeBackend() { Close(); }

IMMDeviceEnumerator* EndpointVolumeBackend::Enumerator() noexcept {
    if (!enumerator_) {
        const HRESULT r = seams::Endpoint.CreateDeviceEnumerator(enumerator_.put());
        if (FAILED(r)) seams::NoteFailure("MMDeviceEnumerator", static_cast<DWORD>(r));
    }
    return enumerator_.get();
}

void EndpointVolumeBackend::UseStandIn(std::unique_ptr<MasterVolumeBackend> standIn) noexcept {
    standIn_ = std::move(standIn);
    deviceNotifier_.events.arrivals = standIn_ != nullptr;
}

void EndpointVolumeBackend::Listen() noexcept {
    if (open_) return;
    open_ = true;
    enumerator_->RegisterEndpointNotificationCallback(&deviceNotifier_);
}

void EndpointVolumeBackend::Open() noexcept {
    if (standIn_) standIn_->Open();
    if (open_ || !Enumerator()) return;
    Listen();
    FollowDefaultDevice();
}

bool EndpointVolumeBackend::TakeEndpoint() noexcept {
    ComPtr<IAudioEndpointVolume> volume;
    if (!Enumerator() || FAILED(ProbeEndpoint(enumerator_.get(), volume))) return false;
    standIn_->Close();
    UseStandIn(nullptr);
    Listen();
    volume_ = std::move(volume);
    volume_->RegisterControlChangeNotify(&volumeNotifier_);
    return true;
}

bool EndpointVolumeBackend::FollowDefaultDevice() noexcept {
    if (standIn_) return TakeEndpoint();
    if (!open_) return true;
    Detach();
    // Without an output device volume_ stays null: steps then move only CurrentVolume.
    if (SUCCEEDED(DefaultEndpointVolume(enumerator_.get(), volume_))) {
        volume_->RegisterControlChangeNotify(&volumeNotifier_);
    } else {
        volume_.reset();
    }
    return true;
}

bool EndpointVolumeBackend::DeviceLost() noexcept {
    if (standIn_) return open_;  // the endpoint is worth another try
    if (!open_) return false;
    if (!volume_) return true;
    // A read is the cheapest question the endpoint answers; an invalidated one answers them all so.
    float level;
    return volume_->GetMasterVolumeLevelScalar(&level) == kDeviceInvalidated;
}

void EndpointVolumeBackend::Detach() noexcept {
    if (!volume_) return;
    volume_->UnregisterControlChangeNotify(&volumeNotifier_);
    volume_.reset();
}

uint32_t EndpointVolumeBackend::ReadVolume(uint32_t held) noexcept {
    if (standIn_) return standIn_->ReadVolume(held);
    float level;
    if (volume_ && SUCCEEDED(volume_->GetMasterVolumeLevelScalar(&level))) value_ = ScalarToVolume(level);
    return value_;
}

uint32_t EndpointVolumeBackend::WriteVolume(uint32_t volume) noexcept {
    if (standIn_) return standIn_->WriteVolume(volume);
    value_ = volume;
    if (!volume_) return MMSYSERR_BADDEVICEID;
    return volume_->SetMasterVolumeLevelScalar(VolumeToScalar(volume), &kOwnWrites);
}

uint32_t EndpointVolumeBackend::WriteMute(bool muted) noexcept {
    if (standIn_) return standIn_->WriteMute(muted);
    // Like the mixer's mute switch, the mute of the default device is looked up for every
    // write, so it still works after Close and reaches a device that has just appeared.
    ComPtr<IAudioEndpointVolume> volume;
    HRESULT hr = DefaultEndpointVolume(Enumerator(), volume);
    if (SUCCEEDED(hr)) hr = volume->SetMute(muted, &kOwnWrites);
    return MultimediaError(hr);
}

bool EndpointVolumeBackend::ReadMute(bool held) noexcept {
    if (standIn_) return standIn_->ReadMute(held);
    BOOL muted = FALSE;
    if (volume_ && SUCCEEDED(volume_->GetMute(&muted))) return muted != FALSE;
    return held;
}

void EndpointVolumeBackend::Close() noexcept {
    if (standIn_) standIn_->Close();
    // The callbacks go before the objects they are registered with. Then nothing is held, so
    // a second Close finds nothing to do.
    Detach();
    if (open_) enumerator_->UnregisterEndpointNotificationCallback(&deviceNotifier_);
    open_ = false;
    enumerator_.reset();
}

std::unique_ptr<MasterVolumeBackend> MakeEndpointVolumeBackend(HWND notifyWindow, bool* passing,
                                                               HRESULT* probeResult) noexcept {
    if (passing) *passing = false;
    if (probeResult) *probeResult = S_FALSE;
    auto backend = std::make_unique<EndpointVolumeBackend>(notifyWindow);
    if (!backend->Enumerator()) return nullptr;  // no Core Audio
    ComPtr<IAudioEndpointVolume> volume;
    // Core Audio is there and the default endpoint takes a volume write: the value just read
    // is written back.
    const HRESULT probe = ProbeEndpoint(backend->Enumerator(), volume);
    if (probeResult) *probeResult = probe;
    if (SUCCEEDED(probe)) return backend;
    // Core Audio without any output device yet: only this backend will find the device that
    // is plugged in later; until then it behaves as a system without a mixer.
    if (probe == kNotFound) return backend;
    // An endpoint that cannot set a volume at all (Wine's) will not learn it later.
    if (passing) *passing = probe != E_NOTIMPL;
    return nullptr;
}

}  // namespace sonaro
