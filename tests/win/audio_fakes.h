#pragma once
// A test-side audio system for the code on the Core Audio interfaces: Wine's own endpoint
// cannot be set (E_NOTIMPL) and never calls back, so the tests hand the program these fakes
// through its enumerator seam.
#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <audiopolicy.h>
#include <objbase.h>
#include <propsys.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sound/endpoint_volume.h"

namespace sonaro::testing {

inline constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070490);           // E_NOTFOUND

inline bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The fakes live in the test; their count is of the references others hold, so a count back
// at zero means whoever took a reference gave it back.
template <typename Interface>
class FakeComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (SameGuid(iid, __uuidof(IUnknown)) || SameGuid(iid, __uuidof(Interface))) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&held)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&held);
        if (left == 0) OnLastRelease();
        return static_cast<ULONG>(left);
    }
    virtual void OnLastRelease() {}

    LONG held = 0;
};

class FakeEndpointVolume final : public FakeComObject<IAudioEndpointVolume> {
public:
    float level = 0.5f;
    HRESULT readAnswer = S_OK;  // AUDCLNT_E_DEVICE_INVALIDATED: the device went away
    HRESULT writeAnswer = S_OK;
    HRESULT muteAnswer = S_OK;
    std::vector<float> writes;
    GUID lastWriteContext{};
    std::vector<BOOL> muteWrites;
    GUID lastMuteContext{};
    int muteReads = 0;
    BOOL muted = FALSE;  // the device's own mute, which a keyboard's mute key changes too
    HRESULT muteReadAnswer = S_OK;  // a test can make only the mute unreadable
    DWORD readingThread = 0;
    IAudioEndpointVolumeCallback* callback = nullptr;
    int registrations = 0, unregistrations = 0;
    bool releasedWhileRegistered = false;

    void OnLastRelease() override {
        if (callback) releasedWhileRegistered = true;
    }

