#pragma once
// The game's fonts: the build's subsets of Noto Sans CJK, one file per Han form and weight
// in {streaming assets}/Fonts (tools/fontsubset writes them), else Debian's Noto Sans CJK
// collections themselves. The same family draws all six languages.
#include <string>

#include "engine/render/FontSet.h"

class GameFonts {
  public:
    // The subsets' names: <prefix>-{jp,sc,tc}-{regular,bold}.otf.
    static constexpr const char* kSubsetPrefix = "plonkit";

    // The subsets in `dir` (missing files left out).
    static engine::FontSet Shipped(const std::string& dir);
    // Debian's collections (fonts-noto-cjk); empty when they are not installed.
    static engine::FontSet System();
    // The shipped subsets when there are any, else the system's.
    static engine::FontSet Default();
};
