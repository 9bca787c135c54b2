/*
 * Walks a node tree and turns its images, texts, meshes and particles into triangles for one draw
 * list. Begin sets the target, the canvas-to-screen matrix and the first clip; the walk then
 * multiplies matrices and opacity downwards, narrows the clip, and draws a node before its
 * children so that they land on top. A drawable opens an item, picks a batch with UseTexture, adds
 * triangles and closes the item, which may take it out again. Local space has y up, screen space y
 * down. The output pointer is set only during a build, so the emitting methods must run inside
 * one.
 */
#include "DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/input/Letterbox.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBurst.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;
// Larger text is drawn scaled up from this size (a picture that big is already costly).
constexpr int kMaxTextPixels = 512;
// Tiling beyond this many tiles per side draws one stretched tile instead.
constexpr int kMaxTiles = 64;

// Adding a half before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// Red sits in the lowest byte and alpha in the highest. Vertex unpacks with the same shifts and
// DrawCover masks the alpha byte, so the three must change together. The colour is not multiplied
// by its alpha. The grey weights add up to 1, so white stays white.
uint32_t Pack(Color c, float alpha, bool gray) {
    float r = c.r;
    float g = c.g;
    float b = c.b;
    if (gray) {
        float l = 0.299f * r + 0.587f * g + 0.114f * b;
        r = g = b = l;
    }
    return uint32_t{Byte(r)} | (uint32_t{Byte(g)} << 8) | (uint32_t{Byte(b)} << 16) |
           (uint32_t{Byte(c.a * alpha)} << 24);
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Pixels per local unit (the square root of the area scale).
float ScaleOf(const Affine& m) {
    // The y flip makes the determinant negative, hence the absolute value. Scales of 2 and -2 give
    // 2; an uneven 4 by 1 also gives 2.
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// Where a ray from `c` at angle `ang` leaves the rectangle [x0,x1] x [y0,y1] (c inside).
Vec2 RayToRect(Vec2 c, float ang, float x0, float y0, float x1, float y1) {
    // Takes the distance to the side the ray heads for on each axis and keeps the shorter. From
    // the centre of [-2,2] x [-1,1] at 45 degrees these are about 2.83 and 1.41, so the ray leaves
    // through the top at (1,1). A component near zero is skipped to avoid a division by almost
    // nothing; sine and cosine are never both that small, so t does get set.
    float dx = std::cos(ang);
    float dy = std::sin(ang);
    float t = std::numeric_limits<float>::max();
    if (dx > 1e-7f) {
        t = std::min(t, (x1 - c.x) / dx);
    } else if (dx < -1e-7f) {
        t = std::min(t, (x0 - c.x) / dx);
    }
    if (dy > 1e-7f) {
        t = std::min(t, (y1 - c.y) / dy);
    } else if (dy < -1e-7f) {
        t = std::min(t, (y0 - c.y) / dy);
    }
    return {c.x + dx * t, c.y + dy * t};
}

// Angle in [0, 2pi).
float Wrap(float a) {
    // fmod keeps the sign of its input, so a negative remainder is moved up one turn: -pi/2
    // becomes 3pi/2.
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

}  // namespace

// ---- frame

void DrawListBuilder::Begin(int width, int height, DrawList& out) {
    out.Clear();
    out.width = width;
    out.height = height;
    mOut = &out;
    const Letterbox box = Letterbox::Fit(width, height);
    float s = Input::kUnitsPerWorld * box.pixelsPerUnit;
    // Puts the canvas origin at the middle of the target and flips y. On an 800 by 600 target
    // (0,0) lands on (400,300), and moving up a unit lowers screen y by s.
    mCanvasToScreen = {s, 0.0f, 0.0f, -s, width * 0.5f, height * 0.5f};
    mClip = box.Pixels().Intersect({0, 0, width, height});
    out.viewport = mClip;
}

// The upright pixel box round a node's rectangle on screen, edges rounded as sprites are.
PixelRect DrawListBuilder::ScreenBox(const Node& node, const Affine& m) {
    // Takes all four corners because a rotated node can have its extremes at any of them. The
    // pivot is a fraction of the size: width 100 with pivot 0.5 spans -50 to 50.
    const Vec2 size = node.Size();
    const Vec2 pivot = node.Pivot();
    const float x0 = -pivot.x * size.x;
    const float y0 = -pivot.y * size.y;
    const Vec2 corners[4] = {m.Apply({x0, y0}), m.Apply({x0 + size.x, y0}),
                             m.Apply({x0 + size.x, y0 + size.y}), m.Apply({x0, y0 + size.y})};
    float lx = corners[0].x, hx = corners[0].x, ly = corners[0].y, hy = corners[0].y;
    for (const Vec2& c : corners) {
        lx = std::min(lx, c.x);
        hx = std::max(hx, c.x);
        ly = std::min(ly, c.y);
        hy = std::max(hy, c.y);
    }
    // Clamped first: a node far off screen must not overflow the integers.
    static constexpr float kFar = 1.0e8f;
    auto round = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar))); };
    return {round(lx), round(ly), round(hx), round(hy)};
}

// Draws the roots that carry an enabled Canvas, lowest sorting order first.
void DrawListBuilder::Build(World& world, int width, int height, DrawList& out) {
    Begin(width, height, out);
    mCanvases.clear();
    int64_t order = 0;
    for (Node* root : world.Roots()) {
        auto* canvas = root->GetComponent<Canvas>();
        if (canvas != nullptr && canvas->Enabled()) {
            // The sorting order fills the upper half of the key and the root's position the lower,
            // so equal orders keep the order of the roots. Sorting order 1 on the third root gives
            // (1 << 32) + 2. The keys are unique, so an unstable sort is enough. The cast must
            // come before the shift, which would not fit 32 bits.
            mCanvases.push_back({(static_cast<int64_t>(canvas->sortingOrder) << 32) + order, root});
        }
        // Counts roots without a canvas too; only the relative order matters.
        ++order;
    }
    std::sort(mCanvases.begin(), mCanvases.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, root] : mCanvases) {
        Visit(*root, mCanvasToScreen, 1.0f);
    }
    mOut = nullptr;
}

