// Panels of the kit: the dialog, wells, the HUD's panels, the title ribbon, bars and their
// fills, the power-up button's parts, badges and the rating stars.
#include <vector>

#include "Art.h"
#include "Catalogue.h"
#include "Kit.h"

namespace spritegen {

namespace {

// Body and face share their top and sides, but the face ends 8 px higher, and that difference
// shows as the lip. The order matters: shadow, faint outline, lip, face. The face stays white down
// to y = 4 + 0.7 * 140 = 102, so its shading falls inside the 72 px bottom border and the
// stretched middle stays flat.
void DrawDialog(Canvas& c) {
    const Shape body = RoundedRect({6.f, 4.f, 154.f, 152.f}, 56.f);
    const Shape face = RoundedRect({6.f, 4.f, 154.f, 144.f}, 56.f);
    DrawShadow(c, body, {0.f, 5.f}, 5.f, WithAlpha(kKitShade, 0.3f));
    c.Fill(Grow(body, 1.5f), Solid(WithAlpha(kKitNavy, 0.16f)));
    c.Fill(body, Solid(kKitPanelLip));
    c.Fill(face, Linear({0.f, 4.f}, {0.f, 144.f},
                        {{0.f, kKitPanel}, {0.7f, kKitPanel}, {1.f, Rgb255(246, 247, 252)}}));
}

// A shallow tray sunk into a panel, for rows and values.
void DrawWell(Canvas& c) {
    // Subtracting a copy moved down by 4 leaves a sliver along the top edge, and one moved up by 2
    // leaves a sliver along the bottom. Dark above and light below make the tray look sunk;
    // swapping the two would make it look raised.
    const Shape well = RoundedRect({2.f, 2.f, 94.f, 94.f}, 28.f);
    c.Fill(well, Solid(Rgb255(234, 238, 250)));
    c.Fill(Subtract(well, Translate(well, {0.f, 4.f})), Solid(WithAlpha(kKitNavy, 0.14f)), 1.f);
    c.Fill(Subtract(well, Translate(well, {0.f, -2.f})), Solid(WithAlpha(kWhite, 0.9f)));
}

// Glass over the blue play background, the board's material.
void DrawHudPanel(Canvas& c, Rgba rim, float rimAlpha) {
    // `rim` and `rimAlpha` are all that tell the plain and the gold panel apart. The corners end 3
    // + 34 = 37 px in from the left, inside the 40 px slice border; a larger radius or inset has
    // to stay below that limit.
    const Shape panel = RoundedRect({3.f, 2.f, 93.f, 91.f}, 34.f);
    DrawShadow(c, panel, {0.f, 3.f}, 3.f, WithAlpha(kKitShade, 0.25f));
    c.Fill(panel, Solid(Rgb255(24, 30, 86, 0.55f)));
    c.Fill(Outline(Grow(panel, -2.f), 3.f), Solid(WithAlpha(rim, rimAlpha)));
    // The inner shadow is cut from a panel shrunk by 3.5 rather than from the full one, which
    // keeps it inside the rim: the rim follows the panel shrunk by 2 and is 3 wide.
    c.Fill(Subtract(Grow(panel, -3.5f), Translate(Grow(panel, -3.5f), {0.f, 4.f})),
           Solid(WithAlpha(kKitShade, 0.25f)), 1.f);
}

void DrawRibbon(Canvas& c) {
    const Rgba face = Rgb255(246, 88, 106);
    const Rgba deep = Rgb255(196, 46, 78);
    // Tails behind the band, notched at the ends, with the folds shaded.
    for (const float dir : {1.f, -1.f}) {
        // `at` measures inwards from either end, so one set of points draws both tails: at(126,
        // 44) is x = 126 on the left and 480 - 126 = 354 on the right.
        const float x = dir > 0.f ? 0.f : 480.f;
        const auto at = [&](float dx, float y) { return Vec2{x + dir * dx, y}; };
        // The last point, 36 px in and midway between 44 and 134, cuts the notch. The inner end at
        // 126 runs under the band, which starts at 84 and is drawn later to hide it.
        const Shape tail = Polygon({at(4, 44), at(126, 44), at(126, 134), at(4, 134), at(36, 89)});
        DrawShadow(c, tail, {0.f, 3.f}, 3.f, WithAlpha(kKitShade, 0.3f));
        c.Fill(tail, Solid(deep));
        c.Fill(Subtract(tail, Translate(tail, {0.f, 3.f})), Solid(WithAlpha(kWhite, 0.25f)));
        // The fold hangs from y = 116, just above the band's lower edge at 118, so no gap opens
        // between them.
        c.Fill(Polygon({at(96, 116), at(132, 116), at(132, 136)}), Solid(Rgb255(120, 20, 48)));
    }
    const Shape band = RoundedRect({84.f, 8.f, 396.f, 118.f}, 14.f);
    // Ends 8 px above the band, whose darker colour then shows as the lip.
    const Shape top = RoundedRect({84.f, 8.f, 396.f, 110.f}, 14.f);
    DrawShadow(c, band, {0.f, 4.f}, 4.f, WithAlpha(kKitShade, 0.3f));
    c.Fill(band, Solid(Rgb255(176, 36, 70)));
    c.Fill(top, Linear({0.f, 8.f}, {0.f, 110.f},
                       {{0.f, Lighten(face, 0.25f)}, {0.45f, face}, {1.f, Darken(face, 0.12f)}}));
    c.Fill(Subtract(top, Translate(top, {0.f, 3.f})), Solid(WithAlpha(kWhite, 0.55f)));
    // Stitching just inside the edges.
    c.Fill(RoundedRect({92.f, 18.f, 388.f, 21.f}, 1.5f), Solid(WithAlpha(kWhite, 0.35f)));
    c.Fill(RoundedRect({92.f, 97.f, 388.f, 100.f}, 1.5f),
           Solid(WithAlpha(Darken(face, 0.5f), 0.35f)));
}

// A track that is stretched sideways: dark glass for the HUD, a sunk tray on panels.
void DrawTrack(Canvas& c, bool onGlass) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    // The radius is half the track's own height, which gives round ends at either canvas size. At
    // 48 px high it is 21, so the curve ends at x = 23, inside the 24 px border; at 44 px it is 19
    // and ends at 21, inside 22. A change of height needs a matching border.
    const Shape track = RoundedRect({2.f, 3.f, w - 2.f, h - 3.f}, (h - 6.f) * 0.5f);
    if (onGlass) {
        c.Fill(track, Solid(Rgb255(18, 22, 70, 0.6f)));
        c.Fill(Outline(track, 2.5f), Solid(WithAlpha(kWhite, 0.2f)));
    } else {
        c.Fill(track, Solid(Rgb255(218, 224, 240)));
    }
    // Shared by both looks: a shaded sliver under the upper edge that sinks the track. It comes
    // last so that it also darkens the glass rim.
    c.Fill(Subtract(track, Translate(track, {0.f, 4.f})), Solid(WithAlpha(kKitShade, 0.22f)), 1.f);
}

// A fill cropped from the left by the game: flat along its length, rounded at both ends.
void DrawFill(Canvas& c, Rgba top, Rgba mid, Rgba bottom) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    // Fills the canvas to its edges, with a radius of half the height, 14 for the 28 px fills.
    const Shape bar = RoundedRect({0.f, 0.f, w, h}, h * 0.5f);
    c.Fill(bar, Linear({0.f, 0.f}, {0.f, h}, {{0.f, top}, {0.5f, mid}, {1.f, bottom}}));
    // The gloss is sized from the height, here from about y = 3.9 to 11.8, and its radius is half
    // its own thickness, which rounds its ends. Intersecting with the bar stops it spilling past
    // the rounded ends.
    c.Fill(Intersect(bar, RoundedRect({h * 0.4f, h * 0.14f, w - h * 0.4f, h * 0.42f}, h * 0.14f)),
           Solid(WithAlpha(kWhite, 0.45f)));
}

