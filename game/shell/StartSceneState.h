#pragma once
// Scene "Start": two logos while the text table and the first bundle phase load.
#include "engine/tween/Tween.h"
#include "shell/SceneStateController.h"

namespace engine {
class CanvasGroup;
class Node;
}  // namespace engine

class StartSceneState : public ISceneState {
  public:
    explicit StartSceneState(SceneStateController* controller);
    void StateStart() override;
    void StateUpdate() override;
    void StateEnd() override;
    int Step() const { return mStep; }

  private:
    engine::CanvasGroup* mLogo1 = nullptr;
    engine::CanvasGroup* mLogo2 = nullptr;
    // 0: first logo running; 1: first logo done, second due once the text table is read;
    // 2: second logo running; 3: second logo done, switch due once the first phase ended.
    int mStep = 0;
};

// Scene "Game": creates the loading screen.
class GameSceneState : public ISceneState {
  public:
    explicit GameSceneState(SceneStateController* controller);
    void StateStart() override;
};
