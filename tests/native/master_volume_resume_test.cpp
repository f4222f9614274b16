// Back from sleep or to the session: the master volume follows the default device again only
// when its backend lost the device it was bound to, and then reads the volume anew.
#include "sound/master_volume.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/recording_backend.h"

namespace sonaro::testing {
namespace {

// A backend bound to a device, as the endpoint volume is; following the default device binds it
// to one that holds another level.
class BoundBackend final : public MasterVolumeBackend {
public:
    BoundBackend(bool lost, int& follows) : lost_(lost), follows_(follows) {}
    void Open() override {}
    uint32_t ReadVolume(uint32_t) override { return level_; }
    uint32_t WriteVolume(uint32_t volume) override {
        level_ = volume;
        return 0;
    }
    uint32_t WriteMute(bool) override { return 0; }
    void Close() override {}
    bool FollowDefaultDevice() override {
        ++follows_;
        lost_ = false;
        level_ = 20000;
        return true;
    }
    bool DeviceLost() override { return lost_; }

private:
    bool lost_;
    int& follows_;
    uint32_t level_ = 40000;
};

TEST(MasterVolumeResumed, ALostDeviceIsFollowedAndReadAgainAndAKeptOneIsLeftAlone) {
    const struct {
        const char* what;
        bool lost;
        int follows;
        uint32_t volume;
    } cases[] = {
        {"the device went away meanwhile", true, 1, 20000},
        {"the device is still there", false, 0, 40000},
    };
    for (const auto& c : cases) {
        int follows = 0;
        MasterVolume sound;
        sound.UseBackend(std::make_unique<BoundBackend>(c.lost, follows));
        sound.OpenMasterVolume();
        ASSERT_EQ(sound.CurrentVolume, 40000u) << c.what;

        sound.MasterVolumeResumed();
        EXPECT_EQ(follows, c.follows) << c.what;
        EXPECT_EQ(sound.CurrentVolume, c.volume) << c.what;
        // Once followed, a second return finds nothing lost.
        sound.MasterVolumeResumed();
        EXPECT_EQ(follows, c.follows) << c.what;
    }
}

TEST(MasterVolumeResumed, ABackendThatAddressesItsDeviceByNumberHasNothingToFollow) {
    std::vector<std::string> asked;
    MasterVolume sound;
    sound.UseBackend(std::make_unique<RecordingBackend>([&](std::string what) { asked.push_back(std::move(what)); },
                                                        30000, 0, true));
    sound.CurrentVolume = 777;
    sound.MasterVolumeResumed();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(sound.CurrentVolume, 777u) << "not read again";
}

}  // namespace
}  // namespace sonaro::testing
