/*
 * Checks which calls a behaviour gets, and in what order, while nodes join the world, are switched
 * on and off, run and are destroyed. Recorder components write their calls into one shared list;
 * Events gives the whole list as "tag:call" and EventsOf the calls of one tag. Awake and OnEnable
 * come at once when an active node is in the world, Start and Update come with Frames, and a
 * destroyed node goes at the end of the frame. Several tests clear the list halfway, so that only
 * the later calls are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/Recorder.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::Events;
using testing::EventsOf;
using testing::Recorder;
using Strings = std::vector<std::string>;

class LifeCycleTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list outlives a single test, so it is emptied here, after the base SetUp, to drop
        // anything recorded before the test body.
        Events().clear();
    }
};

TEST_F(LifeCycleTest, ComponentAddedToAnActiveNodeInTheWorld) {
    Node* n = World::Get().CreateRoot("n");
    n->AddComponent<Recorder>("r");
    EXPECT_EQ(EventsOf("r"), (Strings{"Awake", "OnEnable"})) << "at once, before any frame";
    Frames(1);
    EXPECT_EQ(EventsOf("r"), (Strings{"Awake", "OnEnable", "Start", "Update"}));
    Frames(2);
    EXPECT_EQ(EventsOf("r"), (Strings{"Awake", "OnEnable", "Start", "Update", "Update", "Update"}))
        << "Start runs once";
}

TEST_F(LifeCycleTest, TreeJoiningTheWorldWakesEveryActiveBehaviour) {
    auto tree = std::make_unique<Node>("top");
    tree->AddComponent<Recorder>("top");
    Node* mid = tree->CreateChild("mid");
    mid->AddComponent<Recorder>("mid");
    Node* off = tree->CreateChild("off");
    off->AddComponent<Recorder>("off");
    // Switched off before the tree joins the world, so the behaviour has not been woken and gets
    // no OnDisable either.
    off->SetActive(false);
    EXPECT_TRUE(Events().empty()) << "nothing runs outside the world";

    // The world takes over the tree. The pointers to its nodes stay valid, as only the ownership
    // moves.
    World::Get().AddRoot(std::move(tree), {});
    EXPECT_EQ(EventsOf("top"), (Strings{"Awake", "OnEnable"}));
    EXPECT_EQ(EventsOf("mid"), (Strings{"Awake", "OnEnable"}));
    EXPECT_TRUE(EventsOf("off").empty()) << "an inactive node is not woken";

    Frames(1);
    EXPECT_TRUE(EventsOf("off").empty());
    off->SetActive(true);
    // The wake-up that was put off happens inside SetActive, not in the next frame. Start still
    // waits for a frame.
    EXPECT_EQ(EventsOf("off"), (Strings{"Awake", "OnEnable"}));
    Frames(1);
    EXPECT_EQ(EventsOf("off"), (Strings{"Awake", "OnEnable", "Start", "Update"}));
}

TEST_F(LifeCycleTest, DisabledBehaviourWakesButDoesNotRunUntilEnabled) {
    Node* n = World::Get().CreateRoot("n");
    // Built by hand and not with AddComponent, which would wake and enable it before it could be
    // disabled.
    auto r = std::make_unique<Recorder>("r");
    Recorder* raw = r.get();
    r->SetEnabled(false);
    n->AttachComponent(std::move(r));
    EXPECT_EQ(EventsOf("r"), (Strings{"Awake"}));
    Frames(2);
    EXPECT_EQ(EventsOf("r"), (Strings{"Awake"})) << "no Start or Update while disabled";
    raw->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(EventsOf("r"), (Strings{"Awake", "OnEnable", "Start", "Update"}));
    raw->SetEnabled(false);
    Frames(1);
    n->SetActive(false);
    // Neither switching the node off nor enabling the behaviour again records anything: it already
    // had its OnDisable, and OnEnable needs both the node active and the behaviour enabled.
    raw->SetEnabled(true);  // enabled, but the node is inactive
    Frames(1);
    EXPECT_EQ(EventsOf("r"), (Strings{"Awake", "OnEnable", "Start", "Update", "OnDisable"}));
    n->SetActive(true);
    Frames(1);
    // The second time round there is OnEnable but no further Awake or Start, as those two come
    // once in a behaviour's life.
    EXPECT_EQ(EventsOf("r"),
              (Strings{"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnEnable", "Update"}));
}

TEST_F(LifeCycleTest, BehaviourCreatedDuringUpdateStartsNextFrame) {
    Node* n = World::Get().CreateRoot("n");
    auto* spawner = n->AddComponent<Recorder>("spawner");
    bool spawned = false;
    spawner->onUpdate = [&] {
        // Without the flag the second frame would add another "late" recorder under the same tag
        // and spoil the comparison.
        if (!spawned) {
            spawned = true;
            n->CreateChild("late")->AddComponent<Recorder>("late");
        }
    };
    Frames(1);
    EXPECT_EQ(EventsOf("late"), (Strings{"Awake", "OnEnable"})) << "no Start in its creation frame";
    Frames(1);
    EXPECT_EQ(EventsOf("late"), (Strings{"Awake", "OnEnable", "Start", "Update"}));
}

TEST_F(LifeCycleTest, StartOfEveryBehaviourRunsBeforeTheFirstUpdate) {
    Node* n = World::Get().CreateRoot("n");
    n->AddComponent<Recorder>("a");
    n->CreateChild("c")->AddComponent<Recorder>("b");
    Events().clear();
    Frames(1);
    // Start and Update are two separate passes over the behaviours, so an Update may rely on the
    // Start of the others that began in the same frame.
    EXPECT_EQ(Events(), (Strings{"a:Start", "b:Start", "a:Update", "b:Update"}));
}

TEST_F(LifeCycleTest, UpdateOnlyWhileActiveAndEnabled) {
    Node* n = World::Get().CreateRoot("n");
    auto* r = n->AddComponent<Recorder>("r");
    auto updates = [] {
        auto ev = EventsOf("r");
        return std::count(ev.begin(), ev.end(), "Update");
    };
    Frames(3);
    EXPECT_EQ(updates(), 3);
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(updates(), 3);
    // Enabled again but on an inactive node: one of the two is not enough, so the count stays at
    // 3.
    r->SetEnabled(true);
    n->SetActive(false);
    Frames(2);
    EXPECT_EQ(updates(), 3);
    n->SetActive(true);
    Frames(1);
    EXPECT_EQ(updates(), 4);
    EXPECT_TRUE(r->IsActiveAndEnabled());
}

// ---- destruction

TEST_F(LifeCycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Node* root = World::Get().CreateRoot("root");
    auto* killer = root->AddComponent<Recorder>("k");  // updates before the victim
    Node* victim = root->CreateChild("victim");
    victim->AddComponent<Recorder>("v");
    // Expires when the node is deleted, so the test can ask about its end without touching the
    // pointer.
    auto alive = victim->AliveToken();
    // A value the child count can't have here, so it would show that the callback never ran.
    size_t childrenSeenAfterDestroy = 99;
    killer->onUpdate = [&] {
        if (!victim->IsDestroyed()) {
            Node::Destroy(victim);
            childrenSeenAfterDestroy = root->ChildCount();
        }
    };
    Events().clear();
    Frames(1);
    EXPECT_EQ(childrenSeenAfterDestroy, 1u) << "the node stays until the frame ends";
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_TRUE(alive.expired());
    // The victim has its Start because all Starts come before the first Update. The killer updates
    // first and destroys it, so its own Update is left out.
    EXPECT_EQ(EventsOf("v"), (Strings{"Start", "OnDisable", "OnDestroy"}))
        << "no Update once destroyed, OnDestroy at the end of the frame";
}

struct DestroyPairCase {
    const char* label;
    bool parentFirst;
};

void PrintTo(const DestroyPairCase& c, std::ostream* os) {
    *os << (c.parentFirst ? "parent destroyed first" : "child destroyed first");
}

class LifeCycleDestroyPair : public LifeCycleTest,
                             public ::testing::WithParamInterface<DestroyPairCase> {};

TEST_P(LifeCycleDestroyPair, ParentAndChildInOneFrame) {
    Node* root = World::Get().CreateRoot("root");
    Node* parent = root->CreateChild("parent");
    parent->AddComponent<Recorder>("p");
    Node* child = parent->CreateChild("child");
    child->AddComponent<Recorder>("c");
    child->CreateChild("grandchild")->AddComponent<Recorder>("g");
    // Lets the three behaviours start first; their calls up to here are then cleared, and only
    // those of the destruction remain.
    Frames(1);
    Events().clear();
    if (GetParam().parentFirst) {
        Node::Destroy(parent);
        Node::Destroy(child);
    } else {
        Node::Destroy(child);
        Node::Destroy(parent);
    }
    // The pointer is still good, because the nodes are not deleted before the frame ends.
    Node::Destroy(child);  // twice: no harm
    Frames(1);
    EXPECT_EQ(root->ChildCount(), 0u);
    for (const char* tag : {"p", "c", "g"}) {
        // The child is destroyed by itself and also as part of its parent, yet each behaviour must
        // get one OnDisable and one OnDestroy, whatever the order.
        EXPECT_EQ(EventsOf(tag), (Strings{"OnDisable", "OnDestroy"})) << tag;
    }
    EXPECT_EQ(World::Get().BehaviourCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, LifeCycleDestroyPair,
                         ::testing::Values(DestroyPairCase{"parent_first", true},
                                           DestroyPairCase{"child_first", false}),
                         [](const auto& p) { return std::string(p.param.label); });

// Asks for another destruction from within OnDestroy, when the world is already busy removing
// nodes. `other` must be set and alive at that moment.
class DestroysOther : public BehaviourOf<DestroysOther> {
  public:
    Node* other = nullptr;
    void OnDestroy() override { Node::Destroy(other); }
};

TEST_F(LifeCycleTest, OnDestroyMayDestroyMoreNodes) {
    Node* a = World::Get().CreateRoot("a");
    Node* b = World::Get().CreateRoot("b");
    b->AddComponent<Recorder>("b");
    a->AddComponent<DestroysOther>()->other = b;
    Node::Destroy(a);
    Frames(1);
    EXPECT_TRUE(World::Get().Roots().empty())
        << "the chained destruction happens in the same frame";
    EXPECT_EQ(EventsOf("b").back(), "OnDestroy");
}

TEST_F(LifeCycleTest, NeverWokenBehaviourGetsNoOnDestroy) {
    Node* n = World::Get().CreateRoot("n");
    Node* hidden = n->CreateChild("hidden");
    // Switched off before the recorder is added, so that the recorder never gets its Awake.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("h");
    Node::Destroy(n);
    Frames(1);
    EXPECT_TRUE(EventsOf("h").empty()) << "OnDestroy pairs with Awake";
}

TEST_F(LifeCycleTest, DestroyOutsideTheWorldIsImmediate) {
    Node holder("holder");
    Node* child = holder.CreateChild("child");
    auto alive = child->AliveToken();
    // Outside the world there is no end of frame to wait for, so the child is deleted before
    // Destroy returns and the pointer is dead from here on.
    Node::Destroy(child);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(holder.ChildCount(), 0u);
    // Null is accepted and does nothing.
    Node::Destroy(nullptr);
    Node::Destroy(&holder);  // owned by this test: must not be deleted behind its back
    EXPECT_TRUE(Log::CapturedContains("Node::Destroy: holder is a free root"));
    EXPECT_EQ(holder.Name(), "holder");
}

TEST_F(LifeCycleTest, ResetDestroysEverything) {
    World::Get().CreateRoot("a")->AddComponent<Recorder>("a");
    World::Get().CreateRoot("b")->CreateChild("c")->AddComponent<Recorder>("c");
    // No frame is run: the reset itself removes the nodes and still calls OnDestroy on their
    // behaviours.
    Application::ResetForTests();
    EXPECT_TRUE(World::Get().Roots().empty());
    EXPECT_EQ(World::Get().BehaviourCount(), 0u);
    EXPECT_EQ(EventsOf("a").back(), "OnDestroy");
    EXPECT_EQ(EventsOf("c").back(), "OnDestroy");
}

using LifeCycleDeathTest = LifeCycleTest;

TEST_F(LifeCycleDeathTest, ProcessExitWithLiveNodesIsClean) {
    // In this style GoogleTest starts the test program afresh for the child process, instead of
    // going on in a fork of the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process exits with nodes still in the world. A crash while static objects are torn
    // down would change the exit code from 0 and fail the test.
    EXPECT_EXIT(
        {
            World::Get().CreateRoot("left")->CreateChild("over")->AddComponent<Recorder>("x");
            std::exit(0);  // static destruction must not touch freed world state
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
