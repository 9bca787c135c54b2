/*
 * Turns the world into a draw list and plays that list back on an SDL_Renderer. DrawWorld starts
 * the text renderer's frame, lets the builder fill mList and hands the list to Draw. Draw clears
 * when needed, follows the clip rectangle, asks TextureOf for each batch's texture and sends the
 * batch down the triangle path or the software path. The software path offers each quad to
 * CopyQuad and falls back to triangles when that returns false. mFrame counts Draw calls and is
 * the clock given to the texture cache. Renderers alive at the same time share one list of text
 * renderers, whose last entry measures for Text.
 */
#include "SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/bundle/ImageCodec.h"
#include "engine/render/FontLanguage.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlTextRenderer.h"
#include "engine/sdl/SdlTextureCache.h"

namespace engine {

// Geometry hands the vertex array to SDL through a cast, so size and member offsets must agree. A
// field added or moved in DrawVertex stops the build here instead of drawing garbage.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f);
}

SDL_BlendMode SdlBlend(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// A copy or a fill takes a single colour for its whole rectangle, so CopyQuad needs all four
// corners to match exactly.
bool SameColor(const DrawVertex& a, const DrawVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Text::PreferredWidth measures with the newest renderer that is still alive (a window and
// an offscreen renderer for screenshots may live side by side).
std::vector<SdlTextRenderer*>& LiveTexts() {
    // Never destroyed: renderers held by other statics end after this list would.
    static auto* live = new std::vector<SdlTextRenderer*>();
    return *live;
}

}  // namespace

// The scale hint comes first because SDL reads it when a texture is created. The text renderer
// joins the end of the live list, and that place is what makes it the one that measures.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontSet fonts) : mRenderer(renderer) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // Stays false when the query fails, so such a renderer takes the triangle path.
        mSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // Textures left encoded by the bundles are decoded when first drawn.
    if (!ImageCodec::HasDecoder()) {
        SdlImageDecoder::Install();
    }
    mTextures = std::make_unique<SdlTextureCache>(renderer);
    mText = std::make_unique<SdlTextRenderer>(renderer, std::move(fonts));
    mBuilder.SetTextRasterizer(mText.get());
    LiveTexts().push_back(mText.get());
    // The callbacks capture nothing and look up the last live text renderer on each call, so they
    // stay valid when this renderer goes before another one does.
    Text::SetMeasure([](const Text& t) {
        return LiveTexts().empty()
                   ? 0.0f
                   : LiveTexts().back()->Measure(t.VisibleText(), t.fontSize, t.bold);
    });
    Text::SetLocate([](const Text& t, float wrapWidth, uint32_t begin, uint32_t end,
                       TextBlockBoxes* out) {
        return !LiveTexts().empty() && LiveTexts().back()->Locate(t, wrapWidth, begin, end, out);
    });
}

// The text renderer leaves the live list before the member itself is destroyed, so no measurement
// can reach a dead one. While other renderers remain, the callbacks stay set and the last one left
// in the list takes over.
SdlRenderer::~SdlRenderer() {
    auto& live = LiveTexts();
    live.erase(std::remove(live.begin(), live.end(), mText.get()), live.end());
    if (live.empty()) {
        Text::SetMeasure(nullptr);
        Text::SetLocate(nullptr);
    }
    // Batches may point at native textures, so the list is emptied while their owners still exist.
    mList.Clear();
}

// Static because the language is shared state in FontLanguage; each text renderer picks the change
// up from the revision number at its next Sync.
void SdlRenderer::SetFontForLanguage(const std::string& tag) {
    FontLanguage::Set(tag);
}

// Open fonts and cached text pictures go with the old set, and the next text drawn or measured
// loads the new faces.
void SdlRenderer::SetFontSet(FontSet fonts) {
    mText->SetFonts(std::move(fonts));
}

// When the output size can't be read or is empty, nothing is built and mFrame stands still.
void SdlRenderer::DrawWorld() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(mRenderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return;
    }
    // Must come before Build: it destroys the text textures retired earlier. After Build it could
    // destroy textures that the new list points to.
    mText->BeginFrame();
    // True for one value of mFrame in 120. At 119 the cache gets 0 and at 239 it gets 120, so the
    // unsigned subtraction can't wrap.
    if (mFrame % 120 == 119) {
        mTextures->Sweep(mFrame - 119);
    }
    mBuilder.Build(World::Get(), w, h, mList);
    Draw(mList);
}

