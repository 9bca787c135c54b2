// The flip-book that stands in for skeletal animations: frames by time, one play and its end
// callback, the scaled frame time, failures, and the template form.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::Comp;
using testing::EngineTest;

// Plays named lists of sprites on an Image and checks which sprite shows after a given number of
// frames. SetUp puts named sprites behind the Assets lookup and builds one node with an Image and
// a FrameAnimation. Play shows the first sprite at once; after that Frames moves time on in steps
// of 1/60 s, and Shown reads the sprite's name back from the Image. At 10 sprites per second each
// one lasts 6 steps, which is where most numbers in the tests come from.
class FrameAnimationTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Lets the template test find Image and FrameAnimation by the type names in its text.
        ComponentRegistry::RegisterEngineComponents();
        // The name "gone" is left out of this list, so the lookup gives null for it in the test of
        // a sprite that can't be found.
        for (const char* name : {"f0", "f1", "f2", "f3", "idle", "other"}) {
            auto s = std::make_shared<Sprite>();
            s->SetName(name);
            mSprites[name] = s;
        }
        Assets::SetLookup([this](const std::string& name) -> std::shared_ptr<Asset> {
            auto it = mSprites.find(name);
            return it != mSprites.end() ? it->second : nullptr;
        });
        mNode = World::Get().CreateRoot("Unlock");
        mImage = mNode->AddComponent<Image>();
        mImage->SetSprite(mSprites["idle"]);
        mAnim = mNode->AddComponent<FrameAnimation>();
        // Four frames at 10 per second: 0.4 s.
        mAnim->animations = {{"animation", {"f0", "f1", "f2", "f3"}, 10.0f},
                             {"short", {"other"}, 5.0f}};
    }
    void TearDown() override {
        // The lookup captures this fixture, so it is taken out before the fixture and its sprites
        // go away.
        Assets::SetLookup(nullptr);
        EngineTest::TearDown();
    }

    // Gives an empty string when the image has no sprite.
    std::string Shown() const {
        Sprite* s = mImage->GetSprite();
        return s != nullptr ? s->Name() : "";
    }

    std::map<std::string, std::shared_ptr<Sprite>> mSprites;
    // The world owns the node and the node owns its components. These pointers are not to be used
    // once the node has been destroyed.
    Node* mNode = nullptr;
    Image* mImage = nullptr;
    FrameAnimation* mAnim = nullptr;
};

// After `seconds` of play, in frames of 1/60 s: which frame shows and whether it has ended.
struct TimingCase {
    // Becomes the test's name, so only letters and digits are allowed.
    const char* label;
    int frames;  // of 1/60 s after Play
    const char* shown;
    bool ended;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.label;
}

class FrameAnimationTiming : public FrameAnimationTest,
                             public ::testing::WithParamInterface<TimingCase> {};

TEST_P(FrameAnimationTiming, ShowsEachFrameInTurnAndEndsOnceAfterTheLast) {
    const TimingCase& c = GetParam();
    int ends = 0;
    ASSERT_TRUE(mAnim->Play("animation", [&] { ++ends; }));
    Frames(c.frames);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(ends, c.ended ? 1 : 0);
    EXPECT_EQ(mAnim->IsPlaying(), !c.ended);
    // Two more seconds, far beyond the 0.4 s of the animation, so a second report of the end would
    // be caught here.
    Frames(120);
    EXPECT_EQ(ends, 1) << "the end is reported once";
    EXPECT_EQ(Shown(), "f3") << "the last frame stays";
}

