/*
 * Turns image assets into SDL textures and keeps them, with copies derived from them, in a map
 * keyed by the asset's address. Get, Gray, Padded and Scaled all go through Find, which uploads
 * the pixels on first use and starts over when the address belongs to a new asset. Grey, padded
 * and stretched copies hang on the same entry, so they are freed together with it. The stretched
 * copies of all entries share one byte budget, which every path that makes or destroys one has to
 * keep in step. Sweep drops entries whose asset is gone and stretched copies left unused.
 */
#include "SdlTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/bundle/ImageCodec.h"

namespace engine {
namespace {

// Straight-alpha RGBA bytes into a static ARGB8888 texture.
SDL_Texture* MakeTexture(SDL_Renderer* r, int w, int h, const uint8_t* rgba) {
    std::vector<uint8_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888,
                          argb.data(), w * 4) != 0) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t == nullptr) {
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    // Blending is a property of the texture in SDL, so it is set here once for each kind of
    // picture made from pixels.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : mRenderer(renderer) {}

// The cache has to go before its renderer: SDL_DestroyRenderer frees the renderer's textures
// itself, and the pointers held here would dangle.
SdlTextureCache::~SdlTextureCache() {
    for (auto& [key, e] : mEntries) {
        Free(e);
    }
    if (mDot != nullptr) {
        SDL_DestroyTexture(mDot);
    }
}

// Empties the entry but leaves it in the map; the caller erases or refills it. Only slots that got
// a texture were charged to mScaledBytes, so only those are subtracted.
void SdlTextureCache::Free(Entry& e) {
    if (e.texture != nullptr) {
        SDL_DestroyTexture(e.texture);
    }
    if (e.gray != nullptr) {
        SDL_DestroyTexture(e.gray);
    }
    if (e.padded != nullptr) {
        SDL_DestroyTexture(e.padded);
    }
    e.texture = e.gray = e.padded = nullptr;
    for (ScaledCopy& c : e.scaled) {
        if (c.texture != nullptr) {
            SDL_DestroyTexture(c.texture);
            mScaledBytes -= static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4;
        }
    }
    e.scaled.clear();
}

// Needs a non-null asset. The key is only compared, never dereferenced, so a stale one does no
// harm; the weak owner tells whether it still means the same asset.
SdlTextureCache::Entry& SdlTextureCache::Find(const std::shared_ptr<Texture2D>& texture) {
    auto it = mEntries.find(texture.get());
    if (it != mEntries.end()) {
        // A dead owner means a new asset now lives at the old one's address.
        if (!it->second.owner.expired()) {
            return it->second;
        }
        // Must come before the entry is reset below, or the old textures would leak and their
        // scaled bytes stay charged.
        Free(it->second);
    } else {
        it = mEntries.emplace(texture.get(), Entry{}).first;
    }
    Entry& e = it->second;
    e = Entry{};
    e.owner = texture;
    const Texture2D& t = *texture;
    const std::vector<uint8_t>* pixels = &t.rgba;
    std::vector<uint8_t> decoded;
    int w = t.width;
    int h = t.height;
    // Raw pixels count only when their size fits exactly, e.g. 16 bytes for 2 x 2; otherwise the
    // encoded bytes are decoded.
    if (t.rgba.empty() || t.rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        if (!ImageCodec::Decode(t.encoded.data(), t.encoded.size(), &w, &h, &decoded) ||
            decoded.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
            Log::Error("Texture without pixels: " + t.Name());
            // The entry stays, without a texture, so a broken asset is decoded and logged once and
            // not on every draw.
            return e;
        }
        pixels = &decoded;
    }
    e.width = w;
    e.height = h;
    e.opaque = true;
    for (size_t i = 3; i < pixels->size(); i += 4) {
        if ((*pixels)[i] != 255) {
            e.opaque = false;
            break;
        }
    }
    // Testing opaque first spares most pictures the full scan, and the empty check is needed
    // because all_of is true for no pixels.
    e.white = e.opaque && !pixels->empty() &&
              std::all_of(pixels->begin(), pixels->end(), [](uint8_t c) { return c == 255; });
    e.texture = MakeTexture(mRenderer, w, h, pixels->data());
    if (e.texture == nullptr) {
        Log::Error("Texture upload failed: " + t.Name() + ": " + SDL_GetError());
    }
    return e;
}

const SdlTextureCache::Entry& SdlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    return Find(texture);
}