// A null result has two meanings, which Draw tells apart by b.source: a None batch is plain
// colour, while any other source has no picture to show. Only the asset entry can set *opaque, so
// grey copies, texts and dots are treated as needing blending.
SDL_Texture* SdlRenderer::TextureOf(const DrawBatch& b, bool* opaque) {
    *opaque = false;
    switch (b.source) {
        case TextureSource::None:
            return nullptr;
        case TextureSource::Asset: {
            if (!b.texture) {
                return nullptr;
            }
            if (b.gray) {
                return mTextures->Gray(b.texture);
            }
            const SdlTextureCache::Entry& e = mTextures->Get(b.texture);
            *opaque = e.opaque;
            return e.texture;
        }
        case TextureSource::Native:
            return static_cast<SDL_Texture*>(b.native);
        case TextureSource::SoftDot:
            return mTextures->SoftDot();
    }
    return nullptr;
}

// True when the list starts with an opaque upright quad over the whole target (a
// background), which makes clearing the target first a wasted pass.
bool SdlRenderer::StartsOpaque(const DrawList& list) {
    // Only the first quad of the first batch can stand in for the clear, hence at least six
    // indices. An additive quad would need the cleared pixels beneath it.
    if (list.batches.empty() || list.batches[0].indexCount < 6 ||
        list.batches[0].blend != BlendMode::Alpha) {
        return false;
    }
    const DrawBatch& b = list.batches[0];
    if (!b.clip.Contains({0, 0, list.width, list.height})) {
        return false;  // the bars still need clearing
    }
    const int* idx = list.indices.data() + b.firstIndex;
    int a = idx[0];
    // The two triangles must be a, a+1, a+2 and a, a+2, a+3. That layout lets the four vertices
    // from a onwards be read as the corners in turn.
    if (idx[1] != a + 1 || idx[2] != a + 2 || idx[3] != a || idx[4] != a + 2 || idx[5] != a + 3) {
        return false;
    }
    const DrawVertex* q = &list.vertices[static_cast<size_t>(a)];
    for (int k = 0; k < 4; ++k) {
        // Alpha below 255 would let the previous frame show through. Equal colours are what
        // CopyQuad asks for too.
        if (q[k].a != 255 || q[k].r != q[0].r || q[k].g != q[0].g || q[k].b != q[0].b) {
            return false;
        }
    }
    const bool upright =
        q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
    // The quad may reach beyond the target but not stop short of it: with a width of 1280, a right
    // edge at 1279.5 fails and the clear is done.
    if (!upright || q[0].x > 0.0f || q[0].y > 0.0f || q[2].x < static_cast<float>(list.width) ||
        q[2].y < static_cast<float>(list.height)) {
        return false;
    }
    if (b.source == TextureSource::None) {
        return true;
    }
    // Only asset entries record whether they are opaque, so a text or a dot never replaces the
    // clear.
    if (b.source != TextureSource::Asset || !b.texture) {
        return false;
    }
    return mTextures->Get(b.texture).opaque;
}

void SdlRenderer::Draw(const DrawList& list) {
    mStats = {};
    ++mFrame;
    // The local clip below starts out as the whole target, so SDL has to start unclipped as well.
    // Otherwise a leftover rectangle would cut the first batches whose clip is the whole target.
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (!mSoftware || !StartsOpaque(list)) {
        SDL_SetRenderDrawColor(mRenderer, ToByte(mClear.r), ToByte(mClear.g), ToByte(mClear.b),
                               ToByte(mClear.a));
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_RenderClear(mRenderer);
    }
    const PixelRect whole{0, 0, list.width, list.height};
    PixelRect clip = whole;  // what the renderer cuts to now
    for (const DrawBatch& b : list.batches) {
        if (b.indexCount == 0 || b.clip.Empty()) {
            continue;
        }
        // SDL is told only about changes, so a run of batches with the same clip costs one call. A
        // clip that covers the whole target is passed as null, which turns cutting off.
        if (!(b.clip == clip)) {
            clip = b.clip;
            if (clip.Contains(whole)) {
                SDL_RenderSetClipRect(mRenderer, nullptr);
            } else {
                const SDL_Rect r{clip.x0, clip.y0, clip.Width(), clip.Height()};
                SDL_RenderSetClipRect(mRenderer, &r);
            }
        }
        bool opaque = false;
        SDL_Texture* tex = TextureOf(b, &opaque);
        if (tex == nullptr && b.source != TextureSource::None) {
            continue;  // a picture that could not be made draws nothing
        }
        if (mSoftware) {
            DrawBatchSoftware(list, b, tex, opaque);
        } else {
            DrawBatchGpu(list, b, tex);
        }
    }
    // Leaves no clip behind for what the caller draws next with the same renderer.
    SDL_RenderSetClipRect(mRenderer, nullptr);
}

