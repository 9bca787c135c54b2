/*
 * Feeds made-up pointer and key events into Input, runs frames and checks which nodes hear of them
 * and in what order. Events only wait in a queue until Application::Frame hands them out, so each
 * test pushes first, runs a frame and then looks. The test components write to one shared log as
 * "tag:event", and Of picks out the lines of one tag. Positions are given in canvas units around
 * the centre with y upwards, and Screen turns them into pixels. The later tests cover how the
 * canvas fits other screen shapes and how clips limit touches.
 */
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

// One log for all components, so the order of events across nodes is kept. It lives as long as the
// process, so SetUp has to clear it.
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
    // Also keeps the position and the count, which the log cannot show; the tests on merged moves
    // need both.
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

// Returns the events of one tag in order, without the tag: "over:down" becomes "down".
Strings Of(const std::string& tag) {
    Strings out;
    for (const auto& e : Log_()) {
        // Searching backwards from position 0 can match only at the start. The colon belongs to
        // the prefix, so the tag "a" does not pick up lines of "all".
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
        // Half the 1080 by 1920 canvas in each direction, so two canvas units make one pixel.
        Input::SetScreenSize(540, 960);
        Log_().clear();
    }

    // A drawn root in canvas units (192 per world unit), as the game's canvases are.
    static Node* MakeCanvas(const std::string& name, int sortingOrder) {
        Node* c = World::Get().CreateRoot(name);
        c->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        // Scales the root down so that its children can be placed in canvas units while the world
        // keeps its own.
        c->SetLocalScale({1.0f / Input::kUnitsPerWorld, 1.0f / Input::kUnitsPerWorld, 1});
        // The size is read once, here, and depends on the screen. A test that wants another screen
        // has to set it before it makes the canvas.
        c->SetSizeDelta(Input::CanvasSize());
        return c;
    }
    // A touchable square centred at (x, y) canvas units.
    static Node* MakeBox(Node* parent, const std::string& tag, float x, float y, float size = 200) {
        // The position counts from the centre of the parent. The Image makes the node something a
        // touch can hit and Touch receives the events; without the Image the square would not be
        // found.
        Node* n = parent->CreateChild(tag);
        n->SetSizeDelta({size, size});
        n->SetLocalPosition({x, y, 0});
        n->AddComponent<Image>();
        n->AddComponent<Touch>(tag);
        return n;
    }
    // From canvas units to screen pixels at the current screen size. On the 540 by 960 screen (0,
    // 0) is pixel (270, 480) and (20, 20) is (280, 470), since screen y grows downwards.
    static Vec2 Screen(float x, float y) {
        return Input::WorldToScreen({x / Input::kUnitsPerWorld, y / Input::kUnitsPerWorld, 0});
    }
    // Press and release at one place, each in its own frame. On a Touch node this gives enter,
    // down, up, click and exit.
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
    // Covers x from 25 to 75 inside its parent's -100 to 100, so the tap at -50 misses it and the
    // one at 50 hits it.
    MakeBox(over, "child", 50, 0, 50);
    Tap(-50, 0);
    EXPECT_EQ(Of("over"), (Strings{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(Of("under").empty());
    // The pressed node is still known after the release; it is not reset to null by the end of the
    // press.
    EXPECT_EQ(Input::PressedNode(), over);
    Log_().clear();
    Tap(50, 0);
    EXPECT_EQ(Of("child"), (Strings{"enter", "down", "up", "click", "exit"}))
        << "a child is drawn after its parent";
    // Enter and exit also reach the parents of the node that was hit, but down, up and click go to
    // the nearest handler alone, here the child.
    EXPECT_EQ(Of("over"), (Strings{"enter", "exit"})) << "the parent is under the finger too";
}

TEST_F(InputTest, ANodeScaledToNothingTakesNoTouch) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "under", 0, 0);
    Node* grows = MakeBox(canvas, "grows", 300, 0);
    // A zero scale cannot be inverted, so mapping a touch into this node's own space has no valid
    // result. The node must count as missed everywhere, or it would take touches meant for others.
    grows->SetLocalScale({0.0f, 0.0f, 1.0f});
    Tap(0, 0);
    EXPECT_EQ(Of("under"), (Strings{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(Of("grows").empty()) << "far from its place and with no size";
    Log_().clear();
    // At full size the node would cover x from 200 to 400, so this tap would hit it.
    Tap(300, 0);
    EXPECT_TRUE(Of("grows").empty()) << "not even at its own place";
    // Now it spans 250 to 350, which shows that a small node is touchable again and only the zero
    // scale was in the way.
    grows->SetLocalScale({0.5f, 0.5f, 1.0f});
    Tap(300, 0);
    EXPECT_EQ(Of("grows"), (Strings{"enter", "down", "up", "click", "exit"}));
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

// Each canvas has one box in the same place, so nothing but the canvas order can decide which of
// them gets the tap.
TEST_P(InputCanvasOrder, HigherSortingOrderIsOnTop) {
    MakeBox(MakeCanvas("first", GetParam().firstOrder), "first", 0, 0);
    MakeBox(MakeCanvas("second", GetParam().secondOrder), "second", 0, 0);
    Tap(0, 0);
    std::string top = GetParam().top;
    std::string other = top == "first" ? "second" : "first";
    EXPECT_EQ(Of(top), (Strings{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(Of(other).empty());
}

// With equal orders the root made later wins, as with siblings in a tree. The extremes guard the
// comparison: the difference of INT_MAX and INT_MIN does not fit in an int, so subtracting the
// orders would give the wrong winner.
INSTANTIATE_TEST_SUITE_P(Orders, InputCanvasOrder,
                         ::testing::Values(CanvasCase{"same_order_later_root", 0, 0, "second"},
                                           CanvasCase{"first_higher", 10, 0, "first"},
                                           CanvasCase{"second_higher", -1, 5, "second"},
                                           CanvasCase{"far_apart", 30000, -30000, "first"},
                                           CanvasCase{"extremes", INT_MAX, INT_MIN, "first"}),
                         [](const auto& p) { return std::string(p.param.label); });

struct PassCase {
    const char* label;
    // Changes the upper box so that it stops taking touches. A plain function pointer is enough,
    // as the lambdas in the table capture nothing.
    void (*change)(Node* over);
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.label;
}

class InputPassThrough : public InputTest, public ::testing::WithParamInterface<PassCase> {};

// Without the change "over" would take the tap, as it comes later in the tree. Each case removes
// it in another way, and the press then has to reach "under" as if nothing lay above it.
TEST_P(InputPassThrough, PressReachesTheGraphicBelow) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    MakeBox(canvas, "under", 0, 0);
    // A parent for "over" alone, so that a group placed on the parent leaves "under" untouched. It
    // has no graphic and so takes no touch itself.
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
                     // The box now covers x from 400 to 600, away from the tap at 0.
                     over->SetLocalPosition({500, 0, 0});
                 }}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(InputTest, GraphicWithoutHandlerPassesThePressToItsParent) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    Node* panel = MakeBox(canvas, "panel", 0, 0, 400);
    Node* label = panel->CreateChild("label");
    label->SetSizeDelta({100, 100});
    // The label is the topmost graphic but has no handler. Hitting it decides where the press
    // lands, and the search for a handler then goes up through its parents.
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
    // The release is where the last move ended, so it adds no second drag.
    Input::PushPointer(PointerPhase::Up, Screen(20, 20));
    Application::Frame();
    EXPECT_FALSE(Input::IsPointerDown());
    EXPECT_EQ(Of("a"), (Strings{"enter", "down", "drag", "up", "click", "exit"}));
    EXPECT_EQ(a->drags, 1);
}

// Box a covers x from -300 to -100 and box b from 100 to 300. The first move stays on a and gives
// only a drag; the second leaves it, and the exit comes before the drag of the same frame.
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

// The click depends on where the finger is at the release, not on the path it took. At 400 it is
// off the box, which ends at 100, and at 10 it is back on it.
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

// A list that holds buttons: the list gets the press's start and end, and once it takes
// the finger over (CancelClick) the button under the finger clicks no more.
class DragList : public ComponentOf<DragList>,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  public:
    DragList() = default;
    DragList(const DragList&) = default;
    void OnBeginDrag(const PointerEvent&) override { Log_().push_back("list:begin"); }
    void OnDrag(const PointerEvent&) override {
        Log_().push_back("list:drag");
        // Cancels from inside the drag event, while Input is still handing out that frame's
        // events.
        if (cancelOnDrag) {
            Input::CancelClick();
        }
    }
    void OnEndDrag(const PointerEvent&) override { Log_().push_back("list:end"); }
    bool cancelOnDrag = false;
};

TEST_F(InputTest, ADragHandlerAboveTheButtonGetsTheStartAndEndAndMayCancelTheClick) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "the list takes the finger over" : "the list leaves it");
        // The test runs two rounds, so the canvas and the log of the first must be gone before the
        // second builds its own.
        Application::ResetForTests();
        Log_().clear();
        Node* canvas = MakeCanvas("UICanvas", 0);
        Node* list = canvas->CreateChild("list");
        list->SetSizeDelta({800, 800});
        list->AddComponent<DragList>()->cancelOnDrag = cancel;
        Node* row = list->CreateChild("row");
        row->SetSizeDelta({200, 200});
        row->AddComponent<Image>();
        // The button handles clicks but no drags, so one press is shared: the click belongs to the
        // row, while begin, drag and end go up to the list.
        row->AddComponent<Button>()->AddListener([] { Log_().push_back("row:click"); });
        Input::PushPointer(PointerPhase::Down, Screen(0, 0));
        Application::Frame();
        // A single move gives both begin and drag. It stays on the row, which reaches to 100, so
        // without the cancel the release still clicks.
        Input::PushPointer(PointerPhase::Move, Screen(0, 30));
        Application::Frame();
        Input::PushPointer(PointerPhase::Up, Screen(0, 30));
        Application::Frame();
        EXPECT_EQ(Of("row"), cancel ? Strings{} : Strings{"click"});
        EXPECT_EQ(Of("list"), (Strings{"begin", "drag", "end"}));
        Log_().clear();
        // A tap has no move, so the list gets no drag and cancels nothing. What the round before
        // cancelled must not carry over to this press.
        Tap(0, 0);
        EXPECT_EQ(Of("row"), Strings{"click"}) << "the next press clicks again";
    }
}

// The finger is still on the box at the end, so only the phase tells this from a normal release.
// The up and exit events still come, so a handler can drop its pressed state.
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
    // Reaches 300 units to each side, so no move in this test leaves it and the log has no exit
    // before the end.
    auto* a = MakeBox(canvas, "a", 0, 0, 600)->GetComponent<Touch>();
    Input::PushPointer(PointerPhase::Down, Screen(0, 0));
    Application::Frame();
    // Three moves wait for one frame and give one drag, at the last position; the two before it
    // are not reported.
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
    // The move to 40 and the release at 50 fall into one frame. The handler sees one drag,
    // straight to 50, and then the up event.
    Input::PushPointer(PointerPhase::Up, Screen(50, 5));
    Application::Frame();
    EXPECT_EQ(a->drags, 2) << "the last position is dragged to before the release";
    EXPECT_EQ(a->lastDrag, Screen(50, 5));
    EXPECT_EQ(Of("a").back(), "exit");
}

