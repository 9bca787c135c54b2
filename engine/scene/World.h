#pragma once
// Owns every root node of the running game, tracks the behaviours for the frame
// callbacks and removes destroyed nodes at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Behaviour;

class World {
  public:
    static World& Get();

    // Adds a root that belongs to the scene `scene` (empty: no scene, kept until Reset).
    Node* AddRoot(std::unique_ptr<Node> root, std::string scene);
    Node* CreateRoot(std::string name, std::string scene = {});
    // Hands over a root's ownership (none when `node` is not a root); the tree leaves the
    // world (its behaviours are disabled and stop getting frame callbacks).
    std::unique_ptr<Node> ReleaseRoot(Node* node);
    // Roots in the order they were added.
    const std::vector<Node*>& Roots() const { return mRootOrder; }
    // The scene a root belongs to ("" for persistent roots).
    std::string SceneOf(const Node* root) const;
    // Keeps the root of `node` alive across scene loads.
    void DontDestroyOnLoad(Node* node);
    // Destroys every root of the scene.
    void UnloadScene(const std::string& scene);

    // "Root/child/child"; none when missing or inactive-agnostic lookup fails.
    Node* Find(std::string_view path) const;

    // Frame passes (called by the application's frame function).
    void UpdateBehaviours();
    void BroadcastPause(bool pause);
    void ProcessDestroyQueue();

    // Deletes everything (tests build a fresh world for every case).
    void Reset();

    // Called by nodes.
    void QueueDestroy(Node* node);
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void NotifyActivated(Node* node);
    void NotifyAttached(Node* node);
    // The subtree leaves the world without being destroyed.
    void NotifyDetached(Node* node);

    size_t BehaviourCount() const;

  private:
    friend class Node;
    World() = default;
    ~World();
    struct RootEntry {
        std::unique_ptr<Node> node;
        std::string scene;
    };
    void RebuildOrder();
    void DestroyNow(Node* node);
    void LeaveWorld(Node* node, bool destroying);
    // Ownership only, the tree stays in the world (reparenting).
    std::unique_ptr<Node> TakeRoot(Node* node);

    std::vector<RootEntry> mRoots;
    std::vector<Node*> mRootOrder;
    std::vector<Behaviour*> mBehaviours;  // creation order; nullptr for removed slots
    std::vector<Node*> mDestroyQueue;
};

}  // namespace engine
