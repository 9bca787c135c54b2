// Pictures of the real start-up drawn by the software renderer, on phone screens of two
// shapes: the logos of the start scene, the loading screen's text in the chosen language,
// and the first board. Set PLONKIT_SHOT_DIR to keep the pictures as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ShotKit.h"
#include "assets/GameFonts.h"
#include "assets/LocalLanguage.h"
#include "engine/app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"

namespace {

using shot_kit::Box;
using shot_kit::Offscreen;
using shot_kit::ScreenBox;

// One picture of the screen, kept as RGBA bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
    static bool Differ(const uint8_t* a, const uint8_t* b) {
        int d = 0;
        for (int k = 0; k < 3; ++k) {
            d = std::max(d, std::abs(int{a[k]} - int{b[k]}));
        }
        return d > 24;
    }
    Box Clip(Box b) const {
        return {std::clamp(b.x0, 0, width), std::clamp(b.y0, 0, height), std::clamp(b.x1, 0, width),
                std::clamp(b.y1, 0, height)};
    }
    // Share of the box's pixels that stand out from the background, taken as the pixel at
    // the screen's left edge on the same row (the backgrounds run top to bottom).
    double Drawn(Box b) const {
        b = Clip(b);
        int n = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                n += Differ(At(x, y), At(2, y)) ? 1 : 0;
            }
        }
        return b.Area() > 0 ? static_cast<double>(n) / b.Area() : 0.0;
    }
    // Share of the box's pixels in which two pictures of the same size differ.
    double Changed(const Picture& o, Box b) const {
        b = Clip(b);
        int n = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                n += Differ(At(x, y), o.At(x, y)) ? 1 : 0;
            }
        }
        return b.Area() > 0 ? static_cast<double>(n) / b.Area() : 0.0;
    }
};

struct Phone {
    int width;
    int height;
};

void PrintTo(const Phone& p, std::ostream* os) {
    *os << p.width << "x" << p.height;
}

class Screenshots : public shot_kit::ShotSuite<Phone> {
  protected:
    HarnessConfig Config(const std::string& lang) const {
        HarnessConfig cfg;
        cfg.width = GetParam().width;
        cfg.height = GetParam().height;
        cfg.lang = lang;
        return cfg;
    }
    // Draws the screen now; the PNG is kept when PLONKIT_SHOT_DIR names a folder.
    Picture Shoot(const GameHarness& h, const std::string& name) const {
        std::string path;
        if (const char* dir = std::getenv("PLONKIT_SHOT_DIR")) {
            std::filesystem::create_directories(dir);
            path = std::string(dir) + "/" + name + "-" + std::to_string(h.Config().width) + "x" +
                   std::to_string(h.Config().height) + ".png";
        }
        Picture p;
        EXPECT_TRUE(h.Screenshot(path)) << "the software renderer draws";
        p.width = Offscreen()->Width();
        p.height = Offscreen()->Height();
        EXPECT_TRUE(Offscreen()->ReadRgba(&p.rgba));
        EXPECT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
        return p;
    }
};

TEST_P(Screenshots, TheStartSceneDrawsEachLogo) {
    GameHarness h(Config("en_US"));
    struct Step {
        int frame;
        const char* node;
    };
    // The first logo is up until 1.2 s, the second from then until it fades at 2.2 s.
    for (Step s : {Step{30, "Canvas/logo1"}, Step{110, "Canvas/logo2"}}) {
        SCOPED_TRACE(s.node);
        h.Step(s.frame - h.Frame());
        engine::Node* logo = engine::World::Get().Find(s.node);
        ASSERT_NE(logo, nullptr);
        Box box = ScreenBox(logo);
        EXPECT_GT(box.Area(), 300 * 300) << "a logo fills a good part of the screen's middle";
        Picture p = Shoot(h, std::string("start-") + (s.frame < 60 ? "logo1" : "logo2"));
        EXPECT_GT(p.Drawn(box), 0.08) << "the logo is drawn, not a blank background";
    }
}

TEST_P(Screenshots, TheLoadingScreenShowsText19InTheChosenLanguage) {
    const char* kText = "GameCanvas/LoadingAssets/Loading/Text";
    const char* langs[] = {"en_US", "ja_JP", "zh_CN"};
    std::vector<Picture> pictures;
    Box box;
    for (const char* lang : langs) {
        SCOPED_TRACE(lang);
        GameHarness h(Config(lang));
        ASSERT_TRUE(
            h.StepUntil([kText] { return engine::World::Get().Find(kText) != nullptr; }, 60 * 10));
        h.Step();
        engine::Node* node = engine::World::Get().Find(kText);
        auto* text = node->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        ASSERT_FALSE(text->text.empty());
        EXPECT_EQ(text->text, LocalLanguage::GetStringById(19));
        box = ScreenBox(node);
        Picture p = Shoot(h, std::string("loading-") + lang);
        EXPECT_GT(p.Drawn(box), 0.04) << "the text is drawn";
        pictures.push_back(std::move(p));
    }
    ASSERT_EQ(pictures.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = i + 1; j < 3; ++j) {
            EXPECT_GT(pictures[i].Changed(pictures[j], box), 0.02)
                << langs[i] << " and " << langs[j] << " show different texts";
        }
    }
}

// Columns (or rows) of one-pixel lines inside the box: a pixel that differs from both
// neighbours while they agree with each other. A seam between the pieces of a sliced
// picture shows as such a line all along it.
int LongestThinLine(const Picture& p, Box b, bool vertical) {
    b = p.Clip(b);
    int longest = 0;
    int outer = vertical ? b.x1 - b.x0 : b.y1 - b.y0;
    int inner = vertical ? b.y1 - b.y0 : b.x1 - b.x0;
    for (int i = 1; i + 1 < outer; ++i) {
        int n = 0;
        for (int j = 0; j < inner; ++j) {
            int x = vertical ? b.x0 + i : b.x0 + j;
            int y = vertical ? b.y0 + j : b.y0 + i;
            const uint8_t* c = p.At(x, y);
            const uint8_t* before = vertical ? p.At(x - 1, y) : p.At(x, y - 1);
            const uint8_t* after = vertical ? p.At(x + 1, y) : p.At(x, y + 1);
            n += Picture::Differ(c, before) && Picture::Differ(c, after) &&
                         !Picture::Differ(before, after)
                     ? 1
                     : 0;
        }
        longest = std::max(longest, n);
    }
    return longest;
}

TEST_P(Screenshots, TheFirstBoardIsDrawnWithoutSeams) {
    GameHarness h(Config("en_US"));
    ASSERT_TRUE(h.BootToGame());
    h.Step(120);  // the pieces have come in
    engine::Node* bg = engine::World::Get().Find("GameCanvas/GameArea/Bg");
    ASSERT_NE(bg, nullptr);
    Box box = ScreenBox(bg);
    Picture p = Shoot(h, "board-en_US");
    EXPECT_GT(p.Drawn(box), 0.5) << "the board covers its box";
    Box inside{box.x0 + 4, box.y0 + 4, box.x1 - 4, box.y1 - 4};
    EXPECT_LT(LongestThinLine(p, inside, true), (inside.y1 - inside.y0) / 10) << "a vertical seam";
    EXPECT_LT(LongestThinLine(p, inside, false), (inside.x1 - inside.x0) / 10)
        << "a horizontal seam";
}

INSTANTIATE_TEST_SUITE_P(Phones, Screenshots,
                         ::testing::Values(Phone{1080, 1920}, Phone{1080, 2400}),
                         [](const ::testing::TestParamInfo<Phone>& p) {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
