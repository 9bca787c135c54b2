// White glyphs that sit on buttons, 80 x 80, drawn on a 100-unit grid.
#include <cmath>
#include <vector>

#include "Art.h"
#include "Catalogue.h"
#include "Kit.h"

namespace spritegen {

namespace {

// One grid unit is 0.8 pixels, so the grid point (50, 50) lands on pixel (40, 40). The helpers
// below take grid units and return pixels; anything passed straight to a shape function must be
// multiplied by kU first.
constexpr int kIcon = 80;
constexpr float kU = kIcon / 100.f;
// Already in pixels, so it is not multiplied by kU.
constexpr float kDrop = 3.f;

Vec2 P(float x, float y) {
    return {x * kU, y * kU};
}
Box B(float x0, float y0, float x1, float y1) {
    return {x0 * kU, y0 * kU, x1 * kU, y1 * kU};
}
Shape Bar(float x0, float y0, float x1, float y1, float r) {
    return RoundedRect(B(x0, y0, x1, y1), r * kU);
}
// Thickness is the full width of the stroke. The round ends reach half of it past a and b: a
// thickness of 15 adds 7.5 units, or 6 pixels, at each end.
Shape Line(Vec2 a, Vec2 b, float thickness) {
    return Capsule(P(a.x, a.y), P(b.x, b.y), thickness * 0.5f * kU);
}
// The corners are taken by value and converted in place. Grow then pushes the outline outwards by
// `round`, so corners must be given that much inside the wanted edge.
Shape Poly(std::vector<Vec2> corners, float round) {
    for (Vec2& v : corners) {
        v = P(v.x, v.y);
    }
    return Grow(Polygon(std::move(corners)), round * kU);
}
Shape Disc(float x, float y, float r) {
    return Circle(P(x, y), r * kU);
}
// Angles in degrees, 0 pointing right, clockwise on screen.
Shape Bow(float x, float y, float r, float from, float to, float thickness) {
    // The radius is that of the stroke's middle line, which is why Lock can join legs at x = 50 -
    // 16 and 50 + 16 to its arc without a step.
    return Arc(P(x, y), r * kU, Radians(from), Radians(to), thickness * kU);
}

Shape Pause() {
    return Union(Bar(26, 18, 43, 82, 6), Bar(57, 18, 74, 82, 6));
}

Shape Play() {
    return Poly({{34, 22}, {76, 50}, {34, 78}}, 6);
}

Shape Gear() {
    Shape gear = Disc(50, 50, 29);
    for (int i = 0; i < 8; ++i) {
        // Each tooth is built upright about the origin, then turned by a multiple of 45 degrees
        // and moved to the middle. Its inner end, at 22, lies inside the disc of radius 29, so no
        // gap opens at the root.
        gear =
            Union(gear, Place(RoundedRect({-8.f * kU, -44.f * kU, 8.f * kU, -22.f * kU}, 3.f * kU),
                              P(50, 50), Radians(45.f * static_cast<float>(i))));
    }
    return Subtract(gear, Disc(50, 50, 12));
}

Shape Home() {
    const Shape roof = Poly({{50, 18}, {84, 48}, {16, 48}}, 5);
    const Shape body = Bar(25, 44, 75, 84, 6);
    // The door runs to y = 90, past the body's end at 84, so it opens through the bottom edge and
    // leaves no sill.
    return Subtract(Union(roof, body), Bar(42, 60, 58, 90, 4));
}

Shape Replay() {
    // A ring open at the top left, its head turning it back (anticlockwise) into the gap.
    const Vec2 c{50.f, 54.f};
    const float r = 27.f;
    const float start = Radians(262.f);
    // The sweep of 300 degrees leaves a gap of 60, from 202 (562 - 360) to 262, which is up and to
    // the left on screen.
    const Shape ring = Bow(c.x, c.y, r, 262.f, 562.f, 13.f);
    const Vec2 tip = c + Polar(r, start);
    const Vec2 along{std::sin(start), -std::cos(start)};  // anticlockwise on screen
    const Vec2 out{std::cos(start), std::sin(start)};
    const Vec2 head = tip + along * 15.f;
    // The base of the head is set 5 back from the end of the ring so the two overlap; at 30 units
    // wide it stands out on both sides of the 13-unit stroke.
    const Vec2 back = tip - along * 5.f;
    return Union(ring, Poly({head, back + out * 15.f, back - out * 15.f}, 2.5f));
}

Shape Close() {
    return Union(Line({26, 26}, {74, 74}, 15), Line({74, 26}, {26, 74}, 15));
}

Shape Share() {
    const Shape dots = Union(Disc(68, 24, 12), Union(Disc(30, 50, 12), Disc(68, 76, 12)));
    return Union(dots, Union(Line({68, 24}, {30, 50}, 8), Line({30, 50}, {68, 76}, 8)));
}

Shape Mail() {
    const Shape envelope = Bar(12, 24, 88, 76, 9);
    // The flap is cut out of the envelope, not drawn on it, so the button behind shows through the
    // lines.
    const Shape flap = Union(Line({18, 30}, {50, 55}, 7), Line({50, 55}, {82, 30}, 7));
    return Subtract(envelope, flap);
}

Shape Rank() {
    return Union(Bar(37, 22, 63, 82, 5), Union(Bar(12, 44, 36, 82, 5), Bar(64, 56, 88, 82, 5)));
}

Shape Speaker() {
    return Union(Bar(12, 38, 30, 62, 4), Poly({{24, 38}, {48, 20}, {48, 80}, {24, 62}}, 3));
}

Shape Sound() {
    return Union(Speaker(), Union(Bow(50, 50, 16, -45, 45, 7), Bow(50, 50, 31, -48, 48, 7)));
}

Shape Vibrate() {
    const Shape phone = Subtract(Bar(33, 16, 67, 84, 8), Bar(39, 24, 61, 70, 3));
    const Shape button = Disc(50, 77, 3);
    // `dir` mirrors the zigzag: from x = 22 it swings out to 15, from x = 78 to 85, both the same
    // distance from the middle.
    const auto zig = [](float x, float dir) {
        return Union(
            Line({x, 30}, {x + 7 * dir, 40}, 6),
            Union(Line({x + 7 * dir, 40}, {x, 50}, 6),
                  Union(Line({x, 50}, {x + 7 * dir, 60}, 6), Line({x + 7 * dir, 60}, {x, 70}, 6))));
    };
    return Union(Subtract(phone, button), Union(zig(22, -1), zig(78, 1)));
}

Shape Shield() {
    const Shape shield =
        Poly({{50, 14}, {80, 25}, {78, 52}, {66, 72}, {50, 86}, {34, 72}, {22, 52}, {20, 25}}, 4);
    const Shape tick = Union(Line({36, 50}, {46, 61}, 8), Line({46, 61}, {65, 39}, 8));
    return Subtract(shield, tick);
}

Shape Video() {
    const Shape body = Bar(10, 28, 64, 72, 10);
    const Shape lens = Poly({{62, 50}, {88, 32}, {88, 68}}, 4);
    return Subtract(Union(body, lens), Poly({{29, 40}, {45, 50}, {29, 60}}, 1.5f));
}

Shape Calendar() {
    // The window is cut first and the day cells are added back into it; cells joined to the page
    // before the cut would vanish with it.
    Shape page = Subtract(Bar(14, 22, 86, 84, 9), Bar(22, 40, 78, 76, 3));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells of 13 x 11 at a pitch of 17 x 16 end at x = 73 and y = 71, inside the window's
            // 78 and 76. A further row or column would run over its edge.
            const float x = 26.f + 17.f * static_cast<float>(col);
            const float y = 44.f + 16.f * static_cast<float>(row);
            page = Union(page, Bar(x, y, x + 13, y + 11, 2.5f));
        }
    }
    return Union(page, Union(Bar(28, 12, 38, 30, 4), Bar(62, 12, 72, 30, 4)));
}

