/*
 * Builds and blends straight-alpha colours and measures how far apart they look. Lighten, Darken
 * and gradient sampling all go through Mix, and ContrastRatio rests on Luminance. Apart from the
 * gradient position, values are not clamped, so inputs out of range can give channels outside
 * 0..1.
 */
#include "Colour.h"

#include <algorithm>
#include <cmath>

namespace spritegen {

Rgba Rgb255(int r, int g, int b, float alpha) {
    return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
            static_cast<float>(b) / 255.f, alpha};
}

Rgba Hsl(float hue, float saturation, float lightness, float alpha) {
    // The double fmod also wraps negative hues: -30 becomes 330, then sector 5.5. As an example,
    // hue 120, saturation 0.55 and lightness 0.4 give h 2, c 0.44, x 0 and m 0.18, so green is
    // 0.62 and the others 0.18.
    const float h = std::fmod(std::fmod(hue, 360.f) + 360.f, 360.f) / 60.f;
    const float c = (1.f - std::fabs(2.f * lightness - 1.f)) * saturation;
    const float x = c * (1.f - std::fabs(std::fmod(h, 2.f) - 1.f));
    const float m = lightness - c * 0.5f;
    float r = 0.f, g = 0.f, b = 0.f;
    switch (static_cast<int>(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, alpha};
}

Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba Lighten(Rgba c, float t) {
    return Mix(c, WithAlpha(kWhite, c.a), t);
}

Rgba Darken(Rgba c, float t) {
    // Squaring the channels keeps the hue saturated as it darkens.
    const Rgba deep{c.r * c.r * 0.55f, c.g * c.g * 0.55f, c.b * c.b * 0.55f + 0.04f, c.a};
    return Mix(c, deep, t);
}

static float Linear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Rgba c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Distance255(Rgba a, Rgba b) {
    const float dr = (a.r - b.r) * 255.f;
    const float dg = (a.g - b.g) * 255.f;
    const float db = (a.b - b.b) * 255.f;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

float ContrastRatio(Rgba a, Rgba b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Stops must be sorted. Two stops at the same t make a hard edge, where a sample exactly at t
// takes the earlier colour. No stops at all gives a transparent colour.
Rgba Sample(const Stops& stops, float t) {
    if (stops.empty()) {
        return kClear;
    }
    if (t <= stops.front().t) {
        return stops.front().colour;
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            const float span = stops[i].t - stops[i - 1].t;
            const float u = span > 0.f ? (t - stops[i - 1].t) / span : 1.f;
            return Mix(stops[i - 1].colour, stops[i].colour, std::clamp(u, 0.f, 1.f));
        }
    }
    return stops.back().colour;
}

}  // namespace spritegen