// Draws one subtree without asking for a Canvas on its root.
void DrawListBuilder::BuildTree(Node& root, int width, int height, DrawList& out) {
    Begin(width, height, out);
    Visit(root, mCanvasToScreen, 1.0f);
    mOut = nullptr;
}

// Depth first: the node's own graphics, then its children, each with this node's matrix and
// opacity. mClip is shared by the whole walk, so each way out after narrowing it must put the
// outer clip back, or later siblings would be cut as well.
void DrawListBuilder::Visit(Node& node, const Affine& parentToScreen, float parentAlpha) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) {
        return;
    }
    Affine m = parentToScreen * node.LocalMatrix();
    if (m.a * m.d - m.b * m.c == 0.0f) {
        return;  // scaled to nothing, and so is everything under it
    }
    float alpha = parentAlpha;
    bool clips = false;
    const size_t count = node.ComponentCount();
    // A group fades its own node's graphics too, whatever the component order.
    for (size_t i = 0; i < count; ++i) {
        Component* c = node.ComponentAt(i);
        if (c->Enabled()) {
            if ((c->KindFlags() & Component::kKindCanvasGroup) != 0) {
                // Opacities multiply down the tree: a group at 0.5 under a parent at 0.5 gives
                // 0.25.
                alpha *= Clamp01(static_cast<CanvasGroup*>(c)->alpha);
            }
            clips = clips || (c->KindFlags() & Component::kKindClip) != 0;
        }
    }
    // Opacity can't rise again further down, since group factors are clamped, so the whole subtree
    // is skipped.
    if (alpha <= 0.0f) {
        return;
    }
    const PixelRect outerClip = mClip;
    if (clips) {
        // Set before the node's own components are drawn, so a clipping node cuts its own graphics
        // as well as its children. Nested clips intersect and can only shrink. The box is upright,
        // so a rotated clipping node cuts to the box around it.
        mClip = mClip.Intersect(ScreenBox(node, m));
        if (mClip.Empty()) {
            mClip = outerClip;
            return;  // nothing of the subtree can show
        }
    }
    // Components draw in their order on the node, later ones on top. Kinds not named here add
    // nothing.
    for (size_t i = 0; i < count; ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->Enabled()) {
            continue;
        }
        if (auto* image = dynamic_cast<Image*>(c)) {
            DrawImage(node, *image, m, alpha);
        } else if (auto* text = dynamic_cast<Text*>(c)) {
            DrawText(node, *text, m, alpha);
        } else if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
            DrawMesh(node, *mesh, m, alpha);
        } else if (auto* burst = dynamic_cast<ParticleBurst*>(c)) {
            DrawParticles(node, *burst, m, alpha);
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Visit(*node.Child(i), m, alpha);
    }
    mClip = outerClip;
}

// ---- emitting

void DrawListBuilder::BeginItem(const Node& node, DrawItemKind kind, float alpha,
                                const Text* text) {
    // Remembers where the index and vertex arrays stand now; EndItem measures from there. Items
    // must not nest, because EndItem works on the last one in the list.
    DrawItem item;
    item.node = &node;
    item.kind = kind;
    item.text = text;
    item.firstIndex = static_cast<uint32_t>(mOut->indices.size());
    item.firstVertex = static_cast<uint32_t>(mOut->vertices.size());
    item.alpha = alpha;
    item.clip = mClip;
    mOut->items.push_back(item);
}

// Closes the item opened by BeginItem. It counts the indices added since then and removes the item
// if it has no visible part, so drawing code can return without triangles and leave the tidying to
// this step.
void DrawListBuilder::EndItem() {
    DrawItem& item = mOut->items.back();
    item.indexCount = static_cast<uint32_t>(mOut->indices.size()) - item.firstIndex;
    if (item.indexCount > 0 && !Overlaps(item.firstVertex, mClip)) {
        DropLastItem();  // wholly outside its clip: the backend would draw nothing of it
        return;
    }
    // Texts stay listed without triangles: which texts show is worth knowing headless.
    if (item.indexCount == 0 && item.kind != DrawItemKind::Text) {
        mOut->items.pop_back();
    }
}

// Compares the bounding box of the vertices from firstVertex to the end of the array, so it fits
// only the item added last. Merely touching the clip's edge counts as outside. A slanted shape may
// pass by its box while its triangles miss the clip, which costs some drawing but loses nothing
// visible.
bool DrawListBuilder::Overlaps(uint32_t firstVertex, const PixelRect& clip) const {
    const std::vector<DrawVertex>& v = mOut->vertices;
    if (firstVertex >= v.size()) {
        return false;
    }
    float lx = v[firstVertex].x, hx = lx, ly = v[firstVertex].y, hy = ly;
    for (size_t i = firstVertex + 1; i < v.size(); ++i) {
        lx = std::min(lx, v[i].x);
        hx = std::max(hx, v[i].x);
        ly = std::min(ly, v[i].y);
        hy = std::max(hy, v[i].y);
    }
    return hx > static_cast<float>(clip.x0) && lx < static_cast<float>(clip.x1) &&
           hy > static_cast<float>(clip.y0) && ly < static_cast<float>(clip.y1);
}

// Takes the last item's triangles and vertices back out of the list, with the share of the
// batches they filled.
void DrawListBuilder::DropLastItem() {
    // A copy, because the entry is popped on the next line.
    const DrawItem item = mOut->items.back();
    mOut->items.pop_back();
    mOut->indices.resize(item.firstIndex);
    mOut->vertices.resize(item.firstVertex);
    // A batch that starts at or after the item holds nothing but the item's triangles.
    auto& batches = mOut->batches;
    while (!batches.empty() && batches.back().firstIndex >= item.firstIndex) {
        batches.pop_back();
    }
    if (!batches.empty()) {
        DrawBatch& last = batches.back();
        // The item may have joined a batch begun by an earlier one. With a batch from 0 holding 12
        // indices and an item starting at 6, the batch goes back to 6.
        last.indexCount = std::min(last.indexCount, item.firstIndex - last.firstIndex);
    }
}

