/*
 * Fakes that hand the code under test other programs' audio sessions through the real COM
 * interfaces. FakeSessionManager answers listings with its one FakeSessionList, which hands out
 * the FakeSession pointers the test put in it, and each session reaches its own FakeSimpleVolume
 * through QueryInterface. Tests set the fields directly beforehand (level, mute, state, pid, name,
 * group, listAnswer) and afterwards read the counters to tell writes and listings apart from
 * reads. The list holds plain pointers that the test fills; only GetSession adds a reference, for
 * the caller.
 */
#pragma once
// Test-side audio sessions of other programs: Wine's GetSessionEnumerator answers E_NOTIMPL
// (and Wine 10 lists only the caller's own), so the tests give a fake device these.
#include "audio_fakes.h"  // windows.h first

#include <audiopolicy.h>

#include <string>
#include <vector>

namespace sonaro::testing {

class FakeSimpleVolume final : public FakeComObject<ISimpleAudioVolume> {
public:
    // Starts at full level; SetMasterVolume stores any value as given, without clamping.
    float level = 1.0f;
    BOOL muted = FALSE;
    // Counted separately so a test can tell a level change from a mute change, and either from a
    // mere read.
    int levelWrites = 0, muteWrites = 0;

    HRESULT STDMETHODCALLTYPE SetMasterVolume(float value, LPCGUID) override {
        level = value;
        ++levelWrites;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMasterVolume(float* value) override {
        *value = level;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMute(BOOL mute, LPCGUID) override {
        muted = mute;
        ++muteWrites;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMute(BOOL* mute) override {
        *mute = muted;
        return S_OK;
    }
};

// One session: its control (both interfaces) and its volume, as the system hands them out.
class FakeSession final : public FakeComObject<IAudioSessionControl2> {
public:
    // startLevel seeds the embedded volume; the name defaults to empty.
    FakeSession(DWORD processId, float startLevel, std::wstring name = L"") : pid(processId), displayName(std::move(name)) {
        volume.level = startLevel;
    }
    DWORD pid;
    std::wstring displayName;
    AudioSessionState state = AudioSessionStateActive;
    GUID group{};  // GUID_NULL, as for a session whose program never set one
    // A member, so it lives exactly as long as its session; QueryInterface forwards to it, so
    // references to the volume interface are counted on the volume object.
    FakeSimpleVolume volume;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (SameGuid(iid, __uuidof(ISimpleAudioVolume))) return volume.QueryInterface(iid, object);
        // Needs an explicit answer and cast because the base answers only for
        // IAudioSessionControl2 and IUnknown-style queries through its own template type.
        if (SameGuid(iid, __uuidof(IAudioSessionControl))) {
            *object = static_cast<IAudioSessionControl*>(this);
            AddRef();
            return S_OK;
        }
        return FakeComObject::QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE GetState(AudioSessionState* out) override {
        *out = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayName(LPWSTR* out) override {
        *out = CoTaskCopy(displayName);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetProcessId(DWORD* out) override {
        *out = pid;
        return S_OK;
    }
    // Unsupported methods answer E_NOTIMPL and leave their arguments untouched.
    HRESULT STDMETHODCALLTYPE SetDisplayName(LPCWSTR, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIconPath(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIconPath(LPCWSTR, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGroupingParam(GUID* out) override {
        *out = group;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetGroupingParam(LPCGUID, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterAudioSessionNotification(IAudioSessionEvents*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnregisterAudioSessionNotification(IAudioSessionEvents*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSessionIdentifier(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSessionInstanceIdentifier(LPWSTR*) override { return E_NOTIMPL; }
    // Identified by process id alone: pid 0 answers S_OK, any other pid S_FALSE.
    HRESULT STDMETHODCALLTYPE IsSystemSoundsSession() override { return pid == 0 ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetDuckingPreference(BOOL) override { return E_NOTIMPL; }
};

class FakeSessionList final : public FakeComObject<IAudioSessionEnumerator> {
public:
    std::vector<FakeSession*> sessions;

    HRESULT STDMETHODCALLTYPE GetCount(int* count) override {
        *count = static_cast<int>(sessions.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSession(int index, IAudioSessionControl** session) override {
        *session = nullptr;
        // Rejects negatives and anything past the end, e.g. with two sessions index 2 gives
        // E_INVALIDARG.
        if (index < 0 || static_cast<size_t>(index) >= sessions.size()) return E_INVALIDARG;
        sessions[index]->AddRef();
        *session = sessions[index];
        return S_OK;
    }
};

// A device's session manager; listAnswer E_NOTIMPL is what Wine 8 answers.
class FakeSessionManager final : public FakeComObject<IAudioSessionManager2> {
public:
    // The same list object on every successful listing; each one adds a reference to it.
    FakeSessionList list;
    HRESULT listAnswer = S_OK;
    int listings = 0;

    HRESULT STDMETHODCALLTYPE GetSessionEnumerator(IAudioSessionEnumerator** out) override {
        *out = nullptr;
        // Counted before the answer is checked, so failed listings count too.
        ++listings;
        // A failing listAnswer is returned unchanged with the output left null.
        if (FAILED(listAnswer)) return listAnswer;
        list.AddRef();
        *out = &list;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAudioSessionControl(LPCGUID, DWORD, IAudioSessionControl**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetSimpleAudioVolume(LPCGUID, DWORD, ISimpleAudioVolume**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterSessionNotification(IAudioSessionNotification*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnregisterSessionNotification(IAudioSessionNotification*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterDuckNotification(LPCWSTR, IAudioVolumeDuckNotification*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnregisterDuckNotification(IAudioVolumeDuckNotification*) override { return E_NOTIMPL; }
};

}  // namespace sonaro::testing