// The indices count from the start of the list's vertex array, so the whole array is passed each
// time and only the index range selects the batch. An empty range returns before it is counted.
void SdlRenderer::Geometry(const DrawList& list, SDL_Texture* tex, const int* indices, int count) {
    if (count <= 0) {
        return;
    }
    ++mStats.geometryCalls;
    SDL_RenderGeometry(mRenderer, tex, reinterpret_cast<const SDL_Vertex*>(list.vertices.data()),
                       static_cast<int>(list.vertices.size()), indices, count);
}

// SDL blends textured triangles by the texture's mode and untextured ones by the renderer's draw
// mode, so both are set. A texture keeps its mode and modulation from one batch to the next, so
// they are written every time.
void SdlRenderer::DrawBatchGpu(const DrawList& list, const DrawBatch& b, SDL_Texture* tex) {
    SDL_BlendMode mode = SdlBlend(b.blend);
    if (tex != nullptr) {
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_SetRenderDrawBlendMode(mRenderer, mode);
    Geometry(list, tex, list.indices.data() + b.firstIndex, static_cast<int>(b.indexCount));
}

// Walks the indices in order, which keeps the painting order. A quad, three loose triangles and
// another quad become a copy of indices 0 to 6, one triangle call for 6 to 15 and a copy of 15 to
// 21.
void SdlRenderer::DrawBatchSoftware(const DrawList& list, const DrawBatch& b, SDL_Texture* tex,
                                    bool opaque) {
    const int* idx = list.indices.data();
    const uint32_t end = b.firstIndex + b.indexCount;
    // The bound check comes first, so a tail of fewer than six indices is neither taken for a quad
    // nor read past the batch's end.
    auto isQuad = [&](uint32_t i) {
        if (i + 6 > end) {
            return false;
        }
        int a = idx[i];
        return idx[i + 1] == a + 1 && idx[i + 2] == a + 2 && idx[i + 3] == a &&
               idx[i + 4] == a + 2 && idx[i + 5] == a + 3;
    };
    auto triangles = [&](uint32_t from, uint32_t to) {
        if (tex != nullptr) {
            // Copies leave colour modulation on the texture; triangles carry their own.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_SetTextureBlendMode(tex, SdlBlend(b.blend));
        }
        SDL_SetRenderDrawBlendMode(mRenderer, SdlBlend(b.blend));
        Geometry(list, tex, idx + from, static_cast<int>(to - from));
    };
    uint32_t i = b.firstIndex;
    while (i < end) {
        if (isQuad(i)) {
            // Corners 0 and 2 are repeated by the fourth and fifth index, so the fourth corner is
            // found at i + 5.
            const DrawVertex* q[4] = {&list.vertices[static_cast<size_t>(idx[i])],
                                      &list.vertices[static_cast<size_t>(idx[i + 1])],
                                      &list.vertices[static_cast<size_t>(idx[i + 2])],
                                      &list.vertices[static_cast<size_t>(idx[i + 5])]};
            // False means that CopyQuad drew nothing, so the same six indices can go out as
            // triangles without painting twice.
            if (!CopyQuad(q, b, tex, opaque)) {
                triangles(i, i + 6);
            }
            i += 6;
            continue;
        }
        uint32_t j = i;
        while (j < end && !isQuad(j)) {
            j += 3;
        }
        // j moves by whole triangles and can pass the end when the index count is no multiple of
        // three: with 4 indices it stops at 6 and is cut back to 4.
        triangles(i, std::min(j, end));
        i = j;
    }
}

// A quad (top-left, top-right, bottom-right, bottom-left) that is a rectangle on screen
// with one colour and an upright, unflipped texture rectangle becomes a copy or a fill.
bool SdlRenderer::CopyQuad(const DrawVertex* q[4], const DrawBatch& b, SDL_Texture* tex,
                           bool opaque) {
    const BlendMode blend = b.blend;
    const DrawVertex& tl = *q[0];
    const DrawVertex& tr = *q[1];
    const DrawVertex& br = *q[2];
    const DrawVertex& bl = *q[3];
    if (!SameColor(tl, tr) || !SameColor(tl, br) || !SameColor(tl, bl)) {
        return false;
    }
    const float e1x = tr.x - tl.x;
    const float e1y = tr.y - tl.y;
    const float e3x = bl.x - tl.x;
    const float e3y = bl.y - tl.y;
    const float w = std::sqrt(e1x * e1x + e1y * e1y);
    const float h = std::sqrt(e3x * e3x + e3y * e3y);
    // Answers true so that the caller doesn't try triangles. It also keeps the later divisions by
    // w and h away from zero.
    if (w < 1e-3f || h < 1e-3f) {
        return true;  // nothing to draw
    }
    // With y pointing down, an unmirrored quad has a positive cross product: edges (100, 0) and
    // (0, 50) give 5000, with a dot product of 0. The dot product is compared with w * h so that
    // the tolerance concerns the angle and not the size. The last two tests check that the fourth
    // corner closes the parallelogram.
    const float cross = e1x * e3y - e1y * e3x;
    const float dot = e1x * e3x + e1y * e3y;
    if (cross <= 0.0f || std::fabs(dot) > 1e-3f * w * h ||
        std::fabs(tl.x + e1x + e3x - br.x) > 0.01f || std::fabs(tl.y + e1y + e3y - br.y) > 0.01f) {
        return false;  // mirrored, skewed or not a parallelogram
    }
    // Upright means unturned too: a half turn (or a scale of -1 on both axes) keeps the
    // edges on the axes but puts the top-left corner at the bottom right.
    const bool upright =
        std::fabs(e1y) < 1e-3f && std::fabs(e3x) < 1e-3f && e1x > 0.0f && e3y > 0.0f;
    if (tex == nullptr) {
        if (!upright) {
            return false;
        }
        // At full alpha, alpha blending yields the source colour itself, so blending can be
        // switched off. An additive fill still has to add to what is there.
        const bool solid = tl.a == 255 && blend == BlendMode::Alpha;
        SDL_SetRenderDrawBlendMode(mRenderer, solid ? SDL_BLENDMODE_NONE : SdlBlend(blend));
        SDL_SetRenderDrawColor(mRenderer, tl.r, tl.g, tl.b, tl.a);
        SDL_FRect dst{tl.x, tl.y, w, h};
        SDL_RenderFillRectF(mRenderer, &dst);
        ++mStats.copies;
        return true;
    }
    if (upright && b.source == TextureSource::Asset && b.texture &&
        mTextures->Get(b.texture).white) {
        // A plain white picture tinted by its colour (the screens' backdrops) is a fill of
        // that colour: SDL's software renderer blends a fill several times faster than a
        // tinted copy. Edges rounded as a copy's are.
        const float x0 = std::floor(tl.x + 0.5f);
        const float y0 = std::floor(tl.y + 0.5f);
        const float x1 = std::floor(tl.x + w + 0.5f);
        const float y1 = std::floor(tl.y + h + 0.5f);
        // A thin quad can vanish in the rounding: edges at 10.6 and 10.9 both become 11, and
        // nothing is filled.
        if (x1 > x0 && y1 > y0) {
            const bool solid = tl.a == 255 && blend == BlendMode::Alpha;
            SDL_SetRenderDrawBlendMode(mRenderer, solid ? SDL_BLENDMODE_NONE : SdlBlend(blend));
            SDL_SetRenderDrawColor(mRenderer, tl.r, tl.g, tl.b, tl.a);
            SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderFillRectF(mRenderer, &dst);
            ++mStats.copies;
        }
        return true;
    }
    // The copies below read the texture left to right and top to bottom, so turned or flipped
    // texture coordinates are left to the triangles.
    if (tl.u != bl.u || tr.u != br.u || tl.v != tr.v || bl.v != br.v || tl.u >= tr.u ||
        tl.v >= bl.v) {
        return false;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float sx = tl.u * static_cast<float>(tw);
    const float sy = tl.v * static_cast<float>(th);
    const float sw = (tr.u - tl.u) * static_cast<float>(tw);
    const float sh = (bl.v - tl.v) * static_cast<float>(th);
    // Both edges are rounded and the size is their difference, so neighbouring pieces share a
    // texel edge: sx 10.4 with sw 5.2 gives edges 10 and 16, a width of 6.
    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                 static_cast<int>(std::lround(sx + sw)) - static_cast<int>(std::lround(sx)),
                 static_cast<int>(std::lround(sy + sh)) - static_cast<int>(std::lround(sy))};
    if (src.w <= 0 || src.h <= 0) {
        return false;
    }
    // The vertex colour becomes the texture's modulation. It belongs to the texture, so it is set
    // again on any copy that replaces tex below.
    SDL_SetTextureColorMod(tex, tl.r, tl.g, tl.b);
    SDL_SetTextureAlphaMod(tex, tl.a);
    if (upright) {
        // Whole pixels, rounding each edge rather than the size: quads that share an edge
        // (the pieces of a sliced image) then meet without a gap or an overlap.
        const float x0 = std::floor(tl.x + 0.5f);
        const float y0 = std::floor(tl.y + 0.5f);
        const float x1 = std::floor(tl.x + w + 0.5f);
        const float y1 = std::floor(tl.y + h + 0.5f);
        if (x1 <= x0 || y1 <= y0) {
            return true;  // less than half a pixel: nothing to draw
        }
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // Drawn scaled: use the copy stretched to this size when there is one.
        const int dw = static_cast<int>(dst.w);
        const int dh = static_cast<int>(dst.h);
        // Scaled may return null, and then the blit itself stretches. When there is a copy, it
        // holds just the src part at its final size, so src restarts at the origin.
        if ((dw != src.w || dh != src.h) && b.source == TextureSource::Asset) {
            if (SDL_Texture* scaled = mTextures->Scaled(b.texture, b.gray, src, dw, dh, mFrame)) {
                tex = scaled;
                src = {0, 0, dw, dh};
                SDL_SetTextureColorMod(tex, tl.r, tl.g, tl.b);
                SDL_SetTextureAlphaMod(tex, tl.a);
            }
        }
        const bool solid = opaque && tl.a == 255 && blend == BlendMode::Alpha;
        SDL_SetTextureBlendMode(tex, solid ? SDL_BLENDMODE_NONE : SdlBlend(blend));
        SDL_RenderCopyF(mRenderer, tex, &src, &dst);
        ++mStats.copies;
        return true;
    }
    // Turned: the edges that lie on the texture's border take in the clear margin of the
    // padded copy, so that the smooth rotation fades them instead of cutting them.
    float padL = 0.0f;
    float padR = 0.0f;
    float padT = 0.0f;
    float padB = 0.0f;
    if (b.source == TextureSource::Asset && !b.gray) {
        if (SDL_Texture* padded = mTextures->Padded(b.texture)) {
            constexpr int P = SdlTextureCache::kPad;
            // Target pixels per source texel, which turn the margin into screen units: a width of
            // 200 from 100 texels gives 2, so P texels of margin add 2 * P pixels.
            const float kx = w / static_cast<float>(src.w);
            const float ky = h / static_cast<float>(src.h);
            // The picture starts P texels in from the padded copy's corner. An inner edge, as in a
            // sliced image, gets no margin, because widening it would pull in texels of the
            // neighbouring piece.
            SDL_Rect s2{src.x + P, src.y + P, src.w, src.h};
            if (src.x == 0) {
                s2.x -= P;
                s2.w += P;
                padL = P * kx;
            }
            if (src.x + src.w == tw) {
                s2.w += P;
                padR = P * kx;
            }
            if (src.y == 0) {
                s2.y -= P;
                s2.h += P;
                padT = P * ky;
            }
            if (src.y + src.h == th) {
                s2.h += P;
                padB = P * ky;
            }
            src = s2;
            tex = padded;
            SDL_SetTextureColorMod(tex, tl.r, tl.g, tl.b);
            SDL_SetTextureAlphaMod(tex, tl.a);
        }
    }
    const float ux = e1x / w;
    const float uy = e1y / w;
    const float vx = e3x / h;
    const float vy = e3y / h;
    // Padding one side only moves the centre. With w 100, padL 4 and padR 0 the middle lies 48
    // along the top edge, and the rectangle of width 104 then runs from -4 to 100.
    const float mx = (w + padR - padL) * 0.5f;
    const float my = (h + padB - padT) * 0.5f;
    const float cx = tl.x + ux * mx + vx * my;
    const float cy = tl.y + uy * mx + vy * my;
    const float dw = w + padL + padR;
    const float dh = h + padT + padB;
    // A null pivot makes SDL turn dst about its own centre, so dst is laid out unturned around the
    // turned quad's centre. SDL's angle is clockwise in degrees, and with y pointing down the top
    // edge gives it directly: (0, 10) is 90.
    SDL_FRect dst{cx - dw * 0.5f, cy - dh * 0.5f, dw, dh};
    const double angle = std::atan2(e1y, e1x) * 180.0 / 3.14159265358979323846;
    SDL_SetTextureBlendMode(tex, SdlBlend(blend));
    SDL_RenderCopyExF(mRenderer, tex, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
    ++mStats.rotatedCopies;
    return true;
}

}  // namespace engine
