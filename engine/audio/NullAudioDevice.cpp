/*
 * Imitates playback without sound by keeping a list of started clips and comparing their lengths
 * with the clock. No step ends a sound: each query works out whether it is still alive, and the
 * next Play removes those that are not.
 */
#include "NullAudioDevice.h"

#include <algorithm>

#include "engine/base/Time.h"

namespace engine {

NullAudioDevice::Voice NullAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume,
                                             bool loop) {
    if (!clip) {
        return kNoVoice;
    }
    // Forget sounds that have run out, so the list stays as long as what plays.
    mSounds.erase(std::remove_if(mSounds.begin(), mSounds.end(),
                                 [this](const Sound& s) { return !Alive(s); }),
                  mSounds.end());
    Sound s;
    s.voice = NewVoice();
    // Unscaled, so changing the game's time scale does not stretch a sound.
    s.start = Time::UnscaledElapsed();
    s.length = clip->length;
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    s.loop = loop;
    mSounds.push_back(s);
    // Stop leaves this list of names alone, so it also covers sounds that have ended.
    mPlayed.push_back(clip->Name());
    return s.voice;
}

void NullAudioDevice::Stop(Voice voice) {
    mSounds.erase(std::remove_if(mSounds.begin(), mSounds.end(),
                                 [voice](const Sound& s) { return s.voice == voice; }),
                  mSounds.end());
}

bool NullAudioDevice::Alive(const Sound& s) const {
    // A 2 s clip started at 10 s is alive at 11.9 s and over at 12 s; a looping one lasts until
    // Stop.
    return s.loop || Time::UnscaledElapsed() - s.start < static_cast<double>(s.length);
}

// The pointer goes into mSounds, so it holds only until the next Play or Stop.
const NullAudioDevice::Sound* NullAudioDevice::Find(Voice voice) const {
    for (const Sound& s : mSounds) {
        if (s.voice == voice) {
            return &s;
        }
    }
    return nullptr;
}

bool NullAudioDevice::IsPlaying(Voice voice) const {
    const Sound* s = Find(voice);
    return s != nullptr && Alive(*s);
}

void NullAudioDevice::SetVolume(Voice voice, float volume) {
    for (Sound& s : mSounds) {
        if (s.voice == voice) {
            s.volume = std::clamp(volume, 0.0f, 1.0f);
        }
    }
}

std::vector<AudioDevice::Voice> NullAudioDevice::PlayingVoices() const {
    std::vector<Voice> out;
    for (const Sound& s : mSounds) {
        if (Alive(s)) {
            out.push_back(s.voice);
        }
    }
    return out;
}

// A sound that has run out still reports its volume until the next Play removes it; an unknown
// voice gives 0.
float NullAudioDevice::VolumeOf(Voice voice) const {
    const Sound* s = Find(voice);
    return s != nullptr ? s->volume : 0.0f;
}

}  // namespace engine
