#pragma once
// The Core Audio callbacks of a watcher (the master volume's endpoint, the microphone): the
// endpoint volume's and the device list's. They arrive on system worker threads and only post a
// message to a window, which does the work on the user-interface thread, so they touch none of
// the program's state. They live inside their owner, which unregisters them before it goes:
// their reference count has nothing to decide and is not kept.
//
// Events says which callbacks post, and what: kVolumeMessage/kVolumeWhat and
// kDeviceMessage/kDeviceWhat are the message and its wParam; VolumeChanged (static), and
// DefaultChanged, StateChanged, Removed and Added (of the device callback's own events object,
// which may keep state the owner sets) decide.
#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>

namespace sonaro {

// QueryInterface of a callback object that lives inside its owner: it answers for its own
// interface and IUnknown, and counts no references.
HRESULT QueryCallbackInterface(IUnknown* callback, REFIID own, REFIID iid, void** object) noexcept;

// What both callbacks share: COM identity without reference counts, and the window they post to.
template <class Interface>
class OwnedCallback : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override {
        return QueryCallbackInterface(this, __uuidof(Interface), iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 1; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }

protected:
    // The window is read when a callback posts: it may be made after this object.
    explicit OwnedCallback(const HWND& window) noexcept : window_(window) {}
    ~OwnedCallback() = default;
    HRESULT PostIf(bool post, UINT message, WPARAM what) const noexcept {
        if (post) PostMessageW(window_, message, what, 0);
        return S_OK;
    }

private:
    const HWND& window_;
};

template <class Events>
class VolumeCallback final : public OwnedCallback<IAudioEndpointVolumeCallback> {
public:
    explicit VolumeCallback(const HWND& window) noexcept : OwnedCallback(window) {}
    HRESULT STDMETHODCALLTYPE OnNotify(AUDIO_VOLUME_NOTIFICATION_DATA* data) noexcept override {
        return PostIf(Events::VolumeChanged(data), Events::kVolumeMessage, Events::kVolumeWhat);
    }
};

template <class Events>
class DeviceCallback final : public OwnedCallback<IMMNotificationClient> {
public:
    explicit DeviceCallback(const HWND& window) noexcept : OwnedCallback(window) {}
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) noexcept override {
        return Post(events.DefaultChanged(flow, role));
    }
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD state) noexcept override {
        return Post(events.StateChanged(state));
    }
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) noexcept override { return Post(events.Removed()); }
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) noexcept override { return Post(events.Added()); }
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) noexcept override { return S_OK; }

    Events events;

private:
    HRESULT Post(bool post) const noexcept { return PostIf(post, Events::kDeviceMessage, Events::kDeviceWhat); }
};

}  // namespace sonaro
