#pragma once
// Walks the scene once per frame and turns every drawable into triangles in screen space:
// world quads through the node's world matrix and the canvas-to-screen mapping, opacity
// from colours and canvas groups, texture coordinates from sprites, slicing and filling,
// and materials (grey, hollow-out cover, scrolling texture, additive).
//
// Mapping: 192 canvas units per world unit, the canvas centred and letterboxed in the
// target (Letterbox; the same as Input::WorldToScreen for a screen of the target's size).
// Clipping: every batch carries the pixel rectangle it is cut to: the canvas, narrowed by
// each ClipRect node above it. An item that lies wholly outside its clip is left out.
// Allocates nothing once its vectors and the list's have grown to a frame's size.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

class World;
class Image;
class Material;
class MeshRenderer;
class ParticleBurst;

class DrawListBuilder {
  public:
    // Texts make pictures through `r`; without one they leave an item without triangles.
    void SetTextRasterizer(TextRasterizer* r) { mText = r; }

    // Every canvas root of the world: lower sortingOrder first, then root order.
    void Build(World& world, int width, int height, DrawList& out);
    // One tree drawn as if it were the only canvas.
    void BuildTree(Node& root, int width, int height, DrawList& out);

    // Hollow-out circles are cut with this many segments at most.
    static constexpr int kCircleSegments = 72;

  private:
    struct Rect {
        float x0, y0, x1, y1;  // local units, y up
        float W() const { return x1 - x0; }
        float H() const { return y1 - y0; }
    };
    struct Uv {
        float u0, vTop, u1, vBottom;  // texture coordinates at the rectangle's edges
    };

    void Begin(int width, int height, DrawList& out);
    void Visit(Node& node, const Affine& parentToScreen, float parentAlpha);
    void DrawImage(Node& node, Image& image, const Affine& m, float alpha);
    void DrawSimple(const Affine& m, Rect r, Uv uv, uint32_t color);
    void DrawSliced(const Affine& m, Rect r, Uv uv, const Sprite& sprite, uint32_t color);
    void DrawFilled(const Affine& m, Rect r, Uv uv, const Image& image, uint32_t color);
    void DrawRadial(const Affine& m, Rect r, Uv uv, const Image& image, uint32_t color);
    void DrawTiled(const Affine& m, Rect r, Vec2 offset, Vec2 scale, bool repeat, uint32_t color);
    void DrawCover(const Affine& m, Rect r, const Material& mat, Color color);
    void DrawText(Node& node, Text& text, const Affine& m, float alpha);
    void DrawMesh(Node& node, MeshRenderer& mesh, const Affine& m, float alpha);
    void DrawParticles(Node& node, ParticleBurst& burst, const Affine& m, float alpha);

    void BeginItem(const Node& node, DrawItemKind kind, float alpha, const Text* text = nullptr);
    void EndItem();
    bool Overlaps(uint32_t firstVertex, const PixelRect& clip) const;
    void DropLastItem();
    static PixelRect ScreenBox(const Node& node, const Affine& m);
    void UseTexture(TextureSource source, const std::shared_ptr<Texture2D>* texture, void* native,
                    bool gray, BlendMode blend);
    int Vertex(Vec2 screen, uint32_t color, float u, float v);
    void Triangle(int a, int b, int c);
    // A local rectangle, corners top-left, top-right, bottom-right, bottom-left.
    void Quad(const Affine& m, Rect r, Uv uv, uint32_t color);
    void ScreenQuad(float x0, float y0, float x1, float y1, uint32_t color);

    TextRasterizer* mText = nullptr;
    DrawList* mOut = nullptr;
    Affine mCanvasToScreen;
    PixelRect mClip;     // what the node being visited is cut to
    bool mGray = false;  // the current graphic desaturates its vertex colours
    std::vector<std::pair<int64_t, Node*>> mCanvases;
    std::vector<std::pair<float, Vec2>> mRing;  // hollow-out circle: angle, boundary point
};

}  // namespace engine
