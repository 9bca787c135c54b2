#pragma once
// Straight (non-premultiplied) colours with channels in 0..1, and the small colour
// arithmetic the sprites share.
#include <vector>

namespace spritegen {

struct Rgba {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;
};

// Channels on a 0..255 scale.
Rgba Rgb255(int r, int g, int b, float alpha = 1.f);
// Hue in degrees, saturation and lightness in 0..1.
Rgba Hsl(float hue, float saturation, float lightness, float alpha = 1.f);
Rgba WithAlpha(Rgba c, float alpha);
// Linear blend of all four channels, t in 0..1.
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighten(Rgba c, float t);
// Towards a deeper tone of the same hue rather than towards grey.
Rgba Darken(Rgba c, float t);
// Relative luminance (sRGB, linearised), 0 for black to 1 for white.
float Luminance(Rgba c);
// Euclidean distance of the colour channels on a 0..255 scale.
float Distance255(Rgba a, Rgba b);
// Contrast of two colours as readability guides define it: (lighter + 0.05) / (darker + 0.05)
// of their luminances, 1 for equal colours to 21 for black on white.
float ContrastRatio(Rgba a, Rgba b);

inline const Rgba kWhite{1.f, 1.f, 1.f, 1.f};
inline const Rgba kClear{1.f, 1.f, 1.f, 0.f};

// A gradient: stops sorted by t in 0..1; t outside clamps to the end stops.
struct Stop {
    float t = 0.f;
    Rgba colour;
};
using Stops = std::vector<Stop>;
Rgba Sample(const Stops& stops, float t);

}  // namespace spritegen
