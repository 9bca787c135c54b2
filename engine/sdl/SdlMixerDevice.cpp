/*
 * Plays clips on SDL_mixer channels and hands out voices to control them. Play finds or decodes
 * the clip's chunk, picks an idle channel, and records voice and chunk under that channel's
 * number; the other calls look the voice up there. Decoded chunks are cached by clip address with
 * a weak reference, so the cache keeps no clip alive. Dead entries are swept when a clip not in
 * the cache is asked for.
 */
#include "SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 256;

// Maps 0..1 to the mixer's 0..128, clamping first: 0.5 gives 64, and 1.7 gives 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio unavailable, sounds are silent: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("Audio unavailable, sounds are silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
    // The index in mChannels is the mixer's channel number, so the vector takes the size the mixer
    // reports.
    d->mChannels.resize(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)));
    return d;
}

bool SdlMixerDevice::InstallOrNull() {
    auto d = Open();
    bool ok = d != nullptr;
    AudioDevice::Install(std::move(d));
    return ok;
}

SdlMixerDevice::~SdlMixerDevice() {
    // All channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : mChunks) {
        Mix_FreeChunk(c.chunk);
    }
    mChunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Frees a chunk only when its clip is gone and no channel still plays it, so a sound outlives the
// last reference to its clip.
void SdlMixerDevice::ReleaseDeadChunks() {
    for (auto it = mChunks.begin(); it != mChunks.end();) {
        Mix_Chunk* chunk = it->second.chunk;
        bool busy = false;
        for (size_t ch = 0; ch < mChannels.size(); ++ch) {
            busy = busy || (mChannels[ch].chunk == chunk && Mix_Playing(static_cast<int>(ch)) != 0);
        }
        if (it->second.owner.expired() && !busy) {
            // Idle channels still remember their last chunk; clearing them leaves no pointer to
            // freed memory.
            for (Channel& c : mChannels) {
                if (c.chunk == chunk) {
                    c = {};
                }
            }
            Mix_FreeChunk(chunk);
            it = mChunks.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* SdlMixerDevice::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = mChunks.find(clip.get());
    // The address alone does not identify a clip, because a new one can be allocated where a dead
    // one was. A live entry may hold null, meaning that decoding failed before.
    if (it != mChunks.end() && !it->second.owner.expired()) {
        return it->second.chunk;
    }
    ReleaseDeadChunks();  // also drops a dead clip whose address the new one now has
    if (clip->data.empty() || clip->data.size() > static_cast<size_t>(INT32_MAX)) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(clip->data.data(), static_cast<int>(clip->data.size()));
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) {
        Log::Error("Clip cannot play: " + clip->Name() + ": " + Mix_GetError());
    }
    // A clip that fails is remembered too, so that it is not decoded again every time.
    mChunks[clip.get()] = {clip, chunk};
    return chunk;
}

// Returns the lowest idle channel, else doubles the pool and returns the first new one: with 16
// busy it grows to 32 and returns 16. With 256 busy it returns -1 and the sound is dropped.
int SdlMixerDevice::FreeChannel() {
    for (size_t ch = 0; ch < mChannels.size(); ++ch) {
        if (Mix_Playing(static_cast<int>(ch)) == 0) {
            return static_cast<int>(ch);
        }
    }
    if (mChannels.size() >= static_cast<size_t>(kMaxChannels)) {
        return -1;
    }
    int first = static_cast<int>(mChannels.size());
    mChannels.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)));
    return static_cast<int>(mChannels.size()) > first ? first : -1;
}

int SdlMixerDevice::ChannelOf(Voice voice) const {
    // Unused channels hold kNoVoice, so searching for it would match one of them.
    if (voice == kNoVoice) {
        return -1;
    }
    for (size_t ch = 0; ch < mChannels.size(); ++ch) {
        if (mChannels[ch].voice == voice) {
            return static_cast<int>(ch);
        }
    }
    return -1;
}

AudioDevice::Voice SdlMixerDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume,
                                        bool loop) {
    if (!clip) {
        return kNoVoice;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return kNoVoice;
    }
    int ch = FreeChannel();
    if (ch < 0) {
        return kNoVoice;
    }
    // The volume goes on before the sound starts, so no sample plays at the old one.
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        return kNoVoice;
    }
    Voice v = NewVoice();
    // Overwriting the entry detaches the voice that used this channel before; its later Stop or
    // SetVolume finds nothing.
    mChannels[static_cast<size_t>(ch)] = {v, chunk};
    return v;
}

void SdlMixerDevice::Stop(Voice voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        mChannels[static_cast<size_t>(ch)].voice = kNoVoice;
    }
}

bool SdlMixerDevice::IsPlaying(Voice voice) const {
    int ch = ChannelOf(voice);
    // A sound that ended by itself keeps its voice in the table until the channel is reused, so
    // the mixer has to be asked as well.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlMixerDevice::SetVolume(Voice voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) {
        Mix_Volume(ch, MixVolume(volume));
    }
}

}  // namespace engine