// With no button held down there is no hovering either: not even an enter event may appear, and a
// release without a press does nothing.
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
    // A second press arrives although the first was never released. The old press is closed like a
    // cancelled one, with up and exit but no click, before the new one starts.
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
    // Destroyed while Input still remembers it as pressed. The move and release that follow must
    // find no receiver, and the log, which outlives the node, shows nothing after "down".
    Node::Destroy(a);
    Application::Frame();
    EXPECT_EQ(Input::PressedNode(), nullptr) << "never a dangling node";
    Input::PushPointer(PointerPhase::Move, Screen(10, 0));
    Application::Frame();
    Input::PushPointer(PointerPhase::Up, Screen(10, 0));
    Application::Frame();
    EXPECT_EQ(Of("a"), (Strings{"enter", "down"}));
}

// The button has its own switch, and a group on a parent can turn it off as well; it clicks only
// while both allow it.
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
    // The button reaches from -150 to 150, so this tap lands beside it.
    Tap(400, 0);
    EXPECT_EQ(clicks, 2) << "a tap beside the button";
}

// ---- keys

TEST_F(InputTest, KeysCountOnlyInTheFrameAfterTheyArrive) {
    Input::PushKey(Key::Escape);
    // Until the frame runs, code that asks must not see the key, or it would act on it twice: now
    // and in the frame.
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "queued keys wait for the frame";
    Application::Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Backspace));
    // A frame with no new key clears the old ones, so one press of a key is seen in one frame
    // only.
    Application::Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    // Keys that arrive together are all kept; the later one does not replace the earlier.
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
    const char* label;
    int width;
    int height;
    float canvasHeight;  // canvas units
    float x, y, w, h;    // where the canvas lies, pixels
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.label;
}

