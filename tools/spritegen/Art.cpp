#include "Art.h"

#include <array>
#include <cmath>

namespace spritegen {

namespace {

// Face colours of 1..30. Not the effects' colour table (which tints the merge bursts): on a
// busy board some of its colours could not be told apart at a glance. These keep each
// number's character but lie at least 30 apart (CIE76) for any two of 1..20 and at least 25
// for any two of 1..30 (daily games reach 21 and more), with no washed-out face.
constexpr std::array<std::array<int, 3>, kTabledBlocks> kFaces = {{
    {238, 160, 8},   {181, 43, 78},   {94, 38, 160},   {9, 149, 65},    {2, 209, 167},
    {182, 2, 140},   {18, 106, 226},  {229, 212, 26},  {222, 166, 255}, {249, 140, 170},
    {183, 242, 17},  {233, 97, 245},  {254, 1, 132},   {72, 147, 222},  {255, 139, 84},
    {183, 26, 251},  {65, 184, 7},    {255, 211, 132}, {43, 241, 255},  {250, 24, 71},
    {159, 215, 160}, {53, 72, 232},   {101, 241, 131}, {162, 86, 177},  {13, 166, 165},
    {162, 118, 255}, {255, 119, 205}, {208, 131, 111}, {35, 187, 232},  {209, 60, 22},
}};

float Unit(const Canvas& canvas) {
    return static_cast<float>(canvas.Width()) / kBlockSize;
}

}  // namespace

Rgba BlockColour(int number) {
    if (number >= kFirstBlock && number <= kTabledBlocks) {
        const auto& c = kFaces[static_cast<size_t>(number - 1)];
        return Rgb255(c[0], c[1], c[2]);
    }
    // Past the table: three walks of ten over the hue circle, 108 degrees a step (each walk
    // from its own start, the middle one backwards), alternating deep and bright, so that
    // neighbours and numbers ten apart never look alike.
    const int i = std::clamp(number, kTabledBlocks + 1, kLastBlock) - (kTabledBlocks + 1);
    constexpr float kStart[3] = {210.f, 315.f, 135.f};
    constexpr float kStep[3] = {108.f, -108.f, 108.f};
    const float hue = kStart[i / 10] + kStep[i / 10] * static_cast<float>(i % 10);
    const bool deep = i % 2 == 0;
    return Hsl(hue, deep ? 0.74f : 0.86f, deep ? 0.40f : 0.60f);
}

Rgba BlockInk(Rgba base) {
    // White reads best on the saturated faces; below 3:1 (the floor for large text) a deep
    // tone of the face takes over.
    constexpr float kMinContrast = 3.f;
    if (ContrastRatio(kWhite, base) >= kMinContrast) {
        return kWhite;
    }
    return Mix(Darken(base, 1.f), Rgb255(48, 34, 70), 0.55f);
}

void DrawShadow(Canvas& canvas, const Shape& shape, Vec2 offset, float blur, Rgba colour) {
    canvas.Fill(Translate(shape, offset), Solid(colour), blur);
}

void DrawSparkle(Canvas& canvas, Vec2 centre, float radius, Rgba colour) {
    canvas.Fill(Circle(centre, radius * 0.55f),
                Radial(centre, radius * 0.55f,
                       {{0.f, WithAlpha(colour, colour.a * 0.5f)}, {1.f, WithAlpha(colour, 0.f)}}));
    canvas.Fill(Star(centre, 4, radius, radius * 0.22f, 0.f, radius * 0.04f), Solid(colour));
}

void DrawLabel(Canvas& canvas, TextRenderer& text, const std::string& label, Vec2 centre,
               int pointSize, Rgba ink, Rgba edge, int outline, float shadowDrop) {
    const Mask fill = text.Render(label, pointSize);
    if (outline > 0) {
        const Mask rim = text.Render(label, pointSize, outline);
        if (shadowDrop > 0.f) {
            FillMaskCentred(canvas, rim, centre + Vec2{0.f, shadowDrop},
                            Solid(WithAlpha(Darken(edge, 0.4f), 0.45f)));
        }
        FillMaskCentred(canvas, rim, centre, Solid(edge));
    } else if (shadowDrop > 0.f) {
        FillMaskCentred(canvas, fill, centre + Vec2{0.f, shadowDrop}, Solid(edge));
    }
    FillMaskCentred(canvas, fill, centre, Solid(ink));
}

void DrawGoldStar(Canvas& canvas, Vec2 c, float radius, float rotation) {
    const float r = radius;
    const float inner = r * 0.52f;
    const Shape star = Star(c, 5, r, inner, rotation, r * 0.13f);
    DrawShadow(canvas, star, {0.f, r * 0.07f}, r * 0.06f, Rgb255(40, 20, 60, 0.35f));
    canvas.Fill(Grow(star, r * 0.06f), Solid(Rgb255(168, 92, 10)));
    canvas.Fill(star, Linear(c - Vec2{0.f, r}, c + Vec2{0.f, r},
                             {{0.f, Rgb255(255, 246, 170)},
                              {0.45f, Rgb255(255, 208, 64)},
                              {1.f, Rgb255(240, 146, 28)}}));
    // Bevelled arms: the clockwise half of every arm a shade darker.
    for (int i = 0; i < 5; ++i) {
        const float tipAngle = rotation - kPi / 2.f + static_cast<float>(i) * 2.f * kPi / 5.f;
        const Vec2 tip = c + Polar(r * 1.1f, tipAngle);
        const Vec2 valley = c + Polar(inner * 1.1f, tipAngle + kPi / 5.f);
        canvas.Fill(Intersect(star, Polygon({c, tip, valley})), Solid(Rgb255(200, 100, 0, 0.22f)));
    }
    // Gloss on the upper-left, a small glint near the top.
    const Shape gloss =
        Intersect(Grow(star, -r * 0.1f), Circle(c + Vec2{-r * 0.35f, -r * 0.6f}, r * 0.62f));
    canvas.Fill(gloss, Linear(c - Vec2{0.f, r}, c,
                              {{0.f, WithAlpha(kWhite, 0.55f)}, {1.f, WithAlpha(kWhite, 0.f)}}));
    canvas.Fill(Circle(c + Vec2{-r * 0.2f, -r * 0.42f}, r * 0.07f), Solid(WithAlpha(kWhite, 0.9f)));
}

void DrawBlock(Canvas& canvas, TextRenderer& text, const BlockLook& look) {
    const float u = Unit(canvas);
    const auto at = [u](float x, float y) { return Vec2{x * u, y * u}; };
    const auto box = [u](float x0, float y0, float x1, float y1) {
        return Box{x0 * u, y0 * u, x1 * u, y1 * u};
    };
    const Rgba base = look.base;
    const bool golden = look.kind == BlockKind::Golden;
    const Rgba gold = Rgb255(250, 196, 52);

    // Body: a darker lip along the bottom under the face gives the block its depth.
    const Shape body = RoundedRect(box(3, 3, 133, 131), 22 * u);
    const Shape face = RoundedRect(box(3, 3, 133, 125), 22 * u);
    DrawShadow(canvas, body, at(0, 3), 2.5f * u, Rgb255(16, 18, 48, 0.32f));
    canvas.Fill(body, Solid(golden ? Rgb255(186, 112, 14) : Darken(base, 0.38f)));
    canvas.Fill(
        face,
        Linear(
            at(0, 3), at(0, 125),
            {{0.f, Lighten(base, 0.2f)}, {0.34f, base}, {0.78f, base}, {1.f, Darken(base, 0.1f)}}));
    // A crisp light edge along the top and a soft sheen below it.
    canvas.Fill(Subtract(face, Translate(face, at(0, 2.5f))), Solid(WithAlpha(kWhite, 0.45f)));
    canvas.Fill(Intersect(face, RoundedRect(box(13, 9, 123, 46), 16 * u)),
                Linear(at(0, 8), at(0, 46),
                       {{0.f, WithAlpha(kWhite, 0.24f)}, {1.f, WithAlpha(kWhite, 0.f)}}),
                2.f * u);

    if (look.kind == BlockKind::Rich) {
        canvas.Fill(Outline(body, 2.f * u), Solid(WithAlpha(Darken(base, 0.7f), 0.7f)));
        canvas.Fill(Outline(RoundedRect(box(11, 10, 125, 118), 15 * u), 2.5f * u),
                    Solid(WithAlpha(Lighten(base, 0.55f), 0.8f)));
    }
    if (golden) {
        const Shape frame = Subtract(face, Grow(face, -6.f * u));
        canvas.Fill(
            frame,
            Linear(at(0, 3), at(0, 125),
                   {{0.f, Rgb255(255, 242, 160)}, {0.5f, gold}, {1.f, Rgb255(214, 138, 20)}}));
        canvas.Fill(Outline(Grow(face, -6.f * u), 1.2f * u), Solid(Rgb255(150, 80, 10, 0.6f)));
    }

    const Vec2 centre = at(68, 64);
    if (look.kind == BlockKind::Star) {
        DrawGoldStar(canvas, centre + at(0, 2), 50.f * u);
    } else if (!look.label.empty()) {
        const bool twoDigits = look.label.size() > 1;
        const int outline = static_cast<int>(std::lround(3.f * u));
        const int size = twoDigits ? text.FitSize("88", 100 * u, 70 * u, outline)
                                   : text.FitSize("8", 92 * u, 82 * u, outline);
        const Rgba ink = BlockInk(base);
        if (!golden && Luminance(ink) < 0.5f) {
            DrawLabel(canvas, text, look.label, centre, size, ink,
                      WithAlpha(Lighten(base, 0.7f), 0.9f), 0, 2.5f * u);
        } else {
            const Rgba edge = golden ? Rgb255(150, 40, 30) : Darken(base, 0.75f);
            DrawLabel(canvas, text, look.label, centre, size, kWhite, edge, outline, 3.f * u);
        }
    }
    if (golden) {
        DrawSparkle(canvas, at(110, 24), 13 * u, kWhite);
        DrawSparkle(canvas, at(24, 106), 9 * u, WithAlpha(Rgb255(255, 248, 210), 0.95f));
        DrawSparkle(canvas, at(118, 100), 6 * u, WithAlpha(kWhite, 0.9f));
    }
}

}  // namespace spritegen
