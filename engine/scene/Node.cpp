/*
 * Keeps a tree in which each node owns its children and components, and works out active state and
 * UI layout from it. The flags mActiveInHierarchy and mInWorld are cached in each node and pushed
 * down the tree when they change, while sizes, positions and matrices are computed up the parent
 * chain on each call. Moves between parents pass through TakeChild and AddChild, which keep
 * ownership, flags and the world's notices in step. Components hear OnEnable and OnDisable here
 * only while their node is in the world.
 */
#include "Node.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) {
        return;
    }
    // Set before the callback, so Enabled() already gives the new value inside it. Out of the
    // world or under an inactive node only the flag changes.
    mEnabled = enabled;
    if (mNode != nullptr && mNode->InWorld() && mNode->ActiveInHierarchy()) {
        if (enabled) {
            OnEnable();
        } else {
            OnDisable();
        }
    }
}

// Writes the flag directly, so unlike SetEnabled it calls neither OnEnable nor OnDisable.
void Component::Load(const nlohmann::json& data) {
    if (auto it = data.find("enabled"); it != data.end() && it->is_boolean()) {
        mEnabled = it->get<bool>();
    }
}

Behaviour::~Behaviour() {
    if (mRegistered) {
        World::Get().Unregister(this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return Enabled() && GetNode() != nullptr && GetNode()->ActiveInHierarchy();
}

Node::Node(std::string name) : mName(std::move(name)), mAlive(std::make_shared<int>(0)) {}

Node::~Node() {
    // Children first, so that their behaviours leave the world's list before ours.
    mChildren.clear();
    mComponents.clear();
}

void Node::SetActive(bool active) {
    if (mActive == active) {
        return;
    }
    mActive = active;
    // A node without a parent counts as having an active one, so its own flag decides.
    RecomputeActive(mParent == nullptr ? true : mParent->mActiveInHierarchy);
}

void Node::RecomputeActive(bool parentActive) {
    bool now = parentActive && mActive;
    // Descendants depend on this value and their own flags alone, so an unchanged result ends the
    // walk. Switching off a node under an inactive parent stops here, with no callbacks.
    if (now == mActiveInHierarchy) {
        return;
    }
    mActiveInHierarchy = now;
    if (mInWorld) {
        if (now) {
            // The world is told before the first OnEnable, the same order as in AttachComponent.
            World::Get().NotifyActivated(this);
        }
        for (auto& c : mComponents) {
            if (!c->Enabled()) {
                continue;
            }
            if (now) {
                c->OnEnable();
            } else {
                c->OnDisable();
            }
        }
    }
    for (auto& ch : mChildren) {
        ch->RecomputeActive(now);
    }
}

// Sets only the flag through the subtree; telling the world is left to the caller, as AddChild
// does.
void Node::SetInWorld(bool inWorld) {
    if (mInWorld == inWorld) {
        return;
    }
    mInWorld = inWorld;
    for (auto& ch : mChildren) {
        ch->SetInWorld(inWorld);
    }
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // A node that is already under this parent keeps its place among its siblings.
    if (parent == mParent || parent == this) {
        return;
    }
    // Must be read before the node is unlinked, since it is computed through the old parent chain.
    Vec3 world = Position();
    float worldRot = 0.0f;
    Vec3 worldScale = mLocalScale;
    if (worldPositionStays) {
        for (const Node* n = mParent; n != nullptr; n = n->mParent) {
            worldRot += n->mRotation;
            worldScale.x *= n->mLocalScale.x;
            worldScale.y *= n->mLocalScale.y;
        }
        worldRot += mRotation;
    }
    std::unique_ptr<Node> self;
    if (mParent != nullptr) {
        // TakeChild rather than DetachChild: a move within the world must not be announced as
        // leaving it. AddChild sends that notice if the new parent is outside.
        self = mParent->TakeChild(this);
    } else {
        // Only a world root can be moved from the top; a free node belongs to its holder.
        self = World::Get().TakeRoot(this);
        if (!self) {
            return;
        }
    }
    if (parent == nullptr) {
        // Without a parent the node would have no owner; keep it as a world root.
        World::Get().AddRoot(std::move(self), {});
    } else {
        parent->AddChild(std::move(self));
    }
    if (worldPositionStays) {
        float parentRot = 0.0f;
        Vec3 parentScale{1, 1, 1};
        for (const Node* n = mParent; n != nullptr; n = n->mParent) {
            parentRot += n->mRotation;
            parentScale.x *= n->mLocalScale.x;
            parentScale.y *= n->mLocalScale.y;
        }
        // mParent is the new parent by now. A world rotation of 50 under ancestors that sum to 10
        // leaves 40 as the local value; scales are divided per axis in the same way, with 0 where
        // the ancestors' scale is 0.
        mRotation = worldRot - parentRot;
        mLocalScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f, worldScale.z};
        // The stored offset was relative to the old parent's size and pivot, so it is solved again
        // for the new one.
        SetPosition(world);
    }
}

// The child must not be null and must already have been released by its former parent.
Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->mParent = this;
    mChildren.push_back(std::move(child));
    if (raw->mInWorld && !mInWorld) {
        World::Get().NotifyDetached(raw);  // moved out of the world, under a free tree
    }
    // Runs before a new subtree enters the world, so there it only sets flags. A node that moves
    // within the world gets its OnEnable or OnDisable here if its active state changes.
    raw->RecomputeActive(mActiveInHierarchy);
    if (mInWorld && !raw->mInWorld) {
        raw->SetInWorld(true);
        World::Get().NotifyAttached(raw);
    }
    return raw;
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

// Returns null if the node is not a direct child. The world is told after the link to the parent
// is cut.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
    std::unique_ptr<Node> owned = TakeChild(child);
    if (owned && owned->mInWorld) {
        World::Get().NotifyDetached(owned.get());
    }
    return owned;
}

