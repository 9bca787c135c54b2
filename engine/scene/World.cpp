/*
 * Keeps the root nodes, sends lifecycle callbacks to the trees below them and deletes nodes at one
 * defined point. A new tree is registered, then gets OnAttach, Awake and OnEnable;
 * UpdateBehaviours later adds Start and Update. Destruction has two steps: QueueDestroy marks a
 * subtree, and ProcessDestroyQueue runs the last callbacks and frees it. Callbacks may add or
 * remove behaviours during a pass, so the frame list is walked by index and removed entries become
 * null slots.
 */
#include "World.h"

#include <algorithm>

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

World::~World() {
    // Static destruction: the nodes go without callbacks, and their behaviours must not
    // reach back into this half-destroyed world.
    for (Behaviour* b : mBehaviours) {
        // With the flag cleared, a later Unregister for this behaviour returns before touching the
        // list.
        if (b != nullptr) {
            b->mRegistered = false;
        }
    }
    mBehaviours.clear();
    mRoots.clear();
}

Node* World::AddRoot(std::unique_ptr<Node> root, std::string scene) {
    Node* raw = root.get();
    bool wasInWorld = raw->mInWorld;  // a child of a world node becoming a root
    raw->mParent = nullptr;
    mRoots.push_back({std::move(root), std::move(scene)});
    RebuildOrder();
    // Must precede NotifyAttached, which reads the active state to decide who gets Awake and
    // OnEnable. A tree that was already in the world is only recomputed, so its callbacks don't
    // run a second time.
    raw->RecomputeActive(true);
    if (!wasInWorld) {
        raw->SetInWorld(true);
        NotifyAttached(raw);
    }
    return raw;
}

Node* World::CreateRoot(std::string name, std::string scene) {
    return AddRoot(std::make_unique<Node>(std::move(name)), std::move(scene));
}

std::unique_ptr<Node> World::ReleaseRoot(Node* node) {
    // The root leaves the list first; `owned` keeps the tree alive while the detach callbacks run.
    std::unique_ptr<Node> owned = TakeRoot(node);
    if (owned && owned->mInWorld) {
        NotifyDetached(owned.get());
    }
    return owned;
}

std::unique_ptr<Node> World::TakeRoot(Node* node) {
    for (auto it = mRoots.begin(); it != mRoots.end(); ++it) {
        if (it->node.get() == node) {
            std::unique_ptr<Node> owned = std::move(it->node);
            mRoots.erase(it);
            RebuildOrder();
            return owned;
        }
    }
    return nullptr;
}

// mRootOrder mirrors mRoots as raw pointers for Roots(). It has to be rebuilt after a root is
// added or taken out, or it would hold a dangling pointer.
void World::RebuildOrder() {
    mRootOrder.clear();
    for (auto& r : mRoots) {
        mRootOrder.push_back(r.node.get());
    }
}

std::string World::SceneOf(const Node* root) const {
    for (const auto& r : mRoots) {
        if (r.node.get() == root) {
            return r.scene;
        }
    }
    return {};
}

void World::DontDestroyOnLoad(Node* node) {
    while (node != nullptr && node->Parent() != nullptr) {
        node = node->Parent();
    }
    for (auto& r : mRoots) {
        if (r.node.get() == node) {
            // An empty scene name marks a persistent root: UnloadScene never matches it.
            r.scene.clear();
        }
    }
}

void World::UnloadScene(const std::string& scene) {
    for (auto& r : mRoots) {
        if (!scene.empty() && r.scene == scene) {
            // Roots are only queued here, so mRoots doesn't change under the loop.
            QueueDestroy(r.node.get());
        }
    }
}

Node* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // For "A/B/C" the head is "A" and "B/C" goes to the node's own Find. Without a slash the head
    // is the whole path. If several roots share the name, the next one is tried when the first
    // lacks the rest.
    std::string_view head = path.substr(0, slash);
    for (const auto& r : mRoots) {
        if (r.node->Name() == head && !r.node->IsDestroyed()) {
            if (slash == std::string_view::npos) {
                return r.node.get();
            }
            if (Node* n = r.node->Find(path.substr(slash + 1))) {
                return n;
            }
        }
    }
    return nullptr;
}

void World::Register(Behaviour* b) {
    if (b->mRegistered) {
        return;
    }
    b->mRegistered = true;
    mBehaviours.push_back(b);
}

// The slot is nulled, not erased, because this can run from a callback inside UpdateBehaviours,
// where erasing would shift the entries behind it and make the loop skip one.
void World::Unregister(Behaviour* b) {
    if (!b->mRegistered) {
        return;
    }
    b->mRegistered = false;
    auto it = std::find(mBehaviours.begin(), mBehaviours.end(), b);
    if (it != mBehaviours.end()) {
        *it = nullptr;
    }
}

size_t World::BehaviourCount() const {
    return static_cast<size_t>(std::count_if(mBehaviours.begin(), mBehaviours.end(),
                                             [](auto* b) { return b != nullptr; }));
}

namespace {

void CollectBehaviours(Node* node, std::vector<Behaviour*>& out) {
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(node->ComponentAt(i))) {
            out.push_back(b);
        }
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        CollectBehaviours(node->Child(i), out);
    }
}

}  // namespace

