#pragma once
// Text as coverage masks, through SDL2_ttf. Needs no video initialisation.
#include <string>

#include "Canvas.h"

struct _TTF_Font;

namespace spritegen {

// The bold face every sprite's text uses; face 0 covers digits and Latin.
inline constexpr const char* kDefaultFontPath =
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

class TextRenderer {
  public:
    // Throws std::runtime_error when the font cannot be opened.
    explicit TextRenderer(const std::string& fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // One line of UTF-8 text at `pointSize`; a positive `outline` widens every stroke by that
    // many pixels on each side.
    Mask Render(const std::string& text, int pointSize, int outline = 0);
    // The largest point size (at most `limit`) at which the ink of `text`, outline included,
    // fits into maxWidth x maxHeight pixels.
    int FitSize(const std::string& text, float maxWidth, float maxHeight, int outline = 0,
                int limit = 400);

  private:
    _TTF_Font* mFont = nullptr;
};

// Puts the ink of `mask` centred on `centre`.
void FillMaskCentred(Canvas& canvas, const Mask& mask, Vec2 centre, const Paint& paint,
                     float opacity = 1.f);

}  // namespace spritegen
