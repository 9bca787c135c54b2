// Pictures of the game screen's HUD over a board, drawn by the software renderer on phone
// screens of two shapes, in three languages, in a normal and a daily game: the template of
// the screen's shape, every piece of the HUD drawn (not a blank screen), every text set
// and fitting its box. Set PLONKIT_SHOT_DIR to keep the pictures as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ShotKit.h"
#include "assets/GameFonts.h"
#include "core/GameStateType.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/GameUI.h"
#include "ui/UiManager.h"

namespace {

using shot_kit::Box;
using shot_kit::Offscreen;
using shot_kit::ScreenBox;

struct HudShot {
    const char* lang;
    int height;
    bool daily;
};

void PrintTo(const HudShot& c, std::ostream* os) {
    *os << (c.daily ? "daily " : "normal ") << c.lang << " 1080x" << c.height;
}

// Share of the box's pixels that differ from the background beside the HUD (the pixel at
// the screen's left edge on the same row: the background runs top to bottom).
double Drawn(Box b, int width, int height) {
    b = {std::clamp(b.x0, 0, width), std::clamp(b.y0, 0, height), std::clamp(b.x1, 0, width),
         std::clamp(b.y1, 0, height)};
    int n = 0;
    int all = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        const engine::Color bg = Offscreen()->PixelAt(1, y);
        for (int x = b.x0; x < b.x1; ++x) {
            const engine::Color c = Offscreen()->PixelAt(x, y);
            const float d =
                std::max({std::abs(c.r - bg.r), std::abs(c.g - bg.g), std::abs(c.b - bg.b)});
            n += d > 0.1f ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(n) / all : 0.0;
}

class HudShots : public shot_kit::ShotSuite<HudShot> {};

TEST_P(HudShots, IsDrawnInTheTemplateOfTheScreensShapeWithEveryText) {
    const HudShot& c = GetParam();
    HarnessConfig cfg;
    cfg.width = 1080;
    cfg.height = c.height;
    cfg.lang = c.lang;
    cfg.storeSets = {{"turorial", "1"}, {"best", "4096"}};
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame(60 * 3600));
    UiManager* ui = h.Facade()->uiManager();
    for (UIType t : {UIType::InternetOffUI, UIType::HomeUI}) {
        if (ui->IsLayerShow(t)) {
            ui->HideLayer(t);
        }
    }
    RuntimeParam::NowGameType = c.daily ? GameType::DailyChallenge : GameType::Normal;
    RuntimeParam::GetInstance().NowDifficult = c.daily ? 1 : 0;
    RuntimeParam::dailyTargetNumber = 17;
    RuntimeParam::dailyTargetCount = 12;
    h.Facade()->SetGameState(GameStateType::Replay);
    h.Step(150);  // the board's entry and the HUD's slide have ended
    ui->SetScore(1234);
    h.Step(60 * 6);  // a good part of the row timer has run
    ui->SetScore(1234);
    auto* hud = ui->GetLayerAs<GameUI>(UIType::GameUI);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->IsShow());
    engine::Node* root = hud->Root();
    EXPECT_EQ(root->Name(), c.height / 1080 > 1 ? "GameUI" : "GameUIBig");

    std::string path;
    if (const char* dir = std::getenv("PLONKIT_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        path = std::string(dir) + "/hud-" + (c.daily ? "daily-" : "normal-") + c.lang + "-1080x" +
               std::to_string(c.height) + ".png";
    }
    ASSERT_TRUE(h.Screenshot(path));  // also gives the texts their real measure

    std::vector<const char*> pieces = {"Rect/PauseBtn", "Rect1/Progress/Image"};
    if (c.daily) {
        for (const char* p : {"Rect/DailyTarget/txt", "Rect/DailyTarget/txt1",
                              "Rect/DailyTarget/TargetItem", "Rect/DailyTarget/TargetCount",
                              "Rect/DailyTarget/NowItem", "Rect/DailyTarget/NowCount "}) {
            pieces.push_back(p);
        }
    } else {
        for (const char* p : {"Rect/Score/Text", "Rect/BestScore/Text", "Rect/Score/Item",
                              "Rect/Score/ItemCount"}) {
            pieces.push_back(p);
        }
    }
    for (const char* p : pieces) {
        engine::Node* n = root->Find(p);
        ASSERT_NE(n, nullptr) << p;
        EXPECT_TRUE(n->ActiveInHierarchy()) << p;
        EXPECT_GT(Drawn(ScreenBox(n), 1080, c.height), 0.05) << p << " is not drawn";
    }
    std::vector<engine::Text*> texts;
    root->Find("Rect")->GetComponentsInChildren(texts);
    int shown = 0;
    for (engine::Text* t : texts) {
        engine::Node* n = t->GetNode();
        if (!n->ActiveInHierarchy()) {
            continue;
        }
        ++shown;
        EXPECT_FALSE(t->text.empty()) << n->Name() << " has no text";
        EXPECT_LE(t->PreferredWidth(), n->Size().x + 1.0f)
            << "\"" << t->text << "\" is cut off in " << n->Name();
    }
    EXPECT_GE(shown, c.daily ? 4 : 3);
}

std::vector<HudShot> AllShots() {
    std::vector<HudShot> out;
    for (bool daily : {false, true}) {
        for (const char* lang : {"en_US", "ja_JP", "ru_RU", "pt_BR"}) {
            for (int height : {1920, 2400}) {
                out.push_back({lang, height, daily});
            }
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Hud, HudShots, ::testing::ValuesIn(AllShots()),
                         [](const ::testing::TestParamInfo<HudShot>& p) {
                             std::string lang = p.param.lang;
                             lang.erase(std::remove(lang.begin(), lang.end(), '_'), lang.end());
                             return std::string(p.param.daily ? "Daily_" : "Normal_") + lang + "_" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
