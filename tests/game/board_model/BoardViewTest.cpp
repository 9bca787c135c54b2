// The board's view and effects on the real game: the harness boots it headless from the
// built bundles, so every template here is the shipped one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/Item.h"
#include "board/ItemController.h"
#include "board/TouchController.h"
#include "board_model/ItemEffect.h"
#include "board_model/ItemView.h"
#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "core/UIType.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBurst.h"
#include "engine/scene/World.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// For values that should be exact apart from float rounding. Positions mostly use the wider
// default of Near, a twentieth of a unit.
constexpr float kTol = 1e-3f;

// A layer that only shows and hides: enough for the pause rules.
class StandInLayer : public IUiBase {
  public:
    using IUiBase::IUiBase;
    void CreateObject() override {
        mRoot = mGameFacade->UICanvas()->CreateChild("StandInPause");
        SetIsCreateObject(true);
    }
};

// Compares x and y separately and ignores z, so a point 0.04 off on both axes still passes with
// the default tolerance.
bool Near(engine::Vec3 a, engine::Vec3 b, float tol = 0.05f) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// The sprite of a node's image, or what is missing instead.
std::string SpriteOf(const engine::Node* n) {
    // A missing node or image comes back as text, so a failed comparison prints what was absent
    // instead of crashing the run.
    if (n == nullptr) {
        return "<no node>";
    }
    const auto* image = n->GetComponent<engine::Image>();
    return image != nullptr ? image->SpriteName() : "<no Image>";
}

// The text at `path` under `root`, or what is missing instead.
std::string TextAt(const engine::Node* root, const std::string& path) {
    const engine::Node* n = root != nullptr ? root->Find(path) : nullptr;
    if (n == nullptr) {
        return "<no node " + path + ">";
    }
    const auto* text = n->GetComponent<engine::Text>();
    return text != nullptr ? text->text : "<no Text at " + path + ">";
}

// The children count too: a burst has stopped only when its root and its nested emitters have. A
// node without any emitter also counts as stopped, because all_of is true for an empty list.
bool BurstStopped(engine::Node* n) {
    std::vector<engine::ParticleBurst*> bursts;
    n->GetComponentsInChildren(bursts);
    return std::all_of(bursts.begin(), bursts.end(), [](auto* b) { return b->IsStopped(); });
}

// How often the clip of that name has been started on the headless audio device.
long Played(const std::string& clip) {
    // Gives -1 when the current device is not the headless one. The tests first assert that the
    // count is not negative and then compare against it, so a wrong device cannot pass as silence.
    auto* device = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioDevice::Current());
    return device == nullptr ? -1
                             : std::count(device->Played().begin(), device->Played().end(), clip);
}

// Each test gets a freshly booted game that has reached the game scene but holds no pieces yet.
// Tests that need pieces call StartGame first; the effect tests work on the empty board.
class BoardViewTest : public ::testing::Test {
  protected:
    void SetUp() override { Boot(1080, 1920); }
    void TearDown() override {
        mHarness.reset();
        UiManager::SetLayerRegistrar(nullptr);
    }

    void Boot(int width, int height) {
        mHarness.reset();
        UiManager::SetLayerRegistrar([](UiManager& ui) {
            ui.AddUi(UIType::PauseUI, std::make_unique<StandInLayer>(&ui), true);
        });
        HarnessConfig cfg;
        cfg.width = width;
        cfg.height = height;
        // A fixed seed gives the same draws on each run, so a failure can be repeated.
        cfg.seed = 20240611;
        cfg.storeSets = {{"turorial", "1"}};
        mHarness = std::make_unique<GameHarness>(cfg);
        // The limit is 1800 frames, 30 seconds at 60 frames a second. A fatal failure here happens
        // inside SetUp, so googletest skips the test body and no test runs on a half-booted game.
        const bool booted = mHarness->BootToGame(60 * 30);
        ASSERT_TRUE(booted) << mHarness->DumpJson().substr(0, 6000);
        ASSERT_NE(Effect(), nullptr);
        ASSERT_NE(View(), nullptr);
    }

    // A new normal game, run until its entry effect has let the board go.
    void StartGame() {
        Facade()->SetGameState(GameStateType::Replay);
        Facade()->uiManager()->HideLayer(UIType::HomeUI);  // as its play button does
        // The board reports idle as soon as the last group starts to grow, not when it has
        // finished, which is why more frames follow the wait.
        ASSERT_TRUE(mHarness->StepUntil([this] { return Board()->IsItemAllIdle(); }, 600));
        mHarness->Step(60);  // the last group finishes growing
    }

    void Step(int frames = 1) { mHarness->Step(frames); }
    // Steps to the next frame whose number is a multiple of ten (the pool upkeep's).
    void StepToUpkeep() {
        // Steps at least once, so a call made on an upkeep frame runs on to the next one. From
        // frame 20 it ends on 30, from frame 27 also on 30.
        do {
            Step();
        } while (engine::Time::FrameCount() % 10 != 0);
    }

    GameFacade* Facade() const { return mHarness->Facade(); }
    ItemController* Board() const { return mHarness->Board(); }
    // The board's effects and view. A missing one throws, which fails the test with its
    // name instead of dereferencing nothing.
    ItemEffect* Effect() const {
        auto* effect = dynamic_cast<ItemEffect*>(Board()->itemEffect());
        if (effect == nullptr) {
            throw std::runtime_error("the board has no ItemEffect");
        }
        return effect;
    }
    ItemView* View() const {
        auto* view = dynamic_cast<ItemView*>(Board()->itemView());
        if (view == nullptr) {
            throw std::runtime_error("the board has no ItemView");
        }
        return view;
    }
    static RuntimeParam& Rp() { return RuntimeParam::GetInstance(); }

    std::unique_ptr<GameHarness> mHarness;
};

// ---- the game area

