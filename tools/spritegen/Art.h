#pragma once
// Drawing pieces that several sprites share: the block, the gold star, sparkles, shadows.
#include <string>

#include "Canvas.h"
#include "TextRenderer.h"

namespace spritegen {

inline constexpr int kBlockSize = 136;
inline constexpr int kFirstBlock = 1;
inline constexpr int kLastBlock = 60;
inline constexpr int kTabledBlocks = 30;  // numbers with a face colour of their own in the table

// Base (face) colour of the block of `number`, kFirstBlock..kLastBlock.
Rgba BlockColour(int number);
// The colour of the number on a face of `base`: white where it stands out at least 3:1, else
// a deep tone of the face (white digits also get a dark outline, dark ones a light emboss).
Rgba BlockInk(Rgba base);

enum class BlockKind {
    Plain,   // numbers of the colour table
    Rich,    // higher numbers: double border
    Golden,  // the finished 20: gold frame and sparkles
    Star,    // the power-up: no number, a gold star
};

struct BlockLook {
    Rgba base;
    std::string label;  // drawn centred; empty for none
    BlockKind kind = BlockKind::Plain;
};

// Draws the block filling the canvas; proportions follow the canvas width (136 = 1:1).
void DrawBlock(Canvas& canvas, TextRenderer& text, const BlockLook& look);

// Glossy faceted gold star of tip radius `radius`.
void DrawGoldStar(Canvas& canvas, Vec2 centre, float radius, float rotation = 0.f);
// Four-pointed twinkle with a soft core.
void DrawSparkle(Canvas& canvas, Vec2 centre, float radius, Rgba colour);
// The shape blurred by `blur` pixels each side and moved by `offset`.
void DrawShadow(Canvas& canvas, const Shape& shape, Vec2 offset, float blur, Rgba colour);

// Text in `ink` centred on `centre`: with `outline` > 0 ringed by that many pixels of `edge`
// and a darker copy of the ring dropped `shadowDrop` below; without, `edge` is a plain drop
// shadow (an emboss for dark digits).
void DrawLabel(Canvas& canvas, TextRenderer& text, const std::string& label, Vec2 centre,
               int pointSize, Rgba ink, Rgba edge, int outline, float shadowDrop);

}  // namespace spritegen
