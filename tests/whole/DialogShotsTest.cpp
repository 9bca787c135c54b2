// Pictures of the menus, dialogs and the revive offer drawn by the software renderer on
// phone screens of two shapes, in three languages with texts of different lengths: each
// layer is drawn (not a blank screen), every text fits its box and a title its ribbon. Set
// PLONKIT_SHOT_DIR to keep the pictures as PNG files.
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
#include "assets/LocalLanguage.h"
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

using shot_kit::Box;
using shot_kit::Offscreen;
using shot_kit::ScreenBox;

struct ShotCase {
    const char* layer;  // its UIType's name and its template's
    UIType type;
    const char* panel;  // the node that must be drawn over the backdrop
    const char* lang;
    int width;
    int height;
};
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.layer << " " << c.lang << " " << c.width << "x" << c.height;
}

class DialogShots : public shot_kit::ShotSuite<ShotCase> {};

TEST_P(DialogShots, IsDrawnAndEveryTextFitsItsBox) {
    const ShotCase& c = GetParam();
    HarnessConfig cfg;
    cfg.width = c.width;
    cfg.height = c.height;
    cfg.lang = c.lang;
    cfg.storeSets.push_back({"turorial", "1"});
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame(60 * 3600));
    UiManager* ui = h.Facade()->uiManager();
    ui->HideLayer(UIType::InternetOffUI);
    if (c.type == UIType::InfoUI) {
        ui->ShowInfoUI(LocalLanguage::GetStringById(88), LocalLanguage::GetStringById(99), true);
    } else {
        ui->ShowLayer(c.type);
    }
    h.Step(200);  // every pop-in has ended (the revive offer's close button last)
    ASSERT_TRUE(ui->IsLayerShow(c.type));
    std::string path;
    if (const char* dir = std::getenv("PLONKIT_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        path = std::string(dir) + "/" + c.layer + "-" + c.lang + "-" + std::to_string(c.width) +
               "x" + std::to_string(c.height) + ".png";
    }
    ASSERT_TRUE(h.Screenshot(path));  // also gives the texts their real measure
    engine::Node* root = engine::World::Get().Find(std::string("UICanvas/") + c.layer);
    ASSERT_NE(root, nullptr);

    // The panel is drawn: its middle row is not the backdrop's colour all along.
    engine::Node* panel = root->Find(c.panel);
    ASSERT_NE(panel, nullptr);
    const Box box = ScreenBox(panel);
    EXPECT_GT(box.x1 - box.x0, c.width / 5) << "the panel has a good size on the screen";
    EXPECT_GE(box.y0, 0) << "the panel is not cut at the top";
    EXPECT_LE(box.y1, c.height) << "nor at the bottom";
    const engine::Color inside = Offscreen()->PixelAt((box.x0 + box.x1) / 2, box.y0 + 40);
    const engine::Color backdrop = Offscreen()->PixelAt(4, c.height / 2);
    EXPECT_GT(std::abs(inside.r - backdrop.r) + std::abs(inside.g - backdrop.g) +
                  std::abs(inside.b - backdrop.b),
              0.3f)
        << "the panel shows over the backdrop";

    // Every shown text is set and fits its box.
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren(texts);
    int shown = 0;
    for (engine::Text* t : texts) {
        engine::Node* n = t->GetNode();
        if (!n->ActiveInHierarchy()) {
            continue;
        }
        ++shown;
        shot_kit::ExpectTextFits(*t);
    }
    EXPECT_GE(shown, 1) << "the layer shows some text";
    ribbon_titles::ExpectTitlesFitTheirRibbons(root);
}

std::vector<ShotCase> AllCases() {
    struct Layer {
        const char* name;
        UIType type;
        const char* panel;
    };
    const Layer layers[] = {
        {"PauseUI", UIType::PauseUI, "Panel"},
        {"SettingUI", UIType::SettingUI, "Panel"},
        {"RateUI", UIType::RateUI, "Bg"},
        {"QuitUI", UIType::QuitUI, "Bg"},
        {"InfoUI", UIType::InfoUI, "Bg"},
        {"InternetOffUI", UIType::InternetOffUI, "Bg"},
        {"SoftPauseUI", UIType::SoftPauseUI, "Icon"},
        {"ContinueUI", UIType::ContinueUI, "Panel"},
        {"NewGameUI", UIType::NewGameUI, "Bg"},
        {"ATTUI", UIType::GDPRUI, "bg/panel"},  // the consent welcome screen
    };
    std::vector<ShotCase> out;
    for (const Layer& l : layers) {
        for (const char* lang : {"en_US", "ja_JP", "ru_RU"}) {
            for (int height : {1920, 2400}) {
                out.push_back({l.name, l.type, l.panel, lang, 1080, height});
            }
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Layers, DialogShots, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ShotCase>& p) {
                             std::string lang = p.param.lang;
                             lang.erase(std::remove(lang.begin(), lang.end(), '_'), lang.end());
                             return std::string(p.param.layer) + "_" + lang + "_" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
