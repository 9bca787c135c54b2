/*
 * Shows the daily leaderboard with the player's own row beneath it. CreateObject looks the parts
 * up and keeps pointers to them, and BeforeShow fills the player's row and refreshes the list on
 * each show. The player's rank and name come from MySdkTool, the score from DailyDate, so the two
 * can disagree for a while.
 */
#include "DailyRankUI.h"

#include <string>

#include "core/ILayers.h"
#include "daily/DailyDate.h"
#include "daily/DailyText.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "services/MySdkTool.h"

namespace {
constexpr int kTitleText = 74;
}

void DailyRankUI::CreateObject() {
    if (!CreateRoot("DailyRankUI")) {
        return;
    }
    mMyRankIndex = NeedComponent<engine::Text>("Bg/myRank/index");
    mMyRankName = NeedComponent<engine::Text>("Bg/myRank/name");
    mMyRankScore = NeedComponent<engine::Text>("Bg/myRank/score");
    mMyRankMedal = NeedComponent<engine::Image>("Bg/myRank/medal");
    mList = NeedComponent<ScrollMain>("Bg/Scroll View");
    // Looked up only as a required part; RefreshLocalLanguage sets this text by its path.
    NeedComponent<engine::Text>("Bg/Text");
    WireButton("CloseBtn", [this] { Close(); });
    mActionTransforms.push_back(Need("Bg"));
    mActionTransforms.push_back(Need("CloseBtn"));
    if (FinishCreate()) {
        RefreshLocalLanguage();
    }
}

void DailyRankUI::RefreshLocalLanguage() {
    SetText("Bg/Text", daily_text::Get(kTitleText));
}

// Relies on the pointers stored by CreateObject and uses them without checking.
void DailyRankUI::BeforeShow() {
    IUiBase::BeforeShow();
    const GameCenterDate& me = MySdkTool::GetMyGameCenterDate();
    // A negative rank means there is no place to show. The index is then hidden rather than
    // emptied, and the number is written only for 0 and up.
    mMyRankIndex->GetNode()->SetActive(me.Rank() >= 0);
    if (me.Rank() >= 0) {
        mMyRankIndex->text = std::to_string(me.Rank());
    }
    ScrollMain::FitName(me.Name(), mMyRankName->text);
    // The score counted here, not the leaderboard's (which may lag behind).
    DailyDate* dd = mUiManager->dailyDate();
    // Without a DailyDate the score reads 0.
    mMyRankScore->text = std::to_string(dd != nullptr ? dd->GetAllCompleteCount() : 0);
    ScrollMain::ShowMedal(mMyRankMedal, me.Rank(), mMedals);
    // The leaderboard may have answered since the last show.
    mList->RefreshRows();
}

void DailyRankUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

// A press counts only while mCanClick is set.
void DailyRankUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}
