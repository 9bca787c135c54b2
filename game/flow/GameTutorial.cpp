#include "flow/GameTutorial.h"

#include "core/Seams.h"
#include "engine/base/Time.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"

GameTutorial::GameTutorial(std::vector<Item*>* items, engine::Node* gameArea) : mItems(items) {
    if (gameArea != nullptr) {
        mTutorialTxtParent = gameArea->Find("TutorialTxts");
        if (mTutorialTxtParent != nullptr) {
            mMask = mTutorialTxtParent->Find("TutorialMask");
        }
        if (mMask == nullptr) {
            mMask = gameArea->Find("TutorialMask");
        }
    }
    // The mask starts hidden; nothing here binds a tap to it.
    if (mMask != nullptr) {
        mMask->SetActive(false);
    }
}

GameTutorial::~GameTutorial() = default;

std::vector<std::pair<int, int>> GameTutorial::GetTutorialPos() const {
    // Row 0: 2 5 2 _ 6 3; row 1: a 4 above column 5.
    return {{0, 2}, {1, 5}, {2, 2}, {4, 6}, {5, 3}, {11, 4}};
}

std::vector<std::pair<int, int>> GameTutorial::GetTutorialPosByFirstCreateRow() const {
    return {{-6, 1}, {-5, 2}, {-4, 3}, {-3, 4}, {-2, 3}, {-1, 5}};
}

void GameTutorial::StartTutorial() {
    ShowGameMask(0.0f, 0.0f);
    mIsOpenTutorial = true;
    mTutorialIndex = 0;
    mTutorialStep = 0;
}

void GameTutorial::ShowGameMask(float endValue, float time) {
    if (mMask == nullptr) {
        return;
    }
    mMask->SetActive(true);
    auto* group = mMask->GetComponent<engine::CanvasGroup>();
    if (group != nullptr) {
        group->blocksRaycasts = endValue != 0.0f;
        if (time <= 0.0f) {
            group->alpha = endValue;
        } else {
            engine::tween::Fade(group, endValue, time).SetLink(mMask);
        }
    }
}

bool GameTutorial::CanCreateFirstRow() const {
    return !RuntimeParam::GetInstance().TutorialOff() && mTutorialStep == 0;
}

bool GameTutorial::ItemCanSelectByTutorial(Item* /*item*/) const {
    // No lesson restricts the pick: every piece may be picked up.
    return true;
}

void GameTutorial::TutorialItemMoveEnd(Item* /*item*/) {
    // No lesson checks the release: the piece settles where it was let go.
}

void GameTutorial::ShowTutorialTxt() {
    if (!mIsOpenTutorial) {
        return;
    }
    ILayers& ui = seams::Layers();
    if (mTutorialStep == 0) {
        if (RuntimeParam::GetInstance().TutorialOff()) {
            return;
        }
        // The lesson's step event; no lesson text or hint is put up.
        SDKManager::SendTutorialEvent(mTutorialIndex);
        mSendEventStep = mTutorialIndex;
        ui.ProgressHideByTutorial();
    } else if (mTutorialStep == 1) {
        // No first-row explanation waits for a tap: free play follows at once.
    } else {
        SDKManager::SendTutorialEvent(9);
        mSendEventStep = 9;
        mIsOpenTutorial = false;
        ui.ProgressShowByTutorial();
    }
}

void GameTutorial::DeleteTutorialTxt() {
    // No lesson text is ever put up, so none is removed.
}

void GameTutorial::HideTutorialCreateFirstImg() {
    if (mTutorialStep != 1) {
        return;
    }
    // The countdown restarts (no free-play hint is shown to hide).
    mCanShowFirstRow = false;
    mFirstRowDownCount = 5.0f;
}

void GameTutorial::Update() {
    if (mTutorialStep != 1 || mSendEventStep != 8) {
        return;
    }
    if (mCanShowFirstRow) {
        mCanShowFirstRow = false;
        mFirstRowDownCount = 5.0f;
        // The countdown restarts; no free-play hint is shown.
        return;
    }
    mFirstRowDownCount -= engine::Time::DeltaTime();
    if (mFirstRowDownCount <= 0.0f) {
        mCanShowFirstRow = true;
    }
}

void GameTutorial::ResetTutorial() {
    mIsOpenTutorial = false;
    mCanClickMask = false;
}

void GameTutorial::HideTutorialImg() {
    // No hint or marker is ever shown, so none is hidden.
}
