/*
 * Checks the scene tree: looking nodes up by path, ordering siblings, converting between local and
 * world positions, laying out rectangles by anchors, switching nodes on and off, and moving them
 * between parents or out of the world. Table-driven suites build a small tree, apply one case and
 * compare; the plain tests walk through a longer sequence of calls. Nodes made with
 * World::CreateRoot are live and their components get notices, while nodes built on the stack stay
 * outside the world. The tests on notices share one event log, written by Recorder components, so
 * they clear it after building the tree and before the step they measure.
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

using testing::Comp;
using testing::EngineTest;
using testing::Events;
using testing::EventsOf;
using testing::Must;
using testing::Recorder;

// Absolute tolerance per component. Rotations go through float sine and cosine, so a quarter turn
// doesn't give an exact zero.
constexpr float kEps = 1e-3f;

// Joins the child names in sibling order without a separator, so an order reads as one word:
// children A, B, C, D give "ABCD". A parent without children gives an empty string.
std::string Names(const Node* parent) {
    std::string s;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        s += parent->Child(i)->Name();
    }
    return s;
}

// Compares the axes one by one with non-fatal checks, so a failure shows which components are off,
// and the test goes on.
void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.z, want.z, kEps) << what;
}

class NodeTest : public EngineTest {};

// ---- Find

struct FindCase {
    const char* name;
    const char* path;
    const char* expected;  // name of the node found, nullptr for none
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// FindCase. It handles the null expected, which must not be streamed as a C string.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << "path \"" << c.path << "\" finds " << (c.expected ? c.expected : "nothing");
}

class NodeFind : public NodeTest, public ::testing::WithParamInterface<FindCase> {};

// Builds root with the children a and "x y"; a holds two children named b, and only the first b
// holds c.
TEST_P(NodeFind, FollowsThePathFromTheNode) {
    Node root("root");
    Node* a = root.CreateChild("a");
    Node* b = a->CreateChild("b");
    b->CreateChild("c");
    // The lookup doesn't go back to try the second b: "a/b/second_b_child" enters the first b,
    // whose only child is c, and ends with nothing.
    a->CreateChild("b")->CreateChild("second_b_child");  // first match by name wins
    root.CreateChild("x y");
    Node* found = root.Find(GetParam().path);
    if (GetParam().expected == nullptr) {
        EXPECT_EQ(found, nullptr) << GetParam().path;
    } else {
        ASSERT_NE(found, nullptr) << GetParam().path;
        EXPECT_EQ(found->Name(), GetParam().expected);
    }
}

// Paths are relative and leave out the starting node, so "root" finds nothing when asked of root.
// Each segment is matched against direct children only, which is why "b" fails while "a/b"
// succeeds.
INSTANTIATE_TEST_SUITE_P(Paths, NodeFind,
                         ::testing::Values(FindCase{"Child", "a", "a"},
                                           FindCase{"Grandchild", "a/b", "b"},
                                           FindCase{"GreatGrandchild", "a/b/c", "c"},
                                           FindCase{"NameWithABlank", "x y", "x y"},
                                           FindCase{"OnlyTheFirstOfTwoEqualNamesIsFollowed",
                                                    "a/b/second_b_child", nullptr},
                                           FindCase{"PastALeaf", "a/b/c/d", nullptr},
                                           FindCase{"GrandchildWithoutItsParent", "b", nullptr},
                                           FindCase{"MissingChild", "missing", nullptr},
                                           FindCase{"MissingMiddle", "a/missing/c", nullptr},
                                           FindCase{"EmptyPath", "", nullptr},
                                           FindCase{"TheNodeItself", "root", nullptr}),
                         [](const auto& p) { return std::string(p.param.name); });

// Unlike Node::Find, the first segment here names a root itself, so "UICanvas" alone is a valid
// path.
TEST_F(NodeTest, WorldFindStartsAtARootAndSkipsDestroyedRoots) {
    Node* ui = World::Get().CreateRoot("UICanvas");
    ui->CreateChild("Home")->CreateChild("Play");
    ASSERT_NE(World::Get().Find("UICanvas/Home/Play"), nullptr);
    EXPECT_EQ(World::Get().Find("UICanvas"), ui);
    EXPECT_EQ(World::Get().Find("UICanvas/Home/Nope"), nullptr);
    EXPECT_EQ(World::Get().Find("GameCanvas/Home"), nullptr);
    // No frame runs between this call and the next lookup, so the lookup must skip a node that is
    // only marked for destruction.
    Node::Destroy(ui);
    EXPECT_EQ(World::Get().Find("UICanvas/Home/Play"), nullptr) << "pending destruction hides it";
}

// ---- sibling order

struct SiblingCase {
    const char* label;
    // A plain function pointer is enough because the lambdas in the table capture nothing; a
    // capturing lambda would not convert.
    void (*op)(Node* parent);
    const char* order;
};

void PrintTo(const SiblingCase& c, std::ostream* os) {
    *os << c.label << ": order " << c.order;
}

class NodeSiblings : public NodeTest, public ::testing::WithParamInterface<SiblingCase> {};

// Checks two views of the same order: the child list as read from the parent, and the index that
// each child reports for itself. A reorder that updates only one of them fails here.
TEST_P(NodeSiblings, ReorderKeepsEveryChild) {
    Node parent("p");
    for (const char* n : {"A", "B", "C", "D"}) {
        parent.CreateChild(n);
    }
    GetParam().op(&parent);
    EXPECT_EQ(Names(&parent), GetParam().order);
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        EXPECT_EQ(parent.Child(i)->SiblingIndex(), static_cast<int>(i));
    }
}

// SetSiblingIndex takes the position the node has after the move: taking A out of ABCD leaves BCD,
// and putting it in at 2 gives BCAD. Indices out of range are clamped, so with four children 99
// acts as 3 and -5 as 0.
INSTANTIATE_TEST_SUITE_P(
    Ops, NodeSiblings,
    ::testing::Values(
        SiblingCase{"first_to_last", [](Node* p) { p->Child(0)->SetAsLastSibling(); }, "BCDA"},
        SiblingCase{"last_to_first", [](Node* p) { p->Child(3)->SetAsFirstSibling(); }, "DABC"},
        SiblingCase{"index_forward", [](Node* p) { p->Child(0)->SetSiblingIndex(2); }, "BCAD"},
        SiblingCase{"index_back", [](Node* p) { p->Child(3)->SetSiblingIndex(1); }, "ADBC"},
        SiblingCase{"index_clamped_high", [](Node* p) { p->Child(1)->SetSiblingIndex(99); },
                    "ACDB"},
        SiblingCase{"index_clamped_low", [](Node* p) { p->Child(2)->SetSiblingIndex(-5); }, "CABD"},
        SiblingCase{"same_place", [](Node* p) { p->Child(2)->SetSiblingIndex(2); }, "ABCD"},
        SiblingCase{"last_already_last", [](Node* p) { p->Child(3)->SetAsLastSibling(); }, "ABCD"},
        SiblingCase{"chain",
                    [](Node* p) {
                        // Both pointers are taken before the first move, because child indices
                        // shift with it: once A is last, Child(2) is D and no longer C.
                        Node* a = p->Child(0);
                        Node* c = p->Child(2);
                        a->SetAsLastSibling();   // BCDA
                        c->SetSiblingIndex(0);   // CBDA
                        a->SetAsFirstSibling();  // ACBD
                    },
                    "ACBD"}),
    [](const auto& p) { return std::string(p.param.label); });

// ---- transforms

struct TransformCase {
    const char* label;
    Vec3 parentPos;
    float parentRot;
    Vec3 parentScale;
    Vec3 childLocal;
    Vec3 childWorld;  // where childLocal lands
};

void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.label << ": local " << c.childLocal.x << "," << c.childLocal.y << "," << c.childLocal.z
        << " lands at " << c.childWorld.x << "," << c.childWorld.y << "," << c.childWorld.z;
}

class NodeTransform : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

// Goes both ways through the parent's transform: from a local position to the world, then from
// that world position back to the local one.
TEST_P(NodeTransform, LocalAndWorldAgree) {
    const TransformCase& c = GetParam();
    Node* root = World::Get().CreateRoot("root");
    Node* parent = root->CreateChild("parent");
    parent->SetLocalPosition(c.parentPos);
    parent->SetLocalRotation(c.parentRot);
    parent->SetLocalScale(c.parentScale);
    Node* child = parent->CreateChild("child");
    child->SetLocalPosition(c.childLocal);
    ExpectNear(child->Position(), c.childWorld, "world position of the local position");

    // Moves the child away first. Without this step it would still sit at childLocal, and a
    // SetPosition that did nothing would pass the last check.
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0}, "SetPosition to the origin");
    child->SetPosition(c.childWorld);
    ExpectNear(child->LocalPosition(), c.childLocal, "SetPosition gives back the local position");
}

// The parent scales first, then turns counter-clockwise, then moves. In quarter_turn the local
// (10, 0) becomes (20, 0) by the scale of 2, (0, 20) by the 90 degrees, and (100, 70) after adding
// (100, 50).
INSTANTIATE_TEST_SUITE_P(
    Parents, NodeTransform,
    ::testing::Values(
        TransformCase{"identity", {0, 0, 0}, 0, {1, 1, 1}, {3, 4, 0}, {3, 4, 0}},
        TransformCase{"moved", {100, 50, 0}, 0, {1, 1, 1}, {10, 0, 0}, {110, 50, 0}},
        TransformCase{"scaled", {100, 50, 0}, 0, {2, 3, 1}, {10, 10, 0}, {120, 80, 0}},
        TransformCase{"quarter_turn", {100, 50, 0}, 90, {2, 2, 1}, {10, 0, 0}, {100, 70, 0}},
        TransformCase{"half_turn_scaled", {0, 0, 0}, 180, {0.5f, 0.5f, 1}, {10, 4, 0}, {-5, -2, 0}},
        TransformCase{"depth_adds", {0, 0, 2}, 0, {1, 1, 1}, {1, 1, 3}, {1, 1, 5}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(NodeTest, SetPositionRoundTripsThroughADeepChain) {
    Node* root = World::Get().CreateRoot("root");
    root->SetLocalScale({1.0f / 192, 1.0f / 192, 1});
    Node* a = root->CreateChild("a");
    a->SetLocalPosition({-120, 300, 0});
    a->SetLocalRotation(-45);
    // Unequal scales here and a turned child below make the combined transform a shear, so a world
    // position can't be taken back by one overall scale and one angle.
    a->SetLocalScale({0.5f, 2.0f, 1});
    Node* b = a->CreateChild("b");
    b->SetLocalPosition({40, -15, 0});
    b->SetLocalRotation(30);
    b->SetLocalScale({3, 3, 1});
    Node* c = b->CreateChild("c");
    // The targets are small because root shrinks everything to 1/192: 4.8 world units are about
    // 922 units in root's local space.
    for (Vec3 w : {Vec3{0, 0, 0}, Vec3{1.25f, -2.5f, 0}, Vec3{-2.8125f, 4.8f, 0}}) {
        c->SetPosition(w);
        ExpectNear(c->Position(), w, "round trip");
    }
}

// ---- rectangle layout

TEST_F(NodeTest, StretchedChildFollowsItsParentsSize) {
    Node parent("parent");
    parent.SetSizeDelta({400, 200});
    Node* child = parent.CreateChild("child");
    // With the anchors on opposite corners, the size is the parent's size plus the size delta: 400
    // - 20 = 380 wide and 200 - 40 = 160 high.
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({-20, -40});
    EXPECT_EQ(child->Size(), (Vec2{380, 160}));
    parent.SetSize({600, 300});
    EXPECT_EQ(child->Size(), (Vec2{580, 260})) << "a stretched child keeps its margins";
    // SetSize works out the delta that gives the wanted size under the present anchors: 500 - 600
    // = -100 and 100 - 300 = -200.
    child->SetSize({500, 100});
    EXPECT_EQ(child->Size(), (Vec2{500, 100}));
    EXPECT_EQ(child->SizeDelta(), (Vec2{-100, -200})) << "SetSize keeps the anchors";
    EXPECT_EQ(child->AnchorMin(), (Vec2{0, 0}));
}

struct AnchorCase {
    const char* label;
    Vec2 parentPivot;
    Vec2 anchor;
    // The child's own pivot. A node's local position is that of its pivot, so this value doesn't
    // shift the expected position.
    Vec2 pivot;
    Vec2 anchored;
    Vec3 local;  // expected local position (relative to the parent's pivot)
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.label << ": local " << c.local.x << "," << c.local.y << "," << c.local.z;
}

class NodeAnchors : public NodeTest, public ::testing::WithParamInterface<AnchorCase> {};

// Both anchors are set to the same point, so the child keeps its 50 by 50 size, and the local
// position is that point, measured from the parent's pivot, plus the anchored position.
TEST_P(NodeAnchors, AnchorAndPivotPlaceTheChild) {
    const AnchorCase& c = GetParam();
    Node parent("parent");
    parent.SetSizeDelta({400, 200});
    parent.SetPivot(c.parentPivot);
    Node* child = parent.CreateChild("child");
    child->SetSizeDelta({50, 50});
    child->SetAnchors(c.anchor, c.anchor);
    child->SetPivot(c.pivot);
    child->SetAnchoredPosition(c.anchored);
    ExpectNear(child->LocalPosition(), c.local, c.label);
    // SetLocalPosition is the inverse: it changes only the anchored position.
    child->SetLocalPosition(c.local + Vec3{5, 5, 0});
    EXPECT_NEAR(child->AnchoredPosition().x, c.anchored.x + 5, kEps);
    EXPECT_NEAR(child->AnchoredPosition().y, c.anchored.y + 5, kEps);
}

// For bottom_left_offset the anchor lies at (0 - 0.5) * 400 = -200 and (0 - 0.5) * 200 = -100 from
// the parent's pivot; adding the anchored (30, 40) gives (-170, -60). With the parent's pivot in
// its corner the same rule gives (1 - 0) * 400 = 400.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NodeAnchors,
    ::testing::Values(
        AnchorCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {10, 20, 0}},
        AnchorCase{"top_right", {0.5f, 0.5f}, {1, 1}, {1, 1}, {0, 0}, {200, 100, 0}},
        AnchorCase{"bottom_left_offset", {0.5f, 0.5f}, {0, 0}, {0, 0}, {30, 40}, {-170, -60, 0}},
        AnchorCase{"parent_pivot_corner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {400, 200, 0}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(NodeTest, SetParentKeepsWorldOrLocalValues) {
    Node* root = World::Get().CreateRoot("root");
    Node* holder = root->CreateChild("holder");
    holder->SetLocalPosition({50, 0, 0});
    holder->SetLocalScale({2, 2, 1});
    holder->SetLocalRotation(90);
    Node* n = root->CreateChild("n");
    n->SetLocalPosition({10, 20, 0});

    // Keeping the world values means undoing the new parent's transform: the holder turns by 90
    // and scales by 2, so n ends up with a local rotation of -90 and a local scale of 0.5.
    n->SetParent(holder, true);
    EXPECT_EQ(n->Parent(), holder);
    ExpectNear(n->Position(), {10, 20, 0}, "worldPositionStays");
    EXPECT_NEAR(n->LocalRotation(), -90, kEps);
    EXPECT_NEAR(n->LocalScale().x, 0.5f, kEps);

    // Leaving the holder folds its transform back into n: 0.5 * 2 = 1.
    n->SetParent(nullptr, true);
    EXPECT_EQ(n->Parent(), nullptr);
    ExpectNear(n->Position(), {10, 20, 0}, "a new root keeps its world position too");
    EXPECT_NEAR(n->LocalScale().x, 1.0f, kEps);

    n->SetParent(root, false);
    EXPECT_EQ(Names(root), "holdern") << "moved to the end of the new parent";
    // Read after the move to root, so the next move compares with the values n has then. With
    // false the local values are carried over as they are, and the node may jump in the world.
    Vec3 local = n->LocalPosition();
    n->SetParent(holder, false);
    ExpectNear(n->LocalPosition(), local, "local values stay");
}

// ---- active flag

TEST_F(NodeTest, SetActivePropagatesAndKeepsChildFlags) {
    Node* a = World::Get().CreateRoot("a");
    Node* b = a->CreateChild("b");
    Node* c = b->CreateChild("c");
    a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    c->AddComponent<Recorder>("c");
    // Drops what the recorders logged while the tree was built, so the lists below hold only the
    // notices of the calls under test.
    Events().clear();

    a->SetActive(false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
    // The notices run from the parent down, and c gets one although its own flag stays true,
    // because what counts is the state in the hierarchy.
    EXPECT_EQ(Events(), (std::vector<std::string>{"a:OnDisable", "b:OnDisable", "c:OnDisable"}));

    Events().clear();
    b->SetActive(false);  // already inactive in the hierarchy: no notices
    a->SetActive(true);
    // b was switched off by its own flag meanwhile, so the notice stops at a and doesn't reach c
    // below b.
    EXPECT_EQ(Events(), (std::vector<std::string>{"a:OnEnable"}));
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy()) << "an inactive parent keeps its children inactive";

    Events().clear();
    b->SetActive(true);
    EXPECT_TRUE(c->ActiveInHierarchy());
    EXPECT_EQ(Events(), (std::vector<std::string>{"b:OnEnable", "c:OnEnable"}));

    Events().clear();
    b->SetActive(true);  // no change, no notice
    EXPECT_TRUE(Events().empty());
}

TEST_F(NodeTest, ReparentingInsideTheWorldSendsNoExtraNotices) {
    Node* a = World::Get().CreateRoot("a");
    Node* b = World::Get().CreateRoot("b");
    Node* n = a->CreateChild("n");
    n->AddComponent<Recorder>("n");
    Events().clear();
    // a, b and the root level are all live and active, so n's state in the hierarchy doesn't
    // change on these moves and there is nothing to tell its components.
    n->SetParent(b);
    n->SetParent(nullptr);  // becomes a root of its own
    ASSERT_EQ(n->Parent(), nullptr);
    EXPECT_NE(std::find(World::Get().Roots().begin(), World::Get().Roots().end(), n),
              World::Get().Roots().end());
    n->SetParent(a);
    EXPECT_TRUE(Events().empty()) << "moving within the world is neither a join nor an enable";

    // b has no recorder. The one notice comes from the move below, which takes n from an active
    // parent to an inactive one.
    b->SetActive(false);
    n->SetParent(b);
    EXPECT_EQ(EventsOf("n"), (std::vector<std::string>{"OnDisable"}));
    EXPECT_FALSE(n->ActiveInHierarchy());
}

TEST_F(NodeTest, DetachedNodeLeavesTheWorld) {
    Node* a = World::Get().CreateRoot("a");
    Node* n = a->CreateChild("n");
    n->AddComponent<Recorder>("n");
    // Lets the first frame pass, so that a pending start can't mix with the events after the
    // detach.
    Frames(1);
    Events().clear();
    // The caller owns the node from here on, and n stays valid as long as owned lives. The
    // recorder was the only behaviour in the world, so the count drops to zero.
    std::unique_ptr<Node> owned = a->DetachChild(n);
    ASSERT_EQ(owned.get(), n);
    EXPECT_FALSE(n->InWorld());
    EXPECT_EQ(World::Get().BehaviourCount(), 0u);
    Frames(1);
    EXPECT_EQ(EventsOf("n"), (std::vector<std::string>{"OnDisable"}));
    // Hands over a root in the same way as DetachChild does a child. Asking for a node that isn't
    // a root gives null and leaves it alone.
    std::unique_ptr<Node> root = World::Get().ReleaseRoot(a);
    EXPECT_EQ(root.get(), a);
    EXPECT_TRUE(World::Get().Roots().empty());
    EXPECT_EQ(World::Get().ReleaseRoot(n), nullptr) << "not a root";
}

TEST_F(NodeTest, MovingANodeOutOfTheWorldStopsItsBehaviours) {
    Node* a = World::Get().CreateRoot("a");
    Node* n = a->CreateChild("n");
    n->AddComponent<Recorder>("n");
    Frames(1);
    Node holder("holder");  // free, not in the world
    Events().clear();
    // A parent outside the world takes its new child out too: n gets OnDisable once, and the two
    // frames that follow bring no Update.
    n->SetParent(&holder);
    EXPECT_FALSE(n->InWorld());
    Frames(2);
    EXPECT_EQ(EventsOf("n"), (std::vector<std::string>{"OnDisable"}))
        << "no updates outside the world";
    // Moves n back before holder goes out of scope, since a parent owns its children. The
    // behaviour keeps its history, so the next frame goes straight to Update.
    n->SetParent(a);
    Frames(1);
    EXPECT_EQ(EventsOf("n"), (std::vector<std::string>{"OnDisable", "OnEnable", "Update"}))
        << "back in the world: enabled again, no second Awake or Start";
}

}  // namespace
}  // namespace engine
