#pragma once
// The scene-state machine of start-up: the start scene with its logos, then the game
// scene with the loading screen. The first manager of the facade's table.
#include <memory>
#include <string>

#include "core/IManager.h"
#include "engine/app/SceneManager.h"

class SceneStateController;

class ISceneState {
  public:
    ISceneState(std::string sceneName, SceneStateController* controller)
        : mSceneName(std::move(sceneName)), mController(controller) {}
    virtual ~ISceneState() = default;
    virtual void StateStart() {}
    virtual void StateUpdate() {}
    virtual void StateEnd() {}
    virtual void OnApplicationPause(bool /*pause*/) {}
    const std::string& SceneName() const { return mSceneName; }
    void SetState(std::unique_ptr<ISceneState> state);

  protected:
    std::string mSceneName;
    SceneStateController* mController;
};

class SceneStateController : public IManager {
  public:
    // Enters the start scene state at once (the first logo starts).
    SceneStateController();
    ~SceneStateController() override;
    void Init() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    // With isLoadScene, the state's scene is loaded first and its start runs once loaded.
    void SetState(std::unique_ptr<ISceneState> state, bool isLoadScene);
    ISceneState* GetState() const { return mState.get(); }

  private:
    std::unique_ptr<ISceneState> mState;
    std::unique_ptr<ISceneState> mEnded;  // kept until the frame is over
    std::shared_ptr<engine::SceneLoad> mAo;
    bool mIsRunStart = false;
};
