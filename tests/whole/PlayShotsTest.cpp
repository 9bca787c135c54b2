// Pictures of the screens over a game in play, drawn by the software renderer on phone
// screens of two shapes and in three languages: the power-up button, its tutorial and its
// cover, and each lesson of the first game. What would show a fault is checked on the picture (a
// blank or uncovered screen, the board hidden by the cover, a text missing or cut off). Set
// PLONKIT_SHOT_DIR to keep the pictures as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ShotKit.h"
#include "assets/GameFonts.h"
#include "board/ItemController.h"
#include "core/GameStateType.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "flow/GameTutorial.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

using shot_kit::Offscreen;

float Luma(engine::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Screen pixel of a canvas point (units from the screen's centre, y up).
engine::Vec2 CanvasToScreen(engine::Vec2 canvas) {
    return engine::Input::WorldToScreen(
        {canvas.x / engine::Input::kUnitsPerWorld, canvas.y / engine::Input::kUnitsPerWorld, 0.0f});
}

struct Scene {
    const char* name;
    // Brings the game to the moment of the picture.
    std::function<void(GameHarness&)> setUp;
    // Checks on the picture; `board` is the board's centre on the screen.
    std::function<void(GameHarness&, engine::Vec2 board)> check;
};

struct ShotCase {
    const Scene* scene;
    const char* lang;
    int height;
};
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.scene->name << " " << c.lang << " 1080x" << c.height;
}

// Every shown text under the node at `path` is set and fits its box.
void ExpectTextsFit(const std::string& path) {
    engine::Node* root = engine::World::Get().Find(path);
    ASSERT_NE(root, nullptr) << path;
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren(texts);
    for (engine::Text* t : texts) {
        engine::Node* n = t->GetNode();
        if (!n->ActiveInHierarchy()) {
            continue;
        }
        EXPECT_FALSE(t->text.empty()) << n->Name() << " has no text";
        const float need = t->PreferredWidth();
        if (!t->wrap) {
            EXPECT_LE(need, n->Size().x + 1.0f) << "\"" << t->text << "\" is cut off";
            continue;
        }
        const int lines = 1 + static_cast<int>(std::floor(need / std::max(1.0f, n->Size().x)));
        EXPECT_LE(static_cast<float>(lines) * t->fontSize * 1.3f * t->lineSpacing,
                  n->Size().y + 1.0f)
            << "\"" << t->text << "\" needs about " << lines << " lines";
    }
}

// A normal game in play, settled: the home screen's play button leaves the home screen.
void Play(GameHarness& h) {
    h.Facade()->uiManager()->HideLayer(UIType::HomeUI);
    h.Facade()->SetGameState(GameStateType::Replay);
    h.Step(150);
}

void Charge(GameHarness& h, int units) {
    RuntimeParam::GetInstance().NowPropPercent = units;
    h.Facade()->uiManager()->RefreshPropPercent();
}

engine::Vec2 ButtonOnScreen() {
    engine::Node* b = engine::World::Get().Find("UICanvas/PropUI/PropBtn1");
    return b != nullptr ? engine::Input::WorldToScreen(b->Position()) : engine::Vec2{};
}

const Scene kPropButton{"PropButton",
                        [](GameHarness& h) {
                            Play(h);
                            RuntimeParam::GetInstance().SetFirstUsedProp1(true);
                            Charge(h, 8);
                            h.Step(320);  // the ring fills, empties, and grows to two sixths
                        },
                        [](GameHarness&, engine::Vec2 board) {
                            const engine::Vec2 b = ButtonOnScreen();
                            const engine::Color button = Offscreen()->PixelAt(
                                static_cast<int>(b.x) - 65, static_cast<int>(b.y));
                            EXPECT_GT(button.r, button.g + 0.15f)
                                << "the purple button is drawn under the board";
                            EXPECT_GT(b.y, board.y) << "below the board's centre";
                        }};

const Scene kPropTutorial{
    "PropTutorial",
    [](GameHarness& h) {
        Play(h);
        Charge(h, 6);
        h.Step(60);
        h.Facade()->CheckPropTutorial();
        h.Step(30);
    },
    [](GameHarness& h, engine::Vec2 board) {
        ASSERT_TRUE(h.Facade()->IsPropTutorial());
        const engine::Vec2 b = ButtonOnScreen();
        const float button =
            Luma(Offscreen()->PixelAt(static_cast<int>(b.x) - 65, static_cast<int>(b.y)));
        const float covered =
            Luma(Offscreen()->PixelAt(static_cast<int>(board.x), static_cast<int>(board.y)));
        EXPECT_GT(button, covered + 0.2f) << "the button stands out of the dimmed game";
    }};

const Scene kPropMask{
    "PropMask",
    [](GameHarness& h) {
        Play(h);
        Charge(h, 6);
        h.Step(60);
        h.Facade()->CheckPropTutorial();
        h.Step(30);
        ASSERT_TRUE(h.TapNode("UICanvas/PropUI/PropBtn1"));
        h.Step(45);
    },
    [](GameHarness& h, engine::Vec2 board) {
        ASSERT_TRUE(h.Facade()->uiManager()->IsLayerShow(UIType::PropMaskUI));
        // Across the hole's lower edge, beside the button, the background is lit inside and
        // dimmed outside; a piece of the board's bottom row shows in full colour.
        const RuntimeParam& rp = RuntimeParam::GetInstance();
        const float holeBottom = CanvasToScreen({0.0f, rp.FirstPos.y - 210.0f}).y;
        const int x = static_cast<int>(CanvasToScreen({-300.0f, 0.0f}).x);
        const float inside = Luma(Offscreen()->PixelAt(x, static_cast<int>(holeBottom) - 30));
        const float outside = Luma(Offscreen()->PixelAt(x, static_cast<int>(holeBottom) + 30));
        EXPECT_GT(inside, outside * 2.0f) << "the hole ends under the button";
        const engine::Vec2 piece = CanvasToScreen(
            {rp.FirstPos.x + rp.ItemSpace + rp.HalfItemSize, rp.FirstPos.y + rp.ItemSpace + 8.0f});
        EXPECT_GT(Luma(Offscreen()->PixelAt(static_cast<int>(piece.x), static_cast<int>(piece.y))),
                  0.3f)
            << "the board's corner piece is under the cover";
        EXPECT_LT(std::abs(board.x - static_cast<float>(engine::Input::ScreenWidth()) / 2.0f),
                  1.0f);
        ExpectTextsFit("UICanvas/PropMaskUI");
        // The instruction pulses up to 1.2 times its size: even then its lines stay on the
        // screen (a one-line Chinese text as wide as its box ran past both edges).
        engine::Node* line = engine::World::Get().Find("UICanvas/PropMaskUI/Text");
        ASSERT_NE(line, nullptr);
        const engine::Text* t = line->GetComponent<engine::Text>();
        ASSERT_NE(t, nullptr);
        const float widest = std::min(t->PreferredWidth(), line->Size().x);
        EXPECT_LE((std::abs(line->LocalPosition().x) + widest * 0.5f) * 1.2f, 540.0f - 10.0f)
            << "\"" << t->text << "\" runs off the screen at the top of its pulse";
    }};

// ---- the first game's lessons, reached by following the hints

// A finger along the cells, pressed on the first and let go on the last, then settled.
void DragPath(GameHarness& h, const std::vector<int>& cells) {
    h.Press(h.CellToScreen(cells.front()));
    h.Step();
    for (size_t leg = 1; leg < cells.size(); ++leg) {
        const engine::Vec2 a = h.CellToScreen(cells[leg - 1]);
        const engine::Vec2 b = h.CellToScreen(cells[leg]);
        for (int i = 1; i <= 14; ++i) {
            h.MoveTo(a + (b - a) * (static_cast<float>(i) / 14.0f));
            h.Step();
        }
        h.Step(4);
    }
    h.Release(h.CellToScreen(cells.back()));
    h.Step(90);
}

// The tutorial replayed (as the help button does) up to `lesson`, its hint half way.
void Lessons(GameHarness& h, int lesson) {
    static const std::vector<int> kPaths[6] = {{0, 12, 14, 2}, {11, 17, 15, 3}, {5, 17, 14, 2},
                                               {2, 3},         {1, 3},          {3, 4}};
    h.Facade()->uiManager()->HideLayer(UIType::HomeUI);
    h.Facade()->SetGameState(GameStateType::TutorialStart);
    h.Step(150);
    for (int i = 0; i < lesson; ++i) {
        DragPath(h, kPaths[i]);
    }
    h.Step(lesson < 6 ? 70 : 150);  // the hint on its way; after the last, the row's text
}

// The lesson's texts fit and stand clear above the pieces and the hint's path.
void CheckLesson(GameHarness& h, int lesson) {
    auto* tutorial = dynamic_cast<GameTutorial*>(h.Board()->gameTutorial());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->IsOpenTutorial());
    EXPECT_EQ(tutorial->TutorialIndex(), lesson);
    if (lesson < 6) {
        EXPECT_TRUE(tutorial->HintShown());
    }
    ExpectTextsFit("GameCanvas/GameArea/TutorialTxts");
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    // The hint goes no higher than row 2; its top edge on the screen.
    const float hintTop = h.CellToScreen(UserData::IndexOf(2, 0)).y - rp.HalfItemSize;
    engine::Node* txts = engine::World::Get().Find("GameCanvas/GameArea/TutorialTxts");
    ASSERT_NE(txts, nullptr);
    for (size_t i = 0; i < txts->ChildCount(); ++i) {
        engine::Node* t = txts->Child(i);
        if (t->Name() != "TutorialTxt" || !t->ActiveInHierarchy()) {
            continue;
        }
        const engine::Vec2 centre = engine::Input::WorldToScreen(t->Position());
        EXPECT_GT(centre.y, 0.0f) << "on the screen";
        EXPECT_LT(centre.y + 180.0f, hintTop) << "the text stays above the hint's path";
    }
}

