/*
 * Fits the canvas into a target by comparing the height it would have at full width with the
 * allowed range, then answers point and pixel questions from the result.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int targetWidth, int targetHeight) {
    const double w = std::max(1, targetWidth);
    const double h = std::max(1, targetHeight);
    // In double, so that 9:16 targets (540 x 960, 1080 x 1920) give exactly 1920 units.
    const double tall = kCanvasWidth * h / w;
    Letterbox lb;
    // Too squat: height sets the scale. A 1920 x 1080 target gives tall = 607.5, so the canvas is
    // 607.5 pixels wide with x = 656.25.
    if (tall < kMinCanvasHeight) {
        lb.canvas = {kCanvasWidth, kMinCanvasHeight};
        lb.height = static_cast<float>(h);
        lb.width = static_cast<float>(h * kCanvasWidth / kMinCanvasHeight);
    } else if (tall > kMaxCanvasHeight) {
        lb.canvas = {kCanvasWidth, kMaxCanvasHeight};
        lb.width = static_cast<float>(w);
        lb.height = static_cast<float>(w * kMaxCanvasHeight / kCanvasWidth);
    } else {
        lb.canvas = {kCanvasWidth, static_cast<float>(tall)};
        lb.width = static_cast<float>(w);
        lb.height = static_cast<float>(h);
    }
    lb.x = static_cast<float>((w - lb.width) * 0.5);
    lb.y = static_cast<float>((h - lb.height) * 0.5);
    lb.pixelsPerUnit = lb.width / kCanvasWidth;
    return lb;
}

bool Letterbox::Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
}

PixelRect Letterbox::Pixels() const {
    // Rounds the edges, not the size: 656.25 and 1263.75 become 656 and 1264.
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
            static_cast<int>(std::lround(x + width)), static_cast<int>(std::lround(y + height))};
}

bool Letterbox::Fills(int targetWidth, int targetHeight) const {
    // Works on rounded edges, so a bar thinner than half a pixel does not count as one.
    const PixelRect p = Pixels();
    return p.x0 <= 0 && p.y0 <= 0 && p.x1 >= targetWidth && p.y1 >= targetHeight;
}

}  // namespace engine
