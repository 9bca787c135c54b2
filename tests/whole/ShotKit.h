// What the picture tests of the screens share: one software renderer drawing the game's
// frames into memory, a fixture that has the harness draw with it, where a node lies on the
// screen, and the check that a shown text is set and fits its box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "assets/GameFonts.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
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

// A node's rectangle on the screen, in pixels.
struct ScreenRect {
    float x0, y0, x1, y1;
};
inline ScreenRect OnScreen(const engine::Node* n) {
    const engine::Vec2 size = n->Size();
    const engine::Vec2 pivot = n->Pivot();
    const engine::Vec2 lo = n->WorldMatrix().Apply({-pivot.x * size.x, -pivot.y * size.y});
    const engine::Vec2 hi =
        n->WorldMatrix().Apply({(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y});
    const engine::Vec2 a = engine::Input::WorldToScreen({lo.x, lo.y, 0.0f});
    const engine::Vec2 b = engine::Input::WorldToScreen({hi.x, hi.y, 0.0f});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The same in whole pixels, as pictures are read.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};
inline Box ScreenBox(const engine::Node* n) {
    const ScreenRect r = OnScreen(n);
    return {static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1),
            static_cast<int>(r.y1)};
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