const Scene kLessonScenes[7] = {
    {"TutorialLesson0", [](GameHarness& h) { Lessons(h, 0); },
     [](GameHarness& h, engine::Vec2) { CheckLesson(h, 0); }},
    {"TutorialLesson1", [](GameHarness& h) { Lessons(h, 1); },
     [](GameHarness& h, engine::Vec2) { CheckLesson(h, 1); }},
    {"TutorialLesson2", [](GameHarness& h) { Lessons(h, 2); },
     [](GameHarness& h, engine::Vec2) { CheckLesson(h, 2); }},
    {"TutorialLesson3", [](GameHarness& h) { Lessons(h, 3); },
     [](GameHarness& h, engine::Vec2) { CheckLesson(h, 3); }},
    {"TutorialLesson4", [](GameHarness& h) { Lessons(h, 4); },
     [](GameHarness& h, engine::Vec2) { CheckLesson(h, 4); }},
    {"TutorialLesson5", [](GameHarness& h) { Lessons(h, 5); },
     [](GameHarness& h, engine::Vec2) { CheckLesson(h, 5); }},
    {"TutorialFirstRow", [](GameHarness& h) { Lessons(h, 6); },
     [](GameHarness& h, engine::Vec2 board) {
         auto* tutorial = dynamic_cast<GameTutorial*>(h.Board()->gameTutorial());
         ASSERT_NE(tutorial, nullptr);
         EXPECT_EQ(tutorial->TutorialStep(), 1);
         EXPECT_EQ(tutorial->TextIds(), std::vector<int>{GameTutorial::kTextNewRow});
         ExpectTextsFit("GameCanvas/GameArea/TutorialTxts");
         const float dimmed =
             Luma(Offscreen()->PixelAt(static_cast<int>(board.x), static_cast<int>(board.y)));
         EXPECT_LT(dimmed, 0.25f) << "the mask dims the board";
     }},
};

