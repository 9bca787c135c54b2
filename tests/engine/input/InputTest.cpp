#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::Comp;
using testing::EngineTest;
using testing::Must;
using Strings = std::vector<std::string>;

std::vector<std::string>& Log_() {
    static std::vector<std::string> log;
    return log;
}

// Takes every pointer event and notes it as "tag:event".
class Touch : public ComponentOf<Touch>,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IDragHandler,
              public IPointerExitHandler,
              public IPointerEnterHandler,
              public IPointerClickHandler {
  public:
    explicit Touch(std::string tag) : mTag(std::move(tag)) {}
    Touch(const Touch&) = default;
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnDrag(const PointerEvent& e) override {
        Note("drag");
        lastDrag = e.screenPosition;
        ++drags;
    }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }

    Vec2 lastDrag;
    int drags = 0;

  private:
    void Note(const char* what) { Log_().push_back(mTag + ":" + what); }
    std::string mTag;
};

Strings Of(const std::string& tag) {
    Strings out;
    for (const auto& e : Log_()) {
        if (e.rfind(tag + ":", 0) == 0) {
            out.push_back(e.substr(tag.size() + 1));
        }
    }
    return out;
}

class InputTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::SetScreenSize(540, 960);
        Log_().clear();
    }

    // A drawn root in canvas units (192 per world unit), as the game's canvases are.
    static Node* MakeCanvas(const std::string& name, int sortingOrder) {
        Node* c = World::Get().CreateRoot(name);
        c->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        c->SetLocalScale({1.0f / Input::kUnitsPerWorld, 1.0f / Input::kUnitsPerWorld, 1});
        c->SetSizeDelta(Input::CanvasSize());
        return c;
    }
    // A touchable square centred at (x, y) canvas units.
    static Node* MakeBox(Node* parent, const std::string& tag, float x, float y, float size = 200) {
        Node* n = parent->CreateChild(tag);
        n->SetSizeDelta({size, size});
        n->SetLocalPosition({x, y, 0});
        n->AddComponent<Image>();
        n->AddComponent<Touch>(tag);
        return n;
    }
    static Vec2 Screen(float x, float y) {
        return Input::WorldToScreen({x / Input::kUnitsPerWorld, y / Input::kUnitsPerWorld, 0});
    }
    static void Tap(float x, float y) {
        Input::PushPointer(PointerPhase::Down, Screen(x, y));
        Application::Frame();
        Input::PushPointer(PointerPhase::Up, Screen(x, y));
        Application::Frame();
    }
};

// ---- who is on top

