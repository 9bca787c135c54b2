/*
 * Plain value types: vectors, a colour, a 2D affine transform and a half-open pixel rectangle.
 * Vector arithmetic works component by component, and == compares exactly, with no tolerance for
 * rounding. Affine maps Vec2 points, and its product and inverse let transforms be chained and
 * undone. Vector division does not test for a zero divisor, so that is up to the caller, as in
 * MoveTowards.
 */
#pragma once
// Small value types shared by every engine piece.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0.0f) : x(ax), y(ay), z(az) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // Moves current toward target by at most maxDelta (a per-frame step).
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float len = d.Length();
        // Returning target itself makes the move land exactly, with no overshoot. The zero test
        // matters for a negative maxDelta, where equal points would otherwise lead to 0 / 0.
        if (len <= maxDelta || len == 0.0f) {
            return target;
        }
        // From (0, 0, 0) toward (3, 4, 0) with maxDelta 1, len is 5 and the result is (0.6, 0.8,
        // 0).
        return current + d / len * maxDelta;
    }
    // t is not clamped: 0 gives a, 0.5 the midpoint, and 2 goes past b by the whole distance.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// Colour with components in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float ar, float ag, float ab, float aa = 1.0f) : r(ar), g(ag), b(ab), a(aa) {}
    // Components stay in 0..1 only for inputs in 0..255, as nothing is clamped; 128 becomes about
    // 0.502.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr bool operator==(const Color&) const = default;
};

// 2D affine transform: | a c tx |
//                      | b d ty |
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    // Scales first, then rotates from +x toward +y, then translates. With t (10, 0), 90 degrees
    // and s (2, 2), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2), up to rounding.
    static Affine Trs(Vec2 t, float rotationDeg, Vec2 s) {
        float rad = rotationDeg * 3.14159265358979323846f / 180.0f;
        float cs = std::cos(rad);
        float sn = std::sin(rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    // The right-hand transform acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)) up to
    // rounding, so a parent goes on the left of its child.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as one with a zero scale, cannot be undone;
        // the identity comes back instead.
        if (det == 0.0f) {
            return {};
        }
        float id = 1.0f / det;
        Affine r{d * id, -b * id, -c * id, a * id, 0.0f, 0.0f};
        // The inverse has to send (tx, ty) back to the origin. For scale 2 and translation (10,
        // 0), r.a is 0.5 and r.tx is -5, so (12, 0) returns to (1, 0).
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

// Whole target pixels, origin top-left; x1 and y1 lie just past the last pixel.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    constexpr int Width() const { return x1 > x0 ? x1 - x0 : 0; }
    constexpr int Height() const { return y1 > y0 ? y1 - y0 : 0; }
    constexpr bool Empty() const { return x1 <= x0 || y1 <= y0; }
    constexpr bool Contains(const PixelRect& o) const {
        return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    // Rectangles that do not meet give crossed edges: x 0..10 with 20..30 yields x0 = 20, x1 = 10.
    // Width() then reports 0 and Empty() is true.
    constexpr PixelRect Intersect(const PixelRect& o) const {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1,
                y1 < o.y1 ? y1 : o.y1};
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

// NaN fails both comparisons and is returned unchanged.
inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace engine
