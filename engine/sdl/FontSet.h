#pragma once
// Which font file (and face inside it) draws which language. Han characters differ between
// Japanese, Simplified and Traditional Chinese, so each has its own face; every other
// language takes the default face (Noto Sans CJK covers Latin and Cyrillic too).
#include <string>

#include "engine/render/FontLanguage.h"

namespace engine {

struct FontFace {
    std::string path;  // empty: none
    long index = 0;    // face inside a collection (.ttc)
};

// A regular and a bold face; without a bold file the regular one is emboldened.
struct FontPair {
    FontFace regular;
    FontFace bold;
};

class FontSet {
  public:
    void Set(FontLanguage::Script script, FontPair faces);
    // The faces for a script: its own, else the default (Other), else any that is set.
    const FontPair& For(FontLanguage::Script script) const;
    bool Empty() const;

    // The build's subsets: plonkit-{jp,sc,tc}-{regular,bold}.otf in `dir`; missing files are
    // left out. The default face is the Japanese one (any face would do).
    static FontSet FromFolder(const std::string& dir);
    // Debian's Noto Sans CJK collections (faces 0 JP, 2 SC, 3 TC).
    static FontSet System();
    // The shipped fonts ({streaming assets}/Fonts) when there are any, else the system's.
    static FontSet Default();

  private:
    FontPair mFaces[4];  // by FontLanguage::Script
};

}  // namespace engine
