#include "sound/master_volume.h"

#include <string>

#include "app/decimal_text.h"
#include "app/program_error.h"
#include "sound/volume_math.h"

namespace sonaro {

uint32_t CurrentVolume = 0;
uint32_t MaxVolume = 0;
uint32_t MinVolume = 0;

namespace {

constexpr uint32_t kNoDevice = 2;  // MMSYSERR_BADDEVICEID

class NoDeviceBackend final : public MasterVolumeBackend {
public:
    void Open() override {}
    uint32_t ReadVolume() override { return CurrentVolume; }
    uint32_t WriteVolume(uint32_t) override { return kNoDevice; }
    uint32_t WriteMute(bool) override { return kNoDevice; }
    void Close() override {}
};

std::unique_ptr<MasterVolumeBackend>& Backend() {
    static std::unique_ptr<MasterVolumeBackend> backend = MakeNoDeviceBackend();
    return backend;
}

}  // namespace

std::unique_ptr<MasterVolumeBackend> MakeNoDeviceBackend() { return std::make_unique<NoDeviceBackend>(); }

void UseMasterVolumeBackend(std::unique_ptr<MasterVolumeBackend> backend) {
    Backend() = backend ? std::move(backend) : MakeNoDeviceBackend();
}

MasterVolumeBackend* ActiveMasterVolumeBackend() { return Backend().get(); }

void OpenMasterVolume() {
    MaxVolume = kVolumeScaleMax;
    MinVolume = 0;
    Backend()->Open();
    ReadMasterVolume();
}

void ReadMasterVolume() { CurrentVolume = Backend()->ReadVolume(); }

void MixerControlChange() { ReadMasterVolume(); }

uint32_t VolumeStepUp() {
    CurrentVolume = SteppedUp(CurrentVolume, MaxVolume);
    return Backend()->WriteVolume(CurrentVolume);
}

uint32_t VolumeStepDown() {
    CurrentVolume = SteppedDown(CurrentVolume, MinVolume);
    return Backend()->WriteVolume(CurrentVolume);
}

void SetMasterMuteValue(bool value) {
    const uint32_t r = Backend()->WriteMute(value);
    if (r != 0) {
        throw ProgramError(L"SetMasterMuteValue failure, multimedia system error #" + DecimalText(r));
    }
}

void CloseMasterVolume() { Backend()->Close(); }

}  // namespace sonaro
