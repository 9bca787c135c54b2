/*
 * Plays sounds by numeric id through a pool of audio sources on the manager's own node. PlaySound
 * takes an idle source or adds one, and Update returns stopped ones to the idle list, so a pooled
 * source is in exactly one of the two lists. The music source is in neither. Awake fills the id
 * table and must run before any sound is asked for.
 */
#include "AudioManager.h"

#include <algorithm>

#include "core/Seams.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "record/RuntimeParam.h"

// Only the settings are copied. Source pointers belong to the original's node, so the copy gets
// its own in Awake.
AudioManager::AudioManager(const AudioManager& o)
    : engine::BehaviourOf<AudioManager>(o),
      musicVolume(o.musicVolume),
      soundVolume(o.soundVolume),
      poolCount(o.poolCount) {}

AudioManager::~AudioManager() {
    // A manager that woke later may have taken the slot; destroying an older one must not clear
    // it.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void AudioManager::Awake() {
    _instance = this;
    engine::World::Get().DontDestroyOnLoad(GetNode());
    auto id = [](SoundType t) { return static_cast<int>(t); };
    audioPathDict = {{id(SoundType::Button), "audio_UI_Other_01"},
                     {id(SoundType::GameOver), "audio_UI_death_01"},
                     {id(SoundType::Trophy), "audio_UI_trophy_01"},
                     {id(SoundType::Fireworks), "audio_UI_Fireworks_01"},
                     {id(SoundType::Merge), "audio_UI_Synthesis_01"},
                     {id(SoundType::Bubble), "audio_bubble"},
                     {id(SoundType::PropUse), "combo_cleanup"},
                     {id(SoundType::PropCharge), "combo_hit_1"},
                     {id(SoundType::PropRing), "combo_hit_bonus"}};
    musicAudioSource = GetNode()->AddComponent<engine::AudioSource>();
    unused_SoundAudioSourceList.clear();
    used_SoundAudioSourceList.clear();
    audioClipDict.clear();
}

std::shared_ptr<engine::AudioClip> AudioManager::GetAudioClip(int id) {
    if (auto it = audioClipDict.find(id); it != audioClipDict.end()) {
        return it->second;
    }
    auto path = audioPathDict.find(id);
    if (path == audioPathDict.end()) {
        return nullptr;
    }
    auto clip = seams::Assets().LoadAsset<engine::AudioClip>(path->second);
    // Only a found clip is cached, so a sound requested before its bundle is installed is looked
    // up again next time.
    if (clip) {
        audioClipDict[id] = clip;
    }
    return clip;
}

engine::AudioSource* AudioManager::AddAudioSource() {
    return GetNode()->AddComponent<engine::AudioSource>();
}

// The source must be in the idle list: erasing at the end iterator is undefined.
void AudioManager::UnusedToUsed(engine::AudioSource* s) {
    unused_SoundAudioSourceList.erase(
        std::find(unused_SoundAudioSourceList.begin(), unused_SoundAudioSourceList.end(), s));
    used_SoundAudioSourceList.push_back(s);
}

void AudioManager::UsedToUnused(engine::AudioSource* s) {
    used_SoundAudioSourceList.erase(
        std::find(used_SoundAudioSourceList.begin(), used_SoundAudioSourceList.end(), s));
    // The limit counts idle sources, not playing ones. With a poolCount of 3 and three already
    // idle, a fourth that stops is removed from the node.
    if (static_cast<int>(unused_SoundAudioSourceList.size()) < poolCount) {
        unused_SoundAudioSourceList.push_back(s);
    } else {
        GetNode()->RemoveComponent(s);
    }
}

void AudioManager::PlaySound(int id) {
    if (RuntimeParam::GetInstance().CloseSound()) {
        return;
    }
    auto clip = GetAudioClip(id);
    if (!clip) {
        return;  // a missing clip plays nothing (logged where the bundle failed)
    }
    engine::AudioSource* source;
    if (!unused_SoundAudioSourceList.empty()) {
        source = unused_SoundAudioSourceList.front();
        UnusedToUsed(source);
        source->SetClip(clip);
    } else {
        source = AddAudioSource();
        used_SoundAudioSourceList.push_back(source);
        source->SetClip(clip);
        source->volume = soundVolume;
        // A looping source would not stop by itself, and Update would never get it back.
        source->loop = false;
    }
    source->Play();
}

void AudioManager::Update() {
    // Sources that have stopped go back to the pool (or away when it is full).
    for (size_t i = used_SoundAudioSourceList.size(); i-- > 0;) {
        // Walking backwards keeps the index valid while entries are erased. With A, B, C and B
        // stopped, erasing index 1 moves only C, which was already checked, and A comes next.
        engine::AudioSource* s = used_SoundAudioSourceList[i];
        if (!s->IsPlaying()) {
            UsedToUnused(s);
        }
    }
}