bool SdlTextureCache::Pixels(const Texture2D& t, std::vector<uint8_t>* out, int* w, int* h) {
    if (!t.rgba.empty() &&
        t.rgba.size() == static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4) {
        *out = t.rgba;
        *w = t.width;
        *h = t.height;
        return true;
    }
    return ImageCodec::Decode(t.encoded.data(), t.encoded.size(), w, h, out) &&
           out->size() == static_cast<size_t>(*w) * static_cast<size_t>(*h) * 4;
}

SDL_Texture* SdlTextureCache::Gray(const std::shared_ptr<Texture2D>& texture) {
    Entry& e = Find(texture);
    // Without a base texture there is nothing to copy. A copy that failed is not remembered, so
    // the next call tries again.
    if (e.gray != nullptr || e.texture == nullptr) {
        return e.gray;
    }
    std::vector<uint8_t> px;
    int w = 0;
    int h = 0;
    if (!Pixels(*texture, &px, &w, &h)) {
        return nullptr;
    }
    // The weights add up to 256, so white stays 255 and the shift replaces a division; pure red
    // gives (255 * 77 + 128) >> 8 = 77.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        // Rec. 601 luma, in integers.
        int l = (px[i] * 77 + px[i + 1] * 150 + px[i + 2] * 29 + 128) >> 8;
        px[i] = px[i + 1] = px[i + 2] = static_cast<uint8_t>(l);
    }
    e.gray = MakeTexture(mRenderer, w, h, px.data());
    return e.gray;
}

SDL_Texture* SdlTextureCache::Padded(const std::shared_ptr<Texture2D>& texture) {
    Entry& e = Find(texture);
    if (e.padded != nullptr || e.texture == nullptr) {
        return e.padded;
    }
    std::vector<uint8_t> px;
    int w = 0;
    int h = 0;
    if (!Pixels(*texture, &px, &w, &h)) {
        return nullptr;
    }
    // A 100 x 50 picture becomes 104 x 54, so its own texels start at (kPad, kPad) and source
    // rectangles must be shifted by that much.
    const int pw = w + 2 * kPad;
    const int ph = h + 2 * kPad;
    std::vector<uint8_t> out(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* src =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            uint8_t* dst = &out[(static_cast<size_t>(y + kPad) * static_cast<size_t>(pw) +
                                 static_cast<size_t>(x + kPad)) *
                                4];
            std::copy(src, src + 4, dst);
        }
    }
    // The margin takes the colour of the nearest edge texel (with no alpha), so that
    // filtering fades the edge out instead of darkening it.
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            if (x >= kPad && x < kPad + w && y >= kPad && y < kPad + h) {
                continue;
            }
            // With w = 10, column 0 takes texel 0 and column 13 takes texel 9. The clamp needs w
            // and h of at least 1, which holds because SDL makes no texture of size 0.
            int sx = std::clamp(x - kPad, 0, w - 1);
            int sy = std::clamp(y - kPad, 0, h - 1);
            const uint8_t* src =
                &px[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) *
                    4];
            uint8_t* dst =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)) *
                     4];
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 0;
        }
    }
    e.padded = MakeTexture(mRenderer, pw, ph, out.data());
    return e.padded;
}

SDL_Texture* SdlTextureCache::SoftDot() {
    if (mDot != nullptr) {
        return mDot;
    }
    constexpr int kSize = 64;
    std::vector<uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps texel centres to -1..1, so column 0 gives -0.984 and column 63 gives 0.984,
            // which keeps the disc symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / (kSize * 0.5f) - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / (kSize * 0.5f) - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Full in the inner third, then a smooth fall to the rim.
            float t = r <= 0.35f ? 1.0f : (r >= 1.0f ? 0.0f : 1.0f - (r - 0.35f) / 0.65f);
            // Smoothstep flattens the curve at both ends, so no ring shows where the fall starts
            // or stops; at r = 0.675, t is 0.5 and alpha about half.
            float a = t * t * (3.0f - 2.0f * t);
            uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    }
    // Belongs to no asset, so Sweep leaves it alone and it lives as long as the cache.
    mDot = MakeTexture(mRenderer, kSize, kSize, px.data());
    return mDot;
}

