#include "board/GameTutorial.h"

#include "board/BoardServices.h"
#include "engine/base/Time.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"
#include "ui/UiManager.h"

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
    // The mask's tap (ClickMask) and the text and hint templates join with the tutorial screens.
    if (mMask != nullptr) {
        mMask->SetActive(false);
    }
}

GameTutorial::~GameTutorial() = default;

std::vector<std::pair<int, int>> GameTutorial::GetTutorialPos() {
    // Row 0: 2 5 2 _ 6 3; row 1: a 4 above column 5.
    return {{0, 2}, {1, 5}, {2, 2}, {4, 6}, {5, 3}, {11, 4}};
}

std::vector<std::pair<int, int>> GameTutorial::GetTutorialPosByFirstCreateRow() {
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
    // The lesson table's pieces come with the tutorial screens; until then every piece.
    return true;
}

void GameTutorial::TutorialItemMoveEnd(Item* /*item*/) {
    // The release checks of the lessons come with the tutorial screens.
}

void GameTutorial::ShowTutorialTxt() {
    if (!mIsOpenTutorial) {
        return;
    }
    UiManager* ui = board::Ui();
    if (mTutorialStep == 0) {
        if (RuntimeParam::GetInstance().TutorialOff()) {
            return;
        }
        // Lesson texts and the lesson hint come with the tutorial screens.
        SDKManager::SendTutorialEvent(mTutorialIndex);
        mSendEventStep = mTutorialIndex;
        if (ui != nullptr) {
            ui->ProgressHideByTutorial();
        }
    } else if (mTutorialStep == 1) {
        // The first-row explanation (text 7, the tap prompt, the masks) comes with the
        // tutorial screens; until then free play follows at once.
    } else {
        SDKManager::SendTutorialEvent(9);
        mSendEventStep = 9;
        mIsOpenTutorial = false;
        if (ui != nullptr) {
            ui->ProgressShowByTutorial();
        }
    }
}

void GameTutorial::DeleteTutorialTxt() {
    // No lesson text is put up yet (the tutorial screens add them).
}

void GameTutorial::HideTutorialCreateFirstImg() {
    if (mTutorialStep != 1) {
        return;
    }
    // The free-play hint itself comes with the tutorial screens.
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
        // The free-play hint (RunAfterCreateRowAction) comes with the tutorial screens.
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
    // No hint or marker is shown yet (the tutorial screens add them).
}