void DrawKnob(Canvas& c) {
    // The centre sits 2 px above the canvas's middle, leaving 4 px free above the knob and 8
    // below, where the shadow drops.
    const Vec2 knob{38.f, 36.f};
    DrawShadow(c, Circle(knob, 32.f), {0.f, 3.f}, 3.f, WithAlpha(kKitShade, 0.35f));
    c.Fill(Circle(knob, 32.f),
           Linear(knob - Vec2{0.f, 32.f}, knob + Vec2{0.f, 32.f},
                  {{0.f, kWhite}, {0.6f, kWhite}, {1.f, Rgb255(218, 224, 236)}}));
    c.Fill(Ring(knob, 31.f, 1.5f), Solid(WithAlpha(kKitNavy, 0.12f)));
}

// Draws either the gold fill or the dark track behind it. Both use the same centre and the radius
// 88, so they line up when laid over each other, and the 16 px fill leaves part of the 22 px track
// visible. Change the shared numbers together.
void DrawPropRing(Canvas& c, bool fill) {
    const Vec2 centre{100.f, 100.f};
    if (fill) {
        c.Fill(Ring(centre, 88.f, 16.f),
               Linear({0.f, 12.f}, {0.f, 188.f},
                      {{0.f, Rgb255(255, 244, 150)}, {0.5f, kKitGold}, {1.f, kKitGoldDeep}}));
        c.Fill(Ring(centre, 94.f, 2.f), Solid(WithAlpha(kWhite, 0.6f)));
    } else {
        c.Fill(Ring(centre, 88.f, 22.f), Solid(Rgb255(18, 22, 70, 0.55f)));
        c.Fill(Ring(centre, 96.f, 2.f), Solid(WithAlpha(kWhite, 0.25f)));
    }
}

