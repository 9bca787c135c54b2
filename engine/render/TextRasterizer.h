#pragma once
// Text pictures: the backend rasterises, the draw list builder places them. Pictures are
// white with coverage in alpha, so one picture serves every colour (modulated at draw);
// a text with runs of its own colours (rich text, underlines) has them drawn into its
// picture instead, and is drawn in white at the text's opacity.
#include <cstddef>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/RichText.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };

struct TextRequest {
    std::string_view text;
    int pixelSize = 0;  // font size in pixels
    bool bold = false;
    int wrapWidth = 0;                      // pixels; 0: lines break only at '\n'
    TextHAlign align = TextHAlign::Center;  // of the lines inside the block
    float lineSpacing = 1.0f;               // factor of the font's line height
    int outline = 0;                        // outline ring in pixels; 0: none
    // Spans of `text` in a colour of their own or underlined (none: a white picture).
    const TextRun* runs = nullptr;
    size_t runCount = 0;
    Color baseColor{};  // with runs: the colour of the rest (its opacity is not used)
};

struct TextImage {
    void* fill = nullptr;  // backend picture of the whole block; valid until the next frame
    int width = 0;         // pixels
    int height = 0;
    void* outline = nullptr;  // the ring picture, width + 2 * outline by height + 2 * outline
};

class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;
    // False (and no picture) when the text cannot be drawn (empty, no font).
    virtual bool Rasterize(const TextRequest& request, TextImage* out) = 0;
};

}  // namespace engine
