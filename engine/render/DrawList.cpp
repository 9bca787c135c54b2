/*
 * Empties a draw list for the next build and answers questions about a filled one. Lookups scan
 * from the front, and the area sums follow an item's index range into the shared vertex array, so
 * they hold only while both arrays stay as the item recorded them.
 */
#include "DrawList.h"

#include <array>
#include <cmath>

namespace engine {

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    items.clear();
}

const DrawItem* DrawList::FindItem(const Node* node) const {
    for (const DrawItem& it : items) {
        if (it.node == node) {
            return &it;
        }
    }
    return nullptr;
}

// The range is half open: a batch with firstIndex 6 and indexCount 6 holds positions 6 to 11. An
// empty batch matches nothing.
const DrawBatch* DrawList::BatchAt(uint32_t index) const {
    for (const DrawBatch& b : batches) {
        if (index >= b.firstIndex && index < b.firstIndex + b.indexCount) {
            return &b;
        }
    }
    return nullptr;
}

namespace {

// Area of a triangle cut to an axis-aligned rectangle (one polygon pass per edge).
double ClippedTriangleArea(Vec2 a, Vec2 b, Vec2 c, const PixelRect& r) {
    // Cutting a convex polygon along one edge adds at most one corner, so four cuts leave at most
    // 7 and the arrays have room to spare.
    std::array<Vec2, 16> poly{a, b, c};
    std::array<Vec2, 16> next{};
    size_t n = 3;
    // Each edge as: which coordinate, the limit, and which side is kept.
    const struct {
        bool useX;
        float limit;
        bool keepAbove;
    } edges[4] = {{true, static_cast<float>(r.x0), true},
                  {true, static_cast<float>(r.x1), false},
                  {false, static_cast<float>(r.y0), true},
                  {false, static_cast<float>(r.y1), false}};
    for (const auto& e : edges) {
        size_t m = 0;
        auto inside = [&](Vec2 p) {
            float v = e.useX ? p.x : p.y;
            return e.keepAbove ? v >= e.limit : v <= e.limit;
        };
        for (size_t i = 0; i < n; ++i) {
            Vec2 p = poly[i];
            Vec2 q = poly[(i + 1) % n];
            bool pin = inside(p);
            bool qin = inside(q);
            if (pin) {
                next[m++] = p;
            }
            if (pin != qin) {
                float pv = e.useX ? p.x : p.y;
                float qv = e.useX ? q.x : q.y;
                // The two ends lie on different sides of the limit, so the divisor is not zero.
                float t = (e.limit - pv) / (qv - pv);
                next[m++] = p + (q - p) * t;
            }
        }
        poly = next;
        n = m;
        if (n < 3) {
            return 0.0;
        }
    }
    // Shoelace sum, twice the signed area. Triangle (0,0), (4,0), (0,4) cut at x = 2 becomes
    // (0,0), (2,0), (2,2), (0,4): the sum is 12 and the area 6.
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % n];
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // The absolute value makes the winding irrelevant.
    return std::fabs(sum) * 0.5;
}

}  // namespace

float DrawList::VisibleArea(const DrawItem& item) const {
    double sum = 0.0;
    const uint32_t end = item.firstIndex + item.indexCount;
    for (uint32_t i = item.firstIndex; i + 2 < end; i += 3) {
        const DrawVertex& a = vertices[static_cast<size_t>(indices[i])];
        const DrawVertex& b = vertices[static_cast<size_t>(indices[i + 1])];
        const DrawVertex& c = vertices[static_cast<size_t>(indices[i + 2])];
        sum += ClippedTriangleArea({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, item.clip);
    }
    return static_cast<float>(sum);
}

// Half the cross product of two sides: (0,0), (4,0), (0,4) gives 16 / 2 = 8. The clip plays no
// part here.
float DrawList::Area(const DrawItem& item) const {
    double sum = 0.0;
    const uint32_t end = item.firstIndex + item.indexCount;
    for (uint32_t i = item.firstIndex; i + 2 < end; i += 3) {
        const DrawVertex& a = vertices[static_cast<size_t>(indices[i])];
        const DrawVertex& b = vertices[static_cast<size_t>(indices[i + 1])];
        const DrawVertex& c = vertices[static_cast<size_t>(indices[i + 2])];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return static_cast<float>(sum);
}

}  // namespace engine
