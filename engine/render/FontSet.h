#pragma once
// Which font file (and face inside it) draws which language. Han characters differ between
// Japanese, Simplified and Traditional Chinese, so each has its own face; every other
// language takes the default face. The game says which files these are.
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

// Face indexes of the three Han forms inside one font collection.
struct CollectionFaces {
    long japanese = 0;
    long simplifiedChinese = 2;
    long traditionalChinese = 3;
};

class FontSet {
  public:
    void Set(FontLanguage::Script script, FontPair faces);
    // The faces for a script: its own, else the default (Other), else any that is set.
    const FontPair& For(FontLanguage::Script script) const;
    bool Empty() const;

    // One file per Han form: <dir>/<prefix>-{jp,sc,tc}-{regular,bold}.otf; missing files
    // are left out. The default face is the first form found (any would do for the rest).
    static FontSet FromFolder(const std::string& dir, const std::string& prefix);
    // Two collections (regular, bold) holding all three forms; empty when the regular one
    // is missing. The default face is the Japanese one.
    static FontSet FromCollections(const std::string& regular, const std::string& bold,
                                   CollectionFaces faces = {});

  private:
    FontPair mFaces[4];  // by FontLanguage::Script
};

}  // namespace engine
