#pragma once
// Where the game's canvas sits in a target (a window, a screenshot) of any size. The canvas
// is 1080 units wide and as tall as the target's shape gives between 9:16 and 9:21 (1920 to
// 2520 units): phones fill the whole target at their own aspect. A squatter target (a
// landscape or near-square window) shows the 9:16 canvas at full height with bars left and
// right; a taller one the 9:21 canvas at full width with bars above and below. The canvas is
// centred and never stretched, and nothing is drawn or touched on the bars.
#include "engine/base/Math.h"

namespace engine {

struct Letterbox {
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kMinCanvasHeight = 1920.0f;  // 9:16
    static constexpr float kMaxCanvasHeight = 2520.0f;  // 9:21

    float x = 0.0f;  // the canvas' top-left corner, target pixels
    float y = 0.0f;
    float width = 0.0f;  // the canvas' size, target pixels
    float height = 0.0f;
    Vec2 canvas{kCanvasWidth, kMinCanvasHeight};  // the canvas' size, canvas units
    float pixelsPerUnit = 0.0f;                   // target pixels per canvas unit

    // Sizes below 1 count as 1.
    static Letterbox Fit(int targetWidth, int targetHeight);
    // True for a target point (pixels) on the canvas, false on a bar.
    bool Contains(Vec2 pixel) const;
    // The canvas rounded to whole pixels: what drawing is clipped to.
    PixelRect Pixels() const;
    // True when the canvas covers the whole target (no bars).
    bool Fills(int targetWidth, int targetHeight) const;
};

}  // namespace engine
