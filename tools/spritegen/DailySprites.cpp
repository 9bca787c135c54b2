// The daily challenge's sprites: a day's medals, the calendar's day cells, the leaderboard's
// rows and the twelve month trophies.
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"
#include "Kit.h"

namespace spritegen {

namespace {

// ---- a day's medal -------------------------------------------------------------------------

void DrawDayMedal(Canvas& c, const Metal& m, Rgba ribbon) {
    // The ribbon tails are drawn first so the disc covers their lower ends.
    const Vec2 centre{36.f, 43.f};
    for (const float dir : {-1.f, 1.f}) {
        // The sign mirrors the tail about x 36, the middle of the 72 wide canvas. The widest point
        // is 36 + 32 = 68, which leaves room for the dark rim grown by 1.
        const Shape tail = Polygon({{36.f + dir * 4.f, 30.f},
                                    {36.f + dir * 20.f, 2.f},
                                    {36.f + dir * 32.f, 8.f},
                                    {36.f + dir * 18.f, 34.f}});
        c.Fill(Grow(tail, 1.f), Solid(Darken(ribbon, 0.5f)));
        // The right tail is a little darker, so the two read as separate folds of one ribbon.
        c.Fill(tail, Solid(dir < 0.f ? ribbon : Darken(ribbon, 0.2f)));
    }
    const Shape disc = Circle(centre, 25.f);
    DrawShadow(c, disc, {0.f, 2.f}, 2.f, WithAlpha(kKitShade, 0.35f));
    c.Fill(Grow(disc, 1.5f), Solid(m.edge));
    c.Fill(disc, Linear(centre - Vec2{0.f, 25.f}, centre + Vec2{0.f, 25.f},
                        {{0.f, m.light}, {0.5f, m.mid}, {1.f, m.dark}}));
    // The inner circle runs the disc's gradient the other way, dark at the top and light at the
    // bottom, so the face looks sunk inside a raised rim.
    c.Fill(Circle(centre, 18.f), Linear(centre - Vec2{0.f, 18.f}, centre + Vec2{0.f, 18.f},
                                        {{0.f, m.dark}, {0.5f, m.mid}, {1.f, m.light}}));
    const Shape star = Star(centre + Vec2{0.f, 1.f}, 5, 13.f, 6.f, 0.f, 1.5f);
    c.Fill(Translate(star, {0.f, 1.5f}), Solid(WithAlpha(m.edge, 0.6f)));
    c.Fill(star, Solid(Lighten(m.light, 0.5f)));
    // A gloss patch at the upper left. Cutting it with the disc keeps it off the ribbon and the
    // background.
    c.Fill(Intersect(disc, Circle(centre + Vec2{-8.f, -20.f}, 17.f)),
           Solid(WithAlpha(kWhite, 0.3f)));
}

// ---- calendar day cells --------------------------------------------------------------------

// Day numbers are white, so the cells are deep tiles.
void DrawDayTile(Canvas& c, Rgba face, bool goldRim) {
    const Tone tone{Lighten(face, 0.12f), face, Darken(face, 0.35f)};
    if (goldRim) {
        // The rim is a gold tile showing round a smaller raised one: gold from 3 to 117, face from
        // 9 to 111, so 6 pixels of gold stay visible at the sides. The rimmed tile is also
        // slightly larger overall than the plain one, which starts at 6.
        c.Fill(RoundedRect({3.f, 3.f, 117.f, 117.f}, 30.f), Solid(kKitGold));
        DrawRaised(c, {9.f, 9.f, 111.f, 111.f}, 25.f, tone, 7.f);
    } else {
        DrawRaised(c, {6.f, 6.f, 114.f, 114.f}, 28.f, tone, 7.f);
    }
}

// The marker over the selected day: a bright frame with a soft glow, open in the middle.
void DrawDaySelect(Canvas& c) {
    const Shape frame = RoundedRect({14.f, 14.f, 106.f, 106.f}, 26.f);
    // Just outlines are filled, so the day below shows through the middle. The glow reaches 5 + 4
    // = 9 pixels outside the frame, which starts at 14, so it fades out before the canvas edge.
    c.Fill(Outline(frame, 10.f), Solid(Rgb255(255, 236, 140, 0.6f)), 4.f);
    c.Fill(Outline(frame, 7.f),
           Linear({0.f, 8.f}, {0.f, 112.f}, {{0.f, Rgb255(255, 250, 210)}, {1.f, kKitGold}}));
    // A thin darker line along the inner edge of the 7 wide band, whose half width is 3.5.
    c.Fill(Outline(Grow(frame, -3.5f), 1.5f), Solid(WithAlpha(kKitGoldEdge, 0.5f)));
}

// ---- leaderboard rows ----------------------------------------------------------------------

void DrawRankRow(Canvas& c, bool mine) {
    const Shape row = RoundedRect({3.f, 3.f, 93.f, 91.f}, 26.f);
    // The face ends 5 pixels above the row's bottom, so the darker colour below shows as a lip and
    // gives the row thickness.
    const Shape face = RoundedRect({3.f, 3.f, 93.f, 86.f}, 26.f);
    c.Fill(row, Solid(mine ? Rgb255(232, 168, 40) : Rgb255(208, 214, 234)));
    c.Fill(face, Solid(mine ? Rgb255(255, 240, 186) : Rgb255(244, 246, 253)));
    c.Fill(Subtract(face, Translate(face, {0.f, 2.f})), Solid(WithAlpha(kWhite, 0.9f)));
}

// ---- month trophies ------------------------------------------------------------------------

Metal Tinted(float hue, float saturation) {
    // Four steps of one hue from pale to deep, with fixed lightness values, so trophies of
    // different months have the same shading contrast and differ in hue and saturation alone.
    return {Hsl(hue, saturation, 0.86f), Hsl(hue, saturation, 0.62f), Hsl(hue, saturation, 0.4f),
            Hsl(hue, saturation, 0.24f)};
}

// Six equal arms 60 degrees apart, each with two side barbs that start at 0.58 of its length. The
// barbs lean outwards by 0.8 radians, so they end at about 0.79 of the radius, short of the arm's
// tip.
Shape Snowflake(Vec2 e, float r) {
    Shape s = Circle(e, r * 0.16f);
    for (int i = 0; i < 6; ++i) {
        const float a = Radians(60.f * static_cast<float>(i) - 90.f);
        const Vec2 tip = e + Polar(r, a);
        const Vec2 mid = e + Polar(r * 0.58f, a);
        s = Union(s, Capsule(e, tip, r * 0.085f));
        s = Union(s, Capsule(mid, mid + Polar(r * 0.3f, a - 0.8f), r * 0.07f));
        s = Union(s, Capsule(mid, mid + Polar(r * 0.3f, a + 0.8f), r * 0.07f));
    }
    return s;
}

// Drawn on a design grid whose point (50, 52) lands on the centre, at full scale when r is 34. The
// growth and the smoothing are scaled too, so the heart keeps its form at the smaller size the
// clover uses.
Shape HeartEmblem(Vec2 e, float r) {
    const float s = r / 34.f;
    const auto p = [&](float x, float y) { return e + Vec2{(x - 50.f) * s, (y - 52.f) * s}; };
    const Shape lobes = Union(Circle(p(34, 38), 19.f * s), Circle(p(66, 38), 19.f * s));
    return SmoothUnion(lobes, Grow(Polygon({p(17, 46), p(83, 46), p(50, 82)}), 3.f * s), 6.f * s);
}

// A shamrock: three heart leaves with their points to the middle, and a curled stem.
Shape Clover(Vec2 e, float r) {
    Shape s = Capsule(e + Vec2{0.f, r * 0.2f}, e + Vec2{r * 0.3f, r * 0.95f}, r * 0.09f);
    for (int i = 0; i < 3; ++i) {
        const float a = -90.f + 120.f * static_cast<float>(i);
        // Place turns a shape about the origin, so the heart is first moved there from its own
        // centre. Without this the leaf would swing away from its spot.
        const Shape leaf = Translate(HeartEmblem(e, r * 0.5f), e * -1.f);
        // The first leaf is at -90 degrees, straight above the centre, and is turned by 0, so its
        // point already faces down to the middle. Adding 90 to the angle keeps that true for the
        // leaves at 30 and 150 degrees.
        s = Union(s, Place(leaf, e + Polar(r * 0.48f, Radians(a)), Radians(a + 90.f)));
    }
    return s;
}

Shape Raindrop(Vec2 e, float r) {
    // The round part sits a quarter of r low to balance the tip. The drop then reaches 0.95 r
    // above the centre and 0.87 r below it.
    const Vec2 c = e + Vec2{0.f, r * 0.25f};
    return SmoothUnion(Circle(c, r * 0.62f),
                       Polygon({c + Vec2{-r * 0.45f, -r * 0.1f}, c + Vec2{0.f, -r * 1.2f},
                                c + Vec2{r * 0.45f, -r * 0.1f}}),
                       r * 0.2f);
}

Shape Flower(Vec2 e, float r) {
    Shape s = Circle(e, r * 0.3f);
    for (int i = 0; i < 5; ++i) {
        s = Union(s, Circle(e + Polar(r * 0.55f, Radians(72.f * static_cast<float>(i) - 90.f)),
                            r * 0.36f));
    }
    // The groove is cut after the petals are joined on, so it separates them from the heart of the
    // flower. Cut earlier, the petals would fill it again.
    return Subtract(s, Ring(e, r * 0.3f, r * 0.08f));
}

Shape Sun(Vec2 e, float r) {
    Shape s = Circle(e, r * 0.5f);
    for (int i = 0; i < 10; ++i) {
        const float a = Radians(36.f * static_cast<float>(i));
        // Rays start at 0.66 r while the disc ends at 0.5 r, which leaves a gap that keeps them
        // apart at small sizes.
        s = Union(s, Capsule(e + Polar(r * 0.66f, a), e + Polar(r * 0.98f, a), r * 0.09f));
    }
    return s;
}

Shape StarEmblem(Vec2 e, float r) {
    return Star(e, 5, r, r * 0.48f, 0.f, r * 0.1f);
}

Shape Moon(Vec2 e, float r) {
    // The second circle bites the upper right out of the first and leaves a crescent. The small
    // star is placed inside that bite, so it floats free of the moon.
    const Shape moon =
        Subtract(Circle(e, r * 0.85f), Circle(e + Vec2{r * 0.42f, -r * 0.28f}, r * 0.72f));
    return Union(moon, Star(e + Vec2{r * 0.55f, r * 0.2f}, 4, r * 0.3f, r * 0.08f, 0.f, 0.5f));
}

Shape Leaf(Vec2 e, float r) {
    // The blade is the lens where two circles of radius r overlap. With centres 0.55 r to either
    // side, it is 0.45 r wide and about 0.84 r long each way from the middle.
    const Shape blade =
        Intersect(Circle(e + Vec2{-r * 0.55f, 0.f}, r), Circle(e + Vec2{r * 0.55f, 0.f}, r));
    const Shape turned = Place(Translate(blade, e * -1.f), e, Radians(40.f));
    const Shape vein =
        Place(Capsule({0.f, -r * 0.7f}, {0.f, r * 1.05f}, r * 0.06f), e, Radians(40.f));
    // The stalk is joined on after the vein has been cut. The vein runs on past the blade's tip to
    // 1.05 r, so in the other order it would cut through the stalk too.
    return Union(
        Subtract(turned, Grow(vein, r * 0.02f)),
        Subtract(Place(Capsule({0.f, r * 0.7f}, {0.f, r * 1.1f}, r * 0.07f), e, Radians(40.f)),
                 Circle(e, r * 0.6f)));
}

// A squat pumpkin of three lobes with grooves between them, and its stem.
Shape Pumpkin(Vec2 e, float r) {
    const Vec2 c = e + Vec2{0.f, r * 0.18f};
    const auto lobe = [&](float dx, float rx, float ry) {
        // The corner radius is the smaller half size, the largest that fits, so a lobe's narrow
        // ends come out fully round.
        return RoundedRect({c.x + dx - rx, c.y - ry, c.x + dx + rx, c.y + ry}, std::min(rx, ry));
    };
    Shape s = Union(lobe(0.f, r * 0.4f, r * 0.62f), Union(lobe(-r * 0.5f, r * 0.42f, r * 0.52f),
                                                          lobe(r * 0.5f, r * 0.42f, r * 0.52f)));
    for (const float dx : {-0.2f, 0.2f}) {
        // Grooves are cut from the body before the stem and curl are added, so they cannot mark
        // those. They lean outwards a little towards the bottom, following the bulge.
        s = Subtract(s, Capsule(c + Vec2{dx * r, -r * 0.32f}, c + Vec2{dx * r * 1.2f, r * 0.36f},
                                r * 0.035f));
    }
    const Shape stem = Capsule(c + Vec2{0.f, -r * 0.55f}, c + Vec2{r * 0.16f, -r * 0.9f}, r * 0.1f);
    const Shape curl =
        Arc(c + Vec2{-r * 0.25f, -r * 0.72f}, r * 0.2f, Radians(200.f), Radians(350.f), r * 0.07f);
    return Union(s, Union(stem, curl));
}

Shape Acorn(Vec2 e, float r) {
    const Shape nut =
        RoundedRect({e.x - r * 0.42f, e.y - r * 0.3f, e.x + r * 0.42f, e.y + r * 0.9f}, r * 0.42f);
    // Keeps the part of the circle above the line as a dome; the band then covers its straight
    // lower edge.
    const Shape cap = Intersect(Circle(e + Vec2{0.f, r * 0.05f}, r * 0.62f),
                                HalfPlane(e + Vec2{0.f, -r * 0.05f}, {0.f, 1.f}));
    const Shape band =
        RoundedRect({e.x - r * 0.62f, e.y - r * 0.2f, e.x + r * 0.62f, e.y}, r * 0.1f);
    // The nut loses a slightly larger band than the one drawn, which leaves a gap of 0.06 r below
    // the cap. Without it, cap and nut would merge, as the emblem is filled in one paint.
    return Union(Subtract(nut, Grow(band, r * 0.06f)),
                 Union(Union(cap, band), Capsule(e + Vec2{0.f, -r * 0.55f},
                                                 e + Vec2{r * 0.1f, -r * 0.85f}, r * 0.08f)));
}

Shape Tree(Vec2 e, float r) {
    Shape s =
        RoundedRect({e.x - r * 0.12f, e.y + r * 0.55f, e.x + r * 0.12f, e.y + r * 0.95f}, 2.f);
    for (int i = 0; i < 3; ++i) {
        // Tiers are 0.42 r apart but 0.64 r high, so each overlaps the next and no gap opens.
        // Their half widths grow from 0.38 r to 0.74 r going down.
        const float y = e.y - r * 0.55f + r * 0.42f * static_cast<float>(i);
        const float half = r * (0.38f + 0.18f * static_cast<float>(i));
        s = Union(s, Grow(Polygon({{e.x, y - r * 0.32f},
                                   {e.x + half, y + r * 0.32f},
                                   {e.x - half, y + r * 0.32f}}),
                          r * 0.05f));
    }
    return Union(s, Star(e + Vec2{0.f, -r * 0.92f}, 5, r * 0.2f, r * 0.09f, 0.f, 0.5f));
}

// What sets one month's trophy apart from the others. Emblem functions share one signature, centre
// and radius, so a table row can name any of them.
struct MonthLook {
    float hue;
    float saturation;
    bool goblet;  // a goblet without handles, else a cup with two handles
    bool finial;  // a gold star standing on the rim
    Shape (*emblem)(Vec2, float);
};

// One season's colour and emblem per month, January first. Months that share a shape are
// far apart in colour.
const MonthLook kMonths[12] = {
    {200.f, 0.75f, false, false, Snowflake}, {340.f, 0.78f, true, false, HeartEmblem},
    {120.f, 0.55f, false, true, Clover},     {178.f, 0.7f, true, false, Raindrop},
    {290.f, 0.6f, false, false, Flower},     {46.f, 0.92f, false, true, Sun},
    {225.f, 0.8f, false, true, StarEmblem},  {265.f, 0.55f, true, true, Moon},
    {80.f, 0.6f, true, false, Leaf},         {24.f, 0.9f, false, false, Pumpkin},
    {28.f, 0.42f, true, true, Acorn},        {150.f, 0.6f, true, true, Tree},
};

Shape GobletShape(const Box& box) {
    const float w = box.Width();
    const float h = box.Height();
    const float cx = box.Centre().x;
    const float y0 = box.y0;
    // A tapering cup closed below by half a disc. The normal given to HalfPlane points away from
    // the side that is kept, so up here keeps the lower half. The disc's radius equals the taper's
    // lower half width, 0.3 w, so the sides run on without a step.
    const Shape bowl = Union(Polygon({{cx - w * 0.4f, y0 + h * 0.04f},
                                      {cx + w * 0.4f, y0 + h * 0.04f},
                                      {cx + w * 0.3f, y0 + h * 0.4f},
                                      {cx - w * 0.3f, y0 + h * 0.4f}}),
                             Intersect(Circle({cx, y0 + h * 0.36f}, w * 0.3f),
                                       HalfPlane({0.f, y0 + h * 0.36f}, {0.f, -1.f})));
    // The lowest point of the bowl, which depends on both width and height. For the 176 by 228 box
    // starting at y 24 it is 24 + 82.1 + 52.8, about 158.9. The stem starts 6 higher so that it
    // overlaps the bowl.
    const float bottom = y0 + h * 0.36f + w * 0.3f;
    const Shape stem =
        RoundedRect({cx - w * 0.05f, bottom - 6.f, cx + w * 0.05f, y0 + h * 0.82f}, w * 0.03f);
    const Shape knot = Circle({cx, bottom + h * 0.06f}, w * 0.08f);
    const Shape foot = Grow(Polygon({{cx - w * 0.08f, y0 + h * 0.8f},
                                     {cx + w * 0.08f, y0 + h * 0.8f},
                                     {cx + w * 0.3f, y0 + h * 0.92f},
                                     {cx - w * 0.3f, y0 + h * 0.92f}}),
                            3.f);
    const Shape plate =
        RoundedRect({cx - w * 0.34f, y0 + h * 0.9f, cx + w * 0.34f, y0 + h * 0.98f}, h * 0.025f);
    return Union(Union(bowl, stem), Union(knot, Union(foot, plate)));
}

void DrawMonthTrophy(Canvas& c, int month) {
    // The month counts from 1 and must be in 1..12, as it indexes the table unchecked.
    const MonthLook& look = kMonths[month - 1];
    const Metal metal = Tinted(look.hue, look.saturation);
    // With a finial the box starts 22 lower to make room for the star, while the foot stays at
    // 252. The trophy is then 206 high instead of 228.
    const Box box{22.f, look.finial ? 46.f : 24.f, 198.f, 252.f};
    if (look.goblet) {
        const Shape cup = GobletShape(box);
        DrawShadow(c, cup, {0.f, 5.f}, 5.f, WithAlpha(kKitShade, 0.35f));
        c.Fill(Grow(cup, 3.f), Solid(metal.edge));
        // A sideways gradient with its light band left of the middle makes the flat outline look
        // round.
        c.Fill(
            cup,
            Linear({box.x0, 0.f}, {box.x1, 0.f},
                   {{0.f, metal.mid}, {0.3f, metal.light}, {0.55f, metal.mid}, {1.f, metal.dark}}));
        // Darkens the bottom tenth of the box, where the base plate is, to set it off from the
        // foot.
        c.Fill(Intersect(cup,
                         RoundedRect({box.x0, box.y0 + box.Height() * 0.9f, box.x1, box.y1}, 0.f)),
               Solid(WithAlpha(metal.dark, 0.4f)));
        c.Fill(Intersect(cup, Capsule({box.x0 + 44.f, box.y0 + 22.f},
                                      {box.x0 + 56.f, box.y0 + 96.f}, 6.f)),
               Solid(WithAlpha(kWhite, 0.5f)));
    } else {
        DrawCup(c, box, metal);
    }
    if (look.finial) {
        // A finial star standing on the rim.
        const Vec2 tip{110.f, 28.f};
        // The post is drawn before the star so that the star hides its top end.
        c.Fill(RoundedRect({104.f, 36.f, 116.f, 54.f}, 3.f), Solid(metal.dark));
        DrawGoldStar(c, tip, 22.f);
    }
    // The emblem's centre follows the box, so it moves down with a finial: a goblet gives 46 + 206
    // x 0.27, about 101.6, and without one 24 + 61.6, about 85.6. The smaller radius of 30 suits
    // the shorter bowl.
    const float bowlMid = box.y0 + box.Height() * (look.goblet ? 0.27f : 0.28f);
    const Vec2 e{110.f, bowlMid};
    const float r = look.finial ? 30.f : 34.f;
    const Shape emblem = look.emblem(e, r);
    // A soft dark copy, 2 larger and 3 lower, separates the pale emblem from the metal, whose
    // light band would otherwise swallow it.
    c.Fill(Translate(Grow(emblem, 2.f), {0.f, 3.f}), Solid(WithAlpha(metal.edge, 0.55f)), 1.f);
    c.Fill(emblem, Linear(e - Vec2{0.f, r}, e + Vec2{0.f, r},
                          {{0.f, kWhite}, {1.f, Hsl(look.hue, 0.5f, 0.92f)}}));
    DrawSparkle(c, {58.f, box.y0 + 30.f}, 14.f, WithAlpha(kWhite, 0.95f));
}

}  // namespace

void AddDailySprites(std::vector<SpriteDef>& out) {
    // The ribbon colours are locals, so the drawing code below captures them by value: it runs
    // after this function has returned.
    const Rgba red = Rgb255(232, 66, 84);
    const Rgba blue = Rgb255(66, 126, 226);
    const Rgba green = Rgb255(40, 164, 116);
    // 3 tasks done: gold, 2: silver, 1: bronze.
    out.push_back({"img_Medal", 72, 72, kNoBorder,
                   [red](Canvas& c, TextRenderer&) { DrawDayMedal(c, GoldMetal(), red); }});
    out.push_back({"img_Medal2", 72, 72, kNoBorder,
                   [blue](Canvas& c, TextRenderer&) { DrawDayMedal(c, SilverMetal(), blue); }});
    out.push_back({"img_Medal3", 72, 72, kNoBorder,
                   [green](Canvas& c, TextRenderer&) { DrawDayMedal(c, BronzeMetal(), green); }});
    out.push_back({"img_day", 120, 120, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawDayTile(c, Rgb255(112, 100, 214), false); }});
    out.push_back({"img_day_today", 120, 120, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawDayTile(c, Rgb255(112, 100, 214), true); }});
    out.push_back({"img_day_done", 120, 120, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawDayTile(c, Rgb255(60, 178, 120), false); }});
    out.push_back({"img_day_select", 120, 120, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawDaySelect(c); }});
    // The border of 40 holds the whole rounded corner, which ends 29 pixels in, so corners keep
    // their form and just the middle 16 pixels stretch.
    out.push_back({"img_rank_row", 96, 96, Uniform(40),
                   [](Canvas& c, TextRenderer&) { DrawRankRow(c, false); }});
    out.push_back({"img_rank_row_me", 96, 96, Uniform(40),
                   [](Canvas& c, TextRenderer&) { DrawRankRow(c, true); }});
    for (int month = 1; month <= 12; ++month) {
        // The size goes with the fixed numbers in DrawMonthTrophy, which centres everything on x
        // 110 and puts the foot at 252. The month is captured by value, so each sprite keeps its
        // own number after the loop moves on.
        out.push_back({"trophy" + std::to_string(month), 220, 260, kNoBorder,
                       [month](Canvas& c, TextRenderer&) { DrawMonthTrophy(c, month); }});
    }
}

}  // namespace spritegen