TEST_F(InputTest, LaterInTreeOrderIsOnTop) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "under", 0, 0);
    Node* over = MakeBox(canvas, "over", 0, 0);
    MakeBox(over, "child", 50, 0, 50);
    Tap(-50, 0);
    EXPECT_EQ(Of("over"), (Strings{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(Of("under").empty());
    EXPECT_EQ(Input::PressedNode(), over);
    Log_().clear();
    Tap(50, 0);
    EXPECT_EQ(Of("child"), (Strings{"enter", "down", "up", "click", "exit"}))
        << "a child is drawn after its parent";
    EXPECT_EQ(Of("over"), (Strings{"enter", "exit"})) << "the parent is under the finger too";
}

struct CanvasCase {
    const char* label;
    int firstOrder;
    int secondOrder;
    const char* top;
};

void PrintTo(const CanvasCase& c, std::ostream* os) {
    *os << "orders " << c.firstOrder << " and " << c.secondOrder << ": " << c.top << " on top";
}

class InputCanvasOrder : public InputTest, public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(InputCanvasOrder, HigherSortingOrderIsOnTop) {
    MakeBox(MakeCanvas("first", GetParam().firstOrder), "first", 0, 0);
    MakeBox(MakeCanvas("second", GetParam().secondOrder), "second", 0, 0);
    Tap(0, 0);
    std::string top = GetParam().top;
    std::string other = top == "first" ? "second" : "first";
    EXPECT_EQ(Of(top), (Strings{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(Of(other).empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, InputCanvasOrder,
                         ::testing::Values(CanvasCase{"same_order_later_root", 0, 0, "second"},
                                           CanvasCase{"first_higher", 10, 0, "first"},
                                           CanvasCase{"second_higher", -1, 5, "second"},
                                           CanvasCase{"far_apart", 30000, -30000, "first"},
                                           CanvasCase{"extremes", INT_MAX, INT_MIN, "first"}),
                         [](const auto& p) { return std::string(p.param.label); });

struct PassCase {
    const char* label;
    void (*change)(Node* over);
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.label;
}

class InputPassThrough : public InputTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(InputPassThrough, PressReachesTheGraphicBelow) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "under", 0, 0);
    Node* holder = canvas->CreateChild("holder");
    holder->SetSizeDelta({1000, 1000});
    Node* over = MakeBox(holder, "over", 0, 0);
    GetParam().change(over);
    Tap(0, 0);
    EXPECT_EQ(Of("under"), (Strings{"enter", "down", "up", "click", "exit"}));
    EXPECT_EQ(Of("over"), Strings{});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InputPassThrough,
    ::testing::Values(
        PassCase{"group_not_blocking",
                 [](Node* over) { over->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        PassCase{"parent_group_not_blocking",
                 [](Node* over) {
                     over->Parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                 }},
        PassCase{"not_a_raycast_target",
                 [](Node* over) { Comp<Image>(over).raycastTarget = false; }},
        PassCase{"image_disabled", [](Node* over) { Comp<Image>(over).SetEnabled(false); }},
        PassCase{"inactive", [](Node* over) { over->SetActive(false); }},
        PassCase{"outside_its_rectangle",
                 [](Node* over) {
                     over->SetLocalPosition({500, 0, 0});
                 }}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(InputTest, GraphicWithoutHandlerPassesThePressToItsParent) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    Node* panel = MakeBox(canvas, "panel", 0, 0, 400);
    Node* label = panel->CreateChild("label");
    label->SetSizeDelta({100, 100});
    label->AddComponent<Image>();
    Tap(0, 0);
    EXPECT_EQ(Of("panel"), (Strings{"enter", "down", "up", "click", "exit"}));
}

// ---- routing of one press

TEST_F(InputTest, ReleaseOverThePressedObjectClicks) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    auto* a = MakeBox(canvas, "a", 0, 0)->GetComponent<Touch>();
    Input::PushPointer(PointerPhase::Down, Screen(0, 0));
    Application::Frame();
    EXPECT_TRUE(Input::IsPointerDown());
    Input::PushPointer(PointerPhase::Move, Screen(20, 20));
    Application::Frame();
    Input::PushPointer(PointerPhase::Up, Screen(20, 20));
    Application::Frame();
    EXPECT_FALSE(Input::IsPointerDown());
    EXPECT_EQ(Of("a"), (Strings{"enter", "down", "drag", "up", "click", "exit"}));
    EXPECT_EQ(a->drags, 1);
}

TEST_F(InputTest, DraggingOffExitsAndReleasingElsewhereDoesNotClick) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "a", -200, 0);
    MakeBox(canvas, "b", 200, 0);
    Input::PushPointer(PointerPhase::Down, Screen(-200, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Move, Screen(-150, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Move, Screen(200, 0));  // onto b
    Application::Frame();
    Input::PushPointer(PointerPhase::Up, Screen(200, 0));
    Application::Frame();
    EXPECT_EQ(Of("a"), (Strings{"enter", "down", "drag", "exit", "drag", "up"}))
        << "drag and up stay with the pressed object; no click away from it";
    EXPECT_EQ(Of("b"), (Strings{"enter", "exit"})) << "b is only passed over";
}

TEST_F(InputTest, ComingBackBeforeReleaseStillClicks) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "a", 0, 0);
    Input::PushPointer(PointerPhase::Down, Screen(0, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Move, Screen(400, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Move, Screen(10, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Up, Screen(10, 0));
    Application::Frame();
    EXPECT_EQ(Of("a"),
              (Strings{"enter", "down", "exit", "drag", "enter", "drag", "up", "click", "exit"}));
}

TEST_F(InputTest, CancelEndsThePressWithoutAClick) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "a", 0, 0);
    Input::PushPointer(PointerPhase::Down, Screen(0, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Cancel, Screen(0, 0));
    Application::Frame();
    EXPECT_EQ(Of("a"), (Strings{"enter", "down", "up", "exit"}));
    EXPECT_FALSE(Input::IsPointerDown());
}

TEST_F(InputTest, OneDragPerFrameWithTheLatestPosition) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    auto* a = MakeBox(canvas, "a", 0, 0, 600)->GetComponent<Touch>();
    Input::PushPointer(PointerPhase::Down, Screen(0, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Move, Screen(10, 0));
    Input::PushPointer(PointerPhase::Move, Screen(20, 0));
    Input::PushPointer(PointerPhase::Move, Screen(30, 5));
    Application::Frame();
    EXPECT_EQ(a->drags, 1);
    EXPECT_EQ(a->lastDrag, Screen(30, 5));
    EXPECT_EQ(Input::PointerPosition(), Screen(30, 5));
    Application::Frame();
    EXPECT_EQ(a->drags, 1) << "no move, no drag";
    Input::PushPointer(PointerPhase::Move, Screen(30, 5));
    Application::Frame();
    EXPECT_EQ(a->drags, 1) << "a move to the same place is no drag";
    Input::PushPointer(PointerPhase::Move, Screen(40, 5));
    Input::PushPointer(PointerPhase::Up, Screen(50, 5));
    Application::Frame();
    EXPECT_EQ(a->drags, 2) << "the last position is dragged to before the release";
    EXPECT_EQ(a->lastDrag, Screen(50, 5));
    EXPECT_EQ(Of("a").back(), "exit");
}

TEST_F(InputTest, MovesWithoutAPressAreIgnored) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "a", 0, 0);
    Input::PushPointer(PointerPhase::Move, Screen(0, 0));
    Input::PushPointer(PointerPhase::Up, Screen(0, 0));
    Application::Frame();
    EXPECT_TRUE(Of("a").empty());
}

TEST_F(InputTest, LostReleaseEndsTheOldPressFirst) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "a", -200, 0);
    MakeBox(canvas, "b", 200, 0);
    Input::PushPointer(PointerPhase::Down, Screen(-200, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Down, Screen(200, 0));
    Application::Frame();
    EXPECT_EQ(Of("a"), (Strings{"enter", "down", "up", "exit"}));
    EXPECT_EQ(Of("b"), (Strings{"enter", "down"}));
}

TEST_F(InputTest, PressedObjectDestroyedDuringThePress) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    Node* a = MakeBox(canvas, "a", 0, 0);
    Input::PushPointer(PointerPhase::Down, Screen(0, 0));
    Application::Frame();
    EXPECT_EQ(Input::PressedNode(), a);
    Node::Destroy(a);
    Application::Frame();
    EXPECT_EQ(Input::PressedNode(), nullptr) << "never a dangling node";
    Input::PushPointer(PointerPhase::Move, Screen(10, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Up, Screen(10, 0));
    Application::Frame();
    EXPECT_EQ(Of("a"), (Strings{"enter", "down"}));
}

TEST_F(InputTest, ButtonClicksOnlyWhenInteractable) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    Node* n = canvas->CreateChild("button");
    n->SetSizeDelta({300, 100});
    n->AddComponent<Image>();
    auto* button = n->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    Tap(0, 0);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap(0, 0);
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(0, 0);
    EXPECT_EQ(clicks, 1) << "a group that is not interactable turns off its buttons";
    group->interactable = true;
    Tap(0, 0);
    EXPECT_EQ(clicks, 2);
    Tap(400, 0);
    EXPECT_EQ(clicks, 2) << "a tap beside the button";
}

// ---- keys

TEST_F(InputTest, KeysCountOnlyInTheFrameAfterTheyArrive) {
    Input::PushKey(Key::Escape);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "queued keys wait for the frame";
    Application::Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Backspace));
    Application::Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    Input::PushKey(Key::Backspace);
    Input::PushKey(Key::Return);
    Application::Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    Application::Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
}

