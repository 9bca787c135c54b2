/*
 * Gathers the sprite definitions by letting each group append to one list, then gives every
 * definition a fresh canvas of its declared size and runs its drawing code on it, keeping the
 * list's order.
 */
#include "Catalogue.h"

namespace spritegen {

std::vector<SpriteDef> Catalogue() {
    std::vector<SpriteDef> all;
    AddBlockSprites(all);
    AddBoardSprites(all);
    AddEffectSprites(all);
    AddFigureSprites(all);
    AddScreenSprites(all);
    AddButtonSprites(all);
    AddIconSprites(all);
    AddPanelSprites(all);
    AddCelebrationSprites(all);
    AddDailySprites(all);
    AddConsentSprites(all);
    return all;
}

std::vector<Sprite> DrawSprites(TextRenderer& text) {
    std::vector<Sprite> sprites;
    for (const SpriteDef& def : Catalogue()) {
        Sprite sprite{def.name, Canvas(def.width, def.height), def.border};
        def.draw(sprite.canvas, text);
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

}  // namespace spritegen