// Makes the last batch one that fits the given state, reusing it if nothing differs. Call it
// before Triangle, which adds to the last batch without looking at its state.
void DrawListBuilder::UseTexture(TextureSource source, const std::shared_ptr<Texture2D>* texture,
                                 void* native, bool gray, BlendMode blend) {
    Texture2D* tex = texture != nullptr ? texture->get() : nullptr;
    if (!mOut->batches.empty()) {
        const DrawBatch& last = mOut->batches.back();
        // The clip is part of the match because the backend cuts a batch as a whole; equal
        // pictures under different clips need separate batches.
        if (last.source == source && last.texture.get() == tex && last.native == native &&
            last.gray == gray && last.blend == blend && last.clip == mClip) {
            return;
        }
        // Happens when an item picked a picture and then emitted nothing, such as an image filled
        // to 0.
        if (last.indexCount == 0) {
            mOut->batches.pop_back();  // nothing was drawn with it
        }
    }
    DrawBatch b;
    b.source = source;
    if (texture != nullptr) {
        b.texture = *texture;
    }
    b.native = native;
    b.gray = gray;
    b.blend = blend;
    b.clip = mClip;
    // The batch begins where the next triangle's indices will go, which keeps batches contiguous.
    b.firstIndex = static_cast<uint32_t>(mOut->indices.size());
    mOut->batches.push_back(std::move(b));
}

// Unpacks a colour made by Pack and returns the new vertex's index for use in Triangle.
int DrawListBuilder::Vertex(Vec2 p, uint32_t color, float u, float v) {
    DrawVertex dv;
    dv.x = p.x;
    dv.y = p.y;
    dv.r = static_cast<uint8_t>(color);
    dv.g = static_cast<uint8_t>(color >> 8);
    dv.b = static_cast<uint8_t>(color >> 16);
    dv.a = static_cast<uint8_t>(color >> 24);
    dv.u = u;
    dv.v = v;
    mOut->vertices.push_back(dv);
    return static_cast<int>(mOut->vertices.size()) - 1;
}

// Needs a batch to exist, so UseTexture must have been called first; back() on an empty list is
// undefined.
void DrawListBuilder::Triangle(int a, int b, int c) {
    mOut->indices.push_back(a);
    mOut->indices.push_back(b);
    mOut->indices.push_back(c);
    mOut->batches.back().indexCount += 3;
}

// Takes a rectangle in local units with y up, so its top edge is y1 and gets vTop. The matrix is
// applied to each corner, so rotation and skew carry over.
void DrawListBuilder::Quad(const Affine& m, Rect r, Uv uv, uint32_t color) {
    int tl = Vertex(m.Apply({r.x0, r.y1}), color, uv.u0, uv.vTop);
    int tr = Vertex(m.Apply({r.x1, r.y1}), color, uv.u1, uv.vTop);
    int br = Vertex(m.Apply({r.x1, r.y0}), color, uv.u1, uv.vBottom);
    int bl = Vertex(m.Apply({r.x0, r.y0}), color, uv.u0, uv.vBottom);
    // This order (two triangles sharing the diagonal) is what SDL's software renderer
    // recognises as a rectangle and blits.
    Triangle(tl, tr, br);
    Triangle(tl, br, bl);
}

// For corners already in screen pixels: y runs down here, so y0 is the top edge. It shows the
// whole picture.
void DrawListBuilder::ScreenQuad(float x0, float y0, float x1, float y1, uint32_t color) {
    int tl = Vertex({x0, y0}, color, 0.0f, 0.0f);
    int tr = Vertex({x1, y0}, color, 1.0f, 0.0f);
    int br = Vertex({x1, y1}, color, 1.0f, 1.0f);
    int bl = Vertex({x0, y1}, color, 0.0f, 1.0f);
    Triangle(tl, tr, br);
    Triangle(tl, br, bl);
}

// ---- images

