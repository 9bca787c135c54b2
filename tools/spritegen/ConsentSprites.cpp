// The consent welcome screen: its background, the divider under the title, its picture and
// the accept button. They load in the first phase, before the rest of the kit.
#include <vector>

#include "Art.h"
#include "Catalogue.h"
#include "Kit.h"

namespace spritegen {

namespace {

// Stretched over the whole screen: a calm version of the play background.
void DrawWelcomeBackground(Canvas& c) {
    // The colour changes from top to bottom only, so a strip 64 wide loses nothing when stretched
    // sideways.
    c.Fill(RoundedRect({0.f, 0.f, 64.f, 512.f}, 0.f), Linear({0.f, 0.f}, {0.f, 512.f},
                                                             {{0.f, Rgb255(110, 128, 230)},
                                                              {0.5f, Rgb255(86, 120, 214)},
                                                              {1.f, Rgb255(60, 150, 196)}}));
}

void DrawDivider(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    // The ends keep the navy colour at alpha 0. Fading to kClear would mix in its white, since
    // gradients blend straight colours. On the 800 wide sprite the line has full strength from x
    // 160 to 640.
    c.Fill(RoundedRect({0.f, 1.f, w, 5.f}, 2.f), Linear({0.f, 0.f}, {w, 0.f},
                                                        {{0.f, WithAlpha(kKitNavy, 0.f)},
                                                         {0.2f, WithAlpha(kKitNavy, 0.28f)},
                                                         {0.8f, WithAlpha(kKitNavy, 0.28f)},
                                                         {1.f, WithAlpha(kKitNavy, 0.f)}}));
}

// A shield with a tick over two of the game's pieces: the player's data kept safe.
void DrawWelcomeIcon(Canvas& c, TextRenderer& text) {
    const Vec2 centre{160.f, 160.f};
    c.Fill(Circle(centre, 150.f),
           Radial(centre, 150.f,
                  {{0.f, Rgb255(255, 255, 255, 0.55f)}, {1.f, Rgb255(255, 255, 255, 0.f)}}));
    const struct {
        int number;
        Vec2 at;
        float degrees;
    } blocks[] = {{2, {92.f, 210.f}, -12.f}, {5, {232.f, 216.f}, 10.f}};
    for (const auto& b : blocks) {
        // Each block is drawn upright on its own canvas, then turned as one picture, number
        // included. The shield comes later and overlaps both.
        Canvas block(112, 112);
        DrawBlock(block, text, {BlockColour(b.number), std::to_string(b.number), BlockKind::Plain});
        c.Draw(block, b.at, Radians(b.degrees));
    }
    // Maps the shield's design grid to the canvas at twice the size. Grid x 50 lands on 160, the
    // canvas centre, so points mirrored about 50 stay symmetric.
    const auto p = [&](float x, float y) { return Vec2{60.f + x * 2.f, 40.f + y * 2.f}; };
    const Shape shield = Grow(Polygon({p(50, 10), p(84, 22), p(82, 52), p(68, 74), p(50, 88),
                                       p(32, 74), p(18, 52), p(16, 22)}),
                              8.f);
    DrawShadow(c, shield, {0.f, 6.f}, 6.f, WithAlpha(kKitShade, 0.35f));
    // The white shape is 8 larger than the green one drawn over it, which leaves a white border.
    // It must come after the shadow and before the green.
    c.Fill(Grow(shield, 8.f), Solid(kWhite));
    c.Fill(shield,
           Linear(p(0, 6), p(0, 90), {{0.f, Rgb255(120, 230, 110)}, {1.f, Rgb255(36, 160, 80)}}));
    // A faint dark veil on one side of the centre line gives the shield two facets.
    c.Fill(Intersect(shield, HalfPlane(p(50, 0), {1.f, 0.f})), Solid(Rgb255(10, 80, 40, 0.12f)));
    // Both strokes share the point p(46, 61), so the corner of the tick closes without a gap.
    const Shape tick =
        Union(Capsule(p(34, 48), p(46, 61), 10.f), Capsule(p(46, 61), p(68, 36), 10.f));
    c.Fill(Translate(tick, {0.f, 4.f}), Solid(Rgb255(10, 80, 40, 0.35f)), 2.f);
    c.Fill(tick, Solid(kWhite));
    DrawSparkle(c, {262.f, 62.f}, 22.f, kWhite);
}

}  // namespace

void AddConsentSprites(std::vector<SpriteDef>& out) {
    out.push_back(
        {"att_bg", 64, 512, kNoBorder, [](Canvas& c, TextRenderer&) { DrawWelcomeBackground(c); }});
    out.push_back(
        {"att_line", 800, 6, kNoBorder, [](Canvas& c, TextRenderer&) { DrawDivider(c); }});
    // Passed directly because it needs the text renderer for the block numbers; the other sprites
    // here wrap their functions to drop that argument.
    out.push_back({"att_icon", 320, 320, kNoBorder, DrawWelcomeIcon});
    out.push_back({"att_btn", 120, 120, kPillBorder, [](Canvas& c, TextRenderer&) {
                       DrawRaised(c, {4.f, 4.f, 116.f, 114.f}, 42.f, ToneOf(Kind::Green), 8.f);
                   }});
}

}  // namespace spritegen
