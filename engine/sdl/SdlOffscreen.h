#pragma once
// Drawing without a display: the world drawn into an in-memory picture, for screenshots,
// the simulator and benchmarks.
//
//   engine::SdlOffscreen shot;           // software renderer on an SDL_Surface, no video init
//   shot.Render(1080, 1920);              // draws the world as it stands
//   shot.SavePng("/tmp/frame.png");
//
// The world is laid out for Input's screen size; render at that size (or at the same shape)
// for the picture the game means. The OpenGL kind draws through SDL's OpenGL renderer on
// the "offscreen" video driver (Mesa's EGL, on the CPU here), for comparing speeds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/FontSet.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class SdlRenderer;

class SdlOffscreen {
  public:
    enum class Kind { Software, OpenGL };

    explicit SdlOffscreen(Kind kind = Kind::Software, FontSet fonts = {});
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    // Draws the world at width x height pixels; false when no renderer could be made (logged).
    // A new size makes a new renderer (its textures and text pictures are made again).
    bool Render(int width, int height);
    // The last picture as a PNG; false when there is none or writing failed.
    bool SavePng(const std::string& path);
    // Waits until the last frame is really drawn (the OpenGL kind draws asynchronously).
    void Finish();

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // The last picture's pixel at (x, y), top-left origin; black outside it.
    Color PixelAt(int x, int y);
    // Straight RGBA bytes of the last picture, row after row.
    bool ReadRgba(std::vector<uint8_t>* out);

    // The renderer of the current size (none before the first Render).
    SdlRenderer* Renderer() { return mRenderer.get(); }
    void SetClearColor(Color c);

  private:
    bool Prepare(int width, int height);
    void Release();
    SDL_Surface* Picture();

    Kind mKind;
    FontSet mFonts;
    Color mClear{0.0f, 0.0f, 0.0f, 1.0f};
    int mWidth = 0;
    int mHeight = 0;
    SDL_Surface* mSurface = nullptr;  // software: the target; OpenGL: last read-back
    SDL_Window* mWindow = nullptr;    // OpenGL only
    SDL_Renderer* mSdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> mRenderer;
    bool mVideoInit = false;
    bool mPictureFresh = false;
};

}  // namespace engine
