/*
 * Links a node to one voice at a time on the current device. Play records the voice together with
 * its device, and later calls use the voice only while that device is still current.
 */
#include "AudioSource.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/JsonRead.h"

namespace engine {

// The voice is left at none; otherwise destroying the copy would stop the original's sound.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o), volume(o.volume), loop(o.loop), mClip(o.mClip) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::Play() {
    Stop();
    if (!mClip) {
        return;
    }
    AudioDevice& device = AudioDevice::Current();
    mVoice = device.Play(mClip, std::clamp(volume, 0.0f, 1.0f), loop);
    mDevice = mVoice != AudioDevice::kNoVoice ? &device : nullptr;
}

void AudioSource::Stop() {
    // mDevice is only compared, not followed, as Install may have destroyed that device.
    if (mVoice != AudioDevice::kNoVoice && mDevice == &AudioDevice::Current()) {
        AudioDevice::Current().Stop(mVoice);
    }
    mVoice = AudioDevice::kNoVoice;
    mDevice = nullptr;
}

bool AudioSource::IsPlaying() const {
    return mVoice != AudioDevice::kNoVoice && mDevice == &AudioDevice::Current() &&
           AudioDevice::Current().IsPlaying(mVoice);
}

void AudioSource::SetVolume(float v) {
    // The field keeps the raw value and only the device gets the clamped one: 1.5 is stored but
    // plays at 1.
    volume = v;
    if (IsPlaying()) {
        AudioDevice::Current().SetVolume(mVoice, std::clamp(v, 0.0f, 1.0f));
    }
}

void AudioSource::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::Float(data, "volume", volume);
    json_read::Bool(data, "loop", loop);
    std::string name;
    json_read::String(data, "clip", name);
    if (!name.empty()) {
        mClip = Assets::Find<AudioClip>(name);
        // The error is only logged; Play then does nothing.
        if (!mClip) {
            Log::Error("Missing clip: " + name);
        }
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
