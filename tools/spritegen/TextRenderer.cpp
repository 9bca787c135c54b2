/*
 * Turns text into coverage masks and places them by their visible ink. The constructor starts the
 * library and opens one font, which Render then uses on each call; FitSize measures by rendering.
 * Render changes the size and outline of that font, so calls on one object must not overlap.
 */
#include "TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <stdexcept>

namespace spritegen {

TextRenderer::TextRenderer(const std::string& fontPath) {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    mFont = TTF_OpenFontIndex(fontPath.c_str(), 64, 0);
    if (mFont == nullptr) {
        // The message is copied before TTF_Quit can disturb it. The library is shut down here
        // because the destructor does not run when the constructor throws.
        const std::string error = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("cannot open font " + fontPath + ": " + error);
    }
    TTF_SetFontHinting(mFont, TTF_HINTING_LIGHT);
}

TextRenderer::~TextRenderer() {
    TTF_CloseFont(mFont);
    TTF_Quit();
}

Mask TextRenderer::Render(const std::string& text, int pointSize, int outline) {
    Mask mask;
    if (text.empty() || pointSize <= 0 || TTF_SetFontSize(mFont, pointSize) != 0) {
        return mask;
    }
    TTF_SetFontOutline(mFont, std::max(outline, 0));
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(mFont, text.c_str(), SDL_Color{255, 255, 255, 255});
    // Reset ahead of the null check, so a failed render leaves no outline set on the shared font.
    TTF_SetFontOutline(mFont, 0);
    if (glyphs == nullptr) {
        return mask;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (rgba == nullptr) {
        return mask;
    }
    mask.width = rgba->w;
    mask.height = rgba->h;
    mask.coverage.resize(static_cast<size_t>(mask.width * mask.height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because they may be padded. Byte 3 of an RGBA32 pixel is
        // alpha, which holds the glyph coverage.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            mask.coverage[static_cast<size_t>(y * mask.width + x)] =
                static_cast<float>(row[x * 4 + 3]) / 255.f;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return mask;
}

int TextRenderer::FitSize(const std::string& text, float maxWidth, float maxHeight, int outline,
                          int limit) {
    // Ink grows almost linearly with the point size: guess from one sample, then step down.
    const int probe = 100;
    const Box ink = Render(text, probe, outline).InkBounds();
    if (ink.Empty()) {
        return 1;
    }
    const float scale = std::min(maxWidth / ink.Width(), maxHeight / ink.Height());
    // If the ink is 400 by 80 at size 100 and must fit 100 by 40, scale is 0.25 and the search
    // starts at 27. It only goes down, and size 1 is returned unmeasured.
    int size = std::clamp(static_cast<int>(std::floor(probe * scale)) + 2, 1, limit);
    while (size > 1) {
        const Box b = Render(text, size, outline).InkBounds();
        if (b.Width() <= maxWidth && b.Height() <= maxHeight) {
            break;
        }
        --size;
    }
    return size;
}

void FillMaskCentred(Canvas& canvas, const Mask& mask, Vec2 centre, const Paint& paint,
                     float opacity) {
    const Box ink = mask.InkBounds();
    if (ink.Empty()) {
        return;
    }
    // Centring the ink instead of the whole mask keeps blank margins from shifting the text.
    const Vec2 inkCentre = ink.Centre();
    canvas.FillMask(mask, static_cast<int>(std::lround(centre.x - inkCentre.x)),
                    static_cast<int>(std::lround(centre.y - inkCentre.y)), paint, opacity);
}

}  // namespace spritegen
