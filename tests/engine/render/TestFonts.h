#pragma once
// The fonts the drawing tests use: the build's subsets, else Debian's Noto Sans CJK.
#include "engine/render/FontSet.h"

namespace engine::testing {

inline FontSet TestFonts() {
    FontSet shipped = FontSet::FromFolder(PLONKIT_TEST_FONT_DIR, PLONKIT_TEST_FONT_PREFIX);
    if (!shipped.Empty()) {
        return shipped;
    }
    return FontSet::FromCollections("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
}

}  // namespace engine::testing
