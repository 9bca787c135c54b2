#pragma once
// Where sounds go: a pluggable device. The engine starts with the null device (headless
// runs and tests); the window backend installs its SDL_mixer device when audio opens.
// Main thread only.
#include <cstdint>
#include <memory>

#include "engine/scene/Asset.h"

namespace engine {

class AudioDevice {
  public:
    // A playing sound; 0 is none. A voice that has ended stays invalid for good (a new
    // sound never reuses a handle), so a source can ask about its own sound only.
    using Voice = uint64_t;
    static constexpr Voice kNoVoice = 0;

    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;

    // Starts `clip` from its beginning; kNoVoice when it cannot play.
    virtual Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    // 0..1.
    virtual void SetVolume(Voice voice, float volume) = 0;

    // Handles are unique across devices for the whole run.
    static Voice NewVoice();

    // The device sounds play on now (the null device until another is installed).
    static AudioDevice& Current();
    // Takes over `device`; none puts the null device back. Sounds of the old device stop.
    static void Install(std::unique_ptr<AudioDevice> device);
};

}  // namespace engine
