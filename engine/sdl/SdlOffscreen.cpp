/*
 * Draws the world into a picture in memory and reads it back as a PNG, a single pixel or raw
 * bytes. Render calls Prepare, which keeps the SDL objects while the size stays the same and
 * rebuilds them otherwise. The software kind draws straight into mSurface; the OpenGL kind draws
 * in a hidden window and copies to mSurface only on demand. The readers all go through Picture,
 * which tracks that copy with mPictureFresh.
 */
#include "SdlOffscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

SdlOffscreen::SdlOffscreen(Kind kind, FontSet fonts) : mKind(kind), mFonts(std::move(fonts)) {}

SdlOffscreen::~SdlOffscreen() {
    Release();
    // Video is shut down only if this object started it, and after the window is gone.
    if (mVideoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Tears down in dependency order: the wrapper uses the SDL renderer, which in turn draws into the
// window or surface. Pointers are nulled, so calling it again, or after a partly failed Prepare,
// is harmless.
void SdlOffscreen::Release() {
    mRenderer.reset();
    if (mSdlRenderer != nullptr) {
        SDL_DestroyRenderer(mSdlRenderer);
        mSdlRenderer = nullptr;
    }
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    if (mSurface != nullptr) {
        SDL_FreeSurface(mSurface);
        mSurface = nullptr;
    }
    mWidth = mHeight = 0;
}

void SdlOffscreen::SetClearColor(Color c) {
    // Kept here as well, so that a renderer made later for another size gets the same colour.
    mClear = c;
    if (mRenderer) {
        mRenderer->SetClearColor(c);
    }
}

bool SdlOffscreen::Prepare(int width, int height) {
    if (mRenderer && width == mWidth && height == mHeight) {
        return true;
    }
    Release();
    // The old renderer is already released at this point, so a rejected size also leaves no
    // earlier picture to read.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Offscreen size out of range");
        return false;
    }
    // Linear sampling for every texture made from here on (scaled and turned sprites).
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (mKind == Kind::Software) {
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (mSurface == nullptr) {
            Log::Error(std::string("Offscreen surface failed: ") + SDL_GetError());
            return false;
        }
        mSdlRenderer = SDL_CreateSoftwareRenderer(mSurface);
    } else {
        if (!mVideoInit) {
            // SDL reads this hint while starting video, so it has to come first. The subsystem
            // then stays up across size changes.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                Log::Error(std::string("Offscreen video failed: ") + SDL_GetError());
                return false;
            }
            mVideoInit = true;
        }
        mWindow = SDL_CreateWindow("offscreen", 0, 0, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (mWindow != nullptr) {
            // The driver hint is looked up when the renderer is created.
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            mSdlRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        }
    }
    if (mSdlRenderer == nullptr) {
        Log::Error(std::string("Offscreen renderer failed: ") + SDL_GetError());
        // Drops the surface or window made above, so the next call starts from nothing.
        Release();
        return false;
    }
    mRenderer = std::make_unique<SdlRenderer>(mSdlRenderer, mFonts);
    mRenderer->SetClearColor(mClear);
    mWidth = width;
    mHeight = height;
    return true;
}

bool SdlOffscreen::Render(int width, int height) {
    if (!Prepare(width, height)) {
        return false;
    }
    mRenderer->DrawWorld();
    // SDL queues draw commands; flushing carries them out, and without it the software surface
    // could still lack part of the frame.
    SDL_RenderFlush(mSdlRenderer);
    // Never presented: the picture is read back from the back buffer when asked for.
    mPictureFresh = false;
    return true;
}

void SdlOffscreen::Finish() {
    // The software kind needs no wait, as its flush in Render has already drawn on the CPU.
    if (mKind == Kind::OpenGL && mSdlRenderer != nullptr) {
        // Reading a pixel waits until the GPU (or Mesa's threads) have drawn everything.
        SDL_Rect one{0, 0, 1, 1};
        uint32_t px = 0;
        SDL_RenderReadPixels(mSdlRenderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
}

// The OpenGL picture is read back once per frame drawn.
SDL_Surface* SdlOffscreen::Picture() {
    if (mSdlRenderer == nullptr) {
        return nullptr;
    }
    if (mKind == Kind::Software || mPictureFresh) {  // the software target is the picture
        return mSurface;
    }
    // The read-back surface is reused from frame to frame; Release drops it on a size change, so
    // it always fits mWidth x mHeight.
    if (mSurface == nullptr) {
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (mSurface == nullptr) {
            return nullptr;
        }
    }
    // A failed read leaves mPictureFresh false, so the next request tries again.
    if (SDL_RenderReadPixels(mSdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, mSurface->pixels,
                             mSurface->pitch) != 0) {
        return nullptr;
    }
    mPictureFresh = true;
    return mSurface;
}

bool SdlOffscreen::SavePng(const std::string& path) {
    SDL_Surface* s = Picture();
    if (s == nullptr) {
        return false;
    }
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        Log::Error("SavePng failed: " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Color SdlOffscreen::PixelAt(int x, int y) {
    SDL_Surface* s = Picture();
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    // Rows are pitch bytes apart and pixels 4 bytes: with a pitch of 400, pixel (3, 2) starts at
    // byte 2 * 400 + 3 * 4 = 812.
    const auto* row = static_cast<const uint8_t*>(s->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    uint32_t p = 0;
    std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    // The surface's format says where each channel sits: in ARGB8888, 0xFF336699 gives r 51, g
    // 102, b 153 and a 255.
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return Color::FromBytes(r, g, b, a);
}

bool SdlOffscreen::ReadRgba(std::vector<uint8_t>* out) {
    SDL_Surface* s = Picture();
    if (s == nullptr) {
        return false;
    }
    // Output rows have no padding, so 1080 x 1920 takes 8294400 bytes. The conversion reorders the
    // channels to R, G, B, A in memory on either byte order.
    out->resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    return SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                             SDL_PIXELFORMAT_RGBA32, out->data(), s->w * 4) == 0;
}

}  // namespace engine
