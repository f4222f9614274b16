#pragma once
// A master volume backend that only tells what it is asked: "open", "volume N", "mute on",
// "mute off", "mixer close". No Windows header: shared by the native and the Windows tests.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "sound/master_volume.h"

namespace sonaro::testing {

class RecordingBackend final : public MasterVolumeBackend {
public:
    using Sink = std::function<void(std::string)>;

    // level: what the device holds (a read gives it); muteResult: what every mute write answers.
    explicit RecordingBackend(Sink record, uint32_t level = 0, uint32_t muteResult = 0, bool readsLevel = false)
        : record_(std::move(record)), level_(level), muteResult_(muteResult), readsLevel_(readsLevel) {}

    void Open() override { record_("open"); }
    // Without a level of its own the program's view stays what it was.
    uint32_t ReadVolume(uint32_t held) override { return readsLevel_ ? level_ : held; }
    uint32_t WriteVolume(uint32_t volume) override {
        level_ = volume;
        record_("volume " + std::to_string(volume));
        return 0;
    }
    uint32_t WriteMute(bool muted) override {
        record_(muted ? "mute on" : "mute off");
        return muteResult_;
    }
    void Close() override { record_("mixer close"); }

private:
    Sink record_;
    uint32_t level_;
    uint32_t muteResult_;
    bool readsLevel_;
};

}  // namespace sonaro::testing
