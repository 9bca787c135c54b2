// The sound pool of the real game on the null audio device, with the clips of the real
// bundles: silence while sound is off, sources made only for overlapping effects, at most
// five kept idle, and the clip cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"

namespace {

// The device and the manager are held as raw pointers: the device belongs to engine::AudioDevice
// after SetUp, the manager to the running scene. Neither may be used once TearDown has reset the
// harness.
class AudioPool : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        auto device = std::make_unique<engine::NullAudioDevice>();
        // The pointer is taken before the move leaves `device` empty. The device is installed
        // before the harness is built, so the game finds it from its first frame.
        mDevice = device.get();
        engine::AudioDevice::Install(std::move(device));
        mHarness = std::make_unique<GameHarness>();
        mAudio = AudioManager::Instance();
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_NE(mAudio, nullptr) << "the start scene carries the audio manager";
    }
    void TearDown() override {
        mHarness.reset();  // the sources go before their device
        engine::AudioDevice::Install(nullptr);
        engine::Log::SetEcho(true);
    }
    void Boot() {
        ASSERT_TRUE(mHarness->BootToGame());
        ASSERT_EQ(mAudio, AudioManager::Instance()) << "the same manager across the scene load";
        // Starting from an empty pool lets the tests check absolute counts of used and idle
        // sources.
        ASSERT_EQ(mAudio->UsedCount() + mAudio->UnusedCount(), 0u) << "nothing has played yet";
        mPlayedAtStart = mDevice->Played().size();
    }
    // Sound sources on the manager's node, the music source left out.
    int Sources() const {
        // Idle sources stay on the node as components, so this counts them along with the playing
        // ones; only a destroyed source lowers the number. The cast gives null for components of
        // other types, which then add 0.
        int n = 0;
        engine::Node* node = mAudio->GetNode();
        for (size_t i = 0; i < node->ComponentCount(); ++i) {
            auto* s = dynamic_cast<engine::AudioSource*>(node->ComponentAt(i));
            n += s != nullptr && s != mAudio->musicAudioSource ? 1 : 0;
        }
        return n;
    }
    // Counts the plays since the baseline, so the device's list must not be cleared between the
    // two.
    size_t Played() const { return mDevice->Played().size() - mPlayedAtStart; }
    // The condition is the pool's own used count, so a source counts until the pool has taken it
    // back. It gives up after 180 frames and holds at once when nothing was played.
    bool WaitUntilSilent() {
        return mHarness->StepUntil([this] { return mAudio->UsedCount() == 0; }, 60 * 3);
    }

    engine::NullAudioDevice* mDevice = nullptr;
    std::unique_ptr<GameHarness> mHarness;
    AudioManager* mAudio = nullptr;
    size_t mPlayedAtStart = 0;
};

// The cache test compares the cached numbers with exactly this list, so a new sound in the game
// has to be added here too.
const SoundType kAllSounds[] = {SoundType::Button,    SoundType::GameOver,   SoundType::Trophy,
                                SoundType::Fireworks, SoundType::Merge,      SoundType::Bubble,
                                SoundType::PropUse,   SoundType::PropCharge, SoundType::PropRing};

TEST_F(AudioPool, SoundSwitchedOffCreatesNoSourceAndPlaysNothing) {
    Boot();
    RuntimeParam::GetInstance().SetCloseSound(true);
    for (SoundType id : kAllSounds) {
        mAudio->PlaySound(id);
    }
    // One frame passes, so a source or a play put off to the next frame would show up as well.
    mHarness->Step();
    EXPECT_EQ(Played(), 0u);
    EXPECT_EQ(Sources(), 0);
    EXPECT_EQ(mAudio->UsedCount() + mAudio->UnusedCount(), 0u);
    EXPECT_EQ(mDevice->PlayingCount(), 0);

    RuntimeParam::GetInstance().SetCloseSound(false);
    mAudio->PlaySound(SoundType::Button);
    EXPECT_EQ(Played(), 1u) << "switched on again, it plays";
}

