#pragma once
// Components attach behaviour or drawable data to a node. Behaviours get the
// frame callbacks; plain components are data the renderer and input read.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

class Component {
  public:
    virtual ~Component() = default;
    Node* GetNode() const { return mNode; }
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);

    // Reads the component's fields from a template; unknown members are ignored.
    virtual void Load(const nlohmann::json& data);
    // A copy for a new instance of a template (not attached to any node).
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Called when the owning node becomes active in the hierarchy / stops being so.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Called once the component's node tree has been added to the world.
    virtual void OnAttach() {}

    // Cheap type marks for the per-frame walks (raycasts), which avoid dynamic_cast.
    enum KindFlag : uint8_t { kKindGraphic = 1, kKindCanvasGroup = 2, kKindClip = 4 };
    uint8_t KindFlags() const { return mKindFlags; }

  protected:
    Component() = default;
    Component(const Component& other) : mKindFlags(other.mKindFlags), mEnabled(other.mEnabled) {}
    uint8_t mKindFlags = 0;
    Component& operator=(const Component&) = delete;

  private:
    friend class Node;
    Node* mNode = nullptr;
    bool mEnabled = true;
};

// Adds Clone() through the copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

  protected:
    using Base::Base;
};

// A component with the frame callbacks. The world calls Awake when its node tree joins
// the world, Start before its first Update, Update every frame while active and enabled.
class Behaviour : public Component {
  public:
    ~Behaviour() override;
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void OnDestroy() {}

    bool IsActiveAndEnabled() const;

  protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

  private:
    friend class World;
    bool mAwoken = false;
    bool mStarted = false;
    bool mRegistered = false;
};

template <class Derived>
using BehaviourOf = ComponentOf<Derived, Behaviour>;

}  // namespace engine
