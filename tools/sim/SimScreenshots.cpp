/*
 * Gives the harness a way to turn a screenshot request into a PNG, drawn by a software renderer
 * that is built on demand.
 */
#include "SimScreenshots.h"

#include <memory>

#include "assets/GameFonts.h"
#include "engine/bundle/ImageCodec.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"

void InstallSimScreenshots() {
    // Pixels are decoded as bundles load, so the pictures show the real sprites.
    engine::SdlImageDecoder::Install();
    // Static, so the renderer outlives this call; the first picture builds it and later ones reuse
    // it.
    static std::unique_ptr<engine::SdlOffscreen> offscreen;
    GameHarness::SetScreenshotter([](int width, int height, const std::string& path) {
        if (!offscreen) {
            offscreen = std::make_unique<engine::SdlOffscreen>(engine::SdlOffscreen::Kind::Software,
                                                               GameFonts::Default());
        }
        return offscreen->Render(width, height) && offscreen->SavePng(path);
    });
}
