/*
 * Software rasteriser for shapes, text masks and other canvases. Pixels are stored with colour
 * premultiplied by alpha, while paints return straight colour. Fill and FillMask turn a shape or
 * mask into per-pixel coverage and hand it to Blend, which premultiplies; Draw and DrawRegion
 * resample another canvas through Premultiplied and composite without multiplying by alpha again.
 * At and ToRgba8 convert back to straight colour, so results can be read at any point between
 * drawing calls.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace spritegen {

Paint Solid(Rgba colour) {
    return [colour](Vec2) { return colour; };
}

Paint Linear(Vec2 from, Vec2 to, Stops stops) {
    const Vec2 axis = to - from;
    // The floor avoids dividing by zero when both ends coincide. From (0,0) to (0,10), the point
    // (3,5) gives 50/100 = 0.5; positions beyond the ends go to Sample unclamped.
    const float len2 = std::max(Dot(axis, axis), 1e-6f);
    return [=, s = std::move(stops)](Vec2 p) { return Sample(s, Dot(p - from, axis) / len2); };
}

Paint Radial(Vec2 centre, float radius, Stops stops) {
    // The radius is a divisor, so it must not be zero.
    return [=, s = std::move(stops)](Vec2 p) { return Sample(s, Length(p - centre) / radius); };
}

Paint Conic(Vec2 centre, Stops stops) {
    return [=, s = std::move(stops)](Vec2 p) {
        const float angle = std::atan2(p.y - centre.y, p.x - centre.x);
        // atan2 yields -pi..pi, and the negative half is wrapped to 0.5..1: straight up is -pi/2,
        // hence 0.75. The turn starts and ends at the right, so the first and last stops need
        // equal colours to avoid a seam there.
        return Sample(s, angle >= 0.f ? angle / (2.f * kPi) : 1.f + angle / (2.f * kPi));
    };
}

Box Mask::InkBounds() const {
    // The bounds start inside out, so a mask with no ink leaves x1 at 0 and yields an empty box.
    // The far edges are exclusive: a lone pixel at (5,7) gives 5,7,6,8.
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (At(x, y) > 0.25f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    if (x1 <= x0) {
        return {};
    }
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
            static_cast<float>(y1)};
}

// Sizes below 1 become 1. The pixel array is sized from mWidth and mHeight, so both must be
// declared before it in the class.
Canvas::Canvas(int width, int height)
    : mWidth(std::max(width, 1)),
      mHeight(std::max(height, 1)),
      mPixels(static_cast<size_t>(mWidth * mHeight), Rgba{0.f, 0.f, 0.f, 0.f}) {}

// Source-over compositing of a straight colour. There is no bounds check: x and y must already lie
// on the canvas.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    if (a <= 0.f) {
        return;
    }
    Rgba& d = mPixels[static_cast<size_t>(y * mWidth + x)];
    const float keep = 1.f - a;
    // White at half coverage over an empty pixel stores 0.5 in all four channels, which At turns
    // back into white at alpha 0.5.
    d = {c.r * a + d.r * keep, c.g * a + d.g * keep, c.b * a + d.b * keep, a + d.a * keep};
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float feather) {
    // Coverage reaches past the shape's edge by the feather or, without one, by up to 0.75 pixel;
    // the extra 1 keeps that fringe from being cut off.
    const Box area =
        Intersection(shape.bounds.Grown(feather + 1.f),
                     {0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    if (area.Empty()) {
        return;
    }
    const int x0 = static_cast<int>(std::floor(area.x0));
    const int y0 = static_cast<int>(std::floor(area.y0));
    const int x1 = static_cast<int>(std::ceil(area.x1));
    const int y1 = static_cast<int>(std::ceil(area.y1));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The shape returns a signed distance, negative inside.
            const float d = shape(centre);
            float coverage = 0.f;
            if (feather > 0.f) {
                // A smooth ramp from full at -feather to none at +feather, with half on the edge.
                // With a feather of 2, d = 1 gives t = 0.25 and coverage of about 0.16.
                const float t = std::clamp((feather - d) / (2.f * feather), 0.f, 1.f);
                coverage = t * t * (3.f - 2.f * t);
            } else if (d <= -0.75f) {
                coverage = 1.f;  // farther inside than half the pixel's diagonal
            } else if (d < 0.75f) {
                // Near the edge, coverage is the share of 16 sample points inside: 4 of them give
                // 0.25.
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        const Vec2 p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f,
                                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f};
                        inside += shape(p) < 0.f ? 1 : 0;
                    }
                }
                coverage = static_cast<float>(inside) / 16.f;
            }
            if (coverage > 0.f) {
                // The paint is evaluated once, at the pixel centre, even for partly covered
                // pixels.
                Blend(x, y, paint(centre), coverage);
            }
        }
    }
}

// x and y place the mask's top left corner and may be negative; whatever falls off the canvas is
// skipped.
void Canvas::FillMask(const Mask& mask, int x, int y, const Paint& paint, float opacity) {
    for (int my = 0; my < mask.height; ++my) {
        const int cy = y + my;
        if (cy < 0 || cy >= mHeight) {
            continue;
        }
        for (int mx = 0; mx < mask.width; ++mx) {
            const int cx = x + mx;
            const float coverage = mask.At(mx, my) * opacity;
            if (cx < 0 || cx >= mWidth || coverage <= 0.f) {
                continue;
            }
            Blend(cx, cy, paint({static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f}),
                  coverage);
        }
    }
}

// Bilinear sample. At x = 3.75, fx is 3.25, so pixel 3 weighs 0.75 and pixel 4 weighs 0.25.
// Averaging premultiplied values keeps transparent neighbours from tinting the result.
Rgba Canvas::Premultiplied(float x, float y) const {
    // Pixel centres sit at half-integers.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    Rgba sum{0.f, 0.f, 0.f, 0.f};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int px = ix + i;
            const int py = iy + j;
            // Neighbours off the canvas add nothing, as if transparent, so a drawn canvas fades
            // out at its borders.
            if (px < 0 || py < 0 || px >= mWidth || py >= mHeight) {
                continue;
            }
            const float w = (i ? tx : 1.f - tx) * (j ? ty : 1.f - ty);
            const Rgba& p = mPixels[static_cast<size_t>(py * mWidth + px)];
            sum = {sum.r + p.r * w, sum.g + p.g * w, sum.b + p.b * w, sum.a + p.a * w};
        }
    }
    return sum;
}

// `at` is where the source's centre lands. Scale must be positive, since it is used as a divisor.
void Canvas::Draw(const Canvas& source, Vec2 at, float radians, float scale, float opacity) {
    const Vec2 half{static_cast<float>(source.mWidth) * 0.5f,
                    static_cast<float>(source.mHeight) * 0.5f};
    // Half the diagonal covers the source at any rotation; the 2 spare pixels take in the soft
    // border.
    const float reach = Length(half) * scale + 2.f;
    const int x0 = std::max(0, static_cast<int>(std::floor(at.x - reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(at.y - reach)));
    const int x1 = std::min(mWidth, static_cast<int>(std::ceil(at.x + reach)));
    const int y1 = std::min(mHeight, static_cast<int>(std::ceil(at.y + reach)));
    // Shrinking needs several samples per pixel or source detail is skipped: scale 0.5 takes 2 by
    // 2, 0.3 takes 4 by 4, and enlarging takes one.
    const int taps = std::clamp(static_cast<int>(std::ceil(1.f / scale)), 1, 4);
    const float weight = opacity / static_cast<float>(taps * taps);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Rgba sum{0.f, 0.f, 0.f, 0.f};
            for (int sy = 0; sy < taps; ++sy) {
                for (int sx = 0; sx < taps; ++sx) {
                    const Vec2 p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / taps,
                                 static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / taps};
                    // Works backwards from the target: undo the placement, the rotation and the
                    // scale to find the source point.
                    const Vec2 q = half + Rotate(p - at, -radians) * (1.f / scale);
                    const Rgba s = source.Premultiplied(q.x, q.y);
                    sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
                }
            }
            const float a = std::clamp(sum.a * weight, 0.f, 1.f);
            if (a <= 0.f) {
                continue;
            }
            Rgba& d = mPixels[static_cast<size_t>(y * mWidth + x)];
            const float keep = 1.f - a;
            // The weight already includes opacity and the sum is premultiplied, so multiplying by
            // a here would apply alpha twice.
            d = {sum.r * weight + d.r * keep, sum.g * weight + d.g * keep,
                 sum.b * weight + d.b * keep, a + d.a * keep};
        }
    }
}

void Canvas::DrawRegion(const Canvas& source, const Box& from, const Box& onto, float opacity) {
    const Box area =
        Intersection(onto, {0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    if (area.Empty() || onto.Width() <= 0.f || onto.Height() <= 0.f) {
        return;
    }
    // Source pixels per target pixel: 10 stretched onto 40 gives 0.25.
    const float sx = from.Width() / onto.Width();
    const float sy = from.Height() / onto.Height();
    for (int y = static_cast<int>(std::floor(area.y0)); y < static_cast<int>(std::ceil(area.y1));
         ++y) {
        for (int x = static_cast<int>(std::floor(area.x0));
             x < static_cast<int>(std::ceil(area.x1)); ++x) {
            // Clamped inside the region so that neighbouring slices do not bleed in.
            const float u = std::clamp(from.x0 + (static_cast<float>(x) + 0.5f - onto.x0) * sx,
                                       from.x0 + 0.5f, from.x1 - 0.5f);
            // Half a pixel in from the edge, the bilinear weight rests wholly on the region's own
            // outermost pixel. `from` must be at least one pixel wide and high, or the clamp
            // limits would cross.
            const float v = std::clamp(from.y0 + (static_cast<float>(y) + 0.5f - onto.y0) * sy,
                                       from.y0 + 0.5f, from.y1 - 0.5f);
            const Rgba s = source.Premultiplied(u, v);
            const float a = std::clamp(s.a * opacity, 0.f, 1.f);
            if (a <= 0.f) {
                continue;
            }
            Rgba& d = mPixels[static_cast<size_t>(y * mWidth + x)];
            const float keep = 1.f - a;
            d = {s.r * opacity + d.r * keep, s.g * opacity + d.g * keep, s.b * opacity + d.b * keep,
                 a + d.a * keep};
        }
    }
}

Rgba Canvas::At(int x, int y) const {
    const Rgba& p = mPixels[static_cast<size_t>(y * mWidth + x)];
    // Avoids dividing by zero alpha; such a pixel has no colour to recover.
    if (p.a <= 0.f) {
        return {0.f, 0.f, 0.f, 0.f};
    }
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

static uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Returns rows from the top, four bytes per pixel in the order red, green, blue, alpha, with
// straight colour.
std::vector<uint8_t> Canvas::ToRgba8() const {
    const size_t count = mPixels.size();
    std::vector<uint8_t> out(count * 4);
    std::vector<bool> known(count);
    for (size_t i = 0; i < count; ++i) {
        const Rgba c = At(static_cast<int>(i) % mWidth, static_cast<int>(i) / mWidth);
        out[i * 4 + 0] = Byte(c.r);
        out[i * 4 + 1] = Byte(c.g);
        out[i * 4 + 2] = Byte(c.b);
        out[i * 4 + 3] = Byte(c.a);
        // Judged by the rounded byte, so a pixel too faint to reach alpha 1 also takes its colour
        // from its neighbours.
        known[i] = out[i * 4 + 3] > 0;
    }
    // Spread visible colours a few rings outwards into the invisible pixels: far enough for
    // bilinear filtering at the scales the game draws at.
    for (int pass = 0; pass < 4; ++pass) {
        // New pixels are marked in a copy, so each pass grows by one ring; marking them in `known`
        // would smear colours along the scan direction within a single pass.
        std::vector<bool> next = known;
        for (int y = 0; y < mHeight; ++y) {
            for (int x = 0; x < mWidth; ++x) {
                const size_t i = static_cast<size_t>(y * mWidth + x);
                if (known[i]) {
                    continue;
                }
                int sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= mWidth || ny >= mHeight) {
                            continue;
                        }
                        const size_t j = static_cast<size_t>(ny * mWidth + nx);
                        if (known[j]) {
                            for (int k = 0; k < 3; ++k) {
                                sum[k] += out[j * 4 + static_cast<size_t>(k)];
                            }
                            ++n;
                        }
                    }
                }
                if (n > 0) {
                    for (int k = 0; k < 3; ++k) {
                        // Adding n / 2 rounds to nearest: a sum of 301 over 2 gives 151. Alpha is
                        // not written, so the pixel stays invisible.
                        out[i * 4 + static_cast<size_t>(k)] =
                            static_cast<uint8_t>((sum[k] + n / 2) / n);
                    }
                    next[i] = true;
                }
            }
        }
        known = std::move(next);
    }
    return out;
}

}  // namespace spritegen
