#pragma once
// Draws the frame's draw list with an SDL_Renderer.
//
// On a GPU renderer every batch goes to SDL_RenderGeometry (textured triangles with vertex
// colours). On the software renderer quads that are rectangles go as copies instead: an
// upright one as a plain or scaled blit (opaque pictures without blending, sprites drawn at
// their own size snapped to whole pixels, pictures that stay at one scaled size stretched
// once and kept), a turned one as a smoothly rotated copy with softened edges (SDL's
// software triangles sample without filtering, which looks jagged); everything else
// (fans, the hollow-out ring, skewed quads) as triangles. An opaque background over the
// whole target saves the clear.
//
// Supports: Texture2D assets (a grey copy for the grey material), texts through
// SdlTextRenderer, the soft particle dot, alpha and additive blending, and each batch's clip
// rectangle (SDL's clip rectangle, which both the GPU and the software renderer honour; the
// bars of a letterboxed target keep the clear colour). Textures are
// sampled linearly and clamped (the draw list already cut repeating textures into tiles).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/FontSet.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextRenderer;
class SdlTextureCache;

class SdlRenderer : public Renderer {
  public:
    // Draws with `renderer` (not owned; it must outlive this). Sets the linear scaling hint,
    // installs the PNG decoder when none is, and makes Text::PreferredWidth measure with
    // these fonts (the newest live renderer's; back to the estimate when none is left).
    explicit SdlRenderer(SDL_Renderer* renderer, FontSet fonts = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to the clear colour and draws the world at the renderer's output size (no
    // present: the caller presents or reads the pixels).
    void DrawWorld() override;
    // Draws a list that was built elsewhere (its textures must belong to this renderer).
    void Draw(const DrawList& list);

    void SetClearColor(Color c) { mClear = c; }
    // The face for a language tag (same as FontLanguage::Set, which this follows anyway).
    static void SetFontForLanguage(const std::string& tag);
    void SetFontSet(FontSet fonts);

    const DrawList& LastList() const { return mList; }
    SdlTextRenderer& Texts() { return *mText; }
    SDL_Renderer* Native() const { return mRenderer; }

    struct Stats {
        int geometryCalls = 0;  // SDL_RenderGeometry calls
        int copies = 0;         // rectangle copies and fills (software)
        int rotatedCopies = 0;
    };
    const Stats& LastStats() const { return mStats; }

  private:
    SDL_Texture* TextureOf(const DrawBatch& b, bool* opaque);
    bool StartsOpaque(const DrawList& list);
    void DrawBatchGpu(const DrawList& list, const DrawBatch& b, SDL_Texture* tex);
    void DrawBatchSoftware(const DrawList& list, const DrawBatch& b, SDL_Texture* tex, bool opaque);
    bool CopyQuad(const DrawVertex* q[4], const DrawBatch& b, SDL_Texture* tex, bool opaque);
    void Geometry(const DrawList& list, SDL_Texture* tex, const int* indices, int count);

    SDL_Renderer* mRenderer;
    bool mSoftware = false;
    Color mClear{0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<SdlTextureCache> mTextures;
    std::unique_ptr<SdlTextRenderer> mText;
    DrawListBuilder mBuilder;
    DrawList mList;
    Stats mStats;
    uint64_t mFrame = 0;
};

}  // namespace engine
