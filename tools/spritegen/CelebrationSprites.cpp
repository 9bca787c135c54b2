// Celebrations and unlocks: the record trophy and its rays, confetti, the milestone glow, the
// power-up's flash, and the padlock of the daily button with its opening frames.
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"
#include "Kit.h"

namespace spritegen {

namespace {

// Shared by the trophy and its shadow, which have canvases of the same size, so the shadow's
// outline falls exactly under the cup. Moving the cup here moves both.
const Box kRecordCup{40.f, 30.f, 280.f, 340.f};

void DrawRecordTrophy(Canvas& c) {
    DrawCup(c, kRecordCup, GoldMetal());
    const Vec2 emblem{160.f, 122.f};
    // The dark star grown by 5 goes down first and stays visible as a rim round the bright one.
    // The bright fill's gradient runs 44 above to 44 below the centre, the star's outer radius, so
    // the whole colour range is used.
    const Shape star = Star(emblem, 5, 44.f, 21.f, 0.f, 5.f);
    c.Fill(Grow(star, 5.f), Solid(Rgb255(176, 90, 10, 0.9f)));
    c.Fill(star, Linear(emblem - Vec2{0.f, 44.f}, emblem + Vec2{0.f, 44.f},
                        {{0.f, Rgb255(255, 255, 236)}, {1.f, Rgb255(255, 226, 140)}}));
    // A red plaque on the foot.
    const Shape plaque = RoundedRect({118.f, 300.f, 202.f, 322.f}, 5.f);
    c.Fill(plaque, Solid(Rgb255(210, 48, 70)));
    // Taking away a copy of the plaque moved 2 down leaves a thin strip along the top edge, from y
    // 300 to 302, which reads as a highlight.
    c.Fill(Subtract(plaque, Translate(plaque, {0.f, 2.f})), Solid(WithAlpha(kWhite, 0.4f)));
    DrawSparkle(c, {92.f, 62.f}, 22.f, kWhite);
    DrawSparkle(c, {246.f, 200.f}, 14.f, WithAlpha(kWhite, 0.9f));
}

// Where the trophy comes to rest: its outline pressed into the panel.
void DrawTrophyShadow(Canvas& c) {
    const Shape cup = CupShape(kRecordCup);
    c.Fill(cup, Solid(WithAlpha(kKitNavy, 0.22f)));
    // The same offset subtraction as on the plaque, but filled dark: shade under the upper edges
    // makes the outline look sunk rather than raised. The feather softens it.
    c.Fill(Subtract(cup, Translate(cup, {0.f, 5.f})), Solid(WithAlpha(kKitShade, 0.2f)), 1.5f);
}

void DrawRecordRays(Canvas& c) {
    const Vec2 centre{300.f, 300.f};
    DrawRays(c, centre, 300.f, 14, 0.5f, Rgb255(255, 244, 190, 0.8f));
    // The last stop has alpha 0 at the circle's own radius, so the glow ends without a visible
    // rim. Changing the circle without the gradient would show an edge.
    c.Fill(Circle(centre, 200.f), Radial(centre, 200.f,
                                         {{0.f, Rgb255(255, 250, 220, 0.85f)},
                                          {0.4f, Rgb255(255, 236, 160, 0.45f)},
                                          {1.f, Rgb255(255, 226, 120, 0.f)}}));
}

void DrawMilestoneGlow(Canvas& c) {
    const Vec2 centre{360.f, 360.f};
    DrawRays(c, centre, 360.f, 18, 0.42f, Rgb255(255, 236, 150, 0.7f));
    // A shorter, paler set over the first, with the same centre and the same count of 18, so the
    // light is strongest near the middle.
    DrawRays(c, centre, 250.f, 18, 0.2f, Rgb255(255, 255, 235, 0.6f));
    c.Fill(Circle(centre, 260.f), Radial(centre, 260.f,
                                         {{0.f, Rgb255(255, 252, 230, 0.95f)},
                                          {0.35f, Rgb255(255, 230, 140, 0.6f)},
                                          {1.f, Rgb255(255, 200, 90, 0.f)}}));
}

void DrawFlash(Canvas& c) {
    const Vec2 centre{128.f, 128.f};
    c.Fill(Circle(centre, 128.f), Radial(centre, 128.f,
                                         {{0.f, WithAlpha(kWhite, 1.f)},
                                          {0.25f, Rgb255(255, 250, 210, 0.8f)},
                                          {0.6f, Rgb255(255, 230, 140, 0.25f)},
                                          {1.f, Rgb255(255, 220, 120, 0.f)}}));
    // Two four-pointed stars, the second turned by an eighth of a turn so its shorter points fall
    // between the long ones. The long points reach 124 of the 128 available, which leaves room for
    // the 2 pixel feather.
    c.Fill(Star(centre, 4, 124.f, 14.f, 0.f, 2.f), Solid(WithAlpha(kWhite, 0.85f)), 2.f);
    c.Fill(Star(centre, 4, 70.f, 10.f, kPi / 4.f, 2.f), Solid(WithAlpha(kWhite, 0.6f)), 2.f);
}

// Confetti is white with its own shading, so each burst tints it to its colour. Particles are
// drawn as square quads, so every piece lies centred on a square canvas.
void DrawConfettiStrip(Canvas& c) {
    // Built about the origin, then turned and moved to the canvas centre by Place. Turned by 12
    // degrees the strip reaches at most 20 cos 12 + 8 sin 12, about 21.2, from the centre, inside
    // the 24 available.
    const Shape strip =
        Place(RoundedRect({-8.f, -20.f, 8.f, 20.f}, 3.f), {24.f, 24.f}, Radians(12.f));
    c.Fill(strip, Solid(kWhite));
    // Darkens one half of the strip along a level line through its centre, as if the paper were
    // folded there.
    c.Fill(Intersect(strip, HalfPlane({0.f, 24.f}, {0.f, -1.f})), Solid(Rgb255(190, 196, 214)));
}

void DrawConfettiSquare(Canvas& c) {
    // Half a side of 12 turned by 20 degrees spans 12 (cos 20 + sin 20), about 15.4, so the square
    // just fits the 16 pixels from centre to edge. A larger side or turn would be cut off.
    const Shape square =
        Place(RoundedRect({-12.f, -12.f, 12.f, 12.f}, 3.f), {16.f, 16.f}, Radians(20.f));
    c.Fill(square, Linear({0.f, 2.f}, {0.f, 30.f}, {{0.f, kWhite}, {1.f, Rgb255(200, 206, 222)}}));
}

void DrawConfettiCurl(Canvas& c) {
    // The arc covers just the upper part of its circle, so the circle's centre is put low, at y
    // 35. The crown's middle line is then at 35 - 16 = 19, and the ink itself sits about the
    // canvas middle at 24.
    c.Fill(Arc({24.f, 35.f}, 16.f, Radians(200.f), Radians(340.f), 7.f),
           Linear({0.f, 15.f}, {0.f, 35.f}, {{0.f, kWhite}, {1.f, Rgb255(196, 202, 220)}}));
}

void DrawConfettiStar(Canvas& c) {
    // The centre is one pixel below the canvas middle because a five-pointed star reaches further
    // up than down.
    c.Fill(Star({18.f, 19.f}, 5, 16.f, 7.5f, 0.2f, 2.f),
           Linear({0.f, 3.f}, {0.f, 35.f}, {{0.f, kWhite}, {1.f, Rgb255(204, 208, 224)}}));
}

// The daily button's lock cover: the button darkened, in the pill's shape.
void DrawLockCover(Canvas& c) {
    const Shape body = RoundedRect({4.f, 4.f, 116.f, 114.f}, 42.f);
    c.Fill(body, Solid(Rgb255(16, 18, 48, 0.62f)));
    // The line is 3 wide and its path lies 1.5 inside the body, so its outer edge meets the body's
    // edge instead of spilling over it.
    c.Fill(Outline(Grow(body, -1.5f), 3.f), Solid(WithAlpha(kWhite, 0.18f)));
}

// The same cover for a round daily button.
void DrawRoundLockCover(Canvas& c) {
    // The radius comes from the width alone, so the canvas must be square. At 140 wide it is 66,
    // which leaves a margin of 4 all round.
    const float r = static_cast<float>(c.Width()) * 0.5f - 4.f;
    const Vec2 centre{r + 4.f, r + 4.f};
    c.Fill(Circle(centre, r), Solid(Rgb255(16, 18, 48, 0.62f)));
    c.Fill(Ring(centre, r - 1.5f, 3.f), Solid(WithAlpha(kWhite, 0.18f)));
}

// One step of the unlock animation. The lift and swing shape the padlock itself, the turn acts on
// the finished padlock as a whole, and the burst affects just the glow and sparkles behind it.
struct LockFrame {
    float turn;   // degrees, the shake
    float lift;   // shackle out of the body, 0..1
    float swing;  // shackle turned open, radians
    float burst;  // 0 none .. 1 full sparkle ring
};

// Shake, shackle up, swing open, burst: eight frames at about 12 per second.
constexpr LockFrame kUnlockFrames[] = {
    {0.f, 0.f, 0.f, 0.f},  {-9.f, 0.f, 0.f, 0.f},   {9.f, 0.f, 0.f, 0.f},  {0.f, 0.45f, 0.f, 0.f},
    {0.f, 1.f, 0.f, 0.2f}, {0.f, 1.f, 0.45f, 0.5f}, {0.f, 1.f, 0.8f, 1.f}, {0.f, 1.f, 0.8f, 0.6f},
};

void DrawUnlockFrame(Canvas& c, const LockFrame& f) {
    const Vec2 middle{80.f, 84.f};  // of the lock with its shackle up
    // The glow and sparkles are drawn before the lock so they stay behind it. At burst 0 they are
    // skipped altogether, since the sparkle formulas below would still give half-visible sparkles.
    if (f.burst > 0.f) {
        c.Fill(Circle(middle, 70.f), Radial(middle, 70.f,
                                            {{0.f, Rgb255(255, 240, 170, 0.7f * f.burst)},
                                             {1.f, Rgb255(255, 230, 140, 0.f)}}));
        for (int i = 0; i < 6; ++i) {
            const float a = Radians(60.f * static_cast<float>(i) - 90.f);
            // The ring widens and brightens with the burst: at 0.2 the sparkles are 47.6 from the
            // middle, at 1 they are 62 away with size 12. The last frame's 0.6 draws them back in
            // to 54.8.
            DrawSparkle(c, middle + Polar(44.f + 18.f * f.burst, a), 5.f + 7.f * f.burst,
                        WithAlpha(kWhite, 0.5f + 0.5f * f.burst));
        }
    }
    // The padlock gets a canvas of its own so that all its layers turn together. Draw turns it
    // about that canvas's centre and lands the centre on the same point here, so the lock keeps
    // its place from frame to frame.
    Canvas lock(160, 160);
    DrawPadlock(lock, {80.f, 100.f}, 64.f, f.lift, f.swing);
    c.Draw(lock, {80.f, 80.f}, Radians(f.turn));
}

// The picture of the information dialog while the daily challenge is locked: its calendar
// with the padlock hanging on it.
void DrawDailyLocked(Canvas& c) {
    const Box card{30.f, 40.f, 210.f, 214.f};
    const Shape page = RoundedRect(card, 26.f);
    DrawShadow(c, page, {0.f, 5.f}, 5.f, WithAlpha(kKitShade, 0.3f));
    c.Fill(page, Solid(kWhite));
    // The header is a plain rectangle cut by the page, which gives it the page's rounded top
    // corners and a straight lower edge at y 92.
    c.Fill(Intersect(page, RoundedRect({card.x0, card.y0, card.x1, 92.f}, 0.f)),
           Linear({0.f, 40.f}, {0.f, 92.f},
                  {{0.f, Rgb255(198, 134, 255)}, {1.f, Rgb255(148, 86, 236)}}));
    for (const float x : {76.f, 164.f}) {
        c.Fill(RoundedRect({x - 8.f, 26.f, x + 8.f, 58.f}, 8.f), Solid(Rgb255(96, 46, 178)));
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Four cells of 26 at a pitch of 38 run from x 50 to 190, leaving 20 on either side of
            // the card.
            const float x = 50.f + 38.f * static_cast<float>(col);
            const float y = 106.f + 32.f * static_cast<float>(row);
            c.Fill(RoundedRect({x, y, x + 26.f, y + 22.f}, 6.f), Solid(Rgb255(226, 230, 244)));
        }
    }
    // Drawn last so that it hangs over the cells at the lower right, with lift and swing 0 for a
    // shut lock.
    DrawPadlock(c, {160.f, 178.f}, 86.f, 0.f, 0.f);
}

}  // namespace

