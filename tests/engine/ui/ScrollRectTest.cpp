// The scroll view as a finger uses it, through real pointer events and frames: the drag
// threshold and the click it cancels, following the finger, the glide after a flick, the
// stretch past an end and the spring back, and the positions' contract that lists rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

// A vertical list: a 400 x 600 viewport (clipping) at the canvas' centre with a content
// 1500 tall whose top sits at the viewport's top, and a button row at the top.
class ScrollRectTest : public EngineTest {
  protected:
    // Canvas y runs upward from the centre, so the viewport spans -300 to 300 and the unscrolled
    // row 150 to 300. The tests choose where the finger lands by this: 240 and 200 hit the row, 0
    // and -200 lie below it.
    void SetUp() override {
        EngineTest::SetUp();
        Input::SetScreenSize(1080, 1920);
        Node* canvas = World::Get().CreateRoot("UICanvas");
        canvas->AddComponent<Canvas>();
        // Shrinks canvas units to world units. Screen() divides by the same constant, so the two
        // must change together.
        canvas->SetLocalScale({1.0f / Input::kUnitsPerWorld, 1.0f / Input::kUnitsPerWorld, 1});
        canvas->SetSizeDelta(Input::CanvasSize());
        Node* view = canvas->CreateChild("Scroll View");
        view->SetSizeDelta({400, 600});
        mScroll = view->AddComponent<ScrollRect>();
        Node* viewport = view->CreateChild("Viewport");
        viewport->SetAnchors({0, 0}, {1, 1});
        viewport->SetSizeDelta({0, 0});
        viewport->AddComponent<Image>()->color = Color{1, 1, 1, 0};
        viewport->AddComponent<ClipRect>();
        mContent = viewport->CreateChild("Content");
        // Anchored and pivoted at the top edge, the content's anchored y is the distance scrolled:
        // 0 at the top, 1500 - 600 = 900 at the bottom, negative when pulled below the top.
        mContent->SetAnchors({0, 1}, {1, 1});
        mContent->SetPivot({0.5f, 1.0f});
        // The anchors stretch across the viewport, so the width here is an addition to the
        // viewport's 400, not a width of its own.
        mContent->SetSizeDelta({0, 1500});
        mContent->SetAnchoredPosition({0, 0});
        Node* row = mContent->CreateChild("row");
        row->SetAnchors({0.5f, 1}, {0.5f, 1});
        row->SetPivot({0.5f, 1.0f});
        row->SetSizeDelta({400, 150});
        row->AddComponent<Image>();
        row->AddComponent<Button>()->AddListener([this] { ++mClicks; });
        mScroll->SetViewport(viewport);
        mScroll->SetContent(mContent);
        // Keeps the y of each report in order, so tests can check the last one, the largest one
        // and whether reports have stopped.
        mScroll->AddListener([this](Vec2 p) { mValues.push_back(p.y); });
        Frames(1);
    }

    // Takes canvas units measured from the centre, the same units as the sizes in SetUp.
    static Vec2 Screen(float x, float y) {
        return Input::WorldToScreen({x / Input::kUnitsPerWorld, y / Input::kUnitsPerWorld, 0});
    }
    // The finger goes down at canvas (0, y), moves by dy over `frames` frames, and lifts.
    void Swipe(float y, float dy, int frames, bool release = true) {
        // Press, each move and lift get a frame of their own, so the finger's speed is dy / frames
        // units per frame.
        Input::PushPointer(PointerPhase::Down, Screen(0, y));
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // The last step lands exactly on y + dy, so the lift at that point adds no movement.
            Input::PushPointer(PointerPhase::Move, Screen(0, y + dy * i / frames));
            Frames(1);
        }
        // Without the release the finger stays down, and the test has to push the Up itself.
        if (release) {
            Input::PushPointer(PointerPhase::Up, Screen(0, y + dy));
            Frames(1);
        }
    }
    float ContentY() const { return mContent->AnchoredPosition().y; }

    ScrollRect* mScroll = nullptr;
    Node* mContent = nullptr;
    int mClicks = 0;
    std::vector<float> mValues;
};

TEST_F(ScrollRectTest, ATapOnARowClicksAndASwipeScrollsWithoutClicking) {
    Swipe(240, 10, 2);  // within the threshold: a shaky tap
    EXPECT_EQ(mClicks, 1);
    EXPECT_EQ(ContentY(), 0.0f) << "the list does not move under a tap";
    Swipe(240, 200, 10);
    EXPECT_EQ(mClicks, 1) << "the swipe that started on the row clicks nothing";
    // Of the 200 units about 20 go to the drag threshold; 150 leaves room for that.
    EXPECT_GT(ContentY(), 150.0f) << "the content follows the finger up";
}

TEST_F(ScrollRectTest, TheContentFollowsTheFingerFromWhereTheDragStarted) {
    // 300 units in 15 frames is 20 per frame, as much as the threshold. The slack of 21 therefore
    // allows for one whole step more or less.
    Swipe(200, 300, 15, false);
    // The first 20 units only take the finger over; the content moves by the rest.
    EXPECT_NEAR(ContentY(), 280.0f, 21.0f);
    const float before = ContentY();
    // The finger stands at 200 + 300 = 500, so this is 100 down. The drag is already under way and
    // no threshold applies, hence the tight tolerance.
    Input::PushPointer(PointerPhase::Move, Screen(0, 400));
    Frames(1);
    EXPECT_NEAR(ContentY() - before, -100.0f, 0.01f) << "back down by the finger's 100 units";
    Input::PushPointer(PointerPhase::Up, Screen(0, 400));
    Frames(1);
}