// The sprite's index is the step count divided by 6: 5 steps give 0, 6 give 1, 18 and 23 give 3.
// At 24 steps the fourth sprite has had its full tenth of a second and the play ends.
INSTANTIATE_TEST_SUITE_P(Times, FrameAnimationTiming,
                         ::testing::Values(TimingCase{"AtOnce", 0, "f0", false},
                                           TimingCase{"JustBeforeTheSecond", 5, "f0", false},
                                           TimingCase{"TheSecondAtATenth", 6, "f1", false},
                                           TimingCase{"TheLastAtThreeTenths", 18, "f3", false},
                                           TimingCase{"StillTheLast", 23, "f3", false},
                                           TimingCase{"EndsAtFourTenths", 24, "f3", true}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(FrameAnimationTest, StandsStillWhileTimeIsStoppedOrItsNodeIsInactive) {
    int ends = 0;
    mAnim->Play("animation", [&] { ++ends; });
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(Shown(), "f0") << "paused: the scaled frame time is 0";
    Time::SetTimeScale(1.0f);
    Frames(6);
    EXPECT_EQ(Shown(), "f1");
    mNode->SetActive(false);
    Frames(60);
    mNode->SetActive(true);
    EXPECT_EQ(ends, 0);
    // Only 6 + 6 = 12 steps count, 0.2 s in all, which is the start of f2. The 60 stopped and the
    // 60 inactive steps add nothing.
    Frames(6);
    EXPECT_EQ(Shown(), "f2") << "it goes on where it stood";
    Time::SetTimeScale(2.0f);
    // At double speed 6 steps are worth 0.2 s, which brings the total from 0.2 to 0.4 s, the end.
    Frames(6);
    EXPECT_EQ(ends, 1) << "twice as fast at a time scale of 2";
}

TEST_F(FrameAnimationTest, APlayCutsTheRunningOneOffWithoutItsCallback) {
    std::vector<std::string> ends;
    mAnim->Play("animation", [&] { ends.push_back("first"); });
    // Half of the 24 steps, so the first play is still running when the next one replaces it.
    Frames(12);
    mAnim->Play("short", [&] { ends.push_back("second"); });
    EXPECT_EQ(Shown(), "other");
    EXPECT_EQ(mAnim->CurrentName(), "short");
    // "short" has one sprite at 5 per second, 0.2 s, so it ends after 12 steps.
    Frames(12);
    EXPECT_EQ(ends, (std::vector<std::string>{"second"}));
    mAnim->Play("animation", [&] { ends.push_back("third"); });
    mAnim->Stop();
    Frames(60);
    EXPECT_EQ(ends, (std::vector<std::string>{"second"})) << "a stop calls nothing back";
    EXPECT_EQ(Shown(), "f0") << "and keeps the frame it stood on";
    EXPECT_FALSE(mAnim->IsPlaying());
}

TEST_F(FrameAnimationTest, TheEndCallbackMayPlayAgainOrDestroyTheNode) {
    int rounds = 0;
    // Written as std::function because the lambda has to name itself to play again. It is captured
    // by reference, so it must outlive the frames run below.
    std::function<void()> again = [&] {
        if (++rounds < 3) {
            mAnim->Play("animation", again);
        } else {
            // Destroys the node from inside its own component's callback, so the component must
            // survive the return from it.
            Node::Destroy(mNode);
        }
    };
    mAnim->Play("animation", again);
    // Each play takes 24 steps, so the third one ends at 72. Two more steps leave room for the
    // node to be removed.
    Frames(24 * 3 + 2);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(World::Get().Find("Unlock"), nullptr);
}

TEST_F(FrameAnimationTest, AMissingAnimationIsLoggedAndStillReportsItsEnd) {
    int ends = 0;
    EXPECT_FALSE(mAnim->Play("nothing", [&] { ++ends; }));
    EXPECT_TRUE(Log::CapturedContains("FrameAnimation: no animation nothing"));
    EXPECT_EQ(Shown(), "idle");
    // The callback is not called from within Play but in the next frame, so a caller can finish
    // its own work first.
    EXPECT_EQ(ends, 0);
    Frames(1);
    EXPECT_EQ(ends, 1) << "whoever waits for the end goes on";
    // An animation that exists but has no sprites is treated like an unknown one: Play returns
    // false and the end comes one frame later.
    mAnim->animations.push_back({"empty", {}, 10.0f});
    EXPECT_FALSE(mAnim->Play("empty", [&] { ++ends; }));
    Frames(1);
    EXPECT_EQ(ends, 2);
}

TEST_F(FrameAnimationTest, AMissingSpriteKeepsTheTimingAndTheFrameBefore) {
    mAnim->animations = {{"animation", {"f0", "gone", "f2"}, 10.0f}};
    int ends = 0;
    mAnim->Play("animation", [&] { ++ends; });
    EXPECT_TRUE(Log::CapturedContains("FrameAnimation: no sprite gone in animation"));
    Frames(6);
    EXPECT_EQ(Shown(), "f0");
    // The play has moved on to index 1 although the image still shows f0. The unknown sprite keeps
    // its tenth of a second, so the end comes after 3 * 6 = 18 steps.
    EXPECT_EQ(mAnim->CurrentFrame(), 1);
    Frames(6);
    EXPECT_EQ(Shown(), "f2");
    Frames(6);
    EXPECT_EQ(ends, 1);
}

TEST_F(FrameAnimationTest, ReadsItsAnimationsFromATemplateAndCopiesThemNotThePlay) {
    std::string err;
    auto proto = TemplateReader::Parse(R"({
      "name": "Lock",
      "components": [
        {"type": "Image", "sprite": "idle"},
        {"type": "FrameAnimation", "animations": [
          {"name": "animation", "fps": 20, "frames": ["f0", "f1", 7, "f2"]},
          {"name": "bad rate", "fps": 0, "frames": ["f0"]},
          "not an animation"
        ]}
      ]})",
                                       &err);
    ASSERT_NE(proto, nullptr) << err;
    auto& read = Comp<FrameAnimation>(proto.get());
    // The plain string in the list is skipped, while the animation with a rate of 0 is kept.
    ASSERT_EQ(read.animations.size(), 2u);
    EXPECT_EQ(read.animations[0].frames, (std::vector<std::string>{"f0", "f1", "f2"}));
    // The number 7 was dropped from the sprites, which leaves 3 / 20 = 0.15 s. Had it counted,
    // this would be 0.2 s.
    EXPECT_FLOAT_EQ(read.Duration("animation"), 0.15f);
    EXPECT_GT(read.animations[1].fps, 0.0f) << "a rate of nothing would never end";
    EXPECT_FLOAT_EQ(read.Duration("missing"), 0.0f);

    Template tpl;
    tpl.prototype = std::move(proto);
    // The prototype is set playing before it is copied, so the copy standing still shows that the
    // running play is not carried over.
    Comp<FrameAnimation>(tpl.prototype.get()).Play("animation");
    Node* copy = Instantiate(&tpl, World::Get().CreateRoot("UICanvas"));
    auto& anim = Comp<FrameAnimation>(copy);
    EXPECT_FALSE(anim.IsPlaying()) << "a copy starts still";
    int ends = 0;
    anim.Play("animation", [&] { ++ends; });
    // 0.15 s are 9 steps of 1/60 s.
    Frames(9);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Comp<Image>(copy).GetSprite()->Name(), "f2");
}

}  // namespace
}  // namespace engine
