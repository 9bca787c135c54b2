#pragma once
// A sound player on a node: a clip, a volume and a loop flag; Play starts the clip from
// its beginning on the current audio device. Deactivating the node, disabling the source
// or removing it stops its sound.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
  public:
    float volume = 1.0f;  // 0..1, taken at Play and by SetVolume
    bool loop = false;    // taken at Play

    void SetClip(std::shared_ptr<AudioClip> clip) { mClip = std::move(clip); }
    const std::shared_ptr<AudioClip>& GetClip() const { return mClip; }

    // Restarts when already playing; without a clip nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float v);

    // Template fields: "clip" (an asset name), "volume", "loop".
    void Load(const nlohmann::json& data) override;
    void OnDisable() override;

    AudioSource() = default;
    // A copy for a new instance gets the settings, not the sound.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

  private:
    std::shared_ptr<AudioClip> mClip;
    AudioDevice::Voice mVoice = AudioDevice::kNoVoice;
    // The device the voice belongs to: a sound of a replaced device is not ours to ask.
    const AudioDevice* mDevice = nullptr;
};

}  // namespace engine
