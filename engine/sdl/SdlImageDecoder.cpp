/*
 * Turns encoded image bytes into tightly packed RGBA rows and registers that function with
 * ImageCodec. Loading and conversion run under one process-wide mutex, which Install also takes to
 * initialise the library. The final copy needs no lock, since the converted surface belongs to the
 * call alone.
 */
#include "SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "engine/bundle/ImageCodec.h"

namespace engine {
namespace {

// SDL_image keeps unguarded library state (its init flags), so calls are serialised; a
// PNG decodes in a millisecond or two, which the bundle thread does not notice.
std::mutex& DecodeMutex() {
    static std::mutex m;
    return m;
}

constexpr int kMaxSide = 8192;

}  // namespace

bool SdlImageDecoder::Decode(const uint8_t* data, size_t size, int* w, int* h,
                             std::vector<uint8_t>* rgba) {
    // The length is passed on as an int, hence the upper limit.
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        return false;
    }
    SDL_Surface* converted = nullptr;
    {
        std::lock_guard lock(DecodeMutex());
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (rw == nullptr) {
            return false;
        }
        // The 1 makes SDL_image close rw, on failure too, so no path here closes it.
        SDL_Surface* loaded = IMG_Load_RW(rw, 1);
        if (loaded == nullptr) {
            return false;
        }
        // A picture outside the limits leaves converted null and so ends as a failure below. At
        // the limit the output takes 8192 * 8192 * 4 = 268435456 bytes.
        if (loaded->w > 0 && loaded->h > 0 && loaded->w <= kMaxSide && loaded->h <= kMaxSide) {
            converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        }
        SDL_FreeSurface(loaded);
    }
    if (converted == nullptr) {
        return false;
    }
    const int cw = converted->w;
    const int ch = converted->h;
    rgba->resize(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4);
    SDL_LockSurface(converted);
    const auto* src = static_cast<const uint8_t*>(converted->pixels);
    for (int y = 0; y < ch; ++y) {
        // Source rows are pitch bytes apart, while output rows follow each other directly: with cw
        // = 3, row 1 starts at byte 12.
        std::memcpy(rgba->data() + static_cast<size_t>(y) * static_cast<size_t>(cw) * 4,
                    src + static_cast<size_t>(y) * static_cast<size_t>(converted->pitch),
                    static_cast<size_t>(cw) * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    *w = cw;
    *h = ch;
    return true;
}

void SdlImageDecoder::Install() {
    {
        std::lock_guard lock(DecodeMutex());
        IMG_Init(IMG_INIT_PNG);
    }
    ImageCodec::SetDecoder(&SdlImageDecoder::Decode);
}

}  // namespace engine
