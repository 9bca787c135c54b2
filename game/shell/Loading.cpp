/*
 * Builds the loading screen from a template and keeps it up until loading is done. Start fills in
 * the text, finds the rainbow material and launches the second bundle phase as a job; Update then
 * polls that phase's end flag. mIfTimer gates Update, so nothing moves before Start or after the
 * hand-over to CreateGame.
 */
#include "Loading.h"

#include <vector>

#include "assets/AssetBundleManager.h"
#include "assets/LocalLanguage.h"
#include "engine/base/Time.h"
#include "engine/jobs/Job.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/TemplateReader.h"
#include "engine/tween/Tween.h"
#include "shell/GameFacade.h"

void Loading::Start() {
    GameFacade* facade = GameFacade::GetInstance();
    auto tpl = facade->LoadAsset<engine::Template>("Loading");
    mTransform = engine::Instantiate(tpl.get(), GetNode());
    if (mTransform != nullptr) {
        if (engine::Node* textNode = mTransform->Find("Text")) {
            std::vector<engine::Text*> texts;
            textNode->GetComponentsInChildren(texts);
            for (engine::Text* t : texts) {
                t->text = LocalLanguage::GetStringById(19);
            }
        }
        if (engine::Node* rainbow = mTransform->Find("Rainbow/Rainbow1")) {
            if (auto* mr = rainbow->GetComponent<engine::MeshRenderer>()) {
                mRainbow = mr->GetMaterial();
            }
        }
    }
    mIfTimer = true;
    // Started even if the template was not found: Update needs the end flag to create the game.
    engine::Jobs::Start(GetNode(), AssetBundleManager::GetInstance().AfterLoading());
    StartDots();
    mTimer = 5.0f;
}

void Loading::StartDots() {
    if (mTransform == nullptr) {
        return;
    }
    engine::Node* holder = mTransform->Find("Loading");
    if (holder == nullptr) {
        return;
    }
    std::vector<engine::Node*> all;
    holder->Descendants(all);
    // The loop below indexes the first three descendants, so fewer would read past the end.
    if (all.size() < 3) {
        return;
    }
    // One 1.2 s cycle: each dot goes up 30 units in 0.2 s and back in 0.2 s, in turn.
    engine::Tween seq = engine::tween::Sequence();
    for (int i = 0; i < 3; ++i) {
        engine::Node* dot = all[static_cast<size_t>(i)];
        float y = dot->LocalPosition().y;
        seq.Append(engine::tween::LocalMoveY(dot, y + 30.0f, 0.2f));
        seq.Append(engine::tween::LocalMoveY(dot, y, 0.2f));
    }
    // Four cycles of 1.2 s last 4.8 s, just inside the 5 s minimum; if loading takes longer, the
    // dots rest.
    seq.SetLoops(4).SetLink(holder);
}

void Loading::Update() {
    if (!mIfTimer) {
        return;
    }
    // The rainbow: offset x from -1 toward 0 by 0.015 a frame, then a 0.5 s pause at -1.
    if (mRainbow != nullptr) {
        if (mRainbowPause > 0.0f) {
            mRainbowPause -= engine::Time::DeltaTime();
        } else {
            mRainbow->SetTextureOffset("_MainTex", {mRainbowX, 0.0f});
            mRainbowX += 0.015f;
            // About 67 steps of 0.015 cover the range. The last offset written is near -0.01 and
            // stays on the material through the pause; -1 is written once the pause is over.
            if (mRainbowX >= 0.0f) {
                mRainbowX = -1.0f;
                mRainbowPause = 0.5f;
            }
        }
    }
    if (mTimer >= 0.0f) {
        mTimer -= engine::Time::DeltaTime();
    } else if (AssetBundleManager::IsAfterLoadingEnd) {
        // Cleared first so that a further Update cannot create the game twice.
        mIfTimer = false;
        GameFacade::GetInstance()->CreateGame();
        engine::Node::Destroy(GetNode());
    }
}