Shape Info() {
    return Union(Disc(50, 24, 9), Union(Bar(41, 40, 59, 84, 6), Bar(33, 40, 59, 49, 3)));
}

Shape ArrowLeft() {
    return Union(Line({62, 20}, {34, 50}, 15), Line({34, 50}, {62, 80}, 15));
}

// ArrowLeft mirrored about x = 50 (62 becomes 38, 34 becomes 66), so change the two together.
Shape ArrowRight() {
    return Union(Line({38, 20}, {66, 50}, 15), Line({66, 50}, {38, 80}, 15));
}

Shape Heart() {
    const Shape lobes = Union(Disc(34, 38, 19), Disc(66, 38, 19));
    // SmoothUnion works on shapes already in pixels, so its blend of 6 units needs kU, while the
    // rounding passed to Poly does not.
    return SmoothUnion(lobes, Poly({{17, 46}, {83, 46}, {50, 82}}, 3), 6.f * kU);
}

Shape Crown() {
    const Shape body =
        Poly({{16, 30}, {34, 50}, {50, 22}, {66, 50}, {84, 30}, {80, 72}, {20, 72}}, 3);
    const Shape tips = Union(Disc(16, 28, 6), Union(Disc(50, 20, 6), Disc(84, 28, 6)));
    return Union(Union(body, tips), Bar(20, 76, 80, 84, 3));
}

