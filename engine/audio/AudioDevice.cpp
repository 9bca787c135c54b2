/*
 * Keeps the current device in a static slot that is never empty, because Install puts a null
 * device in place of an empty pointer.
 */
#include "AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"

namespace engine {
namespace {

std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}

}  // namespace

AudioDevice::Voice AudioDevice::NewVoice() {
    static Voice next = 0;
    // Counts up first, so handles start at 1.
    return ++next;
}

AudioDevice& AudioDevice::Current() {
    return *Slot();
}

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    Slot() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

}  // namespace engine