void DrawListBuilder::DrawImage(Node& node, Image& image, const Affine& m, float alpha) {
    // Resolves colour, rectangle and shader first, and opens an item only once something may be
    // drawn. The cover and the scrolling texture take their own paths; the rest goes by image
    // type.
    Material* mat = image.GetMaterial();
    const ShaderKind shader = mat != nullptr ? mat->shader : ShaderKind::Default;
    Color c = mat != nullptr ? Mul(image.color, mat->color) : image.color;
    if (c.a * alpha <= 0.0f) {
        return;
    }
    Vec2 size = node.Size();
    Vec2 pivot = node.Pivot();
    // The pivot is the local origin: size 100 by 40 with pivot (0.5, 0) spans x from -50 to 50 and
    // y from 0 to 40.
    Rect r{-pivot.x * size.x, -pivot.y * size.y, 0.0f, 0.0f};
    r.x1 = r.x0 + size.x;
    r.y1 = r.y0 + size.y;
    if (r.W() <= 0.0f || r.H() <= 0.0f) {
        return;
    }
    if (shader == ShaderKind::HollowOut) {
        BeginItem(node, DrawItemKind::Cover, c.a * alpha);
        // The opacity is folded into the colour's alpha here, so DrawCover packs with a factor of
        // 1 and must not apply it again.
        DrawCover(m, r, *mat, {c.r, c.g, c.b, c.a * alpha});
        EndItem();
        return;
    }
    // Grey acts twice: Pack greys the tint, and the batch flag asks for the texture's grey copy.
    mGray = shader == ShaderKind::Gray;
    const BlendMode blend = shader == ShaderKind::Additive ? BlendMode::Additive : BlendMode::Alpha;
    const uint32_t color = Pack(c, alpha, mGray);
    Sprite* sprite = image.GetSprite();
    const bool textured = sprite != nullptr && sprite->texture != nullptr;
    if (textured && (sprite->texture->width <= 0 || sprite->texture->height <= 0)) {
        return;  // a picture that never decoded draws nothing rather than a blank box
    }

    // The material's picture wins if it has a size, otherwise the sprite's is used. Either is
    // shown as a whole texture; the sprite's own rectangle within it is ignored.
    if (shader == ShaderKind::ScrollTexture) {
        const std::shared_ptr<Texture2D>* tex = nullptr;
        if (mat->texture != nullptr && mat->texture->width > 0 && mat->texture->height > 0) {
            tex = &mat->texture;
        } else if (textured) {
            tex = &sprite->texture;
        }
        if (tex == nullptr) {
            return;
        }
        BeginItem(node, DrawItemKind::Image, c.a * alpha);
        UseTexture(TextureSource::Asset, tex, nullptr, false, blend);
        DrawTiled(m, r, mat->textureOffset, mat->textureScale, (*tex)->repeat, color);
        EndItem();
        return;
    }

    BeginItem(node, DrawItemKind::Image, c.a * alpha);
    Uv uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (textured) {
        const Texture2D& t = *sprite->texture;
        const RectF& sr = sprite->rect;
        float tw = static_cast<float>(t.width);
        float th = static_cast<float>(t.height);
        // Turns the sprite's pixel rectangle into fractions of the texture. A sprite at x 32, 32
        // wide, in a texture 128 wide spans u from 0.25 to 0.5.
        uv = {sr.x / tw, sr.y / th, (sr.x + sr.w) / tw, (sr.y + sr.h) / th};
        UseTexture(TextureSource::Asset, &sprite->texture, nullptr, mGray, blend);
        // Fits the sprite's proportions into the rectangle. A 2:1 sprite in a 100 by 100 rectangle
        // gets height 50, and with pivot 0.5 the bottom edge moves up by 25. Sliced images are
        // left out, as their middle is meant to stretch. The size test keeps the ratio from
        // dividing by zero.
        if (image.preserveAspect && image.type != ImageType::Sliced && sr.w > 0 && sr.h > 0) {
            float spriteRatio = sr.w / sr.h;
            float rectRatio = r.W() / r.H();
            // Shrinks toward the pivot, as UI toolkits do.
            if (spriteRatio > rectRatio) {
                float h = r.W() / spriteRatio;
                r.y0 += (r.H() - h) * pivot.y;
                r.y1 = r.y0 + h;
            } else {
                float w = r.H() * spriteRatio;
                r.x0 += (r.W() - w) * pivot.x;
                r.x1 = r.x0 + w;
            }
        }
    } else {
        // Passes no grey flag, since there is no picture to grey and Pack has already greyed the
        // colour.
        UseTexture(TextureSource::None, nullptr, nullptr, false, blend);
    }
    switch (image.type) {
        case ImageType::Simple:
            DrawSimple(m, r, uv, color);
            break;
        case ImageType::Sliced:
            if (textured) {
                DrawSliced(m, r, uv, *sprite, color);
            } else {
                // Without a sprite there are no borders to read, so it falls back to a plain quad.
                DrawSimple(m, r, uv, color);
            }
            break;
        case ImageType::Filled:
            DrawFilled(m, r, uv, image, color);
            break;
    }
    EndItem();
}

void DrawListBuilder::DrawSimple(const Affine& m, Rect r, Uv uv, uint32_t color) {
    Quad(m, r, uv, color);
}

// Cuts the sprite into a 3 by 3 grid: corners keep their size, edges stretch one way and the
// middle both ways.
void DrawListBuilder::DrawSliced(const Affine& m, Rect r, Uv uv, const Sprite& sprite,
                                 uint32_t color) {
    // The border array runs left, bottom, right, top. Negative values count as no border.
    const float l = std::max(0.0f, sprite.border[0]);
    const float b = std::max(0.0f, sprite.border[1]);
    const float rt = std::max(0.0f, sprite.border[2]);
    const float t = std::max(0.0f, sprite.border[3]);
    if (l + b + rt + t <= 0.0f) {
        Quad(m, r, uv, color);
        return;
    }
    // Borders are in sprite pixels, drawn one canvas unit per pixel; a rectangle smaller
    // than its borders squeezes them in proportion.
    float sx = l + rt > r.W() ? r.W() / (l + rt) : 1.0f;
    // Borders of 40 and 20 in a height of 30 give 0.5, so they are drawn 20 and 10 high and leave
    // no middle row.
    float sy = b + t > r.H() ? r.H() / (b + t) : 1.0f;
    const float tw = static_cast<float>(sprite.texture->width);
    const float th = static_cast<float>(sprite.texture->height);
    const float xs[4] = {r.x0, r.x0 + l * sx, r.x1 - rt * sx, r.x1};
    const float ys[4] = {r.y0, r.y0 + b * sy, r.y1 - t * sy, r.y1};
    // Texture cuts use the unsqueezed borders, so a squeezed border still shows its whole strip of
    // the sprite, only smaller.
    const float us[4] = {uv.u0, uv.u0 + l / tw, uv.u1 - rt / tw, uv.u1};
    // Row 0 is the bottom, while v grows downwards in the texture, so the bottom border is
    // subtracted and the top one added.
    const float vs[4] = {uv.vBottom, uv.vBottom - b / th, uv.vTop + t / th, uv.vTop};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1], ys[j + 1]};
            // A missing border or a squeezed-out middle gives a cell without area.
            if (cell.W() <= 0.0f || cell.H() <= 0.0f) {
                continue;
            }
            Quad(m, cell, {us[i], vs[j + 1], us[i + 1], vs[j]}, color);
        }
    }
}

