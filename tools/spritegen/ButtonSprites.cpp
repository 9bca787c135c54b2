// Buttons of the kit: the sliced pills in every kind, the round bases of icon buttons and the
// daily task sheet's play and done buttons.
#include <vector>

#include "Art.h"
#include "Catalogue.h"
#include "Kit.h"

namespace spritegen {

namespace {

constexpr int kPill = 120;
constexpr int kRound = 140;

void DrawPill(Canvas& c, Kind kind) {
    DrawRaised(c, {4.f, 4.f, 116.f, 114.f}, 42.f, ToneOf(kind), 8.f);
}

// The start button of the daily calendar, lit: a gold rim and a warm glow round the pill.
void DrawPlayHighlighted(Canvas& c) {
    const Shape rim = RoundedRect({4.f, 4.f, 116.f, 114.f}, 42.f);
    c.Fill(Grow(rim, 1.f), Solid(WithAlpha(Rgb255(255, 214, 90), 0.9f)));
    const Tone tone{Rgb255(140, 232, 110), Rgb255(64, 196, 80), Rgb255(30, 132, 60)};
    DrawRaised(c, {8.f, 8.f, 112.f, 110.f}, 38.f, tone, 8.f);
}

// Done: a flat, sunk pill with no gloss, so it reads as spent.
void DrawDone(Canvas& c) {
    const Shape body = RoundedRect({4.f, 6.f, 116.f, 114.f}, 42.f);
    c.Fill(body, Solid(Rgb255(214, 220, 232)));
    c.Fill(Subtract(body, Translate(body, {0.f, 5.f})), Solid(Rgb255(150, 158, 180, 0.7f)), 1.f);
    c.Fill(Subtract(body, Translate(body, {0.f, -2.f})), Solid(WithAlpha(kWhite, 0.8f)));
}

// Covers a pill button to show it cannot be pressed.
void DrawBlackMask(Canvas& c) {
    const Shape body = RoundedRect({4.f, 4.f, 116.f, 114.f}, 42.f);
    c.Fill(body, Solid(Rgb255(20, 22, 44, 0.55f)));
    c.Fill(Subtract(body, Translate(body, {0.f, 3.f})), Solid(Rgb255(0, 0, 0, 0.2f)), 1.f);
}

}  // namespace

void AddButtonSprites(std::vector<SpriteDef>& out) {
    const struct {
        const char* suffix;
        Kind kind;
    } kinds[] = {
        {"blue", Kind::Blue}, {"red", Kind::Red}, {"purple", Kind::Purple}, {"grey", Kind::Grey}};
    for (const auto& k : kinds) {
        out.push_back({std::string("img_button_") + k.suffix, kPill, kPill, kPillBorder,
                       [kind = k.kind](Canvas& c, TextRenderer&) { DrawPill(c, kind); }});
    }
    const struct {
        const char* suffix;
        Kind kind;
    } rounds[] = {{"white", Kind::White}, {"green", Kind::Green}, {"orange", Kind::Orange},
                  {"blue", Kind::Blue},   {"red", Kind::Red},     {"purple", Kind::Purple},
                  {"grey", Kind::Grey}};
    for (const auto& k : rounds) {
        out.push_back(
            {std::string("img_round_") + k.suffix, kRound, kRound, kNoBorder,
             [kind = k.kind](Canvas& c, TextRenderer&) { DrawRoundBase(c, ToneOf(kind)); }});
    }
    out.push_back({"playgreen", kPill, kPill, kPillBorder,
                   [](Canvas& c, TextRenderer&) { DrawPill(c, Kind::Green); }});
    out.push_back({"btn_play_H", kPill, kPill, kPillBorder,
                   [](Canvas& c, TextRenderer&) { DrawPlayHighlighted(c); }});
    out.push_back(
        {"btn_done", kPill, kPill, kPillBorder, [](Canvas& c, TextRenderer&) { DrawDone(c); }});
    out.push_back({"img_blackmask", kPill, kPill, kPillBorder,
                   [](Canvas& c, TextRenderer&) { DrawBlackMask(c); }});
}

}  // namespace spritegen
