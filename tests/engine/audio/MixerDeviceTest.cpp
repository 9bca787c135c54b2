// The SDL_mixer device on SDL's dummy audio driver, which plays in real time without a
// sound card.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlMixerDevice.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

// A mono 16-bit PCM WAV of a quiet tone.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    const int rate = 22050;
    const int n = static_cast<int>(seconds * rate);
    // 44 bytes of header, then two bytes for each sample. For 0.05 s, n is 1102 (1102.5 cut down),
    // which makes 2248 bytes in all.
    std::vector<uint8_t> w(44 + static_cast<size_t>(n) * 2);
    // WAV numbers are little-endian. Shifting out one byte at a time gives that order on any host.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            w[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    auto put16 = [&](size_t at, uint16_t v) {
        w[at] = static_cast<uint8_t>(v);
        w[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    std::memcpy(&w[0], "RIFF", 4);
    // The RIFF size leaves out the tag and the size field itself, hence the 8 bytes less.
    put32(4, static_cast<uint32_t>(w.size() - 8));
    // Two tags in one copy: the form type WAVE, then the chunk name "fmt " with its trailing
    // blank.
    std::memcpy(&w[8], "WAVEfmt ", 8);
    // The format chunk: 16 bytes long, PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame, bits per sample. Bytes per second and per frame must change too if the
    // channels or the sample width do.
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&w[36], "data", 4);
    put32(40, static_cast<uint32_t>(n * 2));
    for (int i = 0; i < n; ++i) {
        // A square wave that flips every 25 samples, so one period is 50 samples and the tone
        // 22050 / 50 = 441 Hz. The cast keeps the two's complement bits: -800 becomes 0xFCE0.
        put16(44 + static_cast<size_t>(i) * 2,
              static_cast<uint16_t>((i / 25) % 2 == 0 ? 800 : -800));
    }
    auto c = std::make_shared<AudioClip>();
    c->SetName(name);
    c->data = std::move(w);
    c->length = seconds;
    return c;
}

class MixerDeviceTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before any device opens, as SDL reads the variable when audio starts. Setting it for
        // each test also undoes the bad driver name that the last test leaves behind.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioDevice::Install(nullptr);
    }
    // Waits (real time) until `voice` has stopped; false when it still plays after `ms`.
    static bool WaitUntilStopped(const AudioDevice& d, AudioDevice::Voice voice, int ms) {
        // Polls every 10 ms, so a sound that ends early does not cost the whole timeout.
        for (int t = 0; t < ms; t += 10) {
            if (!d.IsPlaying(voice)) {
                return true;
            }
            SDL_Delay(10);
        }
        // A last look, for a sound that ended during the final delay.
        return !d.IsPlaying(voice);
    }
};

TEST_F(MixerDeviceTest, PlaysStopsAndEndsBySelf) {
    auto device = SdlMixerDevice::Open();
    ASSERT_NE(device, nullptr) << "the dummy driver should always open";
    auto longClip = Tone("long", 2.0f);
    auto shortClip = Tone("short", 0.05f);
    AudioDevice::Voice a = device->Play(longClip, 0.5f, false);
    AudioDevice::Voice b = device->Play(shortClip, 1.0f, false);
    ASSERT_NE(a, AudioDevice::kNoVoice);
    ASSERT_NE(b, AudioDevice::kNoVoice);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->IsPlaying(a));
    // The limit is far above the clip's 50 ms to allow for a slow machine; usually the wait is
    // short.
    EXPECT_TRUE(WaitUntilStopped(*device, b, 2000)) << "a 50 ms clip should end by itself";
    EXPECT_TRUE(device->IsPlaying(a));
    device->Stop(a);
    EXPECT_FALSE(device->IsPlaying(a));
    // The channel is reused, the old handle stays dead.
    AudioDevice::Voice c = device->Play(longClip, 1.0f, true);
    EXPECT_TRUE(device->IsPlaying(c));
    EXPECT_FALSE(device->IsPlaying(a));
    // Three plays of two clips leave two entries, so the second play of the long clip added none.
    EXPECT_EQ(device->CachedClips(), 2u) << "each clip is decoded once";
}

TEST_F(MixerDeviceTest, ManyOverlappingSoundsGetMoreChannels) {
    auto device = SdlMixerDevice::Open();
    ASSERT_NE(device, nullptr);
    auto clip = Tone("tone", 2.0f);
    std::vector<AudioDevice::Voice> voices;
    // 40 sounds are well above the 8 channels that SDL_mixer starts with. Each lasts 2 s, so the
    // early ones should still play when the loop below asks.
    for (int i = 0; i < 40; ++i) {
        voices.push_back(device->Play(clip, 0.1f, false));
    }
    for (AudioDevice::Voice v : voices) {
        EXPECT_TRUE(device->IsPlaying(v));
    }
}

TEST_F(MixerDeviceTest, ABrokenClipPlaysNothingAndIsLoggedOnce) {
    auto device = SdlMixerDevice::Open();
    ASSERT_NE(device, nullptr);
    auto broken = std::make_shared<AudioClip>();
    broken->SetName("broken");
    // Only the RIFF tag and three more bytes, too short to hold even the WAV header.
    broken->data = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_EQ(device->Play(broken, 1.0f, false), AudioDevice::kNoVoice);
    // The second try must fail as the first did, but without adding a log line; the count below
    // checks that.
    EXPECT_EQ(device->Play(broken, 1.0f, false), AudioDevice::kNoVoice);
    int lines = 0;
    for (const LogLine& l : Log::Captured()) {
        lines += l.text.find("Clip cannot play: broken") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(MixerDeviceTest, SourcesPlayThroughTheInstalledMixer) {
    // True means that the mixer itself was installed; the fallback to the null device returns
    // false.
    ASSERT_TRUE(SdlMixerDevice::InstallOrNull());
    EXPECT_STREQ(AudioDevice::Current().Name(), "SDL_mixer");
    Node* n = World::Get().CreateRoot("Audio");
    auto* s = n->AddComponent<AudioSource>();
    s->SetClip(Tone("tone", 2.0f));
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(MixerDeviceTest, NoAudioFallsBackToTheNullDeviceWithOneLine) {
    // Replaces the dummy driver from SetUp with a name SDL does not know, so opening audio must
    // fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(SdlMixerDevice::InstallOrNull());
    EXPECT_STREQ(AudioDevice::Current().Name(), "null");
    // Counts every captured line, so any additional message on this path fails the test.
    EXPECT_EQ(Log::Captured().size(), 1u);
    EXPECT_TRUE(Log::CapturedContains("Audio unavailable"));
}

}  // namespace
}  // namespace engine
