#pragma once
// The flat list of textured triangles that one frame draws: what a backend renders and
// what tests inspect. Filled by DrawListBuilder; valid until the next build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Asset.h"

namespace engine {

class Node;
class Text;

// Laid out like SDL_Vertex (position, 4 colour bytes, texture coordinate), so a backend
// can pass the array on as it is.
struct DrawVertex {
    float x = 0.0f, y = 0.0f;                    // screen pixels, origin top-left
    uint8_t r = 255, g = 255, b = 255, a = 255;  // straight alpha
    float u = 0.0f, v = 0.0f;                    // 0..1, origin top-left of the texture
};

enum class BlendMode : uint8_t { Alpha, Additive };

// Which picture a batch samples.
enum class TextureSource : uint8_t {
    None,     // vertex colours only
    Asset,    // `texture` (its grey copy when `gray`)
    Native,   // a picture the backend made and owns (text images): `native`
    SoftDot,  // the backend's round soft dot (particles without a sprite)
};

// Consecutive triangles with the same picture and blending.
struct DrawBatch {
    TextureSource source = TextureSource::None;
    std::shared_ptr<Texture2D> texture;  // Asset only; kept alive until the next build
    void* native = nullptr;              // Native only
    bool gray = false;
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    PixelRect clip;  // drawing is cut to this (the canvas, or a clipping node's rectangle)
};

enum class DrawItemKind : uint8_t { Image, Text, Mesh, Particles, Cover };

// What one drawable component contributed (tests and tools read these).
struct DrawItem {
    const Node* node = nullptr;
    DrawItemKind kind = DrawItemKind::Image;
    const Text* text = nullptr;  // Text items only
    uint32_t firstIndex = 0;     // its triangles: indices[firstIndex .. firstIndex + indexCount)
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;  // its vertices start here
    float alpha = 1.0f;        // opacity after colour alpha and canvas groups
    PixelRect clip;            // what the backend cuts its triangles to
};

class DrawList {
  public:
    int width = 0;  // target pixels
    int height = 0;
    PixelRect viewport;  // the canvas on the target; outside it are the bars
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // three per triangle, into `vertices`
    std::vector<DrawBatch> batches;
    std::vector<DrawItem> items;

    // Keeps the capacity (no allocation once warm).
    void Clear();
    size_t TriangleCount() const { return indices.size() / 3; }
    // The first item drawn for `node` (none when it drew nothing).
    const DrawItem* FindItem(const Node* node) const;
    // The batch that holds index position `index`.
    const DrawBatch* BatchAt(uint32_t index) const;
    // Screen area covered by an item's triangles (pixels squared; overlaps count twice).
    float Area(const DrawItem& item) const;
    // The part of that area inside the item's clip: what really shows.
    float VisibleArea(const DrawItem& item) const;
};

}  // namespace engine
