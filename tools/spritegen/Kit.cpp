/*
 * Holds the drawing pieces that sprites share: colour sets, raised bases, white glyphs, a padlock,
 * cups and light rays. The draw functions paint back to front, from shadow through edge and body
 * to gloss, so the order of the fills matters. Most sizes are fractions of the box or size passed
 * in, mixed with a few fixed pixel amounts that weigh more on small sprites. CupShape supplies the
 * outline both for DrawCup and for a plain glyph.
 */
#include "Kit.h"

#include <cmath>

#include "Art.h"

namespace spritegen {

Tone ToneOf(Kind kind) {
    switch (kind) {
        case Kind::White:
            return {kWhite, Rgb255(236, 238, 246), Rgb255(196, 200, 216)};
        case Kind::Green:
            return {Rgb255(116, 222, 96), Rgb255(70, 192, 84), Rgb255(38, 140, 64)};
        case Kind::Orange:
            return {Rgb255(255, 184, 62), Rgb255(250, 140, 36), Rgb255(204, 92, 20)};
        case Kind::Blue:
            return {Rgb255(96, 196, 255), Rgb255(50, 144, 240), Rgb255(26, 90, 190)};
        case Kind::Red:
            return {Rgb255(255, 118, 118), Rgb255(238, 66, 84), Rgb255(168, 32, 58)};
        case Kind::Purple:
            return {Rgb255(198, 134, 255), Rgb255(148, 86, 236), Rgb255(96, 46, 178)};
        case Kind::Grey:
            return {Rgb255(206, 210, 224), Rgb255(168, 174, 192), Rgb255(120, 126, 148)};
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn when a new Kind has no tone; White has its own case, so this call ends at once.
    return ToneOf(Kind::White);
}

void DrawRaised(Canvas& c, const Box& box, float radius, const Tone& tone, float lipDepth) {
    const Shape body = RoundedRect(box, radius);
    // The face is shorter than the body by lipDepth but has the same top, so a strip of the lip
    // colour shows along the bottom and gives the button its thickness.
    const Box faceBox{box.x0, box.y0, box.x1, box.y1 - lipDepth};
    const Shape face = RoundedRect(faceBox, radius);
    DrawShadow(c, body, {0.f, 3.f}, 2.5f, WithAlpha(kKitShade, 0.3f));
    c.Fill(body, Solid(tone.lip));
    c.Fill(face, Linear({0.f, faceBox.y0}, {0.f, faceBox.y1},
                        {{0.f, tone.top}, {0.5f, tone.top}, {1.f, tone.bottom}}));
    // The gloss starts 6 below the top of the face and ends at 46% of its height, so the face must
    // be taller than about 13 pixels and wider than 20 or this rectangle turns inside out. A face
    // 90 high has gloss from 6 to 41.4.
    const float glossBottom = faceBox.y0 + faceBox.Height() * 0.46f;
    c.Fill(Intersect(face, RoundedRect({faceBox.x0 + 10.f, faceBox.y0 + 6.f, faceBox.x1 - 10.f,
                                        glossBottom},
                                       radius * 0.72f)),
           Linear({0.f, faceBox.y0 + 6.f}, {0.f, glossBottom},
                  {{0.f, WithAlpha(kWhite, 0.6f)}, {1.f, WithAlpha(kWhite, 0.05f)}}));
    // Removing a copy moved 2.5 down leaves only a thin bright line along the upper edge.
    c.Fill(Subtract(face, Translate(face, {0.f, 2.5f})), Solid(WithAlpha(kWhite, 0.7f)));
}

void DrawRoundBase(Canvas& c, const Tone& tone) {
    // Only the width is read, for both directions, so the canvas is expected to be square.
    const float w = static_cast<float>(c.Width());
    const float lip = std::round(w * 0.06f);
    // Leaves 4 pixels above the face and room below for lip and shadow. For w = 100 the lip is 6
    // and r is 40: the face spans y 4 to 84 and the body 10 to 90.
    const float r = w * 0.5f - lip - 4.f;
    const Vec2 centre{w * 0.5f, w * 0.5f - lip * 0.5f};
    const Shape body = Circle(centre + Vec2{0.f, lip * 0.5f}, r);
    const Shape face = Circle(centre - Vec2{0.f, lip * 0.5f}, r);
    DrawShadow(c, body, {0.f, 3.f}, 2.5f, WithAlpha(kKitShade, 0.3f));
    c.Fill(body, Solid(tone.lip));
    const float top = centre.y - lip * 0.5f - r;
    c.Fill(face, Linear({0.f, top}, {0.f, top + 2.f * r},
                        {{0.f, tone.top}, {0.5f, tone.top}, {1.f, tone.bottom}}));
    c.Fill(Intersect(face, Circle(centre + Vec2{0.f, -r * 0.55f}, r * 0.62f)),
           Linear({0.f, top + 4.f}, {0.f, top + r * 0.9f},
                  {{0.f, WithAlpha(kWhite, 0.55f)}, {1.f, WithAlpha(kWhite, 0.04f)}}));
    c.Fill(Subtract(face, Translate(face, {0.f, 2.5f})), Solid(WithAlpha(kWhite, 0.7f)));
}

void DrawGlyph(Canvas& c, const Shape& glyph, float drop) {
    // The shadow is shifted down and softened in proportion to the drop: 3 pixels of drop give
    // 1.8.
    c.Fill(Translate(glyph, {0.f, drop}), Solid(WithAlpha(kKitShade, 0.3f)), drop * 0.6f);
    // The shading runs over the glyph's own bounds, so a low glyph goes through the full range of
    // tint just as a tall one does.
    const Box b = glyph.bounds;
    c.Fill(glyph, Linear({0.f, b.y0}, {0.f, b.y1}, {{0.f, kWhite}, {1.f, Rgb255(232, 236, 250)}}));
}

void DrawTextGlyph(Canvas& c, TextRenderer& text, const std::string& label, Vec2 centre,
                   float width, float height, float drop) {
    const int size = text.FitSize(label, width, height);
    // One mask serves both fills, so the shadow matches the letters exactly, and it has to go down
    // first.
    const Mask mask = text.Render(label, size);
    FillMaskCentred(c, mask, centre + Vec2{0.f, drop}, Solid(WithAlpha(kKitShade, 0.3f)));
    FillMaskCentred(c, mask, centre, Solid(kWhite));
}

// `centre` and `size` describe the body alone: size is its width and 0.78 of that its height. The
// shackle stands above it and needs extra room on the canvas.
void DrawPadlock(Canvas& c, Vec2 centre, float size, float lift, float swing) {
    const float w = size;
    const float h = size * 0.78f;
    const Box bodyBox{centre.x - w * 0.5f, centre.y - h * 0.5f, centre.x + w * 0.5f,
                      centre.y + h * 0.5f};
    const Shape body = RoundedRect(bodyBox, size * 0.18f);

    // The shackle, drawn about its right foot, which stays in the body while the left leg
    // (the shorter one) comes free and swings out.
    const float radius = w * 0.29f;
    const float thick = w * 0.14f;
    const float legs = h * 0.42f;
    // With y pointing down, the angles from pi to 2 pi run over the top. The arc ends at x = -2 *
    // radius and x = 0, exactly where the two legs begin.
    const Shape arc = Arc({-radius, -legs}, radius, kPi, 2.f * kPi, thick);
    const Shape right = Capsule({0.f, -legs}, {0.f, 0.f}, thick * 0.5f);
    const Shape left =
        Capsule({-2.f * radius, -legs}, {-2.f * radius, -legs * 0.35f}, thick * 0.5f);
    // At lift 0 the foot sits 18% of h inside the body, and lift 1 raises it by a whole leg
    // length, 0.42 h. It passes the top of the body once lift exceeds about 0.43 (0.18 / 0.42).
    const Vec2 foot{centre.x + radius, bodyBox.y0 + h * 0.18f - lift * h * 0.42f};
    const Shape shackle = Place(Union(arc, Union(right, left)), foot, -swing);
    DrawShadow(c, body, {0.f, size * 0.04f}, size * 0.04f, WithAlpha(kKitShade, 0.32f));
    c.Fill(Grow(shackle, size * 0.025f), Solid(Rgb255(70, 78, 110)));
    c.Fill(shackle, Linear(foot - Vec2{0.f, h}, foot,
                           {{0.f, Rgb255(236, 240, 250)}, {1.f, Rgb255(150, 160, 186)}}));
    // The body is painted after the shackle so that it hides the foot and whatever part of the
    // left leg is still inside.
    c.Fill(Grow(body, size * 0.03f), Solid(kKitGoldEdge));
    c.Fill(body, Linear({0.f, bodyBox.y0}, {0.f, bodyBox.y1},
                        {{0.f, kKitGoldLight}, {0.45f, kKitGold}, {1.f, kKitGoldDeep}}));
    c.Fill(Subtract(body, Translate(body, {0.f, size * 0.04f})), Solid(WithAlpha(kWhite, 0.6f)));
    const Vec2 hole = centre + Vec2{0.f, -h * 0.04f};
    const Shape keyhole =
        Union(Circle(hole, w * 0.09f),
              Polygon({hole + Vec2{-w * 0.05f, 0.f}, hole + Vec2{w * 0.05f, 0.f},
                       hole + Vec2{w * 0.08f, h * 0.27f}, hole + Vec2{-w * 0.08f, h * 0.27f}}));
    c.Fill(keyhole, Solid(Rgb255(120, 60, 10)));
    c.Fill(Subtract(keyhole, Translate(keyhole, {0.f, size * 0.025f})), Solid(Rgb255(70, 30, 6)));
}

Metal GoldMetal() {
    return {Rgb255(255, 246, 170), Rgb255(255, 204, 60), Rgb255(226, 134, 22), Rgb255(160, 86, 10)};
}
Metal SilverMetal() {
    return {Rgb255(252, 253, 255), Rgb255(204, 212, 228), Rgb255(132, 142, 166),
            Rgb255(86, 94, 122)};
}
Metal BronzeMetal() {
    return {Rgb255(255, 210, 160), Rgb255(212, 134, 76), Rgb255(146, 78, 36), Rgb255(98, 50, 22)};
}

// Joins overlapping parts into one outline, so an edge or shadow made from it has no inner lines.
// In a 100 x 100 box the rim is at y = 5, the bowl ends at 59, the stem at 80 and the plate at 98.
// The bowl's depth follows the width while the foot follows the height, so a box much wider than
// tall pushes the bowl into the foot.
Shape CupShape(const Box& box, float handleScale) {
    const float w = box.Width();
    const float h = box.Height();
    const float cx = box.Centre().x;
    const float y0 = box.y0;
    const float rimY = y0 + h * 0.05f;
    const float midY = y0 + h * 0.26f;
    const float bowlR = w * 0.33f;
    // The straight part runs 1 pixel past midY, over the half circle below it, so no seam shows at
    // the join.
    const Shape bowl =
        Union(RoundedRect({cx - bowlR, rimY, cx + bowlR, midY + 1.f}, w * 0.03f),
              Intersect(Circle({cx, midY}, bowlR), HalfPlane({0.f, midY}, {0.f, -1.f})));
    const float bowlBottom = midY + bowlR;
    const Shape stem =
        RoundedRect({cx - w * 0.055f, bowlBottom - 6.f, cx + w * 0.055f, y0 + h * 0.8f}, w * 0.03f);
    const Shape knot = RoundedRect(
        {cx - w * 0.12f, bowlBottom - 2.f, cx + w * 0.12f, bowlBottom + h * 0.05f}, h * 0.025f);
    const Shape foot =
        RoundedRect({cx - w * 0.22f, y0 + h * 0.78f, cx + w * 0.22f, y0 + h * 0.87f}, h * 0.03f);
    const Shape plate =
        RoundedRect({cx - w * 0.3f, y0 + h * 0.86f, cx + w * 0.3f, y0 + h * 0.98f}, h * 0.03f);
    // Between the bowl and the side of the box 0.17 w is left. A scale of 1.3 makes the handle
    // radius about that much, so larger handles leave the box.
    const float handleR = w * 0.13f * handleScale;
    const float handleT = w * 0.055f;
    // Each ring is centred on the bowl's side and only its outer half is kept, plus 2 pixels that
    // sink into the bowl to join them. The inner half would otherwise cross the bowl's outline.
    const Shape handles = Union(Intersect(Ring({cx - bowlR, y0 + h * 0.2f}, handleR, handleT),
                                          HalfPlane({cx - bowlR + 2.f, 0.f}, {1.f, 0.f})),
                                Intersect(Ring({cx + bowlR, y0 + h * 0.2f}, handleR, handleT),
                                          HalfPlane({cx + bowlR - 2.f, 0.f}, {-1.f, 0.f})));
    return Union(Union(bowl, handles), Union(Union(stem, knot), Union(foot, plate)));
}

void DrawCup(Canvas& c, const Box& box, const Metal& m) {
    const float w = box.Width();
    const float h = box.Height();
    const Shape cup = CupShape(box);
    DrawShadow(c, cup, {0.f, h * 0.02f}, h * 0.02f, WithAlpha(kKitShade, 0.35f));
    c.Fill(Grow(cup, w * 0.018f), Solid(m.edge));
    // Turned metal: lit from the upper left, its right side in shade.
    c.Fill(cup, Linear({box.x0, 0.f}, {box.x1, 0.f},
                       {{0.f, m.mid}, {0.3f, m.light}, {0.55f, m.mid}, {1.f, m.dark}}));
    // A second pass over the same shape adds shade from top to bottom: nothing down to 75% of the
    // height, then up to half-strength dark at the base.
    c.Fill(cup, Linear({0.f, box.y0}, {0.f, box.y1},
                       {{0.f, WithAlpha(kWhite, 0.f)},
                        {0.75f, WithAlpha(m.dark, 0.f)},
                        {1.f, WithAlpha(m.dark, 0.5f)}}));
    const float cx = box.Centre().x;
    // A dark mouth along the rim and a gloss down the bowl.
    c.Fill(RoundedRect({cx - w * 0.3f, box.y0 + h * 0.05f, cx + w * 0.3f, box.y0 + h * 0.09f},
                       h * 0.02f),
           Solid(WithAlpha(m.dark, 0.55f)));
    c.Fill(Intersect(cup, Capsule({cx - w * 0.18f, box.y0 + h * 0.13f},
                                  {cx - w * 0.12f, box.y0 + h * 0.42f}, w * 0.04f)),
           Solid(WithAlpha(kWhite, 0.55f)));
    // 0.86 is where CupShape starts the plate, so this darkens the plate alone; the two numbers
    // must stay equal.
    c.Fill(Intersect(cup, RoundedRect({box.x0, box.y0 + h * 0.86f, box.x1, box.y1}, 0.f)),
           Solid(WithAlpha(m.dark, 0.35f)));
}

void DrawRays(Canvas& c, Vec2 centre, float radius, int count, float spread, Rgba colour) {
    // Each ray gets an equal share of the circle and fills the part of it given by spread: 12 rays
    // at 0.5 are 15 degrees wide, 30 apart. A count of zero or less draws nothing, as the loop
    // does not run.
    const float share = 2.f * kPi / static_cast<float>(count);
    const float half = share * spread * 0.5f;
    for (int i = 0; i < count; ++i) {
        // The quarter turn back makes the first ray point straight up.
        const float a = share * static_cast<float>(i) - kPi / 2.f;
        // The outer side of the wedge is a straight chord, nearer the centre in its middle than at
        // its corners. The extra 5% keeps it beyond `radius`, where the colour has faded out, for
        // rays up to about 35 degrees wide.
        const Shape wedge = Polygon({centre, centre + Polar(radius * 1.05f, a - half),
                                     centre + Polar(radius * 1.05f, a + half)});
        c.Fill(wedge,
               Radial(centre, radius,
                      {{0.f, colour},
                       {0.5f, WithAlpha(colour, colour.a * 0.55f)},
                       {1.f, WithAlpha(colour, 0.f)}}),
               1.5f);
    }
}

}  // namespace spritegen
