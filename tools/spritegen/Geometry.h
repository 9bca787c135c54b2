#pragma once
// Points and boxes in sprite pixels: x to the right, y downwards, pixel (i, j) covers
// [i, i + 1) x [j, j + 1) and has its centre at (i + 0.5, j + 0.5).
#include <algorithm>
#include <cmath>
#include <limits>

namespace spritegen {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}
// Turns by `radians`; positive turns clockwise on screen because y points down.
inline Vec2 Rotate(Vec2 a, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
inline Vec2 Polar(float radius, float radians) {
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

constexpr float kPi = 3.14159265358979f;
inline float Radians(float degrees) {
    return degrees * kPi / 180.f;
}

struct Box {
    float x0 = 0.f;
    float y0 = 0.f;
    float x1 = 0.f;
    float y1 = 0.f;

    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    Vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    Box Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    Box Moved(Vec2 v) const { return {x0 + v.x, y0 + v.y, x1 + v.x, y1 + v.y}; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }

    static Box Everything() {
        const float big = std::numeric_limits<float>::max() / 4.f;
        return {-big, -big, big, big};
    }
    static Box Around(Vec2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
};

inline Box Union(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
inline Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace spritegen