// Cuts the rectangle and the texture range by the same fraction, so the picture is uncovered
// rather than squashed. At 0.25 from the left a width of 100 becomes 25 and u covers the first
// quarter of its range.
void DrawListBuilder::DrawFilled(const Affine& m, Rect r, Uv uv, const Image& image,
                                 uint32_t color) {
    const float a = Clamp01(image.fillAmount);
    // Nothing has been emitted yet, so EndItem drops the item again.
    if (a <= 0.0f) {
        return;
    }
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            if (image.fillOrigin == 1) {  // from the right
                r.x0 = r.x1 - a * r.W();
                uv.u0 = uv.u1 - a * (uv.u1 - uv.u0);
            } else {
                r.x1 = r.x0 + a * r.W();
                uv.u1 = uv.u0 + a * (uv.u1 - uv.u0);
            }
            Quad(m, r, uv, color);
            break;
        case FillMethod::Vertical:
            if (image.fillOrigin == 1) {  // from the top
                r.y0 = r.y1 - a * r.H();
                uv.vBottom = uv.vTop + a * (uv.vBottom - uv.vTop);
            } else {
                r.y1 = r.y0 + a * r.H();
                // v is larger at the bottom: with vBottom 1, vTop 0 and amount 0.25 the new top is
                // 0.75, the lowest quarter of the picture.
                uv.vTop = uv.vBottom + a * (uv.vTop - uv.vBottom);
            }
            Quad(m, r, uv, color);
            break;
        case FillMethod::Radial360:
            // A full turn is the plain rectangle, which needs two triangles and no fan.
            if (a >= 1.0f) {
                Quad(m, r, uv, color);
            } else {
                DrawRadial(m, r, uv, image, color);
            }
            break;
    }
}