// The canvas is 1080 units wide on all of these screens and its height follows the screen between
// 1920 and 2520. A taller screen gets bars above and below: (2700 - 2520) / 2 = 90 pixels. A wider
// one gets them at the sides: 900 pixels of height allow 900 * 9 / 16 = 506.25 of width, which
// leaves (1600 - 506.25) / 2 = 546.875 on each side.
const ScreenCase kScreens[] = {
    {"Phone9x16", 540, 960, 1920, 0, 0, 540, 960},
    {"Phone9x20", 1080, 2400, 2400, 0, 0, 1080, 2400},
    {"Phone9x21", 1080, 2520, 2520, 0, 0, 1080, 2520},
    {"Phone9x19_5", 1080, 2340, 2340, 0, 0, 1080, 2340},
    {"TallerThan9x21", 1080, 2700, 2520, 0, 90, 1080, 2520},
    {"Landscape", 1600, 900, 1920, 546.875f, 0, 506.25f, 900},
    {"Square", 1000, 1000, 1920, 218.75f, 0, 562.5f, 1000},
    {"NearSquarePortrait", 600, 800, 1920, 75, 0, 450, 800},
};

class InputScreen : public InputTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(InputScreen, CanvasIsLetterboxedAtItsOwnAspect) {
    const ScreenCase& c = GetParam();
    Input::SetScreenSize(c.width, c.height);
    const Letterbox& box = Input::Viewport();
    EXPECT_FLOAT_EQ(Input::CanvasSize().x, 1080.0f);
    EXPECT_FLOAT_EQ(Input::CanvasSize().y, c.canvasHeight);
    EXPECT_FLOAT_EQ(box.x, c.x);
    EXPECT_FLOAT_EQ(box.y, c.y);
    EXPECT_FLOAT_EQ(box.width, c.w);
    EXPECT_FLOAT_EQ(box.height, c.h);
    EXPECT_NEAR(box.width / box.height, 1080.0f / c.canvasHeight, 1e-5f)
        << "the canvas is never stretched";
    // Fills may be true only where there are no bars.
    EXPECT_EQ(box.Fills(c.width, c.height), c.x == 0 && c.y == 0);
}

