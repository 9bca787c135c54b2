#pragma once
// An RGBA drawing surface with anti-aliased shape filling. Pixels are kept premultiplied so
// layers composite with plain source-over; they come out straight-alpha for saving.
#include <cstdint>
#include <functional>
#include <vector>

#include "Colour.h"
#include "Shape.h"

namespace spritegen {

// The colour of a fill at a point, straight alpha.
using Paint = std::function<Rgba(Vec2)>;
Paint Solid(Rgba colour);
// Along the line from `from` (t = 0) to `to` (t = 1).
Paint Linear(Vec2 from, Vec2 to, Stops stops);
// By distance from `centre`: t = 0 at the centre, 1 at `radius`.
Paint Radial(Vec2 centre, float radius, Stops stops);
// By angle about `centre`: t = 0 pointing right, going clockwise once round to t = 1.
Paint Conic(Vec2 centre, Stops stops);

// Coverage in 0..1 per pixel, for text from the font renderer.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;

    float At(int x, int y) const { return coverage[static_cast<size_t>(y * width + x)]; }
    // Smallest box holding the visible ink, in mask pixels; empty for an empty mask.
    Box InkBounds() const;
};

class Canvas {
  public:
    Canvas(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Source-over fill of the shape. With `feather` 0 the edge is anti-aliased by 4x4
    // supersampling; a positive `feather` blurs it over that many pixels each side (soft
    // shadows and glows).
    void Fill(const Shape& shape, const Paint& paint, float feather = 0.f);
    // Source-over fill through a coverage mask whose top-left lands on (x, y).
    void FillMask(const Mask& mask, int x, int y, const Paint& paint, float opacity = 1.f);
    // Source-over of another canvas, scaled by `scale`, turned by `radians` about its centre,
    // its centre landing on `at`; sampled bilinearly, supersampled when shrinking.
    void Draw(const Canvas& source, Vec2 at, float radians = 0.f, float scale = 1.f,
              float opacity = 1.f);

    // Source-over of the part `from` of another canvas stretched onto `onto` (any aspect).
    void DrawRegion(const Canvas& source, const Box& from, const Box& onto, float opacity = 1.f);

    // Straight-alpha colour of a pixel.
    Rgba At(int x, int y) const;
    // Straight-alpha RGBA bytes, rows top to bottom. Fully transparent pixels take the colour
    // of their nearest visible neighbours, so linear filtering in the game has no dark fringe.
    std::vector<uint8_t> ToRgba8() const;

  private:
    void Blend(int x, int y, Rgba straight, float coverage);
    Rgba Premultiplied(float x, float y) const;  // bilinear, transparent outside

    int mWidth;
    int mHeight;
    std::vector<Rgba> mPixels;  // premultiplied
};

}  // namespace spritegen
