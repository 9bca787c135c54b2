#pragma once
// The loading screen: text 19, three bouncing dots and a scrolling rainbow, shown for
// at least 5 s and until the second bundle phase has ended; then the game is created.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Material;
}  // namespace engine

class Loading : public engine::BehaviourOf<Loading> {
  public:
    Loading() = default;
    Loading(const Loading& o) : engine::BehaviourOf<Loading>(o) {}

    void Start() override;
    void Update() override;

    float Timer() const { return mTimer; }
    bool IfTimer() const { return mIfTimer; }

  private:
    void StartDots();

    float mTimer = 0.0f;
    bool mIfTimer = false;
    engine::Node* mTransform = nullptr;
    engine::Material* mRainbow = nullptr;
    float mRainbowX = -1.0f;
    float mRainbowPause = 0.0f;  // seconds of the pause left
};