TEST_P(InputScreen, CanvasEdgesMapToTheViewportAndBack) {
    const ScreenCase& c = GetParam();
    Input::SetScreenSize(c.width, c.height);
    // World units from the centre to the side: 540 / 192 = 2.8125. The value is the same on each
    // screen, while halfH changes with the canvas.
    const float halfW = 1080.0f / 2 / 192;
    const float halfH = c.canvasHeight / 2 / 192;
    Vec3 rightEdge = Input::ScreenToWorld({c.x + c.w, c.height / 2.0f});
    EXPECT_FLOAT_EQ(rightEdge.x, halfW) << "the design width spans the canvas";
    EXPECT_NEAR(rightEdge.y, 0, 1e-5f);
    Vec3 topLeft = Input::ScreenToWorld({c.x, c.y});
    EXPECT_NEAR(topLeft.x, -halfW, 1e-5f);
    EXPECT_NEAR(topLeft.y, halfH, 1e-5f) << "screen y grows downwards";
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    // The points include the screen corners, which lie on the bars for some screens, and one
    // beyond the screen. The mapping must not clamp any of them, or they would not come back to
    // the same pixel.
    for (Vec2 p : {Vec2{0, 0}, Vec2{w, h}, Vec2{w / 2, h / 2}, Vec2{w * 0.3f, h * 0.85f},
                   Vec2{w + 40, -12}}) {
        Vec2 back = Input::WorldToScreen(Input::ScreenToWorld(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

// A box over the whole canvas takes every touch on the canvas and none on the bars.
TEST_P(InputScreen, TouchesOnTheBarsHitNothing) {
    const ScreenCase& c = GetParam();
    Input::SetScreenSize(c.width, c.height);
    Node* canvas = MakeCanvas("UICanvas", 0);
    Node* all = MakeBox(canvas, "all", 0, 0);
    // Larger than the screen itself, bars included: 1600 by 900 is about 3413 canvas units wide.
    // Only the viewport can then be the reason for a miss on a bar.
    all->SetSizeDelta({4000, 8000});  // reaches far past the canvas
    const Vec2 inside{c.x + c.w * 0.5f, c.y + 2};
    EXPECT_EQ(RaycastTop(inside), all);
    EXPECT_EQ(RaycastTop({c.x + 1, c.y + c.h - 1}), all);
    // Screens without bars on a side skip its checks; a point beyond the edge would lie outside
    // the screen there.
    if (c.x > 0) {
        EXPECT_EQ(RaycastTop({c.x - 1, c.height * 0.5f}), nullptr) << "left bar";
        EXPECT_EQ(RaycastTop({c.x + c.w + 1, c.height * 0.5f}), nullptr) << "right bar";
    }
    if (c.y > 0) {
        EXPECT_EQ(RaycastTop({c.width * 0.5f, c.y - 1}), nullptr) << "top bar";
        EXPECT_EQ(RaycastTop({c.width * 0.5f, c.y + c.h + 1}), nullptr) << "bottom bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, InputScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& p) { return std::string(p.param.label); });

// On this screen the canvas covers x from 546.875 to 1053.125, so 100 is on the left bar and 800
// in the middle of the canvas. The finger can still enter the box, but a press that began on
// nothing does not take hold of it later.
TEST_F(InputTest, PressOnABarThenDragOntoTheCanvasPressesNothing) {
    Input::SetScreenSize(1600, 900);
    Node* canvas = MakeCanvas("UICanvas", 0);
    Node* all = MakeBox(canvas, "all", 0, 0);
    all->SetSizeDelta({1080, 1920});
    Input::PushPointer(PointerPhase::Down, {100, 450});
    Application::Frame();
    Input::PushPointer(PointerPhase::Move, {800, 450});
    Application::Frame();
    Input::PushPointer(PointerPhase::Up, {800, 450});
    Application::Frame();
    EXPECT_EQ(Of("all"), (Strings{"enter", "exit"})) << "only hovered, never pressed or clicked";
}

// ---- clipping

TEST_F(InputTest, ClipRectCutsTouchesOfItsSubtreeToItsRectangle) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    Node* window = canvas->CreateChild("window");
    window->SetSizeDelta({400, 400});
    window->AddComponent<ClipRect>();
    MakeBox(window, "inner", 300, 0, 300);  // reaches from 150 to 450: half out of the window
    // Lies outside the window's rectangle but is not its child, so the clip must leave it alone.
    MakeBox(canvas, "free", 300, 600, 300);
    // 180 is inside both the box, which starts at 150, and the window, which ends at 200. The next
    // tap at 300 is in the box only.
    Tap(180, 0);
    EXPECT_EQ(Of("inner"), (Strings{"enter", "down", "up", "click", "exit"})) << "inside the clip";
    Log_().clear();
    Tap(300, 0);
    EXPECT_TRUE(Of("inner").empty()) << "the part cut away by the clip cannot be touched";
    window->GetComponent<ClipRect>()->SetEnabled(false);
    Tap(300, 0);
    EXPECT_EQ(Of("inner"), (Strings{"enter", "down", "up", "click", "exit"}))
        << "a disabled clip cuts nothing";
    Log_().clear();
    Tap(300, 600);
    EXPECT_EQ(Of("free"), (Strings{"enter", "down", "up", "click", "exit"}));
}

TEST_F(InputTest, NestedClipsCutToTheirOverlap) {
    Node* canvas = MakeCanvas("UICanvas", 0);
    Node* outer = canvas->CreateChild("outer");
    outer->SetSizeDelta({400, 400});  // -200..200
    outer->AddComponent<ClipRect>();
    Node* inner = outer->CreateChild("inner");
    inner->SetSizeDelta({400, 400});
    inner->SetLocalPosition({200, 0, 0});  // 0..400
    inner->AddComponent<ClipRect>();
    // Centred at 200 and 800 wide, the box covers -200 to 600 and so all three taps. What remains
    // touchable is the overlap of the clips, 0 to 200: -100 is only in the outer clip and 300 only
    // in the inner one.
    MakeBox(inner, "box", 0, 0, 800);
    for (auto [x, hit] :
         {std::pair{100.0f, true}, std::pair{-100.0f, false}, std::pair{300.0f, false}}) {
        Log_().clear();
        Tap(x, 0);
        EXPECT_EQ(!Of("box").empty(), hit) << "at x " << x;
    }
}

TEST_F(InputTest, TapsLandOnTheSameBoxOnEveryScreen) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}, std::pair{720, 1280}}) {
        Application::ResetForTests();
        Log_().clear();
        // Set before the canvas is made and the tap is converted, as both take their sizes from
        // the current screen.
        Input::SetScreenSize(w, h);
        Node* canvas = MakeCanvas("UICanvas", 0);
        // Covers x from 390 to 490 and y from -750 to -650. The tap is 10 units from two of its
        // edges, so a small error in scale or offset on one of the screens would miss it.
        MakeBox(canvas, "corner", 440, -700, 100);
        Tap(480, -740);
        EXPECT_EQ(Of("corner"), (Strings{"enter", "down", "up", "click", "exit"})) << w << "x" << h;
    }
}

}  // namespace
}  // namespace engine
