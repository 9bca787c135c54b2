/*
 * Paints the start-up logos, the loading screen's textures and the plain shapes and buttons of the
 * generic UI. AddScreenSprites registers them as callbacks, and nothing is painted until those are
 * called with a canvas and a text renderer. The painters work from back to front, shadows first
 * and light edges late, so the order of their fills is part of the picture. Positions are mostly
 * fixed pixels that have to agree with the sizes given at registration.
 */
#include <cmath>

#include "Art.h"
#include "Catalogue.h"
#include "Kit.h"

namespace spritegen {

namespace {

// This and the shade below hold the same values as kKitNavy and kKitShade, so a palette change has
// to be made in both places to keep the screens alike.
const Rgba kNavy = Rgb255(40, 46, 100);
const Rgba kDropShade = Rgb255(16, 18, 48);

// ---- start-up logos ------------------------------------------------------------------------

// Text with a light rim so it reads on light and dark screens alike.
void DrawWords(Canvas& c, TextRenderer& text, const std::string& words, Vec2 centre, float width,
               float height, const Paint& fill, Rgba rim, int outline) {
    // The outline goes into the fit as well, and one size serves both renders. Fitting them apart
    // could give letters that no longer sit inside their rim.
    const int size = text.FitSize(words, width, height, outline);
    FillMaskCentred(c, text.Render(words, size, outline), centre, Solid(rim));
    FillMaskCentred(c, text.Render(words, size), centre, fill);
}

void DrawStudioLogo(Canvas& c, TextRenderer& text) {
    // Two tumbling tiles and a ball dropping onto them: the sound of a "plonk".
    const Shape left =
        Place(RoundedRect({-75.f, -75.f, 75.f, 75.f}, 34.f), {248.f, 268.f}, Radians(-12.f));
    // Like the left tile, this one is built around the origin, so Place turns it about its own
    // middle and then puts that middle at (356, 236).
    const Shape right =
        Place(RoundedRect({-64.f, -64.f, 64.f, 64.f}, 30.f), {356.f, 236.f}, Radians(10.f));
    const Shape ball = Circle({334.f, 104.f}, 36.f);
    // The shadows are all laid down before any fill; otherwise a later shape's shadow would darken
    // a tile that is already painted.
    for (const Shape& s : {left, right, ball}) {
        DrawShadow(c, s, {0.f, 10.f}, 8.f, WithAlpha(kDropShade, 0.22f));
    }
    c.Fill(left, Linear({0.f, 180.f}, {0.f, 360.f},
                        {{0.f, Rgb255(255, 138, 120)}, {1.f, Rgb255(240, 84, 96)}}));
    c.Fill(right, Linear({0.f, 160.f}, {0.f, 310.f},
                         {{0.f, Rgb255(70, 220, 206)}, {1.f, Rgb255(24, 170, 180)}}));
    // Where the tiles touch they glow like the ball that hits them.
    c.Fill(Intersect(left, right), Solid(Rgb255(255, 214, 96)));
    c.Fill(ball, Linear({0.f, 68.f}, {0.f, 140.f},
                        {{0.f, Rgb255(255, 226, 110)}, {1.f, Rgb255(250, 176, 40)}}));
    c.Fill(Circle({322.f, 92.f}, 10.f), Solid(WithAlpha(kWhite, 0.7f)));
    // Subtracting a copy moved down by 6 leaves a light sliver on the upper edges. It follows the
    // overlap's fill so that the edges run across the glowing patch as well.
    for (const Shape& s : {left, right}) {
        c.Fill(Subtract(s, Translate(s, {0.f, 6.f})), Solid(WithAlpha(kWhite, 0.35f)));
    }
    DrawWords(c, text, "PLONKIT TEAM", {300.f, 464.f}, 500.f, 64.f, Solid(kWhite), kNavy, 6);
}

void DrawTitleLogo(Canvas& c, TextRenderer& text) {
    // Two blocks tossed above the name, as if about to land on the board.
    const struct {
        int number;
        Vec2 at;
        float degrees;
    } blocks[] = {{2, {214.f, 196.f}, -11.f}, {5, {392.f, 178.f}, 9.f}};
    for (const auto& b : blocks) {
        // A block is painted upright on a canvas of its own and then drawn rotated, so its number
        // and lighting turn together with its body.
        Canvas block(176, 176);
        DrawBlock(block, text, {BlockColour(b.number), std::to_string(b.number), BlockKind::Plain});
        c.Draw(block, b.at, Radians(b.degrees));
    }
    const std::string name = "Plonkit";
    const int outline = 12;
    // One size for rim and fill, chosen with the 12 px outline counted in, so that the outlined
    // name fits 540 x 170.
    const int size = text.FitSize(name, 540.f, 170.f, outline);
    const Vec2 centre{300.f, 398.f};
    const Mask rim = text.Render(name, size, outline);
    const Mask fill = text.Render(name, size);
    // The shadow is the rim's mask again, 12 px lower, and has to come before the rim that covers
    // most of it.
    FillMaskCentred(c, rim, centre + Vec2{0.f, 12.f}, Solid(Rgb255(40, 20, 80, 0.45f)));
    FillMaskCentred(c, rim, centre, Solid(Rgb255(74, 42, 132)));
    const Box ink = fill.InkBounds();
    // The gradient spans the letters' ink rather than the mask, so the whole colour range lands on
    // visible pixels. With ink 120 high it would run from 398 - 60 = 338 to 458.
    const float top = centre.y - ink.Height() * 0.5f;
    FillMaskCentred(c, fill, centre,
                    Linear({0.f, top}, {0.f, top + ink.Height()},
                           {{0.f, Rgb255(255, 246, 150)},
                            {0.5f, Rgb255(255, 206, 60)},
                            {1.f, Rgb255(255, 142, 40)}}));
    DrawSparkle(c, {520.f, 318.f}, 26.f, kWhite);
    DrawSparkle(c, {90.f, 470.f}, 16.f, WithAlpha(kWhite, 0.9f));
}

// ---- loading screen ------------------------------------------------------------------------

void DrawRainbow(Canvas& c) {
    const float width = static_cast<float>(c.Width());
    // The band runs past both ends so its rounded caps stay outside; the hue wraps once
    // across the width, so the texture tiles.
    const Shape band = RoundedRect({-64.f, 6.f, width + 64.f, 58.f}, 26.f);
    // The paint is computed per point. Hue depends on x alone: at a width of 512, x = 256 gives
    // 180 degrees, and x = 512 gives 360, the same hue as 0.
    c.Fill(band, [width](Vec2 p) {
        const Rgba hue = Hsl(360.f * p.x / width, 0.9f, 0.6f);
        // Runs from 0 at the band's top, y = 6, to 1 at its bottom, y = 58; the 52 is the band's
        // height and must follow it.
        const float t = (p.y - 6.f) / 52.f;
        // Lightening falls from 0.3 to nothing at t = 0.45, where darkening starts from nothing
        // and reaches 0.18 * 0.55 = 0.099 at the bottom. Both halves meet at the pure hue, so no
        // seam shows.
        return t < 0.45f ? Lighten(hue, 0.3f * (1.f - t / 0.45f))
                         : Darken(hue, 0.18f * (t - 0.45f));
    });
    c.Fill(Subtract(band, Translate(band, {0.f, 3.f})), Solid(WithAlpha(kWhite, 0.5f)));
}

void DrawLoadingBackground(Canvas& c) {
    // Colour changes with y alone, so stretching the texture sideways alters nothing.
    c.Fill(RoundedRect({0.f, 0.f, 64.f, 256.f}, 0.f), Linear({0.f, 0.f}, {0.f, 256.f},
                                                             {{0.f, Rgb255(92, 84, 212)},
                                                              {0.55f, Rgb255(150, 94, 206)},
                                                              {1.f, Rgb255(234, 120, 164)}}));
}

// ---- generic UI ----------------------------------------------------------------------------

void DrawPanel(Canvas& c) {
    // The corners end 4 + 30 = 34 px in, inside the 40 px border given at registration.
    const Shape panel = RoundedRect({4.f, 3.f, 92.f, 89.f}, 30.f);
    DrawShadow(c, panel, {0.f, 3.f}, 3.5f, WithAlpha(kDropShade, 0.28f));
    c.Fill(panel, Solid(kWhite));
    // Subtracting a copy moved up by 3 leaves a grey sliver along the lower edge, a lip without a
    // second shape.
    c.Fill(Subtract(panel, Translate(panel, {0.f, -3.f})), Solid(Rgb255(228, 230, 240)));
}

// The face ends 8 px above the body, which shows as the lip. Positions are tied to kPillBorder:
// the gloss stops at y = 52, inside the 54 px top border, and the face's lower corners start at
// 106 - 42 = 64, below y = 62, where the bottom border begins. Moving either across its line would
// stretch it on tall buttons.
void DrawButton(Canvas& c, Rgba top, Rgba bottom, Rgba lip) {
    const Shape body = RoundedRect({4.f, 4.f, 116.f, 114.f}, 42.f);
    const Shape face = RoundedRect({4.f, 4.f, 116.f, 106.f}, 42.f);
    DrawShadow(c, body, {0.f, 3.f}, 2.5f, WithAlpha(kDropShade, 0.3f));
    c.Fill(body, Solid(lip));
    c.Fill(face, Linear({0.f, 4.f}, {0.f, 106.f}, {{0.f, top}, {0.5f, top}, {1.f, bottom}}));
    c.Fill(Intersect(face, RoundedRect({14.f, 10.f, 106.f, 52.f}, 30.f)),
           Linear({0.f, 10.f}, {0.f, 52.f},
                  {{0.f, WithAlpha(kWhite, 0.6f)}, {1.f, WithAlpha(kWhite, 0.05f)}}));
    c.Fill(Subtract(face, Translate(face, {0.f, 2.5f})), Solid(WithAlpha(kWhite, 0.7f)));
}

}  // namespace

void AddScreenSprites(std::vector<SpriteDef>& out) {
    // The logos are passed directly because they take the text renderer; the other painters need
    // no text, so their lambdas drop it.
    out.push_back({"logo1", 600, 600, kNoBorder, DrawStudioLogo});
    out.push_back({"logo2", 600, 600, kNoBorder, DrawTitleLogo});
    // A radius of 19 leaves 1 px free around the dot, while img_circle further down touches its
    // canvas edges.
    out.push_back({"img_dot", 40, 40, kNoBorder, [](Canvas& c, TextRenderer&) {
                       c.Fill(Circle({20.f, 20.f}, 19.f), Solid(kWhite));
                   }});
    out.push_back(
        {"tex_rainbow", 512, 64, kNoBorder, [](Canvas& c, TextRenderer&) { DrawRainbow(c); }});
    out.push_back({"img_loading_bg", 64, 256, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawLoadingBackground(c); }});
    out.push_back({"img_white", 8, 8, kNoBorder, [](Canvas& c, TextRenderer&) {
                       c.Fill(RoundedRect({0.f, 0.f, 8.f, 8.f}, 0.f), Solid(kWhite));
                   }});
    out.push_back(
        {"img_panel", 96, 96, Uniform(40), [](Canvas& c, TextRenderer&) { DrawPanel(c); }});
    out.push_back({"img_button", 120, 120, kPillBorder, [](Canvas& c, TextRenderer&) {
                       DrawButton(c, kWhite, Rgb255(236, 238, 246), Rgb255(196, 200, 216));
                   }});
    out.push_back({"img_button_green", 120, 120, kPillBorder, [](Canvas& c, TextRenderer&) {
                       DrawButton(c, Rgb255(116, 222, 96), Rgb255(70, 192, 84),
                                  Rgb255(38, 140, 64));
                   }});
    out.push_back({"img_button_orange", 120, 120, kPillBorder, [](Canvas& c, TextRenderer&) {
                       DrawButton(c, Rgb255(255, 184, 62), Rgb255(250, 140, 36),
                                  Rgb255(204, 92, 20));
                   }});
    out.push_back({"img_circle", 128, 128, kNoBorder, [](Canvas& c, TextRenderer&) {
                       c.Fill(Circle({64.f, 64.f}, 64.f), Solid(kWhite));
                   }});
}

}  // namespace spritegen
