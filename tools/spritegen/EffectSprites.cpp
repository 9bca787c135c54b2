/*
 * Draws six small effect sprites on transparent canvases. AddEffectSprites appends a definition
 * for each, whose lambda hands the canvas to the matching draw function. Those functions use fixed
 * pixel coordinates, so a size in the table and the centre in its function must change together:
 * 180 x 180 goes with (90, 90).
 */
#include <cstdint>

#include "Art.h"
#include "Catalogue.h"

namespace spritegen {

namespace {

void DrawDot(Canvas& c) {
    const Vec2 centre{16.f, 16.f};
    c.Fill(Circle(centre, 16.f), Radial(centre, 16.f,
                                        {{0.f, kWhite},
                                         {0.3f, WithAlpha(kWhite, 0.85f)},
                                         {0.65f, WithAlpha(kWhite, 0.32f)},
                                         {1.f, WithAlpha(kWhite, 0.f)}}));
}

void DrawTwinkle(Canvas& c) {
    const Vec2 centre{24.f, 24.f};
    c.Fill(Star(centre, 4, 13.f, 3.f, kPi / 4.f, 0.5f), Solid(WithAlpha(kWhite, 0.6f)));
    DrawSparkle(c, centre, 23.f, kWhite);
}

void DrawRing(Canvas& c) {
    const Vec2 centre{64.f, 64.f};
    c.Fill(Ring(centre, 55.f, 14.f), Solid(WithAlpha(kWhite, 0.3f)), 5.f);
    c.Fill(Ring(centre, 57.f, 5.f), Solid(kWhite), 1.2f);
}

// The band is invisible up to 45 pixels from the centre, strongest at 0.76 x 90 = 68.4 and gone at
// 90, so the square canvas does not cut it.
void DrawGlow(Canvas& c) {
    const Vec2 centre{90.f, 90.f};
    // Clear inside a piece's half width so the star piece under it stays readable.
    c.Fill(Circle(centre, 90.f), Radial(centre, 90.f,
                                        {{0.f, Rgb255(255, 236, 150, 0.f)},
                                         {0.5f, Rgb255(255, 236, 150, 0.f)},
                                         {0.68f, Rgb255(255, 226, 120, 0.7f)},
                                         {0.76f, Rgb255(255, 250, 220, 0.85f)},
                                         {0.86f, Rgb255(255, 230, 140, 0.35f)},
                                         {1.f, Rgb255(255, 230, 140, 0.f)}}));
}

void DrawPropStar(Canvas& c) {
    DrawGoldStar(c, {36.f, 37.f}, 32.f);
}

void DrawBubblePop(Canvas& c) {
    const Vec2 centre{64.f, 64.f};
    c.Fill(Ring(centre, 22.f, 3.f), Solid(WithAlpha(kWhite, 0.4f)), 1.5f);
    // A fixed scatter of droplets, the same on every run.
    uint32_t seed = 20240611u;
    // Unsigned wrap-around keeps the sequence repeatable. The top 24 bits fit a float exactly and
    // give a fraction below 1. Each call advances seed, so adding or reordering calls changes the
    // droplets that follow.
    const auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const int count = 14;
    for (int i = 0; i < count; ++i) {
        // Steps are about 0.449 radians apart and the jitter at most 0.18 either way, so
        // neighbours keep their order round the circle.
        const float angle = 2.f * kPi * static_cast<float>(i) / count + next(-0.18f, 0.18f);
        const float size = next(3.5f, 9.f);
        // Ending the range at 60 - size keeps a droplet's edge within 60 of the 64 pixels
        // available; at the largest size, 9, the range is still 30 to 51.
        const Vec2 at = centre + Polar(next(30.f, 60.f - size), angle);
        const Rgba tint = i % 3 == 0 ? Rgb255(170, 240, 255) : Rgb255(225, 248, 255);
        c.Fill(Circle(at, size), Solid(WithAlpha(tint, 0.35f)));
        c.Fill(Ring(at, size - 0.8f, 1.6f), Solid(WithAlpha(kWhite, 0.95f)));
        c.Fill(Circle(at + Vec2{-size * 0.38f, -size * 0.38f}, size * 0.26f), Solid(kWhite));
    }
}

}  // namespace

void AddEffectSprites(std::vector<SpriteDef>& out) {
    out.push_back({"fx_dot", 32, 32, kNoBorder, [](Canvas& c, TextRenderer&) { DrawDot(c); }});
    out.push_back({"fx_star", 48, 48, kNoBorder, [](Canvas& c, TextRenderer&) { DrawTwinkle(c); }});
    out.push_back({"fx_ring", 128, 128, kNoBorder, [](Canvas& c, TextRenderer&) { DrawRing(c); }});
    out.push_back({"fx_glow", 180, 180, kNoBorder, [](Canvas& c, TextRenderer&) { DrawGlow(c); }});
    out.push_back(
        {"fx_propstar", 72, 72, kNoBorder, [](Canvas& c, TextRenderer&) { DrawPropStar(c); }});
    out.push_back(
        {"fx_bubblepop", 128, 128, kNoBorder, [](Canvas& c, TextRenderer&) { DrawBubblePop(c); }});
}

}  // namespace spritegen
