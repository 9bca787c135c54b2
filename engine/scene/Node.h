#pragma once
// The scene graph node: name, active flag, children in sibling order, a 2D transform
// and a UI rectangle (anchors, pivot, size) as UI toolkits usually have them.
//
// Positions: LocalPosition is relative to the parent's pivot. World space is what the
// canvases map to the screen (a canvas is 1/192 of its local units per world unit).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Node {
  public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- identity and hierarchy
    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    bool ActiveSelf() const { return mActive; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    Node* Parent() const { return mParent; }
    // Moves this node (with its ownership) under `parent`, as its last child.
    // With worldPositionStays the world position is kept, else the local values.
    void SetParent(Node* parent, bool worldPositionStays = false);
    size_t ChildCount() const { return mChildren.size(); }
    Node* Child(size_t i) const { return mChildren[i].get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Takes ownership of `child` and appends it.
    Node* AddChild(std::unique_ptr<Node> child);
    // Creates an empty child.
    Node* CreateChild(std::string name);
    // Detaches the child and hands over its ownership; the child's tree leaves the world.
    std::unique_ptr<Node> DetachChild(Node* child);

    // "a/b/c": direct child a, its child b, its child c (first match by name); none if missing.
    Node* Find(std::string_view path) const;
    // Depth-first list of descendants (not this node) in hierarchy order.
    void Descendants(std::vector<Node*>& out) const;

    // ---- transform
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 LocalScale() const { return mLocalScale; }
    void SetLocalScale(Vec3 s) { mLocalScale = s; }
    // Rotation about the viewing axis, degrees, counter-clockwise.
    float LocalRotation() const { return mRotation; }
    void SetLocalRotation(float degrees) { mRotation = degrees; }

    Vec3 Position() const;  // world
    void SetPosition(Vec3 world);

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;

    // ---- rectangle (UI layout)
    Vec2 Size() const;        // the rectangle's size in local units
    void SetSize(Vec2 size);  // keeps the anchors, changes the size delta
    Vec2 Pivot() const { return mPivot; }
    void SetPivot(Vec2 p) { mPivot = p; }
    Vec2 AnchorMin() const { return mAnchorMin; }
    Vec2 AnchorMax() const { return mAnchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 AnchoredPosition() const { return mAnchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { mAnchoredPosition = p; }
    Vec2 SizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(Vec2 s) { mSizeDelta = s; }

    // ---- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& ch : mChildren) {
            if (T* t = ch->GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        if (T* t = GetComponent<T>()) {
            out.push_back(t);
        }
        for (const auto& ch : mChildren) {
            ch->GetComponentsInChildren(out);
        }
    }
    // Removes and deletes a component of this node at once.
    void RemoveComponent(Component* c);
    size_t ComponentCount() const { return mComponents.size(); }
    Component* ComponentAt(size_t i) const { return mComponents[i].get(); }

    // A deep copy of this subtree, components included, not attached anywhere.
    std::unique_ptr<Node> CloneTree() const;

    // ---- life
    bool InWorld() const { return mInWorld; }
    bool IsDestroyed() const { return mDestroyPending; }
    // Expires when the node is deleted; tweens and jobs bound to the node watch it.
    std::weak_ptr<void> AliveToken() const { return mAlive; }

    // Removes the node at the end of the frame (at once when it is not in the world). A free
    // root (no parent, not in the world) belongs to whoever holds it: it is left alone and
    // the mistake is logged, since deleting it here would free it twice.
    static void Destroy(Node* node);

  private:
    friend class World;
    void RecomputeActive(bool parentActive);
    void SetInWorld(bool inWorld);
    // Ownership only (reparenting and destruction do their own notices).
    std::unique_ptr<Node> TakeChild(Node* child);
    Vec2 AnchorReference() const;
    Vec2 ParentSize() const;

    std::string mName;
    bool mActive = true;
    bool mActiveInHierarchy = true;
    bool mInWorld = false;
    bool mDestroyPending = false;
    Node* mParent = nullptr;
    std::vector<std::unique_ptr<Node>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;

    float mZ = 0.0f;
    Vec3 mLocalScale{1.0f, 1.0f, 1.0f};
    float mRotation = 0.0f;
    Vec2 mAnchorMin{0.5f, 0.5f};
    Vec2 mAnchorMax{0.5f, 0.5f};
    Vec2 mAnchoredPosition{};
    Vec2 mSizeDelta{100.0f, 100.0f};
    Vec2 mPivot{0.5f, 0.5f};

    std::shared_ptr<int> mAlive;
};

}  // namespace engine
