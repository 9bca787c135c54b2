// Pictures of the daily screens drawn by the software renderer on phone screens of two
// shapes, in three languages: each screen is drawn (its panel stands out, its day cells or
// rows are there), nothing of it is cut off at the screen's edges, and every text that shows
// fits its box. Set PLONKIT_SHOT_DIR to keep the pictures as PNG files.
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
#include "daily/DailyDate.h"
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
    const char* panel;  // the node that must be drawn over what lies under it
    const char* lang;
    int width;
    int height;
};
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.layer << " " << c.lang << " " << c.width << "x" << c.height;
}

// Whether a node is cut away by a clipping ancestor (a row scrolled out of its list).
bool Clipped(const engine::Node* n) {
    const Box b = ScreenBox(n);
    for (const engine::Node* p = n->Parent(); p != nullptr; p = p->Parent()) {
        if (p->GetComponent<engine::ClipRect>() == nullptr) {
            continue;
        }
        const Box c = ScreenBox(p);
        if (b.y0 < c.y0 || b.y1 > c.y1 || b.x0 < c.x0 || b.x1 > c.x1) {
            return true;
        }
    }
    return false;
}

class DailyShots : public shot_kit::ShotSuite<ShotCase> {};

TEST_P(DailyShots, IsDrawnAndEveryTextFitsItsBox) {
    const ShotCase& c = GetParam();
    HarnessConfig cfg;
    cfg.width = c.width;
    cfg.height = c.height;
    cfg.lang = c.lang;
    cfg.clock = "2026-12-23 12:00:00";
    cfg.storeSets = {{"turorial", "1"}, {"masdDafdsagdfidfgldfgyIdfgsSdfg", "1"}};
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame(60 * 3600));
    UiManager* ui = h.Facade()->uiManager();
    ui->HideLayer(UIType::InternetOffUI);
    // A month with some days done: medals of all three kinds, a complete month of 2020.
    DailyDate* dd = ui->dailyDate();
    for (int day = 1; day <= 31; ++day) {
        dd->GetDailyCompleteCount(2026, 12, day);  // as the calendar would: tasks drawn
    }
    for (int day = 1; day <= 9; ++day) {
        for (int task = 1; task <= day % 4; ++task) {
            dd->SetDayDate(2026, 12, day, task);
        }
    }
    for (int day = 1; day <= 31; ++day) {
        for (int task = 1; task <= 3; ++task) {
            dd->SetDayDate(2020, 3, day, task);
        }
    }
    dd->SetDayDate(2026, 12, 23, 2);
    if (c.type == UIType::DailyPlayUI) {
        ui->ShowLayer(UIType::DailyChallengeUI);
        ui->ShowDailyPlayUI(2026, 12, 23);
    } else {
        ui->ShowLayer(c.type);
    }
    h.Step(120);  // every pop-in and fly-in has ended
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

    engine::Node* panel = root->Find(c.panel);
    ASSERT_NE(panel, nullptr);
    const Box box = ScreenBox(panel);
    EXPECT_GT(box.x1 - box.x0, c.width / 2) << "the panel has a good size on the screen";
    EXPECT_GE(box.y0, 0) << "the panel is not cut at the top";
    EXPECT_LE(box.y1, c.height) << "nor at the bottom";
    const engine::Color inside = Offscreen()->PixelAt((box.x0 + box.x1) / 2, box.y0 + 60);
    const engine::Color under = Offscreen()->PixelAt(4, c.height / 2);
    EXPECT_GT(
        std::abs(inside.r - under.r) + std::abs(inside.g - under.g) + std::abs(inside.b - under.b),
        0.3f)
        << "the panel shows over what lies under it";

    // Nothing that shows lies off the screen, and every shown text is set and fits its box.
    std::vector<engine::Graphic*> graphics;
    root->GetComponentsInChildren(graphics);
    int texts = 0;
    for (engine::Graphic* g : graphics) {
        engine::Node* n = g->GetNode();
        if (!n->ActiveInHierarchy() || Clipped(n) || n->Name() == "Backdrop" ||
            n->Name() == "trophyLight" || n->Name() == "Viewport") {
            continue;
        }
        const Box b = ScreenBox(n);
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= c.width && b.y1 <= c.height)
            << n->Name() << " (" << (n->Parent() ? n->Parent()->Name() : "")
            << ") lies off the screen at " << b.x0 << "," << b.y0 << "-" << b.x1 << "," << b.y1;
        auto* t = dynamic_cast<engine::Text*>(g);
        if (t == nullptr) {
            continue;
        }
        ++texts;
        shot_kit::ExpectTextFits(*t);
    }
    EXPECT_GE(texts, 3) << "the screen shows its texts";
    ribbon_titles::ExpectTitlesFitTheirRibbons(root);
}

std::vector<ShotCase> AllCases() {
    struct Layer {
        const char* name;
        UIType type;
        const char* panel;
    };
    const Layer layers[] = {
        {"DailyChallengeUI", UIType::DailyChallengeUI, "Panel"},
        {"DailyPlayUI", UIType::DailyPlayUI, "Bg"},
        {"DailyChallengeTrophy", UIType::DailyChallengeTrophy, "bg"},
        {"DailyChallengeInfo", UIType::DailyChallengeInfo, "Panel"},
        {"DailyRankUI", UIType::DailyRankUI, "Bg"},
    };
    std::vector<ShotCase> out;
    for (const Layer& l : layers) {
        for (const char* lang : {"en_US", "ja_JP", "ru_RU"}) {
            for (int height : {1920, 2400}) {
                out.push_back({l.name, l.type, l.panel, lang, 1080, height});
            }
        }
        // The other three languages' texts are as wide at either height.
        for (const char* lang : {"pt_BR", "zh_CN", "zh_TW"}) {
            out.push_back({l.name, l.type, l.panel, lang, 1080, 1920});
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Layers, DailyShots, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ShotCase>& p) {
                             std::string lang = p.param.lang;
                             lang.erase(std::remove(lang.begin(), lang.end(), '_'), lang.end());
                             return std::string(p.param.layer) + "_" + lang + "_" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
