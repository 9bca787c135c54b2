/*
 * Registers the numbered block sprites and the star block. Nothing is painted here: each
 * definition carries a lambda that calls DrawBlock when it is invoked.
 */
#include "Art.h"
#include "Catalogue.h"

namespace spritegen {

void AddBlockSprites(std::vector<SpriteDef>& out) {
    for (int n = kFirstBlock; n <= kLastBlock; ++n) {
        // One sprite serves every 20: it flies to the score when finished, so it wears gold.
        const BlockKind kind = n == 20             ? BlockKind::Golden
                               : n > kTabledBlocks ? BlockKind::Rich
                                                   : BlockKind::Plain;
        // The lambda captures n and kind by value because it outlives this pass of the loop.
        out.push_back({"Block_" + std::to_string(n), kBlockSize, kBlockSize, kNoBorder,
                       [n, kind](Canvas& c, TextRenderer& text) {
                           DrawBlock(c, text, {BlockColour(n), std::to_string(n), kind});
                       }});
    }
    out.push_back(
        {"Block_star", kBlockSize, kBlockSize, kNoBorder, [](Canvas& c, TextRenderer& text) {
             // The base colour still paints the block behind the star.
             DrawBlock(c, text, {Rgb255(82, 60, 204), "", BlockKind::Star});
         }});
}

}  // namespace spritegen
