#pragma once
// Plays the game's sound effects by number from a small pool of audio sources; silent
// while sound is switched off. The game has no music: the music operations do nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SoundType.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class AudioManager : public engine::BehaviourOf<AudioManager> {
  public:
    static AudioManager* Instance() { return _instance; }

    AudioManager() = default;
    AudioManager(const AudioManager& o);
    ~AudioManager() override;

    void Awake() override;
    void Update() override;

    // By the audio table's number; a number without a clip plays nothing.
    void PlaySound(int id);
    void PlaySound(SoundType id) { PlaySound(static_cast<int>(id)); }
    void PlayMusic(int /*id*/, bool /*loop*/) {}
    void StopMusic() {}

    std::shared_ptr<engine::AudioClip> GetAudioClip(int id);
    size_t UnusedCount() const { return unused_SoundAudioSourceList.size(); }
    size_t UsedCount() const { return used_SoundAudioSourceList.size(); }

    std::map<int, std::string> audioPathDict;
    std::map<int, std::shared_ptr<engine::AudioClip>> audioClipDict;
    std::vector<engine::AudioSource*> unused_SoundAudioSourceList;
    std::vector<engine::AudioSource*> used_SoundAudioSourceList;
    engine::AudioSource* musicAudioSource = nullptr;
    float musicVolume = 0.5f;
    float soundVolume = 1.0f;
    int poolCount = 5;

  private:
    engine::AudioSource* AddAudioSource();
    void UnusedToUsed(engine::AudioSource* s);
    void UsedToUnused(engine::AudioSource* s);

    static inline AudioManager* _instance = nullptr;
};
