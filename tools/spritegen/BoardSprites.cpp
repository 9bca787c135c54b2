/*
 * Paints the play area's sprites by stacking fills from back to front, so the order of the calls
 * in each drawing function decides what covers what. AddBoardSprites pairs each function with a
 * name, a size and a border. The coordinates are absolute pixels, so a size changed there needs
 * matching changes in its drawing function.
 */
#include "Art.h"
#include "Catalogue.h"

namespace spritegen {

namespace {

// Shared tones of the play area.
const Rgba kShade = Rgb255(14, 18, 52);
const Rgba kCream = Rgb255(255, 248, 232);

void DrawBubble(Canvas& c) {
    const Vec2 centre{68.f, 66.f};
    const float r = 58.f;
    // Slightly smaller than the bubble and moved 4 down, so the shadow shows mainly below it.
    DrawShadow(c, Circle(centre, r - 2.f), {0.f, 4.f}, 4.f, WithAlpha(kShade, 0.28f));
    // Milky towards the rim, clearer in the middle, lit from the top left.
    c.Fill(Circle(centre, r), Radial(centre - Vec2{14.f, 16.f}, r + 18.f,
                                     {{0.f, Rgb255(236, 248, 255, 0.42f)},
                                      {0.6f, Rgb255(196, 226, 255, 0.55f)},
                                      {1.f, Rgb255(150, 186, 250, 0.9f)}}));
    // Thin-film colours round the rim.
    c.Fill(Ring(centre, r - 5.f, 7.f),
           Conic(centre, {{0.f, Rgb255(255, 170, 230, 0.55f)},
                          {0.25f, Rgb255(150, 240, 255, 0.5f)},
                          {0.5f, Rgb255(190, 170, 255, 0.55f)},
                          {0.75f, Rgb255(160, 255, 210, 0.5f)},
                          {1.f, Rgb255(255, 170, 230, 0.55f)}}),
           2.f);
    c.Fill(Ring(centre, r - 1.f, 2.5f), Solid(WithAlpha(kWhite, 0.95f)));
    // Angles run clockwise on screen because y points down: 180 degrees is left and 270 is up,
    // which puts this highlight at the upper left.
    c.Fill(Arc(centre, r - 13.f, Radians(192.f), Radians(258.f), 9.f),
           Solid(WithAlpha(kWhite, 0.9f)));
    c.Fill(Circle(centre + Polar(r - 13.f, Radians(176.f)), 4.5f), Solid(WithAlpha(kWhite, 0.9f)));
    c.Fill(Arc(centre, r - 9.f, Radians(18.f), Radians(70.f), 4.f), Solid(WithAlpha(kWhite, 0.5f)));
}

void DrawLink(Canvas& c) {
    // The bar starts 1 pixel in and has corners of 9, so its curves end at 10, the border width
    // given at registration.
    const Shape bar = RoundedRect({1.f, 1.f, 27.f, 27.f}, 9.f);
    const Shape top = RoundedRect({2.5f, 2.f, 25.5f, 24.5f}, 8.f);
    c.Fill(bar, Solid(Rgb255(204, 174, 128)));
    // The top ends at 24.5 and the bar at 27, leaving a darker lip of 2.5 pixels below.
    c.Fill(top, Linear({0.f, 2.f}, {0.f, 24.5f}, {{0.f, kWhite}, {0.4f, kCream}, {1.f, kCream}}));
    c.Fill(Subtract(top, Translate(top, {0.f, 1.5f})), Solid(WithAlpha(kWhite, 0.9f)));
}

void DrawCell(Canvas& c) {
    const Shape cell = RoundedRect({1.f, 1.f, 133.f, 133.f}, 20.f);
    c.Fill(cell, Solid(WithAlpha(kShade, 0.3f)));
    // Sunk into the board: shade under the top edge, a faint light along the bottom.
    c.Fill(Subtract(cell, Translate(cell, {0.f, 5.f})), Solid(WithAlpha(kShade, 0.22f)), 1.5f);
    // Subtracting a copy moved up by 2 leaves just a thin strip along the lower edge; a copy moved
    // down leaves one along the upper edge.
    c.Fill(Subtract(cell, Translate(cell, {0.f, -2.f})), Solid(WithAlpha(kWhite, 0.1f)));
}

void DrawBoard(Canvas& c) {
    const Shape panel = RoundedRect({3.f, 2.f, 93.f, 91.f}, 36.f);
    DrawShadow(c, panel, {0.f, 3.f}, 3.f, WithAlpha(kShade, 0.3f));
    c.Fill(panel, Solid(Rgb255(30, 36, 92, 0.6f)));
    c.Fill(Outline(Grow(panel, -2.f), 3.f), Solid(WithAlpha(kWhite, 0.16f)));
    c.Fill(Subtract(Grow(panel, -3.5f), Translate(Grow(panel, -3.5f), {0.f, 4.f})),
           Solid(WithAlpha(kShade, 0.25f)), 1.f);
}

void DrawBackground(Canvas& c) {
    // The square corners and the full canvas size matter: even edge pixels have all their sample
    // points inside, so they get full coverage.
    c.Fill(RoundedRect({0.f, 0.f, 64.f, 256.f}, 0.f), Linear({0.f, 0.f}, {0.f, 256.f},
                                                             {{0.f, Rgb255(74, 90, 196)},
                                                              {0.55f, Rgb255(60, 106, 186)},
                                                              {1.f, Rgb255(38, 140, 170)}}));
}

}  // namespace

void AddBoardSprites(std::vector<SpriteDef>& out) {
    out.push_back(
        {"img_bubble", 136, 136, kNoBorder, [](Canvas& c, TextRenderer&) { DrawBubble(c); }});
    out.push_back({"img_link", 28, 28, Uniform(10), [](Canvas& c, TextRenderer&) { DrawLink(c); }});
    out.push_back({"img_cell", 134, 134, kNoBorder, [](Canvas& c, TextRenderer&) { DrawCell(c); }});
    out.push_back(
        {"img_board", 96, 96, Uniform(40), [](Canvas& c, TextRenderer&) { DrawBoard(c); }});
    out.push_back(
        {"img_bg", 64, 256, kNoBorder, [](Canvas& c, TextRenderer&) { DrawBackground(c); }});
}

}  // namespace spritegen