TEST_F(AudioPool, ThreeInOneFrameUseThreeSourcesThatAllStayIdle) {
    Boot();
    mAudio->soundVolume = 0.5f;
    // No frame runs between the three calls, so no source can come back to the pool and each
    // effect needs its own.
    mAudio->PlaySound(SoundType::Button);
    mAudio->PlaySound(SoundType::Merge);
    mAudio->PlaySound(SoundType::Bubble);
    EXPECT_EQ(Sources(), 3);
    EXPECT_EQ(mAudio->UsedCount(), 3u);
    EXPECT_EQ(mDevice->PlayingCount(), 3);
    for (auto voice : mDevice->PlayingVoices()) {
        EXPECT_FLOAT_EQ(mDevice->VolumeOf(voice), 0.5f) << "a new source takes the sound volume";
    }
    // This compares the whole list, not the part after mPlayedAtStart, so it also demands that
    // booting played nothing. The order is that of the calls.
    EXPECT_EQ(
        mDevice->Played(),
        (std::vector<std::string>{"audio_UI_Other_01", "audio_UI_Synthesis_01", "audio_bubble"}));

    // The three sources move from used to idle and none is destroyed, as three is under the limit
    // of five.
    ASSERT_TRUE(WaitUntilSilent());
    EXPECT_EQ(mAudio->UnusedCount(), 3u);
    EXPECT_EQ(Sources(), 3);

    // The warm pool serves the next three without a new source.
    for (SoundType id : {SoundType::GameOver, SoundType::Trophy, SoundType::Fireworks}) {
        mAudio->PlaySound(id);
    }
    // Still three sources with none idle: each play took one from the pool instead of adding a
    // fourth.
    EXPECT_EQ(Sources(), 3);
    EXPECT_EQ(mAudio->UnusedCount(), 0u);
    EXPECT_EQ(mDevice->PlayingCount(), 3);
}

TEST_F(AudioPool, SevenOverlappingLeaveFiveIdleAndTwoDestroyed) {
    Boot();
    // A long clip first, then one a frame: all seven overlap.
    for (int i = 0; i < 7; ++i) {
        // The first source has to outlast the six frames that follow, hence the longer clip; if it
        // ended early, its source would be used again and the count would stay below seven.
        mAudio->PlaySound(i == 0 ? SoundType::Trophy : SoundType::GameOver);
        mHarness->Step();
    }
    EXPECT_EQ(Sources(), 7);
    EXPECT_EQ(mAudio->UsedCount(), 7u);
    ASSERT_TRUE(WaitUntilSilent());
    // All seven come back, but the pool keeps five, so 7 - 5 = 2 are destroyed.
    EXPECT_EQ(mAudio->UnusedCount(), 5u);
    EXPECT_EQ(Sources(), 5) << "two sources are gone";
    EXPECT_EQ(Played(), 7u);
}

TEST_F(AudioPool, TheClipCacheHoldsTheNineClipsAndOtherNumbersPlayNothing) {
    Boot();
    // The range runs past the sounds' numbers on both sides. Each number is asked for twice, so
    // the second call meets a clip that is already cached, and the wait keeps numbers from
    // overlapping each other.
    for (int id = -1; id <= 20; ++id) {
        mAudio->PlaySound(id);
        mAudio->PlaySound(id);
        ASSERT_TRUE(WaitUntilSilent());
    }
    std::set<int> cached;
    for (const auto& [id, clip] : mAudio->audioClipDict) {
        cached.insert(id);
        // The cached clip must be the very asset the facade gives for that path. at() throws for a
        // number without a path, which also fails the test.
        EXPECT_EQ(clip,
                  mHarness->Facade()->LoadAsset<engine::AudioClip>(mAudio->audioPathDict.at(id)));
    }
    std::set<int> numbers;
    for (SoundType id : kAllSounds) {
        numbers.insert(static_cast<int>(id));
    }
    EXPECT_EQ(cached, numbers) << "every sound has its clip, and no other number";
    EXPECT_EQ(Played(), 18u) << "each of the nine numbers twice, nothing for the rest";
    // At most two plays overlap, the pair for one number, so later pairs reuse the same two
    // sources.
    EXPECT_LE(Sources(), 2);
}

TEST_F(AudioPool, AClipAskedForBeforeItsBundleIsInPlaysLaterOnce) {
    mHarness->Step();  // the logos: the sound bundles come in the second phase
    // Boot() is not used here, because it would load the bundles first; the baseline is therefore
    // taken by hand.
    mPlayedAtStart = mDevice->Played().size();
    mAudio->PlaySound(SoundType::Merge);
    EXPECT_EQ(Played(), 0u);
    EXPECT_TRUE(mAudio->audioClipDict.empty()) << "a missing clip is not kept";
    EXPECT_EQ(Sources(), 0);
    // The harness is booted directly, which leaves the baseline alone. The count of 1 below thus
    // covers the early request too: it was dropped, not kept back and played after loading.
    ASSERT_TRUE(mHarness->BootToGame());
    mAudio->PlaySound(SoundType::Merge);
    EXPECT_EQ(Played(), 1u);
    EXPECT_EQ(mDevice->Played().back(), "audio_UI_Synthesis_01");
}

}  // namespace
