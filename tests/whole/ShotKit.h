// What the picture tests of the screens share: one software renderer drawing the game's
// frames into memory, a fixture that has the harness draw with it, and the check that a
// shown text is set and fits its box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "assets/GameFonts.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"

namespace shot_kit {

inline engine::SdlOffscreen* Offscreen() {
    static std::unique_ptr<engine::SdlOffscreen> offscreen;
    if (!offscreen) {
        offscreen = std::make_unique<engine::SdlOffscreen>(engine::SdlOffscreen::Kind::Software,
                                                           GameFonts::Default());
    }
    return offscreen.get();
}

// The harness's screenshots are drawn by Offscreen() for the suite; the log stays quiet
// unless PLONKIT_TEST_LOG is set.
template <class Param>
class ShotSuite : public ::testing::TestWithParam<Param> {
  protected:
    static void SetUpTestSuite() {
        // Pixels are decoded as bundles load, so the pictures show the real sprites.
        engine::SdlImageDecoder::Install();
        GameHarness::SetScreenshotter([](int w, int h, const std::string& path) {
            return Offscreen()->Render(w, h) && (path.empty() || Offscreen()->SavePng(path));
        });
    }
    static void TearDownTestSuite() { GameHarness::SetScreenshotter(nullptr); }
    void SetUp() override { engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

// A shown text is set and fits its box: on its one line, or in the lines it wraps to (with
// its own line breaks). Texts must have been measured (a picture taken) before.
inline void ExpectTextFits(const engine::Text& t) {
    const engine::Node* n = t.GetNode();
    EXPECT_FALSE(t.text.empty()) << n->Name() << " has no text";
    const float width = n->Size().x;
    const float need = t.PreferredWidth();
    if (!t.wrap) {
        EXPECT_LE(need, width + 1.0f) << "\"" << t.text << "\" is cut off in " << n->Name();
        return;
    }
    int lines = 1 + static_cast<int>(std::count(t.text.begin(), t.text.end(), '\n'));
    lines += static_cast<int>(std::floor(need / std::max(1.0f, width)));
    const float height = static_cast<float>(lines) * t.fontSize * 1.3f * t.lineSpacing;
    EXPECT_LE(height, n->Size().y + 1.0f)
        << "\"" << t.text << "\" needs about " << lines << " lines in " << n->Name();
}

}  // namespace shot_kit
