#pragma once
// RIFF WAV writing: 16-bit PCM, mono, with the classic 44-byte header.
#include <cstdint>
#include <span>
#include <vector>

namespace soundgen {

inline constexpr std::size_t kWavHeaderBytes = 44;

// -1..1 to 16-bit with rounding; out-of-range and NaN inputs are clamped (NaN to 0).
std::vector<std::int16_t> ToPcm16(std::span<const float> samples);

// The whole file: header followed by little-endian samples.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate);

}  // namespace soundgen