void AddCelebrationSprites(std::vector<SpriteDef>& out) {
    out.push_back({"img_trophy_record", 320, 360, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawRecordTrophy(c); }});
    out.push_back({"img_trophy_shadow", 320, 360, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawTrophyShadow(c); }});
    out.push_back(
        {"img_rays", 600, 600, kNoBorder, [](Canvas& c, TextRenderer&) { DrawRecordRays(c); }});
    out.push_back({"fx_milestone_glow", 720, 720, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawMilestoneGlow(c); }});
    out.push_back(
        {"fx_flash", 256, 256, kNoBorder, [](Canvas& c, TextRenderer&) { DrawFlash(c); }});
    out.push_back({"fx_confetti_strip", 48, 48, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawConfettiStrip(c); }});
    out.push_back({"fx_confetti_square", 32, 32, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawConfettiSquare(c); }});
    out.push_back({"fx_confetti_curl", 48, 48, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawConfettiCurl(c); }});
    out.push_back({"fx_confetti_star", 36, 36, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawConfettiStar(c); }});
    // The one sprite of this group with a stretch border, as this cover has to follow a pill of
    // varying size.
    out.push_back({"img_lock_cover", 120, 120, kPillBorder,
                   [](Canvas& c, TextRenderer&) { DrawLockCover(c); }});
    out.push_back({"img_lock_cover_round", 140, 140, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawRoundLockCover(c); }});
    int frame = 1;
    for (const LockFrame& f : kUnlockFrames) {
        // The frame is captured by value because the drawing runs long after the loop. Names count
        // from 1, so the table's eight rows become img_unlock_1 to img_unlock_8, and reordering
        // rows reorders the animation.
        out.push_back({"img_unlock_" + std::to_string(frame++), 160, 160, kNoBorder,
                       [f](Canvas& c, TextRenderer&) { DrawUnlockFrame(c, f); }});
    }
    out.push_back({"img_daily_lock", 240, 240, kNoBorder,
                   [](Canvas& c, TextRenderer&) { DrawDailyLocked(c); }});
}

}  // namespace spritegen
