#pragma once
// The table of every sprite the game loads by name: its size, its 9-slice border and the
// code that draws it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "TextRenderer.h"

namespace spritegen {

// Pixels kept unscaled at each edge when the sprite is stretched: left, bottom, right, top.
using Border = std::array<int, 4>;
inline constexpr Border kNoBorder{0, 0, 0, 0};
inline constexpr Border Uniform(int pixels) {
    return {pixels, pixels, pixels, pixels};
}

struct SpriteDef {
    std::string name;  // the asset name, also the file name
    int width = 0;
    int height = 0;
    Border border = kNoBorder;
    std::function<void(Canvas&, TextRenderer&)> draw;
};

struct Sprite {
    std::string name;
    Canvas canvas;
    Border border = kNoBorder;
};

std::vector<SpriteDef> Catalogue();
// Draws every sprite of the catalogue, in catalogue order.
std::vector<Sprite> DrawSprites(TextRenderer& text);

// The groups of the catalogue, one source file each.
void AddBlockSprites(std::vector<SpriteDef>& out);   // Block_1.., Block_star
void AddBoardSprites(std::vector<SpriteDef>& out);   // bubble, link, cell, board, background
void AddEffectSprites(std::vector<SpriteDef>& out);  // fx_*
void AddFigureSprites(std::vector<SpriteDef>& out);  // hands, medals, switches
void AddScreenSprites(std::vector<SpriteDef>& out);  // logos, loading screen, generic UI
// The screens' UI kit (content/README.md, "Screens: the UI kit").
void AddButtonSprites(std::vector<SpriteDef>& out);       // pills, round bases, task buttons
void AddIconSprites(std::vector<SpriteDef>& out);         // icon_* white glyphs
void AddPanelSprites(std::vector<SpriteDef>& out);        // dialog, HUD, bars, power-up parts
void AddCelebrationSprites(std::vector<SpriteDef>& out);  // trophy, rays, confetti, lock frames
void AddDailySprites(std::vector<SpriteDef>& out);        // medals, day cells, month trophies
void AddConsentSprites(std::vector<SpriteDef>& out);      // att_*

}  // namespace spritegen
