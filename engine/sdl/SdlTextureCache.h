#pragma once
// SDL textures for the game's Texture2D assets, made on first use from their RGBA pixels
// (decoded on the spot when the bundle left them encoded), in the renderer's own pixel
// format so that blits need no conversion; a grey copy for the grey material; the soft
// round dot for particles. An entry goes when its asset does.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Asset.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class SdlTextureCache {
  public:
    // A part of the texture stretched once to a size it keeps being drawn at.
    struct ScaledCopy {
        int sx = 0, sy = 0, sw = 0, sh = 0;  // the part, texels
        int w = 0, h = 0;                    // the size drawn, pixels
        bool gray = false;
        SDL_Texture* texture = nullptr;  // made on the second frame in a row
        uint64_t lastFrame = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // none when the pixels could not be had
        SDL_Texture* gray = nullptr;     // made when first asked for
        SDL_Texture* padded = nullptr;   // with a clear margin of kPad texels; when asked for
        int width = 0;
        int height = 0;
        bool opaque = false;  // no pixel below full alpha: may be copied without blending
        bool white = false;   // every pixel opaque white: a tinted copy of it is a fill
        std::weak_ptr<Texture2D> owner;
        std::vector<ScaledCopy> scaled;
    };

    explicit SdlTextureCache(SDL_Renderer* renderer);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    const Entry& Get(const std::shared_ptr<Texture2D>& texture);
    // The grey copy (luminance, alpha kept); none when the texture has no pixels.
    SDL_Texture* Gray(const std::shared_ptr<Texture2D>& texture);
    // The texture inside a clear margin of kPad texels: turned copies sample the margin
    // at their edges, which keeps the edges smooth.
    static constexpr int kPad = 2;
    SDL_Texture* Padded(const std::shared_ptr<Texture2D>& texture);
    // A white disc, opaque in the middle and fading to nothing at the rim.
    SDL_Texture* SoftDot();

    // Software renderer: `src` of the texture (or its grey copy) already stretched to w x h,
    // made when the same part was drawn at that size in the frame before too (sizes that
    // animate make none); none means: stretch the original. SDL's software renderer
    // stretches with filtering through a new temporary surface on every copy.
    SDL_Texture* Scaled(const std::shared_ptr<Texture2D>& texture, bool gray, const SDL_Rect& src,
                        int w, int h, uint64_t frame);
    static constexpr size_t kMaxScaledBytes = size_t{96} << 20;

    // Frees the textures of assets that are gone and copies not drawn since `before`
    // (call between frames).
    void Sweep(uint64_t before = 0);
    size_t Count() const { return mEntries.size(); }

  private:
    Entry& Find(const std::shared_ptr<Texture2D>& texture);
    // The asset's straight RGBA pixels (decoded when it has only the file bytes).
    static bool Pixels(const Texture2D& t, std::vector<uint8_t>* out, int* w, int* h);
    void Free(Entry& e);

    SDL_Renderer* mRenderer;
    std::unordered_map<const Texture2D*, Entry> mEntries;
    SDL_Texture* mDot = nullptr;
    size_t mScaledBytes = 0;
};

}  // namespace engine
