#pragma once
// The main window with its master volume on the endpoint backend over the fake audio system:
// the speakers are the default output device; the notifications the backend posts reach the
// window only when a test hands them over, as its message loop would.
#include "audio_fakes.h"  // windows.h first

#include <gtest/gtest.h>

#include <memory>

#include "sound/master_volume.h"
#include "test_support.h"

namespace sonaro::testing {

// A change of the endpoint's volume made by another program, as a system worker thread tells it.
inline void NotifyVolumeChange(FakeEndpointVolume& volume, const GUID& context = GUID{}) {
    ASSERT_NE(volume.callback, nullptr) << "no volume callback registered";
    AUDIO_VOLUME_NOTIFICATION_DATA data{};
    data.guidEventContext = context;
    data.fMasterVolume = volume.level;
    data.nChannels = 1;
    OnWorkerThread([&] { volume.callback->OnNotify(&data); });
}

class EndpointWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Audio = &audio;
        audio.enumerator.defaultDevice = &audio.speakers;
    }
    void TearDown() override {
        sound().UseBackend(nullptr);  // before the fake system goes
        DropPostedEndpointMessages();
        MainWindowTest::TearDown();
        Audio = nullptr;
    }

    // The backend as the program installs it, opened.
    void OpenEndpoint() {
        auto backend = MakeEndpointVolumeBackend(form().Handle);
        ASSERT_NE(backend, nullptr) << "the fake endpoint accepts writes";
        sound().UseBackend(std::move(backend));
        sound().OpenMasterVolume();
    }

    // Hands the main window what was posted to it with this message, as its message loop
    // would; returns how many there were.
    int DispatchPosted(UINT message) {
        int count = 0;
        MSG msg;
        while (PeekMessageW(&msg, form().Handle, message, message, PM_REMOVE)) {
            DispatchMessageW(&msg);
            ++count;
        }
        return count;
    }

    FakeAudioSystem audio;
    SeamSwap<decltype(seams::Endpoint.CreateDeviceEnumerator)> enumeratorSeam{seams::Endpoint.CreateDeviceEnumerator,
                                                                              &CreateFakeEnumerator};
};

}  // namespace sonaro::testing
