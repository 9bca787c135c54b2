/*
 * Draws a pointing hand in two poses, three medals and the two states of a switch track.
 * AddFigureSprites appends the definitions, and each lambda passes its canvas, with the scale,
 * colours or state it needs, to a shared draw function. Parts are painted back to front, so the
 * order of the fills decides what covers what. Coordinates are fixed for the sprite sizes given in
 * the table.
 */
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace spritegen {

namespace {

// ---- tutorial hand -------------------------------------------------------------------------

const Rgba kSkin = Rgb255(255, 216, 176);
const Rgba kSkinShade = Rgb255(242, 174, 132);
const Rgba kInk = Rgb255(112, 64, 52);
const float kHandTurn = Radians(-25.f);  // points up and to the left
const Vec2 kHandTip{26.f, 16.f};         // both hand sprites, so the finger stays put

// Drawn pointing straight up with the fingertip at the local origin, then turned and scaled
// about the fingertip, which lands on `tip`.
void DrawHand(Canvas& c, Vec2 tip, float scale) {
    const auto place = [&](const Shape& s) { return Place(s, tip, kHandTurn, scale); };
    // Grow is applied after Place, in sprite pixels, so the outline width has to be scaled here:
    // 3.2 becomes about 2.8 at scale 0.88.
    const float line = 3.2f * scale;
    // The grown ink shape goes down first and the fill covers all but its border. Each later part
    // also covers the outlines beneath it, so the calls below run from the cuff forward to the
    // slanted thumb.
    const auto outlined = [&](const Shape& s, const Paint& fill) {
        c.Fill(Grow(s, line), Solid(kInk));
        c.Fill(s, fill);
    };
    // One gradient in sprite pixels serves all the skin parts, so the shading runs on from one to
    // the next instead of starting afresh in each.
    const Paint skin = Linear(tip, tip + Vec2{80.f, 110.f} * scale,
                              {{0.f, Lighten(kSkin, 0.25f)}, {0.55f, kSkin}, {1.f, kSkinShade}});

    const Shape cuff = place(RoundedRect({-9.f, 96.f, 45.f, 132.f}, 9.f));
    outlined(cuff, Solid(kWhite));
    // The band is wider and longer than the cuff; cutting it with the cuff keeps the rounded lower
    // corners and colours local y 116 to 132.
    c.Fill(Intersect(cuff, place(RoundedRect({-20.f, 116.f, 60.f, 140.f}, 0.f))),
           Solid(Rgb255(120, 180, 250)));

    // The capsule starts at y = 12 with radius 12, which puts the fingertip exactly on the local
    // origin.
    const Shape finger = place(Capsule({0.f, 12.f}, {0.f, 60.f}, 12.f));
    const Shape fist = place(RoundedRect({-14.f, 44.f, 46.f, 104.f}, 20.f));
    outlined(SmoothUnion(finger, fist, 6.f * scale), skin);
    // The bars are 16 apart but 17 thick, so each overlaps the one above and its outline draws the
    // crease between them.
    for (const float y : {56.f, 72.f, 88.f}) {
        outlined(place(Capsule({14.f, y}, {38.f, y}, 8.5f)), skin);
    }
    outlined(place(Capsule({-10.f, 86.f}, {16.f, 68.f}, 10.f)), skin);
    // Nail and a soft shine along the finger.
    c.Fill(place(RoundedRect({-6.5f, 3.f, 6.5f, 17.f}, 6.f)), Solid(Rgb255(255, 236, 222)));
    c.Fill(place(Capsule({-6.f, 24.f}, {-6.f, 44.f}, 2.4f)), Solid(WithAlpha(kWhite, 0.55f)));
}

// Tap rings round the finger pad of a hand drawn by DrawHand(c, tip, scale).
void DrawPress(Canvas& c, Vec2 tip, float scale) {
    // The pad lies 10 local units below the fingertip and must get the same scale and turn as the
    // hand. At scale 0.8 the offset (0, 8) turns to about (3.4, 7.3).
    const Vec2 at = tip + Rotate(Vec2{0.f, 10.f} * scale, kHandTurn);
    c.Fill(Ring(at, 19.f, 3.5f), Solid(WithAlpha(kWhite, 0.45f)), 1.f);
    c.Fill(Ring(at, 12.f, 3.f), Solid(WithAlpha(kWhite, 0.95f)));
}

// ---- medals --------------------------------------------------------------------------------

struct Metal {
    Rgba light;
    Rgba mid;
    Rgba dark;
    Rgba ribbon;
    // Points to a string literal, which outlives the copies of this struct held by the lambdas.
    const char* rank;
};

void DrawMedal(Canvas& c, TextRenderer& text, const Metal& m) {
    const Vec2 centre{48.f, 59.f};
    const auto strap = [&](std::vector<Vec2> corners, Rgba colour) {
        const Shape s = Polygon(std::move(corners));
        c.Fill(Grow(s, 1.2f), Solid(Darken(colour, 0.5f)));
        c.Fill(s, Solid(colour));
        // The normal points to the side that is cut away, as in CupShape, so the light wash lies
        // left of x = 48, the middle of the sprite.
        c.Fill(Intersect(s, HalfPlane({48.f, 0.f}, {1.f, 0.f})), Solid(WithAlpha(kWhite, 0.15f)));
    };
    strap({{56.f, 2.f}, {76.f, 2.f}, {60.f, 44.f}, {42.f, 40.f}}, Darken(m.ribbon, 0.2f));
    // Painted second, so the left strap crosses over the darker right one; the disc then hides the
    // lower ends of both.
    strap({{20.f, 2.f}, {40.f, 2.f}, {54.f, 40.f}, {36.f, 44.f}}, m.ribbon);

    const Shape disc = Circle(centre, 33.f);
    DrawShadow(c, disc, {0.f, 2.f}, 2.f, Rgb255(20, 16, 40, 0.35f));
    c.Fill(disc, Solid(m.dark));
    c.Fill(Circle(centre, 31.f), Linear(centre - Vec2{0.f, 31.f}, centre + Vec2{0.f, 31.f},
                                        {{0.f, m.light}, {0.5f, m.mid}, {1.f, m.dark}}));
    // A sunk inner face, lit the other way round, reads as a stamped rim.
    c.Fill(Circle(centre, 23.f), Linear(centre - Vec2{0.f, 23.f}, centre + Vec2{0.f, 23.f},
                                        {{0.f, m.dark}, {0.5f, m.mid}, {1.f, m.light}}));
    c.Fill(Ring(centre, 23.f, 1.5f), Solid(WithAlpha(m.light, 0.9f)));
    c.Fill(Intersect(Circle(centre, 31.f), Circle(centre + Vec2{-10.f, -26.f}, 22.f)),
           Solid(WithAlpha(kWhite, 0.28f)));
    // Fitting the same "8" for each medal gives the three ranks one type size; a narrow "1" fitted
    // by itself could come out larger.
    const int size = text.FitSize("8", 30.f, 28.f, 2);
    DrawLabel(c, text, m.rank, centre, size, Lighten(m.light, 0.5f), Darken(m.dark, 0.45f), 2,
              1.5f);
    DrawSparkle(c, centre + Vec2{-20.f, -19.f}, 8.f, WithAlpha(kWhite, 0.9f));
}

// ---- switches ------------------------------------------------------------------------------

// The track only: the knob is its own sprite ("img_knob"), moved by the game to the side
// away from the "ON"/"OFF" label.
void DrawSwitch(Canvas& c, bool on) {
    const Shape track = Capsule({42.f, 40.f}, {178.f, 40.f}, 36.f);
    const Rgba top = on ? Rgb255(120, 222, 112) : Rgb255(198, 204, 216);
    const Rgba bottom = on ? Rgb255(52, 178, 86) : Rgb255(156, 164, 180);
    DrawShadow(c, track, {0.f, 2.f}, 2.f, Rgb255(20, 24, 56, 0.25f));
    // The darker colour is at the upper edge and gives way to the lighter one by 45% of the
    // height, so the track looks sunk.
    c.Fill(track, Linear({0.f, 4.f}, {0.f, 76.f}, {{0.f, bottom}, {0.45f, top}, {1.f, top}}));
    // Taking away a copy moved 4 down leaves a thin shade along the upper edge; the copy moved 2
    // up leaves a light line along the lower edge.
    c.Fill(Subtract(track, Translate(track, {0.f, 4.f})), Solid(Rgb255(20, 40, 40, 0.2f)), 1.f);
    c.Fill(Subtract(track, Translate(track, {0.f, -2.f})), Solid(WithAlpha(kWhite, 0.35f)));
}

}  // namespace

void AddFigureSprites(std::vector<SpriteDef>& out) {
    out.push_back({"img_hand", 120, 140, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawHand(c, kHandTip, 0.88f); }});
    out.push_back({"img_hand2", 120, 140, kNoBorder, [](Canvas& c, TextRenderer&) {
                       // Pressed in: smaller about the same fingertip, with a tap ring.
                       DrawPress(c, kHandTip, 0.8f);
                       // The hand comes after the rings so that the finger lies over them, and
                       // both calls need the same tip and scale to line up.
                       DrawHand(c, kHandTip, 0.8f);
                   }});
    const Metal gold{Rgb255(255, 240, 150), Rgb255(246, 192, 44), Rgb255(196, 124, 14),
                     Rgb255(232, 66, 84), "1"};
    const Metal silver{Rgb255(250, 252, 255), Rgb255(198, 206, 222), Rgb255(128, 138, 160),
                       Rgb255(66, 126, 226), "2"};
    const Metal bronze{Rgb255(250, 200, 150), Rgb255(206, 128, 72), Rgb255(138, 74, 36),
                       Rgb255(40, 164, 116), "3"};
    // Each pair deduces to a const char* and a Metal, so names of different lengths can share one
    // list. The list is gone after the loop, which is why the lambda takes its own copy as m.
    for (const auto& [name, metal] :
         {std::pair{"img_gold medal", gold}, std::pair{"img_Silver medal", silver},
          std::pair{"img_Bronze Medal", bronze}}) {
        out.push_back({name, 96, 96, kNoBorder,
                       [m = metal](Canvas& c, TextRenderer& text) { DrawMedal(c, text, m); }});
    }
    out.push_back(
        {"img_on", 220, 84, kNoBorder, [](Canvas& c, TextRenderer&) { DrawSwitch(c, true); }});
    out.push_back(
        {"img_off", 220, 84, kNoBorder, [](Canvas& c, TextRenderer&) { DrawSwitch(c, false); }});
}

}  // namespace spritegen
