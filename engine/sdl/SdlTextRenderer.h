#pragma once
// Texts through SDL_ttf (FreeType, HarfBuzz shaping), in the face of the current
// FontLanguage. Lines break at '\n' and, when wrapping, at spaces and between CJK
// characters (never before closing punctuation nor after opening punctuation); a word
// wider than the line is cut where it must. Pictures are white with coverage in alpha,
// cached as textures by everything that shapes them (text, pixel size, bold, wrap width,
// alignment, line spacing, outline), never by colour, except a text's own coloured or
// underlined runs, which are drawn into its picture with the text's colour; the least recently used
// go first once the cache is over its bound, and never while a frame may still draw them.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontSet.h"
#include "engine/render/TextRasterizer.h"

struct SDL_Renderer;

namespace engine {

class Text;

class SdlTextRenderer : public TextRasterizer {
  public:
    // Pictures are made for `renderer` (not owned); without one only measuring works.
    explicit SdlTextRenderer(SDL_Renderer* renderer, FontSet fonts = {});
    ~SdlTextRenderer() override;
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    bool Rasterize(const TextRequest& request, TextImage* out) override;

    // Width of the widest line of `text` at `pixelSize`, in pixels; with the font size as
    // the pixel size that is canvas units (Text::PreferredWidth).
    float Measure(std::string_view text, int pixelSize, bool bold);
    // Where bytes [begin, end) of a Text's visible characters lie when laid out at its font
    // size and wrapped at `wrapWidth` (Text::SpanBoxes); false without a font.
    bool Locate(const Text& text, float wrapWidth, uint32_t begin, uint32_t end,
                TextBlockBoxes* out);
    // The lines `text` breaks into (wrapWidth 0: at '\n' only), for tests and tools.
    std::vector<std::string> Lines(std::string_view text, int pixelSize, bool bold, int wrapWidth);

    void SetFonts(FontSet fonts);
    // True when a font of the current language opened.
    bool HasFont();

    // Call once per frame before drawing: pictures not used in the frame before may go.
    void BeginFrame();

    static constexpr size_t kMaxPictures = 256;
    static constexpr size_t kMaxPictureBytes = size_t{48} << 20;

    size_t CachedPictures() const;
    // Pictures made since the start (a cache hit makes none).
    size_t PicturesMade() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