TEST_F(ScrollRectTest, PulledPastTheTopItStretchesLessThanTheFingerAndSpringsBack) {
    Swipe(0, -300, 10, false);  // pull down at the top
    // Pulled below the top, the content's y is negative; the sign is turned to compare the stretch
    // as a length.
    const float pulled = -ContentY();
    EXPECT_GT(pulled, 20.0f);
    EXPECT_LT(pulled, 200.0f) << "the stretch resists the finger";
    EXPECT_GT(mScroll->VerticalNormalizedPosition(), 1.0f) << "past the top end";
    Input::PushPointer(PointerPhase::Up, Screen(0, -300));
    Frames(60);
    EXPECT_NEAR(ContentY(), 0.0f, 0.01f) << "back at the top within a second";
    EXPECT_NEAR(mScroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    ASSERT_FALSE(mValues.empty());
    // The stretch must be reported too, not clamped: listeners see values above 1 while the list
    // is past its top.
    EXPECT_GT(*std::max_element(mValues.begin(), mValues.end()), 1.0f);
    EXPECT_NEAR(mValues.back(), 1.0f, 1e-3f) << "the last report is the end";
}

TEST_F(ScrollRectTest, AFlickGlidesOnSlowsDownAndStopsAtTheBottomEnd) {
    Swipe(-200, 400, 4);  // fast: 100 units a frame
    const float atRelease = ContentY();
    Frames(1);
    // The distance of the first frame after the lift serves as the speed to compare with ten
    // frames later.
    const float v1 = ContentY() - atRelease;
    EXPECT_GT(v1, 5.0f) << "it glides on after the release";
    Frames(10);
    const float before = ContentY();
    Frames(1);
    EXPECT_LT(ContentY() - before, v1) << "and slows down";
    // Ten seconds' worth of frames, ample for the glide to use up the range and settle.
    Frames(600);
    EXPECT_NEAR(ContentY(), 900.0f, 0.01f) << "it ends inside its range (1500 - 600)";
    EXPECT_NEAR(mScroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    // Exactly zero, not merely small: a leftover speed would keep the list moving and reporting.
    EXPECT_EQ(mScroll->Velocity().y, 0.0f);
    const size_t reports = mValues.size();
    Frames(10);
    EXPECT_EQ(mValues.size(), reports) << "a list at rest reports nothing";
}

TEST_F(ScrollRectTest, AFingerOnAGlidingListStopsIt) {
    Swipe(-200, 400, 4);
    Frames(3);
    Input::PushPointer(PointerPhase::Down, Screen(0, 0));
    Frames(1);
    // Read after the frame that takes the press, so what follows must not differ by even a
    // rounding step.
    const float held = ContentY();
    Frames(20);
    EXPECT_EQ(ContentY(), held);
    Input::PushPointer(PointerPhase::Up, Screen(0, 0));
    Frames(1);
    // The flick has carried the row up, so its lower edge is above 150 while the finger is at 0.
    EXPECT_EQ(mClicks, 0) << "nothing is under the finger here";
}

TEST_F(ScrollRectTest, NormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_NEAR(mScroll->VerticalNormalizedPosition(), 1.0f, 1e-5f);
    // The position is 1 - y / 900, so 0 puts y at 900 and 0.5 puts it at 450. The content moves at
    // once; only the report waits for a frame.
    mScroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), 900.0f, 1e-3f) << "the content's y is the scrolled distance";
    mScroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentY(), 450.0f, 1e-3f);
    Frames(1);
    ASSERT_FALSE(mValues.empty());
    EXPECT_NEAR(mValues.back(), 0.5f, 1e-4f) << "a set position is reported in the next frame";
}

TEST_F(ScrollRectTest, ContentThatFitsSpringsBackToItsStart) {
    // 300 tall in a viewport of 600 leaves nothing to scroll. The normalised position then has no
    // range to divide by and must stay at exactly 1, even while the finger holds the content off
    // its place.
    mContent->SetSizeDelta({0, 300});
    Swipe(0, 200, 8, false);
    EXPECT_GT(ContentY(), 20.0f);
    EXPECT_EQ(mScroll->VerticalNormalizedPosition(), 1.0f) << "content that fits is at its start";
    Input::PushPointer(PointerPhase::Up, Screen(0, 200));
    Frames(60);
    EXPECT_NEAR(ContentY(), 0.0f, 0.01f);
}

TEST_F(ScrollRectTest, AHorizontalListIgnoresTheFingersUpAndDown) {
    mScroll->vertical = false;
    mScroll->horizontal = true;
    // With the stretched anchors this makes 400 + 1200 = 1600 wide, so there is room to scroll
    // sideways and the list stays put only because of the finger's direction.
    mContent->SetSizeDelta({1200, 1500});
    // From 160 to 290 the finger stays on the row (150 to 300). The 130 units are far over the
    // drag threshold, yet the press and lift still count as a click.
    Swipe(160, 130, 10);  // up and down within the row
    Frames(60);
    EXPECT_EQ(mContent->AnchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(mClicks, 1) << "an up-and-down finger is no drag here: the row clicks";
}

TEST_F(ScrollRectTest, ListenersReplacedDuringAReportAreNotCalledAgain) {
    int later = 0;
    mScroll->RemoveAllListeners();
    mScroll->AddListener([&](Vec2) {
        // The listener removes itself while it is being called, so the report in progress has to
        // cope with its list changing under it.
        mScroll->RemoveAllListeners();
        mScroll->AddListener([&](Vec2) { ++later; });
    });
    mScroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    EXPECT_EQ(later, 0) << "the new listener waits for the next move";
    // Only the replacement is left to hear this one. A count of 1 shows that it was kept and
    // called once.
    mScroll->SetVerticalNormalizedPosition(0.2f);
    Frames(1);
    EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace engine
