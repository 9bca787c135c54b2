/*
 * Builds shapes as closures that map a point to a distance, each paired with a box worked out
 * beside it. Primitives compute from captured coordinates, while combinators copy their operands
 * into a new closure, so the result can outlive them and evaluating it runs down the whole tree. A
 * box may be larger than its shape but must not be smaller, so a changed formula may need its box
 * changed too.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace spritegen {

Shape RoundedRect(const Box& box, float radius) {
    const Vec2 c = box.Centre();
    const Vec2 half{box.Width() * 0.5f, box.Height() * 0.5f};
    // A radius over half the shorter side is cut down: a 20 by 10 box with radius 8 gets r = 5 and
    // fully round ends.
    const float r = std::min({radius, half.x, half.y});
    return {[=](Vec2 p) {
                // q is measured from the corners of a rectangle inset by r, so taking r off at the
                // end rounds the corners.
                const float qx = std::fabs(p.x - c.x) - half.x + r;
                const float qy = std::fabs(p.y - c.y) - half.y + r;
                const float outside = Length({std::max(qx, 0.f), std::max(qy, 0.f)});
                return outside + std::min(std::max(qx, qy), 0.f) - r;
            },
            box};
}

Shape Circle(Vec2 centre, float radius) {
    return {[=](Vec2 p) { return Length(p - centre) - radius; }, Box::Around(centre, radius)};
}

Shape Ring(Vec2 centre, float radius, float thickness) {
    return Outline(Circle(centre, radius), thickness);
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
    const Vec2 ab = b - a;
    // The floor keeps the division defined when a equals b; h is then 0 and the capsule becomes a
    // circle.
    const float len2 = std::max(Dot(ab, ab), 1e-6f);
    Box bounds = Union(Box::Around(a, radius), Box::Around(b, radius));
    return {[=](Vec2 p) {
                const float h = std::clamp(Dot(p - a, ab) / len2, 0.f, 1.f);
                return Length(p - a - ab * h) - radius;
            },
            bounds};
}

Shape Arc(Vec2 centre, float radius, float from, float to, float thickness) {
    const Vec2 a = centre + Polar(radius, from);
    const Vec2 b = centre + Polar(radius, to);
    const float half = thickness * 0.5f;
    return {[=](Vec2 p) {
                const Vec2 q = p - centre;
                float angle = std::atan2(q.y, q.x);
                // atan2 gives -pi to pi, so the angle is moved into the turn that starts at
                // `from`. With from = 4, an angle of -1 becomes about 5.28 and can be compared
                // with `to`.
                while (angle < from) {
                    angle += 2.f * kPi;
                }
                while (angle >= from + 2.f * kPi) {
                    angle -= 2.f * kPi;
                }
                if (angle <= to) {
                    return std::fabs(Length(q) - radius) - half;
                }
                // Beyond the ends of the stroke the nearest point is one of its two end points,
                // which makes the round caps.
                return std::min(Length(p - a), Length(p - b)) - half;
            },
            Box::Around(centre, radius + half)};
}

Shape Polygon(std::vector<Vec2> corners) {
    Box bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& v : corners) {
        bounds = Union(bounds, {v.x, v.y, v.x, v.y});
    }
    return {[v = std::move(corners)](Vec2 p) {
                // Nearest edge for the distance, crossing count (winding parity) for the sign.
                float best = Dot(p - v[0], p - v[0]);
                bool inside = false;
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                    const Vec2 e = v[j] - v[i];
                    const Vec2 w = p - v[i];
                    const float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.f, 1.f);
                    const Vec2 d = w - e * h;
                    best = std::min(best, Dot(d, d));
                    // The height test is half open, so a corner where an edge passes through p's
                    // height counts once, and horizontal edges never count. Only edges on the +x
                    // side of p toggle `inside`.
                    const bool up = p.y >= v[i].y;
                    const bool down = p.y < v[j].y;
                    const bool left = e.x * w.y > e.y * w.x;
                    if ((up && down && left) || (!up && !down && !left)) {
                        inside = !inside;
                    }
                }
                return inside ? -std::sqrt(best) : std::sqrt(best);
            },
            bounds};
}

Shape Star(Vec2 centre, int points, float outer, float inner, float rotation, float rounding) {
    // Pulling the tips in by `rounding` and growing back rounds them without shrinking the star.
    const float tip = outer - rounding;
    // Keeps the ratio of inner to outer: outer 20, inner 10 and rounding 4 give a tip of 16 and a
    // valley of 8.
    const float valley = std::max(inner - rounding * inner / outer, 0.5f);
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = rotation - kPi / 2.f + static_cast<float>(i) * kPi / points;
        corners.push_back(centre + Polar(i % 2 == 0 ? tip : valley, angle));
    }
    return Grow(Polygon(std::move(corners)), rounding);
}

Shape HalfPlane(Vec2 point, Vec2 normal) {
    const float len = std::max(Length(normal), 1e-6f);
    const Vec2 n = normal * (1.f / len);
    return {[=](Vec2 p) { return Dot(p - point, n); }, Box::Everything()};
}

Shape Union(const Shape& a, const Shape& b) {
    return {[a, b](Vec2 p) { return std::min(a(p), b(p)); }, Union(a.bounds, b.bounds)};
}

Shape Intersect(const Shape& a, const Shape& b) {
    return {[a, b](Vec2 p) { return std::max(a(p), b(p)); }, Intersection(a.bounds, b.bounds)};
}

Shape Subtract(const Shape& a, const Shape& b) {
    // Negating b swaps its inside and outside; cutting only removes area, so a's box still covers
    // the result.
    return {[a, b](Vec2 p) { return std::max(a(p), -b(p)); }, a.bounds};
}

Shape SmoothUnion(const Shape& a, const Shape& b, float k) {
    return {[a, b, k](Vec2 p) {
                const float da = a(p);
                const float db = b(p);
                // Where the distances differ by k or more, h is 0 or 1 and the result is the plain
                // minimum. With da = db = 1 and k = 4, h is 0.5 and the result 0, so the edge
                // bulges out there. k must not be 0.
                const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.f, 1.f);
                return db + (da - db) * h - k * h * (1.f - h);
            },
            Union(a.bounds, b.bounds).Grown(k)};
}

Shape Grow(const Shape& s, float d) {
    return {[s, d](Vec2 p) { return s(p) - d; }, s.bounds.Grown(std::max(d, 0.f))};
}

Shape Outline(const Shape& s, float thickness) {
    const float half = thickness * 0.5f;
    return {[s, half](Vec2 p) { return std::fabs(s(p)) - half; }, s.bounds.Grown(half)};
}

Shape Translate(const Shape& s, Vec2 offset) {
    return {[s, offset](Vec2 p) { return s(p - offset); }, s.bounds.Moved(offset)};
}

Shape Place(const Shape& s, Vec2 at, float radians, float scale) {
    Box bounds{at.x, at.y, at.x, at.y};
    const Box& b = s.bounds;
    // A turned box is tilted, so the new box is taken around its four moved corners.
    for (const Vec2 corner :
         {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
        const Vec2 q = at + Rotate(corner * scale, radians);
        bounds = Union(bounds, {q.x, q.y, q.x, q.y});
    }
    if (b.x0 < -1e30f) {
        bounds = Box::Everything();
    }
    return {[s, at, radians, scale](Vec2 p) {
                // The point is taken back to local coordinates by undoing move, turn and scale in
                // that order. The distance found there is multiplied by scale to return to pixels;
                // scale must not be 0.
                return s(Rotate(p - at, -radians) * (1.f / scale)) * scale;
            },
            bounds};
}

}  // namespace spritegen
