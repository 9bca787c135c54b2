#pragma once
// The screens' UI kit: the palette and the drawing pieces that buttons, icons, panels and the
// daily and celebration sprites share, so that every screen has one light and one outline.
// Light comes from above: faces brighten towards the top, a darker lip lies under each raised
// shape and soft navy shadows drop below it.
#include <array>
#include <string>

#include "Canvas.h"
#include "TextRenderer.h"

namespace spritegen {

// ---- palette -------------------------------------------------------------------------------

inline const Rgba kKitNavy = Rgb255(40, 46, 100);        // text on light panels, outlines
inline const Rgba kKitShade = Rgb255(16, 18, 48);        // drop shadows
inline const Rgba kKitPanel = Rgb255(255, 255, 255);     // dialog face
inline const Rgba kKitPanelLip = Rgb255(222, 226, 240);  // dialog lip and sunk wells
inline const Rgba kKitGoldLight = Rgb255(255, 246, 170);
inline const Rgba kKitGold = Rgb255(255, 204, 60);
inline const Rgba kKitGoldDeep = Rgb255(232, 138, 24);
inline const Rgba kKitGoldEdge = Rgb255(168, 92, 10);

// One colour family per button kind: face top, face bottom, lip under the face.
struct Tone {
    Rgba top;
    Rgba bottom;
    Rgba lip;
};

enum class Kind { White, Green, Orange, Blue, Red, Purple, Grey };
Tone ToneOf(Kind kind);

// ---- raised shapes -------------------------------------------------------------------------

// The 9-slice border of every 120 x 120 pill button: the bottom keeps the face's rounded
// corners and the lip under them, the top the gloss, so a taller button stretches only flat
// face.
inline constexpr std::array<int, 4> kPillBorder{50, 58, 50, 54};

// A pill button filling `box` (corner radius `radius`): drop shadow, lip `lipDepth` pixels
// deep, a face lit from the top with a gloss band and a light top edge.
void DrawRaised(Canvas& c, const Box& box, float radius, const Tone& tone, float lipDepth);
// A round button base of the canvas's size.
void DrawRoundBase(Canvas& c, const Tone& tone);

// ---- glyphs --------------------------------------------------------------------------------

// A white glyph with a soft shadow dropped under it, so it reads on every button colour and
// can be tinted through an Image's colour.
void DrawGlyph(Canvas& c, const Shape& glyph, float drop);
// Text as a glyph (same white and shadow), its ink centred on `centre`.
void DrawTextGlyph(Canvas& c, TextRenderer& text, const std::string& label, Vec2 centre,
                   float width, float height, float drop);

// ---- shared figures ------------------------------------------------------------------------

// A padlock of body width `size` whose body centre lands on `centre`; `lift` raises the
// shackle (0 closed, 1 clear of the body) and `swing` turns it open about its right foot
// (radians). Gold body with a dark keyhole.
void DrawPadlock(Canvas& c, Vec2 centre, float size, float lift, float swing);

// A five-pointed star lit like the gold star of the pieces, in any metal.
struct Metal {
    Rgba light;
    Rgba mid;
    Rgba dark;
    Rgba edge;
};
Metal GoldMetal();
Metal SilverMetal();
Metal BronzeMetal();
// The shape of a trophy cup with handles, stem and foot, fitted into `box`.
Shape CupShape(const Box& box, float handleScale = 1.f);
// The cup lit in `metal`, with a gloss on its left side and a dark foot plate.
void DrawCup(Canvas& c, const Box& box, const Metal& metal);

// Light rays from `centre`: `count` wedges of `spread` (0..1 of their share of the circle)
// fading out by `radius`.
void DrawRays(Canvas& c, Vec2 centre, float radius, int count, float spread, Rgba colour);

}  // namespace spritegen