// ---- screen and world

struct ScreenCase {
    int width;
    int height;
    float topY;  // world y of the top edge
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << ": top edge at y " << c.topY;
}

class InputScreen : public InputTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(InputScreen, ScreenAndWorldRoundTrip) {
    const ScreenCase& c = GetParam();
    Input::SetScreenSize(c.width, c.height);
    float w = static_cast<float>(c.width);
    float h = static_cast<float>(c.height);
    EXPECT_FLOAT_EQ(Input::CanvasSize().x, 1080.0f);
    EXPECT_FLOAT_EQ(Input::CanvasSize().y, 1080.0f * h / w);
    Vec3 rightEdge = Input::ScreenToWorld({w, h / 2});
    EXPECT_FLOAT_EQ(rightEdge.x, 1080.0f / 2 / 192) << "the design width spans the screen";
    EXPECT_NEAR(rightEdge.y, 0, 1e-5f);
    EXPECT_FLOAT_EQ(Input::ScreenToWorld({0, 0}).y, c.topY) << "screen y grows downwards";
    EXPECT_FLOAT_EQ(Input::ScreenToWorld({0, 0}).x, -1080.0f / 2 / 192);
    for (Vec2 p : {Vec2{0, 0}, Vec2{w, h}, Vec2{w / 2, h / 2}, Vec2{w * 0.3f, h * 0.85f},
                   Vec2{w + 40, -12}}) {
        Vec2 back = Input::WorldToScreen(Input::ScreenToWorld(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, InputScreen,
                         ::testing::Values(ScreenCase{540, 960, 5.0f},
                                           ScreenCase{1080, 2400, 6.25f}),
                         [](const auto& p) {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

TEST_F(InputTest, TapsLandOnTheSameBoxOnEveryScreen) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}, std::pair{720, 1280}}) {
        Application::ResetForTests();
        Log_().clear();
        Input::SetScreenSize(w, h);
        Node* canvas = MakeCanvas("UICanvas", 0);
        MakeBox(canvas, "corner", 440, -700, 100);
        Tap(480, -740);
        EXPECT_EQ(Of("corner"), (Strings{"enter", "down", "up", "click", "exit"})) << w << "x" << h;
    }
}

}  // namespace
}  // namespace engine