class PlayShots : public shot_kit::ShotSuite<ShotCase> {};

TEST_P(PlayShots, IsDrawnAsAPlayerSeesIt) {
    const ShotCase& c = GetParam();
    HarnessConfig cfg;
    cfg.height = c.height;
    cfg.lang = c.lang;
    cfg.seed = 4;
    cfg.storeSets.push_back({"turorial", "1"});
    GameHarness h(cfg);
    ASSERT_TRUE(h.BootToGame(60 * 3600));
    h.Facade()->uiManager()->HideLayer(UIType::InternetOffUI);
    c.scene->setUp(h);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::string path;
    if (const char* dir = std::getenv("PLONKIT_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        path = std::string(dir) + "/" + c.scene->name + "-" + c.lang + "-1080x" +
               std::to_string(c.height) + ".png";
    }
    ASSERT_TRUE(h.Screenshot(path));  // also gives the texts their real measure
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    c.scene->check(h, CanvasToScreen({0.0f, rp.FirstPos.y + rp.GameSize.y * 0.5f}));
}

std::vector<ShotCase> AllCases() {
    std::vector<ShotCase> out;
    std::vector<const Scene*> scenes{&kPropButton, &kPropTutorial, &kPropMask};
    for (const Scene& s : kLessonScenes) {
        scenes.push_back(&s);
    }
    for (const Scene* s : scenes) {
        for (const char* lang : {"en_US", "ja_JP", "ru_RU"}) {
            for (int height : {1920, 2400}) {
                out.push_back({s, lang, height});
            }
        }
    }
    // Chinese sets the instruction on one line.
    for (int height : {1920, 2400}) {
        out.push_back({&kPropMask, "zh_CN", height});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayShots, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ShotCase>& p) {
                             std::string lang = p.param.lang;
                             lang.erase(std::remove(lang.begin(), lang.end(), '_'), lang.end());
                             return std::string(p.param.scene->name) + "_" + lang + "_" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