TEST_F(BoardViewTest, GameAreaSitsAtTheCanvasOriginWithTheBoardWiredToItsTouchSurface) {
    engine::Node* area = View()->transform();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Parent(), Facade()->GameCanvas());
    EXPECT_TRUE(Near(area->LocalPosition(), {0, 0, 0}, kTol));
    EXPECT_EQ(area->LocalScale(), engine::Vec3::One());
    ASSERT_NE(View()->ItemParent(), nullptr);
    EXPECT_EQ(View()->ItemParent()->Name(), "Items");
    EXPECT_EQ(View()->ItemParent()->LocalScale(), engine::Vec3::One());
    auto* touch = area->GetComponent<TouchController>();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->itemController(), Board());
    ASSERT_NE(View()->ItemTemplate(), nullptr);

    // Cell backgrounds under the pieces, effects over them.
    auto order = [area](const char* name) {
        // Siblings are drawn in order, so a lower index lies underneath.
        engine::Node* n = area->Find(name);
        return n != nullptr ? n->SiblingIndex() : -1;
    };
    EXPECT_LT(order("Bg"), order("ItemBgs"));
    EXPECT_LT(order("ItemBgs"), order("ItemClip"));
    EXPECT_LT(order("ItemClip"), order("ItemEffects"));
    EXPECT_LT(order("ItemClip"), order("ItemCopys"));
    EXPECT_EQ(View()->ItemParent()->Parent(), area->Find("ItemClip"));
    // The pieces sit one level deeper than the cell backgrounds, inside the clipping node. Equal
    // world positions mean that the same GetItemPos coordinates fit both.
    EXPECT_EQ(View()->ItemParent()->Position(), area->Position())
        << "pieces are placed from the game area's centre";
}

// One screen size and the side its cell backgrounds should have, in canvas units.
struct ScreenCase {
    int width;
    int height;
    float cell;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class BoardScreenTest : public BoardViewTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    // Replaces the base SetUp rather than adding to it, so the game boots once, at the size under
    // test.
    void SetUp() override { Boot(GetParam().width, GetParam().height); }
};

TEST_P(BoardScreenTest, CellBackgroundsFollowTheScreenShape) {
    const ScreenCase& c = GetParam();
    engine::Node* bgs = View()->transform()->Find("ItemBgs");
    ASSERT_NE(bgs, nullptr);
    ASSERT_EQ(bgs->ChildCount(), 48u);
    for (size_t i = 0; i < 48; ++i) {
        // Child i must be cell i. The entry effect test relies on this too when it looks up a
        // piece's cell by PosIndex.
        engine::Node* bg = bgs->Child(i);
        EXPECT_FLOAT_EQ(bg->Size().x, c.cell) << i;
        EXPECT_FLOAT_EQ(bg->Size().y, c.cell) << i;
        EXPECT_TRUE(Near(bg->LocalPosition(), Rp().GetItemPos(static_cast<int>(i)))) << i;
    }
    // The pieces are 2 units larger than their cells, by the same rule.
    EXPECT_FLOAT_EQ(Rp().ItemSize, c.cell + 2.0f);
    engine::Node* board = View()->transform()->Find("Bg");
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(board->Size().x, Rp().GameSize.x);
    EXPECT_FLOAT_EQ(board->Size().y, Rp().GameSize.y);
}