// A fan from the centre over the part of the rectangle that the sweep covers.
void DrawListBuilder::DrawRadial(const Affine& m, Rect r, Uv uv, const Image& image,
                                 uint32_t color) {
    // Angles are in local space with y up, so they grow counterclockwise and a clockwise fill runs
    // in the negative direction.
    const float a = Clamp01(image.fillAmount);
    const Vec2 c{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
    static constexpr float kStart[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi,
                                        kPi};  // bottom right top left
    // The double remainder brings a negative origin into range: -1 % 4 is -1, plus 4 is 3, which
    // starts at the left.
    const float start = kStart[((image.fillOrigin % 4) + 4) % 4];
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    const float sweep = a * kTwoPi;
    // Derives the texture position from where the point lies in the rectangle, so the picture
    // stays in place whatever the sweep.
    auto vertexAt = [&](Vec2 p) {
        float u = uv.u0 + (p.x - r.x0) / r.W() * (uv.u1 - uv.u0);
        float v = uv.vBottom + (p.y - r.y0) / r.H() * (uv.vTop - uv.vBottom);
        return Vertex(m.Apply(p), color, u, v);
    };
    // Corners inside the sweep, in sweep order.
    float corners[4];
    int n = 0;
    const Vec2 cornerPts[4] = {{r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}, {r.x1, r.y0}};
    for (const Vec2& p : cornerPts) {
        // Measures how far along the sweep a corner lies. On a square, starting at the bottom,
        // counterclockwise with amount 0.5, the corners come at 45, 135, 225 and 315 degrees. The
        // sweep is 180, so the first two count and the fan has three triangles.
        float d = Wrap((std::atan2(p.y - c.y, p.x - c.x) - start) * dir);
        // Strict on both ends: a corner exactly on the first or last ray already gets a vertex
        // there, and a second would add an empty triangle.
        if (d > 0.0f && d < sweep) {
            corners[n++] = d;
        }
    }
    // The corner table has a fixed order, but the start and direction vary; unsorted corners would
    // make the fan fold over itself.
    for (int i = 1; i < n; ++i) {  // at most four: insertion sort
        for (int j = i; j > 0 && corners[j - 1] > corners[j]; --j) {
            std::swap(corners[j - 1], corners[j]);
        }
    }
    int centre = vertexAt(c);
    int prev = vertexAt(RayToRect(c, start, r.x0, r.y0, r.x1, r.y1));
    for (int i = 0; i < n; ++i) {
        int next = vertexAt(RayToRect(c, start + dir * corners[i], r.x0, r.y0, r.x1, r.y1));
        Triangle(centre, prev, next);
        prev = next;
    }
    int last = vertexAt(RayToRect(c, start + dir * sweep, r.x0, r.y0, r.x1, r.y1));
    Triangle(centre, prev, last);
}

// The rectangle shows the texture from `offset` over `scale` of it (texture space, v up).
// Backends sample without wrap-around, so a repeating texture is drawn tile by tile, each
// tile cut where the texture's seam crosses the rectangle.
void DrawListBuilder::DrawTiled(const Affine& m, Rect r, Vec2 offset, Vec2 scale, bool repeat,
                                uint32_t color) {
    // Works out which whole tiles the texture range touches, then draws each tile's share of the
    // rectangle as its own quad.
    float ua = offset.x;
    float ub = offset.x + scale.x;
    float va = offset.y;
    float vb = offset.y + scale.y;
    // Converting NaN or infinity to an integer below would be undefined.
    if (!std::isfinite(ua) || !std::isfinite(ub) || !std::isfinite(va) || !std::isfinite(vb)) {
        return;
    }
    float uLo = std::min(ua, ub);
    float uHi = std::max(ua, ub);
    float vLo = std::min(va, vb);
    float vHi = std::max(va, vb);
    int i0 = repeat ? static_cast<int>(std::floor(uLo)) : 0;
    // One less than the ceiling, so a range that ends exactly on a seam adds no empty tile: 0.5 to
    // 1.5 gives tiles 0 and 1, and 0 to 2 also gives 0 and 1.
    int i1 = repeat ? static_cast<int>(std::ceil(uHi)) - 1 : 0;
    int j0 = repeat ? static_cast<int>(std::floor(vLo)) : 0;
    int j1 = repeat ? static_cast<int>(std::ceil(vHi)) - 1 : 0;
    // A range of zero length on a whole number gives i1 one below i0; this keeps one tile.
    i1 = std::max(i1, i0);
    j1 = std::max(j1, j0);
    if (i1 - i0 >= kMaxTiles || j1 - j0 >= kMaxTiles) {
        Quad(m, r, {0.0f, 0.0f, 1.0f, 1.0f}, color);
        return;
    }
    // Position along the rectangle (0..1) where the texture coordinate is `t`.
    auto along = [](float t, float a, float b) { return b == a ? 0.0f : (t - a) / (b - a); };
    for (int j = j0; j <= j1; ++j) {
        float vc0 = std::max(vLo, static_cast<float>(j));
        float vc1 = std::min(vHi, static_cast<float>(j + 1));
        // Skips a tile with no share of the range. A texture that does not repeat has tile 0
        // alone, so parts of the rectangle beyond 0..1 stay undrawn: offset 0.5 with scale 1 fills
        // only half of it.
        if (vc1 <= vc0 && vHi != vLo) {
            continue;
        }
        float s0 = along(vc0, va, vb);
        // With a zero scale `along` gives 0 for both ends, so the end is set to 1 and one line of
        // the texture is stretched across the whole side.
        float s1 = vHi == vLo ? 1.0f : along(vc1, va, vb);
        // A negative scale makes the position fall as the coordinate rises. Swapping keeps the
        // cell's edges in order; the texture coordinates below are then computed from the swapped
        // positions, so they run backwards and the picture is mirrored.
        if (s0 > s1) {
            std::swap(s0, s1);
        }
        float y0 = r.y0 + s0 * r.H();
        float y1 = r.y0 + s1 * r.H();
        // Texture v at the cell's bottom and top edges, in this tile, flipped to top-origin.
        float vBottom = 1.0f - ((va + s0 * (vb - va)) - static_cast<float>(j));
        float vTop = 1.0f - ((va + s1 * (vb - va)) - static_cast<float>(j));
        for (int i = i0; i <= i1; ++i) {
            float uc0 = std::max(uLo, static_cast<float>(i));
            float uc1 = std::min(uHi, static_cast<float>(i + 1));
            if (uc1 <= uc0 && uHi != uLo) {
                continue;
            }
            float t0 = along(uc0, ua, ub);
            float t1 = uHi == uLo ? 1.0f : along(uc1, ua, ub);
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            float x0 = r.x0 + t0 * r.W();
            float x1 = r.x0 + t1 * r.W();
            // Subtracting the tile number brings the coordinate into 0..1. For the range 0.5 to
            // 1.5, tile 0 covers the left half with u 0.5 to 1 and tile 1 the right half with u 0
            // to 0.5.
            float u0 = (ua + t0 * (ub - ua)) - static_cast<float>(i);
            float u1 = (ua + t1 * (ub - ua)) - static_cast<float>(i);
            // Rounding can leave a coordinate slightly outside 0..1, where the backend would not
            // wrap; the clamp pulls it back.
            Quad(m, {x0, y0, x1, y1}, {Clamp01(u0), Clamp01(vTop), Clamp01(u1), Clamp01(vBottom)},
                 color);
        }
    }
}

// A dark cover over the rectangle with a see-through hole: "_SilderX" by "_SilderY" canvas
// units, centred at ("_CenterX", "_CenterY") from the rectangle's centre; a rectangle, or
// an ellipse when "_Circle" is 1 (its edge softened over a pixel and a half).
void DrawListBuilder::DrawCover(const Affine& m, Rect r, const Material& mat, Color color) {
    // The caller has already put the opacity into the colour's alpha, hence the factor of 1.
    const uint32_t solid = Pack(color, 1.0f, false);
    UseTexture(TextureSource::None, nullptr, nullptr, false, BlendMode::Alpha);
    const float hw = mat.GetFloat("_SilderX");
    const float hh = mat.GetFloat("_SilderY");
    const Vec2 c{(r.x0 + r.x1) * 0.5f + mat.GetFloat("_CenterX"),
                 (r.y0 + r.y1) * 0.5f + mat.GetFloat("_CenterY")};
    const Uv uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Written as a negated comparison so that NaN also counts as no hole. The cover is then drawn
    // whole.
    if (!(hw > 0.0f) || !(hh > 0.0f) || !std::isfinite(c.x) || !std::isfinite(c.y)) {
        Quad(m, r, uv, solid);
        return;
    }
    if (mat.GetFloat("_Circle") < 0.5f) {
        // The hole is cut to the cover, so a hole partly off the side only opens what lies inside.
        float hx0 = std::max(r.x0, c.x - hw * 0.5f);
        float hx1 = std::min(r.x1, c.x + hw * 0.5f);
        float hy0 = std::max(r.y0, c.y - hh * 0.5f);
        float hy1 = std::min(r.y1, c.y + hh * 0.5f);
        if (hx0 >= hx1 || hy0 >= hy1) {
            Quad(m, r, uv, solid);
            return;
        }
        // Bands below and above over the full width, then left and right at the hole's height
        // only. They must not overlap, since a half-transparent cover would look darker where two
        // bands met.
        const Rect bands[4] = {{r.x0, r.y0, r.x1, hy0},
                               {r.x0, hy1, r.x1, r.y1},
                               {r.x0, hy0, hx0, hy1},
                               {hx1, hy0, r.x1, hy1}};
        for (const Rect& b : bands) {
            if (b.W() > 0.0f && b.H() > 0.0f) {
                Quad(m, b, uv, solid);
            }
        }
        return;
    }
    // RayToRect needs its starting point inside the rectangle.
    if (c.x <= r.x0 || c.x >= r.x1 || c.y <= r.y0 || c.y >= r.y1) {
        Quad(m, r, uv, solid);  // a hole centred off the cover: no ring to cut
        return;
    }
    const float rx = hw * 0.5f;
    const float ry = hh * 0.5f;
    // Converts screen pixels to local units: at a scale of 2 the soft edge is 0.75 units wide.
    const float feather = 1.5f / ScaleOf(m);
    // Same colour with alpha 0, so blending across the soft edge changes the opacity and not the
    // hue.
    const uint32_t clear = solid & 0x00FFFFFFu;
    // Angles: even steps plus the rectangle's corners, so the outer edge follows the sides.
    mRing.clear();
    for (int k = 0; k < kCircleSegments; ++k) {
        mRing.push_back({kTwoPi * static_cast<float>(k) / kCircleSegments, {}});
    }
    const Vec2 cornerPts[4] = {{r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}, {r.x1, r.y0}};
    for (const Vec2& p : cornerPts) {
        // Without these angles the outer edge would run straight between two even steps and cut
        // the corner off.
        mRing.push_back({Wrap(std::atan2(p.y - c.y, p.x - c.x)), {}});
    }
    // The corners were appended at the end; neighbours in the list must be neighbours round the
    // ring.
    std::sort(mRing.begin(), mRing.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t n = mRing.size();
    int first[3] = {0, 0, 0};
    int prev[3] = {0, 0, 0};
    for (size_t k = 0; k <= n; ++k) {
        int cur[3];
        // The extra round joins the last angle to the first by reusing its vertices, which closes
        // the ring without a seam.
        if (k == n) {
            cur[0] = first[0];
            cur[1] = first[1];
            cur[2] = first[2];
        } else {
            float ang = mRing[k].first;
            Vec2 b = RayToRect(c, ang, r.x0, r.y0, r.x1, r.y1);
            float dx = std::cos(ang);
            float dy = std::sin(ang);
            float reach = (b - c).Length();
            // Distance from the centre to the ellipse at this angle. With rx 10 and ry 20 it is 10
            // along x and 20 along y.
            float re = 1.0f / std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
            // Both radii stop at the cover's edge. Where the hole reaches past a side, the three
            // points coincide and the triangles there have no area.
            float rin = std::min(re, reach);
            float rout = std::min(re + feather, reach);
            cur[0] = Vertex(m.Apply({c.x + dx * rin, c.y + dy * rin}), clear, 0.0f, 0.0f);
            cur[1] = Vertex(m.Apply({c.x + dx * rout, c.y + dy * rout}), solid, 0.0f, 0.0f);
            cur[2] = Vertex(m.Apply(b), solid, 0.0f, 0.0f);
        }
        if (k == 0) {
            for (int q = 0; q < 3; ++q) {
                first[q] = cur[q];
            }
        } else {
            // Two triangles for the soft edge, from clear to solid, then two for the solid part
            // out to the cover's edge.
            Triangle(prev[0], prev[1], cur[1]);
            Triangle(prev[0], cur[1], cur[0]);
            Triangle(prev[1], prev[2], cur[2]);
            Triangle(prev[1], cur[2], cur[1]);
        }
        for (int q = 0; q < 3; ++q) {
            prev[q] = cur[q];
        }
    }
}

// ---- texts

void DrawListBuilder::DrawText(Node& node, Text& text, const Affine& m, float alpha) {
    // Asks the rasterizer for a picture of the text, places it by alignment and draws it as one or
    // two quads. Without a rasterizer the item is still listed, with no triangles.
    const std::string& visible = text.VisibleText();
    if (visible.empty() || text.fontSize <= 0) {
        return;
    }
    // EndItem judges visibility by vertices, and there will be none without a rasterizer, so the
    // node's box stands in for them here.
    if (mText == nullptr && mClip.Intersect(ScreenBox(node, m)).Empty()) {
        return;  // listed without a picture: its rectangle tells whether it would show
    }
    Material* mat = text.GetMaterial();
    Color c = mat != nullptr ? Mul(text.color, mat->color) : text.color;
    if (c.a * alpha <= 0.0f) {
        return;
    }
    BeginItem(node, DrawItemKind::Text, c.a * alpha, &text);
    if (mText == nullptr) {
        EndItem();
        return;
    }
    const bool gray = mat != nullptr && mat->shader == ShaderKind::Gray;
    const float scale = ScaleOf(m);
    const float fontSize = static_cast<float>(text.fontSize);
    // Rasterizes at the size seen on screen: font size 20 at scale 1.5 gives 30 pixels and k =
    // 1.5. Size 400 at scale 2 would be 800, is held to 512 and gives k = 1.28. Dividing by k
    // later restores the intended local size.
    int px = static_cast<int>(std::lround(fontSize * scale));
    px = std::clamp(px, 1, kMaxTextPixels);
    const float k = static_cast<float>(px) / fontSize;  // picture pixels per local unit

    Vec2 size = node.Size();
    Vec2 pivot = node.Pivot();
    Rect r{-pivot.x * size.x, -pivot.y * size.y, 0.0f, 0.0f};
    r.x1 = r.x0 + size.x;
    r.y1 = r.y0 + size.y;

    // Alignment counts row by row: 4 is column 1 and row 1, the centre.
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    TextRequest req;
    req.text = visible;
    const std::vector<TextRun>& runs = text.Runs();
    // The base colour goes along only when there are runs; plain text is tinted through its
    // vertices instead.
    if (!runs.empty()) {
        req.runs = runs.data();
        req.runCount = runs.size();
        req.baseColor = c;
    }
    req.pixelSize = px;
    req.bold = text.bold;
    // Converted to picture pixels, the unit the rasterizer works in here.
    req.wrapWidth = text.wrap && r.W() > 0.0f ? static_cast<int>(r.W() * k) : 0;
    req.align =
        column == 0 ? TextHAlign::Left : (column == 1 ? TextHAlign::Center : TextHAlign::Right);
    req.lineSpacing = text.lineSpacing;
    const bool outline = text.outlineColor.a > 0.0f && text.outlineWidth > 0.0f;
    // At least one pixel, so a thin outline does not round away on small text.
    req.outline = outline ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * k))) : 0;
    TextImage img;
    // The item closes without triangles but stays listed, as EndItem keeps texts.
    if (!mText->Rasterize(req, &img) || img.fill == nullptr || img.width <= 0 || img.height <= 0) {
        EndItem();
        return;
    }
    const float tw = static_cast<float>(img.width) / k;
    const float th = static_cast<float>(img.height) / k;
    // A picture larger than the rectangle sticks out on the sides away from the alignment; nothing
    // here cuts it to the node.
    float x = column == 0 ? r.x0 : (column == 1 ? r.x0 + (r.W() - tw) * 0.5f : r.x1 - tw);
    float y = row == 0 ? r.y1 - th : (row == 1 ? r.y0 + (r.H() - th) * 0.5f : r.y0);
    // Runs have their colours in the picture: only the opacity is left to apply.
    const uint32_t fill =
        runs.empty() ? Pack(c, alpha, gray) : Pack(Color{1, 1, 1, c.a}, alpha, false);
    // Multiplied by the text's own alpha too, so the outline fades together with the letters.
    const uint32_t ring = Pack(text.outlineColor, c.a * alpha, gray);

    // Upright and drawn one to one: put the picture on whole pixels so it stays sharp.
    const bool upright = std::fabs(m.b) < 1e-4f * std::fabs(m.a) &&
                         std::fabs(m.c) < 1e-4f * std::fabs(m.d) && m.a > 0.0f && m.d < 0.0f;
    // Rounding the pixel size moves k slightly off the true scale, hence the 2% margin. Size 20 at
    // scale 1.01 is rasterized at 20 pixels, a ratio of 1.01, and still drawn one to one.
    if (upright && std::fabs(m.a / k - 1.0f) < 0.02f && std::fabs(-m.d / k - 1.0f) < 0.02f) {
        // The picture's top left corner; local y is up, so the top is y + th.
        Vec2 tl = m.Apply({x, y + th});
        float sx = std::floor(tl.x + 0.5f);
        float sy = std::floor(tl.y + 0.5f);
        float w = static_cast<float>(img.width);
        float h = static_cast<float>(img.height);
        if (img.outline != nullptr) {
            float o = static_cast<float>(req.outline);
            UseTexture(TextureSource::Native, nullptr, img.outline, false, BlendMode::Alpha);
            // The outline goes first so that the letters cover it. Its quad is larger by the
            // outline width on each side.
            ScreenQuad(sx - o, sy - o, sx + w + o, sy + h + o, ring);
        }
        UseTexture(TextureSource::Native, nullptr, img.fill, false, BlendMode::Alpha);
        ScreenQuad(sx, sy, sx + w, sy + h, fill);
    } else {
        const Uv uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (img.outline != nullptr) {
            // Back to local units, since this path runs through the matrix.
            float o = static_cast<float>(req.outline) / k;
            UseTexture(TextureSource::Native, nullptr, img.outline, false, BlendMode::Alpha);
            Quad(m, {x - o, y - o, x + tw + o, y + th + o}, uv, ring);
        }
        UseTexture(TextureSource::Native, nullptr, img.fill, false, BlendMode::Alpha);
        Quad(m, {x, y, x + tw, y + th}, uv, fill);
    }
    EndItem();
}