// The power-up: a star that throws four beams, the cross it clears.
void DrawPropIcon(Canvas& c) {
    const Vec2 centre{55.f, 55.f};
    const Rgba beam = Rgb255(255, 244, 190);
    // Two passes are enough for four beams because a capsule runs through the centre to both
    // sides: at angle 0 it goes from x = 15 to 95. The white core is a tenth shorter, so the soft
    // beam shows beyond its ends.
    for (const float a : {0.f, kPi / 2.f}) {
        const Vec2 d = Polar(40.f, a);
        c.Fill(Capsule(centre - d, centre + d, 9.f), Solid(WithAlpha(beam, 0.5f)), 5.f);
        c.Fill(Capsule(centre - d * 0.9f, centre + d * 0.9f, 4.f), Solid(WithAlpha(kWhite, 0.95f)));
    }
    // The glow reaches zero alpha at 40, the circle's own radius, so no hard edge appears.
    c.Fill(Circle(centre, 40.f),
           Radial(centre, 40.f, {{0.f, WithAlpha(beam, 0.9f)}, {1.f, WithAlpha(beam, 0.f)}}));
    DrawGoldStar(c, centre + Vec2{0.f, 2.f}, 30.f);
}

void DrawDiamond(Canvas& c) {
    const Vec2 m{36.f, 36.f};
    // Growing the diamond by 4 moves its tips from 8 and 64 to about 4 and 68, the span that the
    // gradient below runs over.
    const Shape gem = Grow(Polygon({{36.f, 8.f}, {64.f, 36.f}, {36.f, 64.f}, {8.f, 36.f}}), 4.f);
    DrawShadow(c, gem, {0.f, 2.f}, 2.f, WithAlpha(kKitShade, 0.35f));
    c.Fill(Grow(gem, 3.f), Solid(kWhite));
    c.Fill(gem, Linear({0.f, 4.f}, {0.f, 68.f},
                       {{0.f, Rgb255(255, 120, 150)},
                        {0.5f, Rgb255(236, 50, 96)},
                        {1.f, Rgb255(170, 20, 70)}}));
    // Facets: the upper right quarter is lightened and the lower left one darkened, both meeting
    // at the centre `m`. Intersecting with the gem keeps them off the white rim.
    c.Fill(Intersect(gem, Polygon({m, {36.f, 4.f}, {68.f, 36.f}})),
           Solid(WithAlpha(kWhite, 0.18f)));
    c.Fill(Intersect(gem, Polygon({m, {36.f, 68.f}, {4.f, 36.f}})),
           Solid(Rgb255(90, 0, 40, 0.18f)));
}

