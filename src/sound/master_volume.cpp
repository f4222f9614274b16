/*
 * MasterVolume keeps the program's own view of the master volume (CurrentVolume, the bounds,
 * SoundOn) and forwards each operation to one backend, which is never null: the constructor
 * installs the no-device backend and UseBackend falls back to it. Reads pass the held values to
 * the backend, so a backend that cannot read leaves the view as it was.
 */
#include "sound/master_volume.h"

#include <algorithm>
#include <string>

#include "sound/volume_math.h"
#include "sys/decimal_text.h"
#include "sys/program_error.h"

namespace sonaro {

namespace {

constexpr uint32_t kNoDevice = 2;  // MMSYSERR_BADDEVICEID

class NoDeviceBackend final : public MasterVolumeBackend {
public:
    void Open() override {}
    uint32_t ReadVolume(uint32_t held) override { return held; }
    // With no device every write answers 2, so SetMasterMuteValue raises "multimedia system error
    // #2".
    uint32_t WriteVolume(uint32_t) override { return kNoDevice; }
    uint32_t WriteMute(bool) override { return kNoDevice; }
    void Close() override {}
};

}  // namespace

std::unique_ptr<MasterVolumeBackend> MakeNoDeviceBackend() { return std::make_unique<NoDeviceBackend>(); }

MasterVolume::MasterVolume() : backend_(MakeNoDeviceBackend()) {}
MasterVolume::~MasterVolume() = default;

void MasterVolume::UseBackend(std::unique_ptr<MasterVolumeBackend> backend) {
    // The old backend goes first: it unregisters what it registered before the new one starts.
    backend_.reset();
    backend_ = backend ? std::move(backend) : MakeNoDeviceBackend();
}

void MasterVolume::OpenMasterVolume() {
    // The bounds are set before the backend opens, and the first read follows at once.
    MaxVolume = kVolumeScaleMax;
    MinVolume = 0;
    backend_->Open();
    ReadMasterVolume();
}

void MasterVolume::ReadMasterVolume() {
    CurrentVolume = backend_->ReadVolume(CurrentVolume);
    // The backend is handed the current mute belief (the inverse of SoundOn); the default ReadMute
    // returns it unchanged, so SoundOn only moves where the backend reads the device.
    SoundOn = !backend_->ReadMute(!SoundOn);
}

void MasterVolume::MixerControlChange() { ReadMasterVolume(); }

uint32_t MasterVolume::VolumeStepUp(uint32_t step, uint32_t ceiling) {
    // The ceiling caps the stepped value: if the step gives 60000 and the ceiling is 50000, 50000
    // is written.
    return SetMasterVolume(std::min(SteppedUp(CurrentVolume, MaxVolume, step), ceiling));
}

uint32_t MasterVolume::VolumeStepDown(uint32_t step, uint32_t ceiling) {
    return SetMasterVolume(std::min(SteppedDown(CurrentVolume, MinVolume, step), ceiling));
}

uint32_t MasterVolume::SetMasterVolume(uint32_t volume) {
    // The view takes the new value before the write; the backend's result code goes back to the
    // caller.
    CurrentVolume = volume;
    return backend_->WriteVolume(CurrentVolume);
}

void MasterVolume::SetMasterMuteValue(bool value) {
    const uint32_t r = backend_->WriteMute(value);
    if (r != 0) {
        throw ProgramError(L"SetMasterMuteValue failure, multimedia system error #" + DecimalText(r));
    }
}

void MasterVolume::CloseMasterVolume() { backend_->Close(); }

void MasterVolume::MasterVolumeDeviceChanged() {
    // Only a backend that actually moved to another device triggers a fresh read.
    if (backend_->FollowDefaultDevice()) ReadMasterVolume();
}

void MasterVolume::MasterVolumeResumed() {
    if (backend_->DeviceLost()) MasterVolumeDeviceChanged();
}

}  // namespace sonaro