// ---- meshes and particles

void DrawListBuilder::DrawMesh(Node& node, MeshRenderer& mesh, const Affine& m, float alpha) {
    // Fills the node's rectangle with the material's texture, tiled in the same way as a scrolling
    // image. There is no sprite to fall back on, so a mesh without a usable material texture draws
    // nothing.
    Material* mat = mesh.GetMaterial();
    if (mat == nullptr || mat->texture == nullptr || mat->texture->width <= 0 ||
        mat->texture->height <= 0) {
        return;
    }
    Color c = Mul(mesh.color, mat->color);
    if (c.a * alpha <= 0.0f) {
        return;
    }
    Vec2 size = node.Size();
    Vec2 pivot = node.Pivot();
    Rect r{-pivot.x * size.x, -pivot.y * size.y, 0.0f, 0.0f};
    r.x1 = r.x0 + size.x;
    r.y1 = r.y0 + size.y;
    if (r.W() <= 0.0f || r.H() <= 0.0f) {
        return;
    }
    const bool gray = mat->shader == ShaderKind::Gray;
    const BlendMode blend =
        mat->shader == ShaderKind::Additive ? BlendMode::Additive : BlendMode::Alpha;
    BeginItem(node, DrawItemKind::Mesh, c.a * alpha);
    UseTexture(TextureSource::Asset, &mat->texture, nullptr, gray, blend);
    DrawTiled(m, r, mat->textureOffset, mat->textureScale, mat->texture->repeat,
              Pack(c, alpha, gray));
    EndItem();
}