void DrawHalo(Canvas& c) {
    const Vec2 centre{120.f, 120.f};
    // The wide soft ring goes first; the thin bright one on the same radius would be tinted if it
    // lay beneath.
    c.Fill(Ring(centre, 100.f, 18.f), Solid(Rgb255(255, 226, 110, 0.75f)), 10.f);
    c.Fill(Ring(centre, 100.f, 4.f), Solid(Rgb255(255, 250, 220, 0.9f)), 1.5f);
}

// The tutorial's marker on a board cell: a bright frame a little larger than a piece.
void DrawCellMarker(Canvas& c) {
    // Both outlines follow this one frame, 140 px a side, so the crisp line runs along the wider
    // glow painted before it.
    const Shape frame = RoundedRect({10.f, 10.f, 150.f, 150.f}, 30.f);
    c.Fill(Outline(frame, 12.f), Solid(Rgb255(255, 236, 140, 0.55f)), 4.f);
    c.Fill(Outline(frame, 6.f), Solid(Rgb255(255, 246, 200)));
}

void DrawTip(Canvas& c) {
    const Shape panel = RoundedRect({3.f, 2.f, 93.f, 91.f}, 30.f);
    DrawShadow(c, panel, {0.f, 3.f}, 3.f, WithAlpha(kKitShade, 0.3f));
    // At 0.88 alpha, against 0.55 for the HUD panel of the same box, far less of what lies behind
    // shows through.
    c.Fill(panel, Solid(Rgb255(30, 34, 86, 0.88f)));
    c.Fill(Outline(Grow(panel, -2.f), 3.f), Solid(WithAlpha(kWhite, 0.22f)));
}

// Points are given on a grid where the heart is symmetric about x = 50, then scaled by `s` and
// moved by `o`. The radii, the growth and the blend width are multiplied by `s` too; leaving one
// out would change the heart's proportions with its size. The smooth union rounds the creases
// where the lobes meet the triangle.
Shape HeartShape(Vec2 o, float s) {
    const auto p = [&](float x, float y) { return o + Vec2{x * s, y * s}; };
    const Shape lobes = Union(Circle(p(34, 38), 19.f * s), Circle(p(66, 38), 19.f * s));
    return SmoothUnion(lobes, Grow(Polygon({p(17, 46), p(83, 46), p(50, 82)}), 3.f * s), 6.f * s);
}

void DrawHeart(Canvas& c) {
    // The offset of -2 moves the axis from 50 to 48, the middle of the 96 px canvas.
    const Shape heart = HeartShape({-2.f, 0.f}, 1.f);
    DrawShadow(c, heart, {0.f, 3.f}, 3.f, WithAlpha(kKitShade, 0.3f));
    c.Fill(Grow(heart, 3.f), Solid(Rgb255(150, 14, 50)));
    c.Fill(heart, Linear({0.f, 19.f}, {0.f, 84.f},
                         {{0.f, Rgb255(255, 120, 130)},
                          {0.5f, Rgb255(240, 50, 80)},
                          {1.f, Rgb255(196, 24, 64)}}));
    // Both highlights lie within the left lobe, whose centre is at (32, 38) after the offset, so
    // they need no clipping.
    c.Fill(Capsule({26.f, 30.f}, {22.f, 44.f}, 5.f), Solid(WithAlpha(kWhite, 0.7f)));
    c.Fill(Circle({36.f, 26.f}, 3.f), Solid(WithAlpha(kWhite, 0.8f)));
}

void DrawEmptyStar(Canvas& c) {
    // Centre and outer radius match the gold star registered as img_star_on, so the two can be
    // swapped in place without a jump. Change both together.
    const Vec2 centre{60.f, 63.f};
    const Shape star = Star(centre, 5, 54.f, 28.f, 0.f, 7.f);
    DrawShadow(c, star, {0.f, 3.f}, 2.f, WithAlpha(kKitShade, 0.2f));
    c.Fill(Grow(star, 3.f), Solid(Rgb255(170, 178, 204)));
    c.Fill(star, Linear({0.f, 9.f}, {0.f, 117.f},
                        {{0.f, Rgb255(200, 206, 224)}, {1.f, Rgb255(226, 230, 242)}}));
    c.Fill(Subtract(star, Translate(star, {0.f, 4.f})), Solid(WithAlpha(kKitNavy, 0.14f)), 1.f);
}

}  // namespace

