#pragma once
// Sounds through SDL_mixer: 44100 Hz stereo, one mixer channel per playing sound (more
// channels are allocated when all are busy), the clip's WAV bytes decoded once per clip.
// Opening fails on machines without a sound card; SdlMixerDevice::InstallOrNull then
// logs one line and the null device keeps the game's timing. SDL_AUDIODRIVER=dummy works.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerDevice : public AudioDevice {
  public:
    // None when audio cannot open (the reason is logged).
    static std::unique_ptr<SdlMixerDevice> Open();
    // Installs the mixer device, or the null device when it cannot open. True for the mixer.
    static bool InstallOrNull();
    ~SdlMixerDevice() override;

    const char* Name() const override { return "SDL_mixer"; }
    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;

    size_t CachedClips() const { return mChunks.size(); }

  private:
    SdlMixerDevice() = default;
    struct Chunk {
        std::weak_ptr<AudioClip> owner;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        Voice voice = kNoVoice;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int FreeChannel();
    int ChannelOf(Voice voice) const;
    void ReleaseDeadChunks();

    std::unordered_map<const AudioClip*, Chunk> mChunks;
    std::vector<Channel> mChannels;
};

}  // namespace engine
