#pragma once
// Shapes as signed distance fields: negative inside, positive outside, in pixels. The
// primitives are exact distances, so the rasteriser can skip supersampling far from edges;
// the combinators keep them lower bounds of the true distance, which is all it relies on.
#include <functional>
#include <vector>

#include "Geometry.h"

namespace spritegen {

struct Shape {
    std::function<float(Vec2)> distance;
    Box bounds;  // nothing of the shape lies outside

    float operator()(Vec2 p) const { return distance(p); }
};

Shape RoundedRect(const Box& box, float radius);
Shape Circle(Vec2 centre, float radius);
// A band of `thickness` centred on the circle of `radius`.
Shape Ring(Vec2 centre, float radius, float thickness);
Shape Capsule(Vec2 a, Vec2 b, float radius);
// A stroke of `thickness` with round ends along the circle of `radius`, clockwise from angle
// `from` to `to` (radians, 0 pointing right, to > from).
Shape Arc(Vec2 centre, float radius, float from, float to, float thickness);
// Any simple polygon, corners in either winding order.
Shape Polygon(std::vector<Vec2> corners);
// `points` tips on `outer`, valleys on `inner`, first tip at `rotation` radians from up;
// `rounding` rounds the tips (the star keeps its outer radius).
Shape Star(Vec2 centre, int points, float outer, float inner, float rotation, float rounding = 0.f);
// Everything on the side of the line through `point` that `normal` points away from.
Shape HalfPlane(Vec2 point, Vec2 normal);

Shape Union(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
// Union with a fillet of about `k` pixels where the two meet.
Shape SmoothUnion(const Shape& a, const Shape& b, float k);
// Grows (positive) or shrinks (negative) the shape by `d` pixels.
Shape Grow(const Shape& s, float d);
// The band of `thickness` centred on the shape's edge.
Shape Outline(const Shape& s, float thickness);
Shape Translate(const Shape& s, Vec2 offset);
// Scales by `scale`, turns by `radians` about the local origin, then moves the origin to `at`.
Shape Place(const Shape& s, Vec2 at, float radians, float scale = 1.f);

}  // namespace spritegen