// The first call for a part and size only records a slot; a call in the very next frame makes the
// copy. Seen in frame 10, it is made in frame 11, while a size that changes each frame never gets
// that far.
SDL_Texture* SdlTextureCache::Scaled(const std::shared_ptr<Texture2D>& texture, bool gray,
                                     const SDL_Rect& src, int w, int h, uint64_t frame) {
    constexpr size_t kCopiesPerTexture = 8;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        return nullptr;
    }
    Entry& e = Find(texture);
    // The grey copy is not made here: until Gray has been called for this asset, the result is
    // none.
    SDL_Texture* original = gray ? e.gray : e.texture;
    if (original == nullptr) {
        return nullptr;
    }
    ScaledCopy* slot = nullptr;
    for (ScaledCopy& c : e.scaled) {
        if (c.sx == src.x && c.sy == src.y && c.sw == src.w && c.sh == src.h && c.w == w &&
            c.h == h && c.gray == gray) {
            slot = &c;
            break;
        }
    }
    if (slot == nullptr) {
        if (e.scaled.size() >= kCopiesPerTexture) {
            auto oldest = std::min_element(
                e.scaled.begin(), e.scaled.end(),
                [](const auto& a, const auto& b) { return a.lastFrame < b.lastFrame; });
            // In frame 20 a slot last used in 19 is kept and one from 18 gives way. Evicting slots
            // still in use would make more than eight sizes push each other out endlessly.
            if (oldest->lastFrame + 1 >= frame) {
                return nullptr;  // all drawn just now: keep stretching
            }
            if (oldest->texture != nullptr) {
                SDL_DestroyTexture(oldest->texture);
                mScaledBytes -= static_cast<size_t>(oldest->w) * static_cast<size_t>(oldest->h) * 4;
            }
            e.scaled.erase(oldest);
        }
        e.scaled.push_back({src.x, src.y, src.w, src.h, w, h, gray, nullptr, frame});
        return nullptr;
    }
    // Read before it is overwritten, since the test below needs the frame of the previous use.
    const uint64_t last = slot->lastFrame;
    slot->lastFrame = frame;
    if (slot->texture != nullptr || last + 1 != frame) {
        return slot->texture;
    }
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    // The slot's frame is already updated, so the copy is tried again next frame, once others have
    // freed room.
    if (mScaledBytes + bytes > kMaxScaledBytes) {
        return nullptr;
    }
    SDL_Texture* t =
        SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t == nullptr) {
        return nullptr;
    }
    // Drawing may be under way on another target, so the current one is kept and put back after
    // the copy.
    SDL_Texture* previous = SDL_GetRenderTarget(mRenderer);
    SDL_SetRenderTarget(mRenderer, t);
    // Without blending, colour and alpha are written as they are instead of being mixed with the
    // new target's undefined contents. The mode and the neutral tints stay set on the original
    // afterwards.
    SDL_SetTextureBlendMode(original, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(original, 255, 255, 255);
    SDL_SetTextureAlphaMod(original, 255);
    SDL_RenderCopy(mRenderer, original, &src, nullptr);
    SDL_SetRenderTarget(mRenderer, previous);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    slot->texture = t;
    mScaledBytes += bytes;
    return t;
}

// With the default of 0 no copy is old enough to go, and only dead assets are dropped. Slots still
// waiting for their second frame are swept too: passing 11 after frame 10 removes what frame 10
// recorded, and the wait starts over.
void SdlTextureCache::Sweep(uint64_t before) {
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        Entry& e = it->second;
        if (e.owner.expired()) {
            Free(e);
            it = mEntries.erase(it);
            continue;
        }
        for (auto c = e.scaled.begin(); c != e.scaled.end();) {
            if (c->lastFrame < before) {
                if (c->texture != nullptr) {
                    SDL_DestroyTexture(c->texture);
                    mScaledBytes -= static_cast<size_t>(c->w) * static_cast<size_t>(c->h) * 4;
                }
                c = e.scaled.erase(c);
            } else {
                ++c;
            }
        }
        ++it;
    }
}

}  // namespace engine
