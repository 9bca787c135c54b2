/*
 * Holds the current scene state and forwards frame updates and pause events to it. A switch ends
 * the old state at once, while the new one starts either immediately or in the Update that first
 * finds its scene loaded. Until then the new state gets no StateUpdate.
 */
#include "SceneStateController.h"

#include "shell/StartSceneState.h"

void ISceneState::SetState(std::unique_ptr<ISceneState> state) {
    mController->SetState(std::move(state), true);
}

SceneStateController::SceneStateController() {
    SetState(std::make_unique<StartSceneState>(this), false);
}

SceneStateController::~SceneStateController() = default;

void SceneStateController::Init() {
    IManager::Init();
    mIsInit = true;
}

// The new state must not be null, as both branches below use it.
void SceneStateController::SetState(std::unique_ptr<ISceneState> state, bool isLoadScene) {
    if (mState) {
        mState->StateEnd();
    }
    // A state may replace itself from its own update: keep it alive until we return.
    mEnded = std::move(mState);
    mState = std::move(state);
    if (isLoadScene) {
        mAo = engine::SceneManager::LoadSceneAsync(mState->SceneName());
        mIsRunStart = false;
    } else {
        mState->StateStart();
        mIsRunStart = true;
    }
}

void SceneStateController::Update() {
    mEnded.reset();
    if (mAo && !mAo->IsDone()) {
        return;
    }
    // mAo stays set after the load, so mIsRunStart is what limits StateStart to one run per
    // switch.
    if (!mIsRunStart && mAo && mAo->IsDone()) {
        mState->StateStart();
        mIsRunStart = true;
    }
    if (mState) {
        mState->StateUpdate();
    }
}

void SceneStateController::OnApplicationPause(bool pause) {
    if (mState) {
        mState->OnApplicationPause(pause);
    }
}
