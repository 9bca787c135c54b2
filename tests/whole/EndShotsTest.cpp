// Pictures of the home screen, the end screen and the milestone screen drawn by the
// software renderer on phone screens of two shapes, in three languages: each is drawn (not
// a blank screen), every text is set and fits its box, no label runs into its icon or the
// daily button's padlock, and the end and milestone screens keep below the game screen's
// bar. The renderer exists before the game starts, as in the window, so the labels are
// placed by the font's real measure. Set PLONKIT_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "RibbonTitles.h"
#include "ShotKit.h"
#include "assets/GameFonts.h"
#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

using shot_kit::Offscreen;
using shot_kit::OnScreen;
using shot_kit::ScreenRect;

// Screen pixels that a centred one-line text covers across.
ScreenRect DrawnTextBox(const engine::Text* t) {
    const ScreenRect box = OnScreen(t->GetNode());
    const float perUnit = (box.x1 - box.x0) / std::max(1.0f, t->GetNode()->Size().x);
    const float half = t->PreferredWidth() * perUnit / 2.0f;
    const float mid = (box.x0 + box.x1) / 2.0f;
    return {mid - half, box.y0, mid + half, box.y1};
}

enum class Screen { Home, Over, Milestone };

struct ShotCase {
    const char* layer;
    Screen screen;
    UIType type;
    const char* panel;  // a node that must be drawn over the backdrop
    const char* title;  // the top of the screen (kept below the game screen's bar), or none
    // icon-and-label pairs on buttons: the label starts right of the icon
    std::vector<std::pair<const char*, const char*>> pairs;
    const char* lang;
    int height;
};
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.layer << " " << c.lang << " 1080x" << c.height;
}

class EndShots : public shot_kit::ShotSuite<ShotCase> {};

TEST_P(EndShots, IsDrawnItsLabelsFitAndItKeepsClearOfTheGameScreen) {
    const ShotCase& c = GetParam();
    Offscreen()->Render(1080, c.height);  // the window's renderer: texts get their measure
    HarnessConfig cfg;
    cfg.height = c.height;
    cfg.lang = c.lang;
    cfg.storeSets.push_back({"turorial", "1"});
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame(60 * 3600));
    UiManager* ui = h.Facade()->uiManager();
    ui->HideLayer(UIType::InternetOffUI);
    if (c.screen != Screen::Home) {
        ui->HideLayer(UIType::HomeUI);  // a game under way, its screen shown
        h.Facade()->SetGameState(GameStateType::Replay);
        h.Step(120);
        ASSERT_TRUE(ui->IsLayerShow(UIType::GameUI));
        if (c.screen == Screen::Over) {
            ui->ShowLayer(UIType::OverUI);
        } else {
            ui->ShowMiddleUI(15, true);
        }
    }
    h.Step(200);  // every pop-in has ended
    ASSERT_TRUE(ui->IsLayerShow(c.type));
    std::string path;
    if (const char* dir = std::getenv("PLONKIT_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        path = std::string(dir) + "/" + c.layer + "-" + c.lang + "-1080x" +
               std::to_string(c.height) + ".png";
    }
    ASSERT_TRUE(h.Screenshot(path));
    engine::Node* root = engine::World::Get().Find(std::string("UICanvas/") + c.layer);
    ASSERT_NE(root, nullptr);

    // The panel is drawn over the backdrop and not cut at the screen's edges.
    engine::Node* panel = root->Find(c.panel);
    ASSERT_NE(panel, nullptr);
    const ScreenRect box = OnScreen(panel);
    EXPECT_GE(box.y0, 0.0f);
    EXPECT_LE(box.y1, static_cast<float>(c.height));
    const engine::Color inside = Offscreen()->PixelAt(static_cast<int>((box.x0 + box.x1) / 2),
                                                      static_cast<int>(box.y0 + 30));
    const engine::Color backdrop = Offscreen()->PixelAt(4, c.height - 4);
    EXPECT_GT(std::abs(inside.r - backdrop.r) + std::abs(inside.g - backdrop.g) +
                  std::abs(inside.b - backdrop.b),
              0.3f)
        << c.panel << " shows over the backdrop";

    // Every shown text is set and fits its box.
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren(texts);
    for (engine::Text* t : texts) {
        engine::Node* n = t->GetNode();
        if (!n->ActiveInHierarchy()) {
            continue;
        }
        EXPECT_FALSE(t->text.empty()) << n->Name() << " has no text";
        EXPECT_LE(t->PreferredWidth(), n->Size().x + 1.0f)
            << "\"" << t->text << "\" is cut off in " << n->Name();
    }

    ribbon_titles::ExpectTitlesFitTheirRibbons(root);

    // No label runs into its icon, nor the daily label into the padlock or the pill's end.
    auto pairs = c.pairs;
    if (c.screen != Screen::Milestone) {
        pairs.push_back({"DailyChangeBtn/Mask/UnlockSpine", "DailyChangeBtn/Text"});
    }
    for (const auto& [iconPath, labelPath] : pairs) {
        engine::Node* icon = root->Find(iconPath);
        engine::Node* label = root->Find(labelPath);
        ASSERT_TRUE(icon != nullptr && label != nullptr) << iconPath << " + " << labelPath;
        const ScreenRect drawn = DrawnTextBox(label->GetComponent<engine::Text>());
        EXPECT_LE(OnScreen(icon).x1, drawn.x0 + 1.0f) << labelPath << " runs into " << iconPath;
        EXPECT_LE(drawn.x1, OnScreen(label->Parent()).x1 - 10.0f)
            << labelPath << " reaches its button's end";
    }

    // The end and milestone screens start below the game screen's bar.
    if (c.title != nullptr) {
        IUiBase* hud = ui->GetLayer(UIType::GameUI);
        engine::Node* bar = hud != nullptr ? hud->Root()->Find("Rect1/Progress") : nullptr;
        ASSERT_NE(bar, nullptr);
        EXPECT_GE(OnScreen(root->Find(c.title)).y0, OnScreen(bar).y1)
            << c.title << " covers the game screen's bar";
    }
}

std::vector<ShotCase> AllCases() {
    const ShotCase screens[] = {
        {"HomeUI",
         Screen::Home,
         UIType::HomeUI,
         "ReplayBtn",
         nullptr,
         {{"ReplayBtn/Image", "ReplayBtn/Text"}},
         "",
         0},
        {"OverUI",
         Screen::Over,
         UIType::OverUI,
         "Rect1",
         "Title",
         {{"ReplayBtn/Image", "ReplayBtn/Text"}, {"Rect2/Image", "Rect2/BestScore"}},
         "",
         0},
        {"Show20UI",
         Screen::Milestone,
         UIType::Show20UI,
         "Image",
         "Text",
         {{"Button/Image", "Button/Text"}, {"Button (1)/Image", "Button (1)/Text (1)"}},
         "",
         0},
    };
    std::vector<ShotCase> out;
    for (const ShotCase& s : screens) {
        for (const char* lang : {"en_US", "ja_JP", "ru_RU"}) {
            for (int height : {1920, 2400}) {
                ShotCase c = s;
                c.lang = lang;
                c.height = height;
                out.push_back(c);
            }
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, EndShots, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ShotCase>& p) {
                             std::string lang = p.param.lang;
                             lang.erase(std::remove(lang.begin(), lang.end(), '_'), lang.end());
                             return std::string(p.param.layer) + "_" + lang + "_" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