    HRESULT STDMETHODCALLTYPE RegisterControlChangeNotify(IAudioEndpointVolumeCallback* notify) override {
        if (!notify || callback) return E_INVALIDARG;
        notify->AddRef();
        callback = notify;
        ++registrations;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnregisterControlChangeNotify(IAudioEndpointVolumeCallback* notify) override {
        if (!notify || notify != callback) return E_INVALIDARG;
        callback = nullptr;
        notify->Release();
        ++unregistrations;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevelScalar(float value, LPCGUID context) override {
        if (FAILED(writeAnswer)) return writeAnswer;
        level = value;
        writes.push_back(value);
        lastWriteContext = context ? *context : GUID{};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevelScalar(float* value) override {
        readingThread = GetCurrentThreadId();
        if (FAILED(readAnswer)) return readAnswer;
        *value = level;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMute(BOOL mute, LPCGUID context) override {
        muteWrites.push_back(mute);
        lastMuteContext = context ? *context : GUID{};
        if (SUCCEEDED(muteAnswer)) muted = mute;
        return muteAnswer;
    }
    HRESULT STDMETHODCALLTYPE GetMute(BOOL* mute) override {
        ++muteReads;
        if (FAILED(readAnswer)) return readAnswer;
        if (FAILED(muteReadAnswer)) return muteReadAnswer;
        *mute = muted;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetChannelCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevel(float, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevel(float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevel(UINT, float, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevelScalar(UINT, float, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevel(UINT, float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevelScalar(UINT, float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolumeStepInfo(UINT*, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VolumeStepUp(LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VolumeStepDown(LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolumeRange(float*, float*, float*) override { return E_NOTIMPL; }
};

// The endpoint's notifications still posted to the program's windows, dropped at the end of a test
// so that none reaches the next.
inline void DropPostedEndpointMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_ENDPOINTVOLUMECHANGE, WM_ENDPOINTDEVICECHANGE, PM_REMOVE)) {
    }
}

// A copy of the text in memory the caller frees with CoTaskMemFree, as the system hands out names.
inline LPWSTR CoTaskCopy(const std::wstring& text) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const auto copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (copy) std::memcpy(copy, text.c_str(), bytes);
    return copy;
}

// The device's properties: only its friendly name.
class FakePropertyStore final : public FakeComObject<IPropertyStore> {
public:
    std::wstring friendlyName;

    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override {
        PropVariantInit(value);
        // PKEY_Device_FriendlyName
        constexpr GUID kNameSet = {0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}};
        if (!SameGuid(key.fmtid, kNameSet) || key.pid != 14) return S_OK;  // VT_EMPTY, as for a missing one
        value->vt = VT_LPWSTR;
        value->pwszVal = CoTaskCopy(friendlyName);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCount(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit() override { return E_NOTIMPL; }
};

class FakeDevice final : public FakeComObject<IMMDevice> {
public:
    explicit FakeDevice(std::wstring deviceId, std::wstring name = L"") : id(std::move(deviceId)) {
        properties.friendlyName = std::move(name);
    }
    std::wstring id;
    FakeEndpointVolume volume;
    FakePropertyStore properties;
    IAudioSessionManager2* sessions = nullptr;  // the device's audio sessions (session_fakes.h)

    HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD, PROPVARIANT*, void** object) override {
        if (sessions && SameGuid(iid, __uuidof(IAudioSessionManager2))) return sessions->QueryInterface(iid, object);
        if (!SameGuid(iid, __uuidof(IAudioEndpointVolume))) return E_NOINTERFACE;
        volume.AddRef();
        *object = static_cast<IAudioEndpointVolume*>(&volume);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore** store) override {
        properties.AddRef();
        *store = &properties;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR* out) override {
        *out = CoTaskCopy(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetState(DWORD* state) override {
        *state = DEVICE_STATE_ACTIVE;
        return S_OK;
    }
};

// The active output devices, in the order the system lists them.
class FakeDeviceCollection final : public FakeComObject<IMMDeviceCollection> {
public:
    std::vector<FakeDevice*> devices;

    HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override {
        *count = static_cast<UINT>(devices.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Item(UINT index, IMMDevice** device) override {
        *device = nullptr;
        if (index >= devices.size()) return E_INVALIDARG;
        devices[index]->AddRef();
        *device = devices[index];
        return S_OK;
    }
};

class FakeEnumerator final : public FakeComObject<IMMDeviceEnumerator> {
public:
    FakeDevice* defaultDevice = nullptr;  // null: no output device at all
    // The default capture devices of the console and the communications roles (null: none).
    FakeDevice* captureConsole = nullptr;
    FakeDevice* captureCommunications = nullptr;
    FakeDeviceCollection active;          // what a listing of the active output devices gives
    FakeDeviceCollection activeCapture;   // and of the active capture devices
    IMMNotificationClient* client = nullptr;
    int unregistrations = 0;
    bool releasedWhileRegistered = false;
    std::vector<std::pair<EDataFlow, ERole>> defaultsAsked;

    void OnLastRelease() override {
        if (client) releasedWhileRegistered = true;
    }

    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** device) override {
        defaultsAsked.emplace_back(flow, role);
        *device = nullptr;
        FakeDevice* found = flow == eRender    ? defaultDevice
                            : flow != eCapture ? nullptr
                            : role == eCommunications ? captureCommunications
                                                      : captureConsole;
        if (!found) return kNotFound;
        found->AddRef();
        *device = found;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* notify) override {
        if (!notify || client) return E_INVALIDARG;
        notify->AddRef();
        client = notify;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* notify) override {
        if (!notify || notify != client) return E_INVALIDARG;
        client = nullptr;
        notify->Release();
        ++unregistrations;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow flow, DWORD states, IMMDeviceCollection** list) override {
        *list = nullptr;
        if ((flow != eRender && flow != eCapture) || states != DEVICE_STATE_ACTIVE) return E_NOTIMPL;
        FakeDeviceCollection& listed = flow == eRender ? active : activeCapture;
        listed.AddRef();
        *list = &listed;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR id, IMMDevice** device) override {
        *device = nullptr;
        std::vector<FakeDevice*> all = active.devices;
        all.insert(all.end(), activeCapture.devices.begin(), activeCapture.devices.end());
        for (FakeDevice* d : all) {
            if (id && d->id == id) {
                d->AddRef();
                *device = d;
                return S_OK;
            }
        }
        return kNotFound;
    }
};

// The system the backend sees: two output devices, the speakers being the default one.
struct FakeAudioSystem {
    FakeEnumerator enumerator;
    FakeDevice speakers{L"{0.0.0.00000000}.{speakers}", L"Speakers (Fake Audio)"};
    FakeDevice headphones{L"{0.0.0.00000000}.{headphones}", L"Headphones (Fake Audio)"};
    // Capture devices, the default of no role until a test makes them one.
    FakeDevice microphone{L"{0.0.1.00000000}.{microphone}", L"Microphone (Fake Audio)"};
    FakeDevice headset{L"{0.0.1.00000000}.{headset}", L"Headset Microphone (Fake Audio)"};
    FakeDevice camera{L"{0.0.1.00000000}.{camera}", L"Camera Microphone (Fake Audio)"};
    HRESULT createAnswer = S_OK;  // a failure stands for a system without Core Audio
    int enumeratorsCreated = 0;

    bool AllReleased() const {
        return enumerator.held == 0 && enumerator.active.held == 0 && enumerator.activeCapture.held == 0 &&
               camera.held == 0 && camera.volume.held == 0 && speakers.held == 0 &&
               speakers.volume.held == 0 && speakers.properties.held == 0 && headphones.held == 0 &&
               headphones.volume.held == 0 && headphones.properties.held == 0 && microphone.held == 0 &&
               microphone.volume.held == 0 && headset.held == 0 && headset.volume.held == 0;
    }
};

inline FakeAudioSystem* Audio = nullptr;

inline HRESULT CreateFakeEnumerator(IMMDeviceEnumerator** enumerator) noexcept {
    *enumerator = nullptr;
    if (FAILED(Audio->createAnswer)) return Audio->createAnswer;
    ++Audio->enumeratorsCreated;
    Audio->enumerator.AddRef();
    *enumerator = &Audio->enumerator;
    return S_OK;
}

// Runs what a system worker thread would do, on a thread of its own, and waits for it.
template <typename F>
void OnWorkerThread(F&& work) {
    std::thread worker(std::forward<F>(work));
    worker.join();
}

}  // namespace sonaro::testing
