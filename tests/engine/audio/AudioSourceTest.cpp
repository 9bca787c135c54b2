// Audio sources on the null device: how long a sound counts as playing, stopping, and
// what ends a source's sound.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->SetName(name);
    c->length = seconds;
    return c;
}

// Gives each test a fresh world with one root node and a null device whose records the test can
// read. Code under test sees the device only through the installed global, while the tests look at
// it through mDevice.
class AudioSourceTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto d = std::make_unique<NullAudioDevice>();
        // Taken before the move, because the unique_ptr is empty once Install has the device.
        mDevice = d.get();
        AudioDevice::Install(std::move(d));
        mNode = World::Get().CreateRoot("Audio");
    }
    void TearDown() override {
        EngineTest::TearDown();  // the world (and its sources) go before the device
        AudioDevice::Install(nullptr);
    }
    // Adds one more source to the shared node on each call, so several sources can sit side by
    // side. The clip's name is what the device's Played() list later shows.
    AudioSource* Source(float seconds, const std::string& name = "clip") {
        auto* s = mNode->AddComponent<AudioSource>();
        s->SetClip(Clip(name, seconds));
        return s;
    }
    // Not owned: it is valid only while the device from SetUp stays installed.
    NullAudioDevice* mDevice = nullptr;
    Node* mNode = nullptr;
};

// The expected counts fit a frame of 1/60 s. A 0.5 s clip lasts 30 frames, so frame 29 is the last
// that still plays. A 0.02 s clip covers 1.2 frames, so it plays after frame 1 and is over after
// frame 2.
struct LengthCase {
    const char* name;
    float seconds;
    int lastPlayingFrame;  // frames after Play at which it still plays
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.seconds << " s clip: still plays " << c.lastPlayingFrame << " frames after Play";
}

class AudioSourceLength : public AudioSourceTest,
                          public ::testing::WithParamInterface<LengthCase> {};

// Checks both sides of the end: still playing on the last frame given by the case, silent exactly
// one frame later.
TEST_P(AudioSourceLength, PlaysForTheClipsLengthOfFrameTime) {
    AudioSource* s = Source(GetParam().seconds);
    s->Play();
    EXPECT_TRUE(s->IsPlaying()) << "at once";
    Frames(GetParam().lastPlayingFrame);
    EXPECT_TRUE(s->IsPlaying()) << "after " << GetParam().lastPlayingFrame << " frames";
    Frames(1);
    EXPECT_FALSE(s->IsPlaying()) << "one frame later";
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceLength,
                         ::testing::Values(LengthCase{"HalfSecond", 0.5f, 29},
                                           LengthCase{"OneFrameAndABit", 0.02f, 1},
                                           LengthCase{"TwoSeconds", 2.0f, 119}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AudioSourceTest, PausedTimeStillRunsTheSoundOut) {
    AudioSource* s = Source(0.5f);
    s->Play();
    Time::SetTimeScale(0.0f);  // paused game: the sound is real time
    // One frame more than the 30 that the clip needs, all of them with the time scale at zero.
    Frames(31);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndPlayRestartsFromTheBeginning) {
    AudioSource* s = Source(0.5f);
    s->Play();
    Frames(20);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    // By now 20 + 29 = 49 frames have passed since the first Play, more than the clip's 30, so
    // only a fresh start can still be playing.
    Frames(29);
    EXPECT_TRUE(s->IsPlaying()) << "the clip's whole length again";
    s->Play();  // restart while playing
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(mDevice->PlayingCount(), 1) << "a restart does not leave the old sound playing";
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource* s = Source(0.1f);
    s->loop = true;
    s->Play();
    // 600 frames are about 10 s, some hundred times the clip's 0.1 s.
    Frames(600);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    auto* s = mNode->AddComponent<AudioSource>();
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    // An empty list shows that the device was never given a sound, not merely that one ended
    // quickly.
    EXPECT_TRUE(mDevice->Played().empty());
}

TEST_F(AudioSourceTest, SourcesStartedTogetherPlayTogether) {
    AudioSource* a = Source(0.5f, "a");
    AudioSource* b = Source(0.5f, "b");
    AudioSource* c = Source(1.0f, "c");
    a->Play();
    b->Play();
    c->Play();
    EXPECT_EQ(mDevice->PlayingCount(), 3);
    // Frame 40 lies between the ends of the short clips (frame 30) and of the long one (frame 60).
    Frames(40);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_TRUE(c->IsPlaying());
    // Played() still names sounds that have ended, in the order in which they were started.
    EXPECT_EQ(mDevice->Played(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AudioSourceTest, VolumeGoesToTheDeviceClamped) {
    AudioSource* s = Source(1.0f);
    s->volume = 0.25f;
    s->Play();
    auto voices = mDevice->PlayingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(mDevice->VolumeOf(voices[0]), 0.25f);
    s->SetVolume(0.75f);
    EXPECT_FLOAT_EQ(mDevice->VolumeOf(voices[0]), 0.75f) << "a change reaches the playing sound";
    s->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(mDevice->VolumeOf(voices[0]), 1.0f);
    // Written to the field and not through SetVolume, so the following Play has to clamp the value
    // itself.
    s->volume = -1.0f;
    s->Play();
    // The voice is looked up again because the restart ended the one held in voices[0].
    EXPECT_FLOAT_EQ(mDevice->VolumeOf(mDevice->PlayingVoices()[0]), 0.0f);
}

TEST_F(AudioSourceTest, DeactivatingDisablingOrRemovingStopsTheSound) {
    AudioSource* a = Source(5.0f, "a");
    AudioSource* b = Source(5.0f, "b");
    Node* child = mNode->CreateChild("child");
    auto* c = child->AddComponent<AudioSource>();
    c->SetClip(Clip("c", 5.0f));
    a->Play();
    b->Play();
    c->Play();
    // Stops the test here if a sound did not start, as the checks below would then pass for the
    // wrong reason. No frames run in this test, so no sound can end by its length.
    ASSERT_EQ(mDevice->PlayingCount(), 3);
    child->SetActive(false);
    EXPECT_FALSE(c->IsPlaying());
    b->SetEnabled(false);
    EXPECT_FALSE(b->IsPlaying());
    mNode->RemoveComponent(a);
    // Asked of the device, since the removed component may no longer be used.
    EXPECT_EQ(mDevice->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotTheSound) {
    AudioSource* s = Source(5.0f);
    s->volume = 0.3f;
    s->loop = true;
    s->Play();
    auto copy = s->Clone();
    // Points into the object that copy owns, so it must not be used after the reset below.
    auto* cs = dynamic_cast<AudioSource*>(copy.get());
    ASSERT_NE(cs, nullptr);
    EXPECT_FALSE(cs->IsPlaying());
    EXPECT_FLOAT_EQ(cs->volume, 0.3f);
    EXPECT_TRUE(cs->loop);
    EXPECT_EQ(cs->GetClip(), s->GetClip());
    copy.reset();
    EXPECT_TRUE(s->IsPlaying()) << "the copy's end does not stop the original";
}

TEST_F(AudioSourceTest, ASoundOfAReplacedDeviceIsNotPlaying) {
    AudioSource* s = Source(5.0f);
    s->Play();
    AudioDevice::Install(std::make_unique<NullAudioDevice>());
    // The old device was given up by the Install above, so the pointer to it is dropped.
    mDevice = nullptr;
    EXPECT_FALSE(s->IsPlaying());
    // The same source must be able to start again, now on the new device.
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

}  // namespace
}  // namespace engine
