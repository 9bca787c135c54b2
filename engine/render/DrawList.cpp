#include "DrawList.h"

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

const DrawBatch* DrawList::BatchAt(uint32_t index) const {
    for (const DrawBatch& b : batches) {
        if (index >= b.firstIndex && index < b.firstIndex + b.indexCount) {
            return &b;
        }
    }
    return nullptr;
}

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
