/*
 * Runs the two logos of the start scene, then hands over to the game scene. Tween callbacks and
 * StateUpdate work together through mStep: the callbacks move it on when a logo is done, and
 * StateUpdate waits for the text table before the second logo and for the first bundle phase
 * before the switch. GameSceneState then asks the facade for the loading screen.
 */
#include "StartSceneState.h"

#include "assets/AssetBundleManager.h"
#include "assets/LocalLanguage.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "services/SDKManager.h"
#include "shell/GameFacade.h"

StartSceneState::StartSceneState(SceneStateController* controller)
    : ISceneState("Start", controller) {}

void StartSceneState::StateStart() {
    engine::Node* logo1 = engine::World::Get().Find("Canvas/logo1");
    engine::Node* logo2 = engine::World::Get().Find("Canvas/logo2");
    mLogo1 = logo1 != nullptr ? logo1->GetComponent<engine::CanvasGroup>() : nullptr;
    mLogo2 = logo2 != nullptr ? logo2->GetComponent<engine::CanvasGroup>() : nullptr;
    if (mLogo2 != nullptr) {
        mLogo2->alpha = 0.0f;
    }
    if (mLogo1 == nullptr) {
        mStep = 1;  // no logo to show: go straight on
        return;
    }
    engine::tween::Scale(logo1, 1.1f, 2.0f).SetLink(logo1);
    // The logo is hidden after 1.2 s, while its 2 s growth is still running.
    engine::tween::Sequence()
        .AppendInterval(1.2f)
        .AppendCallback([this] {
            if (mLogo1 != nullptr) {
                mLogo1->alpha = 0.0f;
            }
            mStep = 1;
        })
        .SetLink(logo1);
}

void StartSceneState::StateUpdate() {
    if (mStep == 1 && LocalLanguage::IsLodingEnd) {
        // Leaving step 1 at once keeps this block from running again next frame.
        mStep = 2;
        SDKManager::StartNotification();
        if (mLogo2 == nullptr) {
            mStep = 3;
        } else {
            engine::Node* node = mLogo2->GetNode();
            node->SetActive(true);
            mLogo2->alpha = 1.0f;
            engine::tween::Scale(node, 1.1f, 2.0f).SetLink(node);
            // The fade starts after 1 s; the switch is due 1.8 s from the start.
            engine::tween::Sequence()
                .AppendInterval(1.0f)
                .Append(engine::tween::Fade(mLogo2, 0.0f, 1.0f))
                .InsertCallback(1.8f, [this] { mStep = 3; })
                .SetLink(node);
        }
    }
    // Not an else: without a second logo, step 3 is set above and the switch can happen in this
    // same update.
    if (mStep == 3 && AssetBundleManager::IsBeforeLoadingEnd) {
        // Step 0 matches neither test, so the switch is requested once. SetState calls StateEnd on
        // this object before it returns.
        mStep = 0;
        SetState(std::make_unique<GameSceneState>(mController));
    }
}

void StartSceneState::StateEnd() {
    for (engine::CanvasGroup* g : {mLogo1, mLogo2}) {
        if (g != nullptr) {
            engine::Node::Destroy(g->GetNode());
        }
    }
    // Cleared because this object outlives its nodes: the controller keeps it until its next
    // Update.
    mLogo1 = nullptr;
    mLogo2 = nullptr;
}

GameSceneState::GameSceneState(SceneStateController* controller)
    : ISceneState("Game", controller) {}

void GameSceneState::StateStart() {
    ISceneState::StateStart();
    GameFacade::GetInstance()->CreateLoading();
}
