#pragma once
// A device that plays nothing but keeps time as if it did: a sound counts as playing for
// its clip's length of unscaled frame time (Time::UnscaledElapsed, advanced by the frame
// loop), or until stopped when it loops. Headless runs and tests stay deterministic.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
  public:
    const char* Name() const override { return "null"; }
    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;

    // Names of the clips started so far, in order (tests).
    const std::vector<std::string>& Played() const { return mPlayed; }
    // Voices playing now, oldest first.
    std::vector<Voice> PlayingVoices() const;
    int PlayingCount() const { return static_cast<int>(PlayingVoices().size()); }
    float VolumeOf(Voice voice) const;

  private:
    struct Sound {
        Voice voice = kNoVoice;
        double start = 0.0;
        float length = 0.0f;
        float volume = 1.0f;
        bool loop = false;
    };
    const Sound* Find(Voice voice) const;
    bool Alive(const Sound& s) const;

    std::vector<Sound> mSounds;  // started and not yet found ended
    std::vector<std::string> mPlayed;
};

}  // namespace engine