Shape Trophy() {
    // CupShape works in pixels, so B converts the box first. The handles are a tenth larger than
    // at scale 1.
    return CupShape(B(12, 12, 88, 88), 1.1f);
}

Shape NoWifi() {
    Shape waves =
        Union(Disc(50, 76, 7), Union(Bow(50, 76, 22, 225, 315, 9), Bow(50, 76, 40, 225, 315, 9)));
    // The wide stroke clears a channel through the waves before the thin one is laid in it,
    // leaving about (18 - 8) / 2 = 5 units free on each side. In the other order the slash would
    // be cut away too.
    waves = Subtract(waves, Line({22, 18}, {80, 84}, 18));
    return Union(waves, Line({24, 20}, {78, 82}, 8));
}

Shape Lock() {
    const Shape shackle = Union(Bow(50, 40, 16, 180, 360, 9),
                                Union(Line({34, 40}, {34, 50}, 9), Line({66, 40}, {66, 50}, 9)));
    const Shape body = Bar(22, 46, 78, 86, 9);
    const Shape keyhole = Union(Disc(50, 62, 6), Bar(47, 62, 53, 76, 2));
    // The keyhole is taken from the body alone before the shackle is joined on.
    return Union(shackle, Subtract(body, keyhole));
}

Shape Check() {
    return Union(Line({22, 52}, {42, 72}, 15), Line({42, 72}, {78, 30}, 15));
}

Shape StarGlyph() {
    return Star(P(50, 54), 5, 40.f * kU, 19.f * kU, 0.f, 5.f * kU);
}

Shape User() {
    // The shoulders are the top of a large disc cut level at y = 86. They start at 94 - 38 = 56,
    // five units below the head, which keeps the two apart.
    return Union(Disc(50, 34, 17), Intersect(Disc(50, 94, 38), Bar(0, 0, 100, 86, 0)));
}

Shape Plus() {
    return Union(Line({50, 20}, {50, 80}, 16), Line({20, 50}, {80, 50}, 16));
}

}  // namespace

void AddIconSprites(std::vector<SpriteDef>& out) {
    // Pairs each sprite name with the function that builds its shape. A new glyph needs a function
    // and a row here; size, border and shading are shared by the loop below.
    const struct {
        const char* name;
        Shape (*glyph)();
    } glyphs[] = {
        {"icon_pause", Pause},
        {"icon_play", Play},
        {"icon_settings", Gear},
        {"icon_home", Home},
        {"icon_replay", Replay},
        {"icon_close", Close},
        {"icon_share", Share},
        {"icon_mail", Mail},
        {"icon_rank", Rank},
        {"icon_sound", Sound},
        {"icon_vibrate", Vibrate},
        {"icon_privacy", Shield},
        {"icon_video", Video},
        {"icon_calendar", Calendar},
        {"icon_info", Info},
        {"icon_arrow_left", ArrowLeft},
        {"icon_arrow_right", ArrowRight},
        {"icon_heart", Heart},
        {"icon_crown", Crown},
        {"icon_trophy", Trophy},
        {"icon_nowifi", NoWifi},
        {"icon_lock", Lock},
        {"icon_check", Check},
        {"icon_star", StarGlyph},
        {"icon_user", User},
        {"icon_plus", Plus},
    };
    for (const auto& g : glyphs) {
        // The function pointer is copied into the lambda because the table is local to this
        // function. The shape itself is built only when the sprite is drawn.
        out.push_back(
            {g.name, kIcon, kIcon, kNoBorder,
             [glyph = g.glyph](Canvas& c, TextRenderer&) { DrawGlyph(c, glyph(), kDrop); }});
    }
    // The question mark reads best in the game's own bold face.
    out.push_back({"icon_help", kIcon, kIcon, kNoBorder, [](Canvas& c, TextRenderer& text) {
                       // The text is fitted into 41.6 x 56 pixels, centred two units above the
                       // middle of the icon.
                       DrawTextGlyph(c, text, "?", P(50, 48), 52.f * kU, 70.f * kU, kDrop);
                   }});
}

}  // namespace spritegen