// Appends the definitions without drawing: an entry holds name, width, height, border and the
// function that paints it. Many of the drawing functions use fixed pixel positions, so a new size
// here needs new numbers there as well; the tracks and fills read theirs from the canvas.
void AddPanelSprites(std::vector<SpriteDef>& out) {
    out.push_back(
        {"img_dialog", 160, 160, Uniform(72), [](Canvas& c, TextRenderer&) { DrawDialog(c); }});
    out.push_back({"img_well", 96, 96, Uniform(40), [](Canvas& c, TextRenderer&) { DrawWell(c); }});
    out.push_back({"img_hud_panel", 96, 96, Uniform(40),
                   [](Canvas& c, TextRenderer&) { DrawHudPanel(c, kWhite, 0.18f); }});
    out.push_back({"img_hud_panel_gold", 96, 96, Uniform(40),
                   [](Canvas& c, TextRenderer&) { DrawHudPanel(c, kKitGold, 0.85f); }});
    // The 150 px side borders cover the tails (126), the folds (132) and the band's corners (84 +
    // 14 = 98), so a wider ribbon stretches just the plain 180 px in the middle.
    out.push_back({"img_ribbon", 480, 150, Border{150, 0, 150, 0},
                   [](Canvas& c, TextRenderer&) { DrawRibbon(c); }});
    out.push_back({"img_timer_bg", 96, 48, Border{24, 0, 24, 0},
                   [](Canvas& c, TextRenderer&) { DrawTrack(c, true); }});
    out.push_back({"img_timer_fill", 880, 28, kNoBorder, [](Canvas& c, TextRenderer&) {
                       DrawFill(c, Rgb255(170, 255, 170), Rgb255(64, 214, 120),
                                Rgb255(24, 160, 110));
                   }});
    out.push_back({"img_progress_bg", 96, 44, Border{22, 0, 22, 0},
                   [](Canvas& c, TextRenderer&) { DrawTrack(c, false); }});
    out.push_back({"img_progress_fill", 640, 28, kNoBorder, [](Canvas& c, TextRenderer&) {
                       DrawFill(c, kKitGoldLight, kKitGold, kKitGoldDeep);
                   }});
    out.push_back({"img_knob", 76, 76, kNoBorder, [](Canvas& c, TextRenderer&) { DrawKnob(c); }});
    out.push_back({"img_prop_btn", 180, 180, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawRoundBase(c, ToneOf(Kind::Purple)); }});
    out.push_back({"img_prop_ring_bg", 200, 200, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawPropRing(c, false); }});
    out.push_back({"img_prop_ring", 200, 200, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawPropRing(c, true); }});
    out.push_back(
        {"img_prop_icon", 110, 110, kNoBorder, [](Canvas& c, TextRenderer&) { DrawPropIcon(c); }});
    out.push_back(
        {"img_diamond", 72, 72, kNoBorder, [](Canvas& c, TextRenderer&) { DrawDiamond(c); }});
    out.push_back(
        {"fx_prop_hint", 240, 240, kNoBorder, [](Canvas& c, TextRenderer&) { DrawHalo(c); }});
    out.push_back({"img_cell_marker", 160, 160, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawCellMarker(c); }});
    out.push_back({"img_tip", 96, 96, Uniform(40), [](Canvas& c, TextRenderer&) { DrawTip(c); }});
    out.push_back({"img_heart", 96, 96, kNoBorder, [](Canvas& c, TextRenderer&) { DrawHeart(c); }});
    out.push_back({"img_star_on", 120, 120, kNoBorder, [](Canvas& c, TextRenderer&) {
                       DrawGoldStar(c, {60.f, 63.f}, 54.f);
                   }});
    out.push_back(
        {"img_star_off", 120, 120, kNoBorder, [](Canvas& c, TextRenderer&) { DrawEmptyStar(c); }});
}

}  // namespace spritegen