// The switch to small cells lies at a height of exactly twice the width. 2159 / 1080 is about
// 1.999 and keeps 134; 2160 / 1080 is 2 and gives 114. The two middle cases pin that edge to a
// single pixel.
INSTANTIATE_TEST_SUITE_P(Screens, BoardScreenTest,
                         ::testing::Values(ScreenCase{1080, 1920, 134.0f},   // 9:16
                                           ScreenCase{1080, 2159, 134.0f},   // just under 2:1
                                           ScreenCase{1080, 2160, 114.0f},   // exactly 2:1
                                           ScreenCase{1080, 2400, 114.0f}),  // 9:20
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores, hence
                             // names such as 1080x1920.
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

// ---- the entering row

struct ScreenRectF {
    float x0, y0, x1, y1;
    // Each side is clamped on its own. Rectangles that do not meet intersect to negative sides,
    // and two of those would multiply to a positive area: -5 by -6 would count as 30 covered
    // pixels.
    float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    ScreenRectF Intersect(const ScreenRectF& o) const {
        // The result may be inverted when the rectangles do not meet; Area turns that into 0.
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// The pixels a node's rectangle covers on a screen of the harness' size.
ScreenRectF OnScreen(const engine::Node* n) {
    const engine::Vec2 size = n->Size();
    const engine::Vec2 pivot = n->Pivot();
    // The node's origin is its pivot, so the corners are measured from there: with a pivot of 0.5
    // and a width of 100 they lie at -50 and 50. Two opposite corners are enough as long as the
    // node is not rotated.
    const engine::Vec2 lo = n->WorldMatrix().Apply({-pivot.x * size.x, -pivot.y * size.y});
    const engine::Vec2 hi =
        n->WorldMatrix().Apply({(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y});
    const engine::Vec2 a = engine::Input::WorldToScreen({lo.x, lo.y, 0.0f});
    const engine::Vec2 b = engine::Input::WorldToScreen({hi.x, hi.y, 0.0f});
    // The corners are sorted because y grows downwards on the screen, which swaps the upper and
    // lower one. After this y1 is the lower edge, as the row test expects.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A new row is made below the board and rises into it: it shows only inside the frame, never
// fully formed below it or over the frame's lower edge.
TEST_F(BoardViewTest, EnteringRowShowsOnlyInsideTheBoardFrameAsItRises) {
    StartGame();
    // Remembers the pieces that were there before by address; whatever is outside this set later
    // belongs to the new row.
    const std::set<Item*> before(ItemController::Items().begin(), ItemController::Items().end());
    // The pieces are cut to the board (the pieces' parent), which lies inside the drawn
    // frame and holds every cell.
    const ScreenRectF frame = OnScreen(View()->ItemParent()->Parent());
    const ScreenRectF drawn = OnScreen(View()->transform()->Find("Bg"));
    // If the overlap is as large as the clipping area itself, that area lies wholly inside the
    // drawn frame.
    EXPECT_NEAR(frame.Intersect(drawn).Area(), frame.Area(), 1.0f);
    EXPECT_GT(frame.y1, OnScreen(View()->transform()->Find("ItemBgs")->Child(0)).y1 + 2.0f)
        << "the lowest cell lies inside the board";
    EXPECT_LT(frame.y1, drawn.y1 - 2.0f) << "a rising piece never overlaps the frame's edge";
    Board()->CreateRowItems();
    engine::DrawListBuilder builder;
    engine::DrawList list;
    int hiddenFrames = 0;
    int partFrames = 0;
    std::vector<Item*> row;
    // At most four seconds; normally the loop ends earlier, when the risen row has come to rest.
    for (int f = 0; f < 240; ++f) {
        Step();
        row.clear();
        for (Item* p : ItemController::Items()) {
            if (before.count(p) == 0) {
                row.push_back(p);
            }
        }
        if (row.empty()) {
            continue;
        }
        // The draw list describes one moment, so it is rebuilt after each step, before the visible
        // areas are read.
        builder.Build(engine::World::Get(), 1080, 1920, list);
        bool hidden = true;
        bool part = false;
        for (Item* p : row) {
            engine::Node* face = p->transform()->Find("Bg");
            ASSERT_NE(face, nullptr);
            const ScreenRectF box = OnScreen(face);
            // The part of the face inside the clipping area is what should be seen. The draw list
            // must agree whether the piece is still below, crossing the edge or fully in.
            const float want = box.Intersect(frame).Area();
            const engine::DrawItem* item = list.FindItem(face);
            // A piece that is clipped away entirely may have no draw item at all; that counts as
            // nothing shown.
            const float shown = item != nullptr ? list.VisibleArea(*item) : 0.0f;
            // The allowance is two pixel rows of the face, 200 square pixels for one 100 wide,
            // because the clip edge can cut through a row of pixels.
            EXPECT_NEAR(shown, want, 2.0f * (box.x1 - box.x0))
                << "frame " << f << ": the piece at " << p->PosIndex() << " shows " << shown
                << " px, of which " << want << " lie inside the board";
            // A frame is hidden only if no piece of the row shows as much as one pixel. It is
            // partial as soon as one piece shows but still lacks more than 200 square pixels.
            hidden = hidden && shown < 1.0f;
            part = part || (shown > 1.0f && shown < box.Area() - 200.0f);
        }
        hiddenFrames += hidden ? 1 : 0;
        partFrames += part ? 1 : 0;
        // Checked after the counting, so that the frame in which the row comes to rest is still
        // measured.
        if (Board()->IsItemAllIdle()) {
            break;
        }
    }
    // A full row has one piece for each of the six columns.
    ASSERT_EQ(row.size(), 6u);
    // These two counts keep the area check from passing trivially: the row must have been out of
    // sight at first and then cut by the edge for several frames.
    EXPECT_GT(hiddenFrames, 0) << "the row is made wholly below the frame, out of sight";
    EXPECT_GT(partFrames, 3) << "and comes into sight as it rises";
    builder.Build(engine::World::Get(), 1080, 1920, list);
    for (Item* p : row) {
        engine::Node* face = p->transform()->Find("Bg");
        const engine::DrawItem* item = list.FindItem(face);
        ASSERT_NE(item, nullptr) << "risen pieces show";
        EXPECT_NEAR(list.VisibleArea(*item), OnScreen(face).Area(), 300.0f) << "and show whole";
    }
}

// ---- the entry effect

TEST_F(BoardViewTest, EntryEffectGrowsCellsInGroupsAndFreesTheBoardAsTheLastGroupStarts) {
    // StartGame already plays the entry effect once and leaves pieces on the board. The test then
    // starts it a second time, with a callback of its own to watch.
    StartGame();
    engine::Node* bgs = View()->transform()->Find("ItemBgs");
    engine::Node* board = View()->transform()->Find("Bg");
    const std::vector<Item*> pieces = ItemController::Items();
    ASSERT_FALSE(pieces.empty());

    int calls = 0;
    int callFrame = -1;
    bool idleInCallback = false;
    const int start = engine::Time::FrameCount();
    Board()->EnterEffects([&] {
        ++calls;
        callFrame = engine::Time::FrameCount();
        idleInCallback = Board()->IsItemAllIdle();
    });
    // No frame has run yet: the call itself must shrink cells, pieces and board to nothing and
    // lock the board, or the full board would flash up for a frame.
    EXPECT_FALSE(View()->IsPushActionEnd());
    EXPECT_FALSE(Board()->IsItemAllIdle());
    for (size_t i = 0; i < 48; ++i) {
        EXPECT_EQ(bgs->Child(i)->LocalScale().x, 0.0f);
    }
    for (Item* p : pieces) {
        EXPECT_EQ(p->transform()->LocalScale().x, 0.0f);
    }
    EXPECT_EQ(board->LocalScale().x, 0.0f);

    // Frame by frame: the frame in which each cell began to grow (its tween first runs one
    // frame after the group's callback).
    std::vector<int> grewAt(48, -1);
    // Two seconds are ample. With at least 2 cells in a group, 48 cells make at most 24 groups,
    // and the last would start at 0.2 + 0.02 x 23 = 0.66 s.
    while (engine::Time::FrameCount() - start < 120) {
        const bool before = calls == 0;
        Step();
        // Until the callback has come, the board must not report idle, or play could start during
        // the effect.
        if (before && calls == 0) {
            EXPECT_FALSE(Board()->IsItemAllIdle()) << "frame " << engine::Time::FrameCount();
        }
        for (size_t i = 0; i < 48; ++i) {
            // Only the first frame with a visible scale is kept. One is subtracted because the
            // tween shows its first growth a frame after its group was started.
            if (grewAt[i] < 0 && bgs->Child(i)->LocalScale().x > 0.0f) {
                grewAt[i] = engine::Time::FrameCount() - 1 - start;
            }
        }
        // A piece grows with its cell (checked while the board still holds still).
        for (Item* p : pieces) {
            // Once the callback has come the board is free and pieces may leave their cells. A
            // piece outside cells 0 to 47 has no background to be compared with.
            if (calls > 0 || p->PosIndex() < 0 || p->PosIndex() >= 48) {
                continue;
            }
            const bool cellGrows =
                bgs->Child(static_cast<size_t>(p->PosIndex()))->LocalScale().x > 0;
            EXPECT_EQ(p->transform()->LocalScale().x > 0.0f, cellGrows) << p->PosIndex();
        }
    }
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(idleInCallback);
    ASSERT_TRUE(std::none_of(grewAt.begin(), grewAt.end(), [](int f) { return f < 0; }));

    // Groups start on distinct frames (0.02 s apart is more than a frame); group k starts at
    // 0.2 + 0.02 k s and holds 2 or 3 cells, except perhaps the last.
    std::vector<int> frames(grewAt);
    // Cells of one group share a start frame, so the sorted distinct frames are the groups in
    // order, and counting a frame in grewAt gives that group's size.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    for (size_t k = 0; k < frames.size(); ++k) {
        const double due = 0.2 + 0.02 * static_cast<double>(k);
        // A group starts on the first frame at or after its due time: group 0 at 0.2 s is frame
        // 12, group 1 at 0.22 s is 13.2 and so frame 14, group 2 is 14.4 and so frame 15. The
        // small subtraction keeps a product that rounds to just above 12 from becoming 13.
        EXPECT_EQ(frames[k], static_cast<int>(std::ceil(due * 60.0 - 1e-4))) << "group " << k;
        const auto size = std::count(grewAt.begin(), grewAt.end(), frames[k]);
        if (k + 1 < frames.size()) {
            EXPECT_TRUE(size == 2 || size == 3) << "group " << k << " has " << size;
        } else {
            EXPECT_TRUE(size >= 1 && size <= 3) << "last group has " << size;
        }
    }
    // The callback came with the last group, which was still to grow.
    EXPECT_EQ(callFrame - start, frames.back());
    EXPECT_TRUE(View()->IsPushActionEnd());
    for (size_t i = 0; i < 48; ++i) {
        EXPECT_NEAR(bgs->Child(i)->LocalScale().x, 1.0f, kTol);
    }
    // The board's own background comes to rest slightly enlarged, at 1.01, unlike the cells.
    EXPECT_NEAR(board->LocalScale().x, 1.01f, kTol);
    EXPECT_NEAR(board->LocalScale().y, 1.01f, kTol);
}

// ---- the game-over greying

TEST_F(BoardViewTest, GameOverGreysPiecesGroupByGroupThenCallsBackOnce) {
    StartGame();
    const std::vector<Item*> pieces = ItemController::Items();
    // A group holds at most 7 pieces, so 8 of them need at least two groups, and the size check
    // below has a complete group to look at.
    ASSERT_GE(pieces.size(), 8u);
    int calls = 0;
    int callFrame = -1;
    const int start = engine::Time::FrameCount();
    View()->GameOverEffect([&] {
        ++calls;
        callFrame = engine::Time::FrameCount() - start;
    });
    std::vector<int> greyAt(pieces.size(), -1);
    while (engine::Time::FrameCount() - start < 200) {
        Step();
        for (size_t i = 0; i < pieces.size(); ++i) {
            engine::Material* m = pieces[i]->Img()->GetMaterial();
            // Greying is recognised by the material on the piece's image; the first frame in which
            // it is seen dates the piece.
            if (greyAt[i] < 0 && m != nullptr && m->Name() == "MaterialGray") {
                greyAt[i] = engine::Time::FrameCount() - start;
            }
        }
    }
    ASSERT_TRUE(std::none_of(greyAt.begin(), greyAt.end(), [](int f) { return f < 0; }));
    std::vector<int> frames(greyAt);
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    // The last group is left out, since it takes whatever remains and may be smaller than 4.
    for (size_t k = 0; k + 1 < frames.size(); ++k) {
        const auto size = std::count(greyAt.begin(), greyAt.end(), frames[k]);
        EXPECT_TRUE(size >= 4 && size <= 7) << "group " << k << " has " << size;
    }
    ASSERT_EQ(calls, 1);
    // 0.12 s after the last group, that is 0.12 s times the number of groups.
    const double due = 0.12 * static_cast<double>(frames.size());
    // With 3 groups the callback is due at 0.36 s, which is 21.6 frames, so the tolerance of one
    // accepts frame 21 or 22.
    EXPECT_NEAR(callFrame, due * 60.0, 1.0);
}

TEST_F(BoardViewTest, GameOverOnAnEmptyBoardStillCallsBack) {
    // No game has been started, so there is nothing to grey. The callback must still come, or
    // whatever waits for the end of the effect would hang.
    ASSERT_TRUE(ItemController::Items().empty());
    int calls = 0;
    View()->GameOverEffect([&] { ++calls; });
    Step(2);
    EXPECT_EQ(calls, 1);
}

// ---- merge bursts

struct BurstCase {
    int num;
    bool shown;
    bool starKind;
};
void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << "number " << c.num;
}

class MergeBurstTest : public BoardViewTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(MergeBurstTest, ShowsTheRightKindOrNothing) {
    const BurstCase& c = GetParam();
    Effect()->ShowMergeEffect(9, c.num);
    const auto& pool = Effect()->MergeEffects();
    if (!c.shown) {
        // A number without a burst must not even put a hidden instance into the pool.
        EXPECT_TRUE(pool.empty());
        return;
    }
    ASSERT_EQ(pool.size(), 1u);
    engine::Node* burst = pool[0].first;
    // Each pool entry pairs a burst node with a flag for the star kind.
    EXPECT_EQ(pool[0].second, c.starKind);
    EXPECT_TRUE(burst->ActiveSelf());
    EXPECT_TRUE(Near(burst->LocalPosition(), Rp().GetItemPos(9)));
    auto* root = burst->GetComponent<engine::ParticleBurst>();
    engine::Node* child = burst->Find("1");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(child, nullptr);
    auto* inner = child->GetComponent<engine::ParticleBurst>();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(root->IsPlaying());
    if (!c.starKind) {
        // Numbers count from 1 and colours from 0: number 1 takes colour 0 and number 30 takes
        // colour 29. Both the root and its child emitter must be tinted.
        const engine::Color want = RuntimeParam::ItemColors()[static_cast<size_t>(c.num - 1)];
        EXPECT_EQ(root->startColor, want);
        EXPECT_EQ(inner->startColor, want);
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, MergeBurstTest,
                         ::testing::Values(BurstCase{1, true, false}, BurstCase{30, true, false},
                                           BurstCase{31, false, false},   // past the colours
                                           BurstCase{100, false, false},  // a bubble
                                           BurstCase{0, false, false},
                                           BurstCase{Item::PropStarNumber, true, true}),
                         [](const auto& p) {
                             return p.param.num == Item::PropStarNumber
                                        ? std::string("PowerUpStar")
                                        : "Number" + std::to_string(p.param.num);
                         });

// A burst that has stopped is not free at once. It stays active until the upkeep, which runs on
// frames divisible by ten, hides it; until then a new burst needs another instance.
TEST_F(BoardViewTest, QuickBurstsUseTwoInstancesAndReturnOnlyAtAnUpkeepAfterStopping) {
    Effect()->ShowMergeEffect(3, 7);
    Step();
    Effect()->ShowMergeEffect(3, 7);
    // The reference follows the live pool, so the sizes below show it growing.
    const auto& pool = Effect()->MergeEffects();
    ASSERT_EQ(pool.size(), 2u);
    ASSERT_NE(pool[0].first, pool[1].first);
    // More bursts, one a frame, so that their ends fall on every frame of the ten.
    for (int i = 0; i < 8; ++i) {
        Step();
        Effect()->ShowMergeEffect(4 + i, 7);
    }
    ASSERT_EQ(pool.size(), 10u);

    std::vector<int> stoppedAt(pool.size(), -1);
    std::vector<int> returnedAt(pool.size(), -1);
    for (int n = 0; n < 120; ++n) {
        Step();
        const int f = engine::Time::FrameCount();
        for (size_t i = 0; i < pool.size(); ++i) {
            engine::Node* burst = pool[i].first;
            // Hidden is tested before stopped, so each burst gets the first frame of each event. A
            // stop counts only while the node is still active.
            if (returnedAt[i] < 0 && !burst->ActiveSelf()) {
                returnedAt[i] = f;
            } else if (stoppedAt[i] < 0 && burst->ActiveSelf() && BurstStopped(burst)) {
                stoppedAt[i] = f;
            }
        }
    }
    std::set<int> residues;
    for (size_t i = 0; i < pool.size(); ++i) {
        ASSERT_GT(stoppedAt[i], 0) << i;
        ASSERT_GT(returnedAt[i], stoppedAt[i]) << i;
        // The first upkeep frame after the particles stopped.
        EXPECT_EQ(returnedAt[i] % 10, 0) << i;
        // A burst seen to stop on frame 203 goes back on 210. One that stops on 210 itself waits
        // until 220, so the gap runs from 1 to 10 frames.
        EXPECT_LE(returnedAt[i] - stoppedAt[i], 10) << i;
        residues.insert(stoppedAt[i] % 10);
    }
    EXPECT_GE(residues.size(), 5u);  // the ends really were spread over the ten frames

    // A star burst never takes a number burst's place, and a free one is reused.
    Effect()->ShowMergeEffect(5, Item::PropStarNumber);
    EXPECT_EQ(pool.size(), 11u);
    EXPECT_TRUE(pool.back().second);
    Effect()->ShowMergeEffect(5, 7);
    // All ten number bursts are free by now, yet the star burst had to add an eleventh. The next
    // number burst adds none and takes the first free one.
    EXPECT_EQ(pool.size(), 11u);
    EXPECT_TRUE(pool[0].first->ActiveSelf());
}

// ---- the new-number pop

TEST_F(BoardViewTest, NewNumberPopHoldsThePieceThenHandsItBack) {
    StartGame();
    Item* piece = ItemController::Items().front();
    const int pos = piece->PosIndex();
    // The piece is hidden at once and a copy plays the animation in its cell. The Merging state
    // holds the real piece until the copy is done.
    Effect()->ShowNewNumberEffect(piece, pos, 9);
    EXPECT_EQ(piece->NowState(), ItemStateType::Merging);
    EXPECT_FALSE(piece->transform()->ActiveSelf());
    ASSERT_EQ(Effect()->CopyItemEffects().size(), 1u);
    engine::Node* copy = Effect()->CopyItemEffects()[0];
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_TRUE(Near(copy->LocalPosition(), Rp().GetItemPos(pos)));
    EXPECT_FLOAT_EQ(copy->Size().x, Rp().ItemSize);
    EXPECT_EQ(SpriteOf(copy), "Block_9");

    // The start values lie beyond the expected range, so that the first sample replaces both.
    float peak = 0.0f;
    float low = 2.0f;
    int frames = 0;
    // The limit of 30 stops the loop should the copy never hide. The three phases add up to 0.11
    // s, which is 6.6 frames, so the copy goes in the seventh.
    while (copy->ActiveSelf() && frames < 30) {
        EXPECT_EQ(piece->NowState(), ItemStateType::Merging);
        Step();
        ++frames;
        peak = std::max(peak, copy->LocalScale().x);
        low = std::min(low, copy->LocalScale().x);
    }
    // 0.02 + 0.065 + 0.025 s
    EXPECT_EQ(frames, 7);
    // The copy swells beyond 1.2, dips below 0.9 and ends at exactly 1, ready for its next use.
    EXPECT_GT(peak, 1.2f);
    EXPECT_LT(low, 0.9f);
    EXPECT_FLOAT_EQ(copy->LocalScale().x, 1.0f);
    EXPECT_TRUE(piece->transform()->ActiveSelf());
    // Handing back covers state, visibility and both board flags at the same moment, so that the
    // board looks again for falls and merges around the new number.
    EXPECT_EQ(piece->NowState(), ItemStateType::DragEnd);
    EXPECT_TRUE(Board()->AfterFalldownFlag());
    EXPECT_TRUE(Board()->AfterCheckMergeTo20Flag());
}

TEST_F(BoardViewTest, NewNumberPopLeavesADeletedPieceHiddenButStillRaisesTheFlags) {
    StartGame();
    Item* piece = ItemController::Items().front();
    const int start = engine::Time::FrameCount();
    Effect()->ShowNewNumberEffect(piece, piece->PosIndex(), Item::PropStarNumber);
    ASSERT_EQ(Effect()->CopyItemEffects().size(), 1u);
    EXPECT_EQ(SpriteOf(Effect()->CopyItemEffects()[0]), "Block_star");
    // Two of the seven frames have passed, so the piece is deleted in the middle of its pop.
    Step(2);
    Board()->DeleteItem(piece);
    engine::Node* copy = Effect()->CopyItemEffects()[0];
    // The flags are read at once: the board is settled and consumes them the next frame.
    ASSERT_TRUE(mHarness->StepUntil([copy] { return !copy->ActiveSelf(); }, 10));
    // Deleting the piece does not shorten the animation. Its end must then leave the state at
    // Delete, since reviving the piece would put one back on the board that the store has already
    // dropped.
    EXPECT_EQ(engine::Time::FrameCount() - start, 7);
    EXPECT_EQ(piece->NowState(), ItemStateType::Delete);
    EXPECT_FALSE(piece->transform()->ActiveSelf());
    EXPECT_TRUE(Board()->AfterFalldownFlag());
    EXPECT_TRUE(Board()->AfterCheckMergeTo20Flag());
}

// ---- the combo banner

struct ComboCase {
    int count;
    bool shown;
    // The resting scale is 1 plus 0.1 for each count above 2: 3 gives 1.1 and 12 gives 2.0.
    float scale;
};
void PrintTo(const ComboCase& c, std::ostream* os) {
    *os << "count " << c.count;
}

class ComboBannerTest : public BoardViewTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboBannerTest, CountsAndScales) {
    const ComboCase& c = GetParam();
    engine::Node* banner = Effect()->ComboBanner();
    ASSERT_NE(banner, nullptr);
    auto* group = banner->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    Effect()->ShowComboEffect(c.count);
    // A single merge is no combo, so the banner stays hidden and no sequence starts.
    if (!c.shown) {
        EXPECT_FALSE(banner->ActiveSelf());
        EXPECT_FALSE(Effect()->ComboInProgress());
        return;
    }
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_TRUE(Effect()->ComboInProgress());
    EXPECT_EQ(banner->LocalScale().x, 0.0f);  // pops in from nothing
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(TextAt(banner, "combo"), "Combo");
    EXPECT_EQ(TextAt(banner, "count"), std::to_string(c.count));
    EXPECT_EQ(TextAt(banner, "x"), "x");
    // The steps follow the sequence: the pop-in ends at frame 30, the hold at 45 and the fade at
    // 75.
    Step(30);  // 0.5 s
    EXPECT_NEAR(banner->LocalScale().x, c.scale, kTol);
    Step(15);  // the 0.25 s hold
    EXPECT_NEAR(group->alpha, 1.0f, kTol);
    Step(30);  // the 0.5 s fade
    EXPECT_NEAR(group->alpha, 0.0f, kTol);
    EXPECT_FALSE(Effect()->ComboInProgress());
}

INSTANTIATE_TEST_SUITE_P(Counts, ComboBannerTest,
                         ::testing::Values(ComboCase{1, false, 0.0f}, ComboCase{2, true, 1.0f},
                                           ComboCase{3, true, 1.1f}, ComboCase{4, true, 1.2f},
                                           ComboCase{12, true, 2.0f}),
                         [](const auto& p) { return "Count" + std::to_string(p.param.count); });

// A second combo during the banner's time replaces the running sequence. The banner starts again
// from full size and full opacity, not from a scale of 0.
TEST_F(BoardViewTest, ComboInsideTheBannerTimeRestartsWithoutThePopIn) {
    engine::Node* banner = Effect()->ComboBanner();
    ASSERT_NE(banner, nullptr);
    auto* group = banner->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    Effect()->ShowComboEffect(2);
    // The fade begins at frame 45, so this is five frames into it.
    Step(50);  // into the first fade
    ASSERT_LT(group->alpha, 0.9f);
    ASSERT_TRUE(Effect()->ComboInProgress());
    Effect()->ShowComboEffect(3);
    EXPECT_FLOAT_EQ(banner->LocalScale().x, 1.0f);  // no pop-in from 0
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(TextAt(banner, "count"), "3");
    // This is frame 80 counted from the first show, already past the end of the first sequence at
    // 75.
    Step(30);
    EXPECT_NEAR(banner->LocalScale().x, 1.1f, kTol);
    // The first sequence was stopped, not completed: neither its fade nor its end (at 75
    // frames from the first show) reaches the banner.
    Step(10);
    EXPECT_NEAR(group->alpha, 1.0f, kTol);
    EXPECT_TRUE(Effect()->ComboInProgress());
    // The second sequence has run 30 + 10 frames; another 35 bring it to its own end at 75.
    Step(35);
    EXPECT_NEAR(group->alpha, 0.0f, kTol);
    EXPECT_FALSE(Effect()->ComboInProgress());
    // After the end, the next banner pops in again.
    Effect()->ShowComboEffect(2);
    EXPECT_EQ(banner->LocalScale().x, 0.0f);
}

// ---- bubble bursts

TEST_F(BoardViewTest, BubbleBurstLastsOneSecondAndIsReusedAfterwards) {
    Effect()->ShowBubbleRemoveEffect(20);
    ASSERT_EQ(Effect()->BubbleEffects().size(), 1u);
    engine::Node* burst = Effect()->BubbleEffects()[0];
    EXPECT_TRUE(Near(burst->LocalPosition(), Rp().GetItemPos(20)));
    // The sound comes late, so this count is the baseline that the loop compares with.
    const long pops = Played("audio_bubble");
    ASSERT_GE(pops, 0);
    int frames = 0;
    // One second is 60 frames, and the sound at 0.2 s falls on frame 12. Comparing on each frame
    // also catches a sound that comes early or twice.
    while (burst->ActiveSelf() && frames < 100) {
        Step();
        ++frames;
        // Sound 12 comes 0.2 s in.
        EXPECT_EQ(Played("audio_bubble"), pops + (frames >= 12 ? 1 : 0)) << frames;
    }
    EXPECT_EQ(frames, 60);
    // The first burst has ended and is taken again. The next request finds it busy, so a second
    // one is made.
    Effect()->ShowBubbleRemoveEffect(21);
    EXPECT_EQ(Effect()->BubbleEffects().size(), 1u);
    EXPECT_TRUE(burst->ActiveSelf());
    Effect()->ShowBubbleRemoveEffect(22);
    EXPECT_EQ(Effect()->BubbleEffects().size(), 2u);
}

// ---- the star flight

struct FlightCase {
    int posIndex;
    bool bendsLeft;
    bool beyondEnds;  // the curve's middle lies outside both ends' columns
};
void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << "cell " << c.posIndex;
}

class StarFlightTest : public BoardViewTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(StarFlightTest, FliesItsCurveFrameByFrameThenUpdatesTheCharge) {
    const FlightCase& c = GetParam();
    // A charge of exactly 6 with the first-use flag cleared is what the power-up tutorial reacts
    // to. The flag therefore shows on which frame the flight updates the charge.
    Rp().NowPropPercent = 6;
    Rp().SetFirstUsedProp1(false);
    Effect()->ShowPropMoveEffect(c.posIndex);
    // Copied, because PropMovePos holds only the latest flight's curve.
    const std::vector<engine::Vec3> path = Effect()->PropMovePos();
    // The start point and 75 steps, one for each frame.
    ASSERT_EQ(path.size(), 76u);
    const engine::Vec3 s = Rp().GetItemPos(c.posIndex);
    const engine::Vec3 e{0.0f, Rp().FirstPos.y - 102.0f, 0.0f};
    EXPECT_TRUE(Near(path.front(), s));
    EXPECT_TRUE(Near(path.back(), e));
    // Which side of the straight line from start to end the curve's middle lies on.
    const engine::Vec3 m = path[38];
    // The x of the straight line at the height of the curve's middle. From (-300, 200) to (0,
    // -400) with the middle at y = -100, half the height is covered, so the line is at -150, and a
    // smaller m.x means a bend to the left.
    const float lineX = s.x + (e.x - s.x) * (m.y - s.y) / (e.y - s.y);
    EXPECT_EQ(m.x < lineX, c.bendsLeft);
    if (c.beyondEnds) {
        // A strong bend takes the middle out past both ends, not just to one side of the line.
        EXPECT_TRUE(c.bendsLeft ? m.x < std::min(s.x, e.x) : m.x > std::max(s.x, e.x));
    }

    ASSERT_EQ(Effect()->PropStarEffects().size(), 1u);
    engine::Node* star = Effect()->PropStarEffects()[0];
    EXPECT_TRUE(star->ActiveSelf());
    const long hits = Played("combo_hit_1");
    ASSERT_GE(hits, 0);
    EXPECT_TRUE(Near(star->LocalPosition(), path[0]));
    Step();  // the routine's first wait: one frame
    EXPECT_TRUE(Near(star->LocalPosition(), path[0]));
    // After the one frame of waiting, step i puts the star on point i.
    for (size_t i = 1; i < path.size(); ++i) {
        Step();
        EXPECT_TRUE(Near(star->LocalPosition(), path[i])) << i;
        // The last point is left out because its frame also ends the flight. Up to then there must
        // be no charge update and no sound.
        if (i + 1 < path.size()) {
            EXPECT_NEAR(star->LocalRotation(), 7.2f * static_cast<float>(i), 1e-2f) << i;
            EXPECT_FALSE(Rp().FirstUsedProp1()) << i;
            EXPECT_EQ(Played("combo_hit_1"), hits) << i;
        }
    }
    // At the end: the star goes, the charge display updates and the power-up tutorial
    // sees a charge of exactly 6.
    EXPECT_FALSE(star->ActiveSelf());
    // 75 steps of 7.2 degrees make 540, one and a half turns.
    EXPECT_NEAR(star->LocalRotation(), 540.0f, 1e-2f);
    EXPECT_TRUE(Rp().FirstUsedProp1());
    EXPECT_EQ(Played("combo_hit_1"), hits + 1);  // sound 14
}

// Starts in the left half bend left and those in the right half bend right. The target is at x =
// 0, so the two middle columns start close to it and their curves swing out beyond both ends,
// while those from the outer columns stay between them.
INSTANTIATE_TEST_SUITE_P(Columns, StarFlightTest,
                         ::testing::Values(FlightCase{2, true, true}, FlightCase{3, false, true},
                                           FlightCase{0, true, false},
                                           FlightCase{47, false, false}),
                         [](const auto& p) { return "Cell" + std::to_string(p.param.posIndex); });

TEST_F(BoardViewTest, TwoStarFlightsKeepTheirOwnPaths) {
    Effect()->ShowPropMoveEffect(0);
    const std::vector<engine::Vec3> first = Effect()->PropMovePos();
    Step(10);
    Effect()->ShowPropMoveEffect(47);
    // The first star is still flying, so the second flight needs its own instance and must not
    // overwrite the first one's path.
    ASSERT_EQ(Effect()->PropStarEffects().size(), 2u);
    engine::Node* star = Effect()->PropStarEffects()[0];
    Step();
    // Eleven frames have passed and the first was the wait, so the star is at point 10 of its own
    // curve.
    EXPECT_TRUE(Near(star->LocalPosition(), first[10]));
}

// ---- the power-up streaks

struct StreakCase {
    // Cells are numbered row by row, six to a row, so moving up or down changes the index by 6.
    int startIndex;
    // (end cell, distance) in the order up, down, left, right
    std::vector<std::pair<int, int>> streaks;
};
void PrintTo(const StreakCase& c, std::ostream* os) {
    *os << "cell " << c.startIndex;
}

class StreakTest : public BoardViewTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(StreakTest, StarsRunToTheEdgesTurningAndShrinking) {
    const StreakCase& c = GetParam();
    Effect()->ShowProp1Effect(c.startIndex);
    const auto& stars = Effect()->PropStarEffects();
    // Only directions with room get a star: from a corner there are two. The pool was empty
    // before, so its order is the order of the streaks.
    ASSERT_EQ(stars.size(), c.streaks.size());
    for (engine::Node* s : stars) {
        EXPECT_TRUE(s->ActiveSelf());
        EXPECT_TRUE(Near(s->LocalPosition(), Rp().GetItemPos(c.startIndex)));
    }
    // The longest streak is 7 cells and is gone at 9 x 7 + 12 = 75 frames, so 80 cover them all.
    for (int frame = 1; frame <= 80; ++frame) {
        Step();
        for (size_t i = 0; i < stars.size(); ++i) {
            const auto [end, d] = c.streaks[i];
            // A cell takes 9 frames. Shrinking starts 6 frames before the arrival and lasts 18, so
            // the star is gone 12 frames after it. Over 2 cells it shrinks from frame 12, arrives
            // at 18 and is gone at 30.
            const int arrive = 9 * d;      // d x 0.15 s
            const int gone = arrive + 12;  // shrinking from d x 0.15 - 0.1 s for 0.3 s
            if (frame == arrive) {
                EXPECT_TRUE(Near(stars[i]->LocalPosition(), Rp().GetItemPos(end))) << i;
                // A star turns 60 degrees for each cell, so all of them spin equally fast whatever
                // the distance.
                EXPECT_NEAR(stars[i]->LocalRotation(), 60.0f * d, 1e-2f) << i;
                EXPECT_LT(stars[i]->LocalScale().x, 1.0f) << i;  // already shrinking
            }
            if (frame == arrive - 7) {
                EXPECT_FLOAT_EQ(stars[i]->LocalScale().x, 1.0f) << i;  // not yet
            }
            EXPECT_EQ(stars[i]->ActiveSelf(), frame < gone) << i << " at " << frame;
            if (frame == gone) {
                // The scale goes back to 1 as the star is hidden, or its next use would start
                // shrunk to nothing.
                EXPECT_FLOAT_EQ(stars[i]->LocalScale().x, 1.0f) << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, StreakTest,
    ::testing::Values(StreakCase{0, {{42, 7}, {5, 5}}},                     // row 0, column 0
                      StreakCase{47, {{5, 7}, {42, 5}}},                    // row 7, column 5
                      StreakCase{14, {{44, 5}, {2, 2}, {12, 2}, {17, 3}}},  // row 2, column 2
                      StreakCase{5, {{47, 7}, {0, 5}}}),                    // row 0, column 5
    [](const auto& p) { return "Cell" + std::to_string(p.param.startIndex); });

// ---- the star highlight

TEST_F(BoardViewTest, HighlightsTakeTheLastFreeAndReleaseTheFirstMarking) {
    StartGame();
    std::vector<Item*> pieces;
    for (Item* p : ItemController::Items()) {
        // Star pieces carry a highlight already and would upset the counting below.
        if (!p->IsPropStar()) {
            pieces.push_back(p);
        }
    }
    ASSERT_GE(pieces.size(), 3u);
    const auto& pool = Effect()->PropBlockEffects();
    // Highlights may exist from the start of the game, so the test's own are found by their offset
    // from this size.
    const size_t before = pool.size();
    for (int i = 0; i < 3; ++i) {
        Effect()->ShowPropBlockEffect(pieces[static_cast<size_t>(i)]);
    }
    ASSERT_EQ(pool.size(), before + 3);
    engine::Node* h0 = pool[before].first;
    engine::Node* h2 = pool[before + 2].first;
    // The highlight hangs under the piece itself and so moves along with it.
    EXPECT_EQ(h0->Parent(), pieces[0]->transform());
    EXPECT_EQ(h0->LocalScale(), engine::Vec3::One());
    EXPECT_TRUE(Near(h0->LocalPosition(), {0, 0, 0}, kTol));

    Effect()->HidePropBlockEffect(pieces[0]);
    Effect()->HidePropBlockEffect(pieces[2]);
    EXPECT_FALSE(h0->ActiveSelf());
    // A freed highlight must leave the piece, or it would go on moving with it and with whatever
    // the piece becomes when it is reused.
    EXPECT_NE(h0->Parent(), pieces[0]->transform());
    EXPECT_EQ(pool[before].second, nullptr);
    // The last free one is taken.
    Effect()->ShowPropBlockEffect(pieces[1]);
    EXPECT_EQ(pool.size(), before + 3);
    EXPECT_EQ(pool[before + 2].second, pieces[1]);
    EXPECT_EQ(h2->Parent(), pieces[1]->transform());
    // Piece 1 is marked twice now; hiding frees the first that marks it.
    Effect()->HidePropBlockEffect(pieces[1]);
    EXPECT_EQ(pool[before + 1].second, nullptr);
    EXPECT_EQ(pool[before + 2].second, pieces[1]);
    // A piece with no highlight changes nothing.
    Effect()->HidePropBlockEffect(pieces[0]);
    EXPECT_EQ(pool[before + 2].second, pieces[1]);
}

TEST_F(BoardViewTest, HighlightsHideWithinTenFramesOfAPauseLayerAndReturnAfter) {
    StartGame();
    Item* piece = ItemController::Items().front();
    // Turning into a star is what attaches the highlight, so it is looked up by its owner.
    piece->SetToPropStar();
    const auto& pool = Effect()->PropBlockEffects();
    auto it =
        std::find_if(pool.begin(), pool.end(), [piece](auto& e) { return e.second == piece; });
    ASSERT_NE(it, pool.end());
    engine::Node* highlight = it->first;
    // Starting right on an upkeep frame puts the next one exactly ten frames ahead, which makes
    // the limit of 10 below a fair one.
    StepToUpkeep();
    ASSERT_TRUE(highlight->ActiveInHierarchy());

    UiManager* ui = Facade()->uiManager();
    ui->ShowLayer(UIType::PauseUI);
    ASSERT_TRUE(ui->IsPause());
    int frames = 0;
    while (highlight->ActiveSelf() && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_LE(frames, 10);
    EXPECT_FALSE(highlight->ActiveSelf());
    // The change falls on an upkeep frame: showing the layer does not hide the highlight directly,
    // the upkeep notices the pause.
    EXPECT_EQ(engine::Time::FrameCount() % 10, 0);

    ui->HideLayer(UIType::PauseUI);
    ASSERT_FALSE(ui->IsPause());
    frames = 0;
    while (!highlight->ActiveSelf() && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_LE(frames, 10);
    EXPECT_TRUE(highlight->ActiveInHierarchy());
    EXPECT_EQ(engine::Time::FrameCount() % 10, 0);

    // A free highlight stays hidden whatever the pause.
    piece->Init(piece->PosIndex(), 3, false);
    EXPECT_FALSE(highlight->ActiveSelf());
    StepToUpkeep();
    // No pause layer is up now, so the upkeep shows highlights again, but only those that mark a
    // piece.
    EXPECT_FALSE(highlight->ActiveSelf());
}

}  // namespace
