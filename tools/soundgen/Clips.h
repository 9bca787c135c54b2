#pragma once
// The game's nine sound effects, rendered from code so the build needs no recorded audio.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Synth.h"

namespace soundgen {

// Clip names in sound-number order (3, 4, 5, 6, 11, 12, 13, 14, 15); each is also the file stem.
std::span<const std::string_view> ClipNames();

// The notes of the named clip before mixing; nullopt for a name we do not make.
std::optional<Score> ClipScore(std::string_view name);

// Mono samples in -1..1 at kSampleRate of the named clip; nullopt for a name we do not make.
std::optional<std::vector<float>> RenderClip(std::string_view name);

// Writes <name>.wav for every clip into dir (created if missing). On failure returns false and
// says why in error; files already written stay.
bool WriteClips(const std::filesystem::path& dir, std::string& error);

}  // namespace soundgen