void World::NotifyAttached(Node* node) {
    // Register and wake the whole subtree; OnEnable for the active parts.
    std::vector<Behaviour*> list;
    CollectBehaviours(node, list);
    for (Behaviour* b : list) {
        Register(b);
    }
    // The passes are separate so that OnAttach has run throughout the subtree before the first
    // Awake, and the Awakes before the first OnEnable. Inactive nodes get OnAttach only; their
    // Awake comes later through NotifyActivated.
    std::vector<Node*> nodes{node};
    node->Descendants(nodes);
    for (Node* n : nodes) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            n->ComponentAt(i)->OnAttach();
        }
    }
    for (Node* n : nodes) {
        if (!n->ActiveInHierarchy()) {
            continue;
        }
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && !b->mAwoken) {
                // Set before the call, so an Awake that causes another activation isn't entered
                // twice.
                b->mAwoken = true;
                b->Awake();
            }
        }
    }
    for (Node* n : nodes) {
        if (!n->ActiveInHierarchy()) {
            continue;
        }
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (c->Enabled()) {
                c->OnEnable();
            }
        }
    }
}

void World::NotifyDetached(Node* node) {
    LeaveWorld(node, false);
}

// The subtree leaves the world: OnDisable where it was live, OnDestroy too when it is being
// deleted (for behaviours that were woken), and its behaviours leave the frame list.
void World::LeaveWorld(Node* node, bool destroying) {
    std::vector<Node*> nodes{node};
    node->Descendants(nodes);
    for (Node* n : nodes) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (n->ActiveInHierarchy() && c->Enabled()) {
                c->OnDisable();
            }
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (destroying && b->mAwoken) {  // OnDestroy pairs with Awake
                    b->OnDestroy();
                }
                Unregister(b);
            }
        }
    }
    // Cleared last: during the callbacks above the nodes still count as being in the world.
    node->SetInWorld(false);
}

// Looks at this node's own components, not at its children. The mAwoken flag keeps later
// activations from waking a behaviour again.
void World::NotifyActivated(Node* node) {
    // Awake for behaviours of a node that becomes active for the first time.
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(node->ComponentAt(i)); b != nullptr && !b->mAwoken) {
            b->mAwoken = true;
            b->Awake();
        }
    }
}

void World::UpdateBehaviours() {
    // Fixed up front: behaviours registered during this pass wait for the next frame. Indexing
    // also survives a push_back that reallocates the list.
    size_t count = mBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b != nullptr && !b->mStarted && b->IsActiveAndEnabled() &&
            !b->GetNode()->IsDestroyed()) {
            b->mStarted = true;
            b->Start();
        }
    }
    // A second loop, so the pending Starts are done before the first Update. The state is checked
    // again because a Start may have disabled or destroyed something.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b != nullptr && b->mStarted && b->IsActiveAndEnabled() &&
            !b->GetNode()->IsDestroyed()) {
            b->Update();
        }
    }
    // Compact the removed slots now and then.
    if (mBehaviours.size() > 64 && BehaviourCount() * 2 < mBehaviours.size()) {
        // Done after the loops because it shifts indexes. With 100 slots, 49 live ones trigger it
        // and 50 don't.
        mBehaviours.erase(std::remove(mBehaviours.begin(), mBehaviours.end(), nullptr),
                          mBehaviours.end());
    }
}

void World::BroadcastPause(bool pause) {
    size_t count = mBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        // Unlike the update pass, this also reaches behaviours that are inactive, disabled or not
        // yet started.
        if (b != nullptr && b->GetNode() != nullptr && !b->GetNode()->IsDestroyed()) {
            b->OnApplicationPause(pause);
        }
    }
}

void World::QueueDestroy(Node* node) {
    // A node already marked, by itself or through an ancestor, isn't queued again. A child queued
    // before its parent does leave both in the queue, which ProcessDestroyQueue sorts out.
    if (node->mDestroyPending) {
        return;
    }
    node->mDestroyPending = true;
    std::vector<Node*> sub;
    node->Descendants(sub);
    for (Node* n : sub) {
        n->mDestroyPending = true;
    }
    mDestroyQueue.push_back(node);
}

void World::DestroyNow(Node* node) {
    // Callbacks run first, while the node is still linked to its parent and can reach its
    // surroundings.
    LeaveWorld(node, true);
    if (node->Parent() != nullptr) {
        node->Parent()->TakeChild(node);  // deleted here
        return;
    }
    for (auto it = mRoots.begin(); it != mRoots.end(); ++it) {
        if (it->node.get() == node) {
            // The local owner delays deletion until the return, when the root lists no longer
            // mention the node.
            std::unique_ptr<Node> owned = std::move(it->node);
            mRoots.erase(it);
            RebuildOrder();
            return;
        }
    }
}

void World::ProcessDestroyQueue() {
    // Callbacks may queue more nodes, so the queue is swapped out and the loop repeats until
    // nothing is left.
    while (!mDestroyQueue.empty()) {
        std::vector<Node*> queue;
        queue.swap(mDestroyQueue);
        // Keep only the tops: a node inside another queued subtree goes with it.
        std::vector<Node*> tops;
        for (Node* n : queue) {
            bool inside = false;
            // With A, its child B and an unrelated C queued, B finds A among its ancestors and
            // only A and C remain. Deleting B separately would use a pointer already freed with A.
            for (Node* p = n->Parent(); p != nullptr && !inside; p = p->Parent()) {
                inside = std::find(queue.begin(), queue.end(), p) != queue.end();
            }
            if (!inside) {
                tops.push_back(n);
            }
        }
        for (Node* n : tops) {
            DestroyNow(n);
        }
    }
}

void World::Reset() {
    for (auto& r : mRoots) {
        QueueDestroy(r.node.get());
    }
    // Runs the normal teardown while the lists are still intact; the clears afterwards drop what
    // remains, null slots included.
    ProcessDestroyQueue();
    mRoots.clear();
    mRootOrder.clear();
    mBehaviours.clear();
    mDestroyQueue.clear();
}

}  // namespace engine
