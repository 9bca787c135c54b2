/*
 * Picks the font files to draw with, taking the folder shipped beside the game first and the
 * system's collections as the fallback.
 */
#include "GameFonts.h"

#include "engine/base/Paths.h"

engine::FontSet GameFonts::Shipped(const std::string& dir) {
    return engine::FontSet::FromFolder(dir, kSubsetPrefix);
}

engine::FontSet GameFonts::System() {
    const std::string dir = "/usr/share/fonts/opentype/noto/";
    // The collections' faces: 0 Japanese, 2 Simplified, 3 Traditional Chinese.
    return engine::FontSet::FromCollections(dir + "NotoSansCJK-Regular.ttc",
                                            dir + "NotoSansCJK-Bold.ttc", {0, 2, 3});
}

engine::FontSet GameFonts::Default() {
    engine::FontSet shipped = Shipped(engine::Paths::StreamingAssetsPath() + "/Fonts");
    // The two sources are not mixed: once the shipped set holds anything, the system's collections
    // are not consulted.
    return shipped.Empty() ? System() : shipped;
}