// Draws the whole burst as one item and in one batch. The item's alpha is that of the start
// colour; the fading of single particles shows only in their vertices.
void DrawListBuilder::DrawParticles(Node& node, ParticleBurst& burst, const Affine& m,
                                    float alpha) {
    const std::vector<Particle>& particles = burst.Particles();
    if (particles.empty() || burst.startColor.a * alpha <= 0.0f) {
        return;
    }
    Sprite* sprite = burst.GetSprite();
    const bool useSprite = sprite != nullptr && sprite->texture != nullptr &&
                           sprite->texture->width > 0 && sprite->texture->height > 0;
    BeginItem(node, DrawItemKind::Particles, burst.startColor.a * alpha);
    Uv uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (useSprite) {
        const Texture2D& t = *sprite->texture;
        const RectF& sr = sprite->rect;
        float tw = static_cast<float>(t.width);
        float th = static_cast<float>(t.height);
        uv = {sr.x / tw, sr.y / th, (sr.x + sr.w) / tw, (sr.y + sr.h) / th};
        UseTexture(TextureSource::Asset, &sprite->texture, nullptr, false, BlendMode::Alpha);
    } else {
        UseTexture(TextureSource::SoftDot, nullptr, nullptr, false, BlendMode::Alpha);
    }
    for (const Particle& p : particles) {
        // Expired particles are passed over, and the test on life keeps the division below from
        // hitting zero.
        if (p.age >= p.life || p.life <= 0.0f) {
            continue;
        }
        // Size runs in a straight line to the end size while opacity falls to zero. At age 0.5 of
        // life 2, t is 0.25: a size going from 10 to 2 is 8, and the opacity is 0.75 of the
        // node's.
        const float t = Clamp01(p.age / p.life);
        const float size = p.size + (p.endSize - p.size) * t;
        const float fade = (1.0f - t) * alpha;
        if (size <= 0.0f || fade <= 0.0f) {
            continue;
        }
        const float h = size * 0.5f;
        // Round dots look the same at any angle; only sprites turn.
        const Affine pm = m * Affine::Trs(p.position, useSprite ? p.rotation : 0.0f, {1.0f, 1.0f});
        // The particle's matrix is applied before the node's, so positions are local to the node
        // and move, turn and scale with it.
        Quad(pm, {-h, -h, h, h}, uv, Pack(burst.startColor, fade, false));
    }
    EndItem();
}

}  // namespace engine