// Leaves mInWorld and mActiveInHierarchy as they were; the caller has to add the node elsewhere,
// notify the world or let the node be deleted.
std::unique_ptr<Node> Node::TakeChild(Node* child) {
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [child](const auto& p) { return p.get() == child; });
    if (it == mChildren.end()) {
        return nullptr;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    mChildren.erase(it);
    owned->mParent = nullptr;
    return owned;
}

// Gives 0 for a node without a parent too, so 0 alone does not prove that there is a parent.
int Node::SiblingIndex() const {
    if (mParent == nullptr) {
        return 0;
    }
    for (size_t i = 0; i < mParent->mChildren.size(); ++i) {
        if (mParent->mChildren[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (mParent == nullptr) {
        return;
    }
    auto& v = mParent->mChildren;
    int from = SiblingIndex();
    // The list holds at least this node, so the upper bound is never below 0. An index of -5
    // becomes 0.
    int to = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    if (from == to) {
        return;
    }
    // The index is the final place, counted after removal: in A B C D, moving A to 2 leaves B C D
    // and then gives B C A D.
    std::unique_ptr<Node> self = std::move(v[from]);
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
    if (mParent != nullptr) {
        SetSiblingIndex(static_cast<int>(mParent->mChildren.size()) - 1);
    }
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Empty parts are skipped, so "/a//b/" finds the same node as "a/b".
        if (!part.empty()) {
            const Node* next = nullptr;
            for (const auto& ch : cur->mChildren) {
                // There is no backtracking: if the first child named a has no b, "a/b" fails even
                // when a second a has one.
                if (ch->mName == part) {
                    next = ch.get();
                    break;
                }
            }
            if (next == nullptr) {
                return nullptr;
            }
            cur = next;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    // A path with no names in it, such as "" or "/", gives null, not this node.
    return cur == this ? nullptr : const_cast<Node*>(cur);
}

// Appends without clearing the list; a parent comes before its own children.
void Node::Descendants(std::vector<Node*>& out) const {
    for (const auto& ch : mChildren) {
        out.push_back(ch.get());
        ch->Descendants(out);
    }
}

Vec2 Node::ParentSize() const {
    return mParent == nullptr ? Vec2{} : mParent->Size();
}

Vec2 Node::AnchorReference() const {
    if (mParent == nullptr) {
        return {};
    }
    Vec2 ps = mParent->Size();
    Vec2 pp = mParent->mPivot;
    // The anchor point for this node's pivot, relative to the parent's pivot.
    float ax = mAnchorMin.x + (mAnchorMax.x - mAnchorMin.x) * mPivot.x;
    float ay = mAnchorMin.y + (mAnchorMax.y - mAnchorMin.y) * mPivot.y;
    // With a parent 200 wide, pivot 0.5 and both anchors at 1, ax is 1 and the result is (1 - 0.5)
    // * 200 = 100, the parent's right edge.
    return {(ax - pp.x) * ps.x, (ay - pp.y) * ps.y};
}

Vec3 Node::LocalPosition() const {
    Vec2 ref = AnchorReference();
    return {ref.x + mAnchoredPosition.x, ref.y + mAnchoredPosition.y, mZ};
}

void Node::SetLocalPosition(Vec3 p) {
    Vec2 ref = AnchorReference();
    // Only the offset from the anchor point is stored, so a later change of the parent's size or
    // of the anchors moves the node.
    mAnchoredPosition = {p.x - ref.x, p.y - ref.y};
    mZ = p.z;
}

// Asks the parent for its size, and so on up to the root. Under a parent 200 wide, anchors 0 and 1
// with a delta of -20 give 180; equal anchors give the delta alone.
Vec2 Node::Size() const {
    Vec2 ps = ParentSize();
    return {(mAnchorMax.x - mAnchorMin.x) * ps.x + mSizeDelta.x,
            (mAnchorMax.y - mAnchorMin.y) * ps.y + mSizeDelta.y};
}

void Node::SetSize(Vec2 size) {
    Vec2 ps = ParentSize();
    // Solves Size() for the delta: a width of 150 with anchors 0 and 1 under a parent 200 wide
    // stores -50.
    mSizeDelta = {size.x - (mAnchorMax.x - mAnchorMin.x) * ps.x,
                  size.y - (mAnchorMax.y - mAnchorMin.y) * ps.y};
}

// The anchored position and size delta stay, so the rectangle may move and change size.
void Node::SetAnchors(Vec2 min, Vec2 max) {
    mAnchorMin = min;
    mAnchorMax = max;
}

Affine Node::LocalMatrix() const {
    Vec3 p = LocalPosition();
    return Affine::Trs({p.x, p.y}, mRotation, {mLocalScale.x, mLocalScale.y});
}

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const Node* n = mParent; n != nullptr; n = n->mParent) {
        // Each ancestor goes on the left, so a point passes through this node's own transform
        // first and the root's last.
        m = n->LocalMatrix() * m;
    }
    return m;
}

Vec3 Node::Position() const {
    if (mParent == nullptr) {
        return LocalPosition();
    }
    Vec3 lp = LocalPosition();
    Vec2 w = mParent->WorldMatrix().Apply({lp.x, lp.y});
    float z = lp.z;
    // Depth is a plain sum along the chain; the ancestors' scale and rotation do not touch it.
    // SetPosition subtracts the same sum.
    for (const Node* n = mParent; n != nullptr; n = n->mParent) {
        z += n->mZ;
    }
    return {w.x, w.y, z};
}

void Node::SetPosition(Vec3 world) {
    if (mParent == nullptr) {
        SetLocalPosition(world);
        return;
    }
    Vec2 l = mParent->WorldMatrix().Inverse().Apply({world.x, world.y});
    float z = world.z;
    for (const Node* n = mParent; n != nullptr; n = n->mParent) {
        z -= n->mZ;
    }
    SetLocalPosition({l.x, l.y, z});
}

Component* Node::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before the callbacks below, which may ask for the node. Outside the world the component
    // is only stored, without registration or OnAttach.
    raw->mNode = this;
    mComponents.push_back(std::move(c));
    if (mInWorld) {
        if (auto* b = dynamic_cast<Behaviour*>(raw)) {
            World::Get().Register(b);
        }
        raw->OnAttach();
        if (mActiveInHierarchy) {
            World::Get().NotifyActivated(this);  // wakes the new behaviour, even a disabled one
            if (raw->Enabled()) {
                raw->OnEnable();
            }
        }
    }
    return raw;
}

void Node::RemoveComponent(Component* c) {
    for (auto it = mComponents.begin(); it != mComponents.end(); ++it) {
        if (it->get() == c) {
            if (mInWorld && mActiveInHierarchy && c->Enabled()) {
                // Called while the component is still in the list, so it can still reach its node
                // and its sibling components.
                c->OnDisable();
            }
            // Held in a local so that the destructor runs after the list has dropped the entry; a
            // lookup made from it does not meet a half-deleted component.
            std::unique_ptr<Component> owned = std::move(*it);
            mComponents.erase(it);
            return;
        }
    }
}

std::unique_ptr<Node> Node::CloneTree() const {
    auto n = std::make_unique<Node>(mName);
    n->mActive = mActive;
    // The copy has no parent yet, so its own flag decides; the source's cached value may reflect
    // inactive ancestors.
    n->mActiveInHierarchy = mActive;
    n->mZ = mZ;
    n->mLocalScale = mLocalScale;
    n->mRotation = mRotation;
    n->mAnchorMin = mAnchorMin;
    n->mAnchorMax = mAnchorMax;
    n->mAnchoredPosition = mAnchoredPosition;
    n->mSizeDelta = mSizeDelta;
    n->mPivot = mPivot;
    for (const auto& c : mComponents) {
        auto copy = c->Clone();
        // Linked by hand instead of through AttachComponent: the copy is outside the world, so
        // nothing is registered or called.
        copy->mNode = n.get();
        n->mComponents.push_back(std::move(copy));
    }
    for (const auto& ch : mChildren) {
        auto cc = ch->CloneTree();
        cc->mParent = n.get();
        cc->mActiveInHierarchy = n->mActiveInHierarchy && cc->mActive;
        n->mChildren.push_back(std::move(cc));
    }
    return n;
}

void Node::Destroy(Node* node) {
    if (node == nullptr || node->mDestroyPending) {
        return;
    }
    if (node->mInWorld) {
        World::Get().QueueDestroy(node);
        return;
    }
    if (node->mParent != nullptr) {
        node->mParent->TakeChild(node);  // the returned owner deletes it
    } else {
        Log::Error("Node::Destroy: " + node->mName + " is a free root; its holder deletes it");
    }
}

}  // namespace engine
