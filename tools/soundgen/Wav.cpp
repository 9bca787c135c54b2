/*
 * Scales float samples to 16-bit integers and lays such integers out as a RIFF/WAVE byte image in
 * memory. EncodeWav appends its fields strictly in file order; the Put helpers split values by
 * shifting, so the low byte comes first whatever the host's byte order.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xFFFFu));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

// The char[5] reference admits a four-letter literal with its terminating zero, which is not
// copied.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::int16_t> ToPcm16(std::span<const float> samples) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples) {
        // NaN is tested first because std::clamp would pass it on to lround.
        const double v = std::isnan(s) ? 0.0 : std::clamp(static_cast<double>(s), -1.0, 1.0);
        pcm.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0)));
    }
    return pcm;
}

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::vector<std::uint8_t> out;
    out.reserve(kWavHeaderBytes + dataBytes);
    PutTag(out, "RIFF");
    // 4 for "WAVE", 24 for the format chunk, 8 for the data chunk's header: three samples (6
    // bytes) give 42.
    PutU32(out, 36u + dataBytes);  // everything after this field
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16u);  // size of the PCM format block
    PutU16(out, 1u);   // PCM
    PutU16(out, kChannels);
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * kBlockAlign);  // bytes per second
    PutU16(out, kBlockAlign);
    PutU16(out, kBitsPerSample);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : samples) {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

}  // namespace soundgen
