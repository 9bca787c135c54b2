/*
 * Builds a sheet of six task rows for one day and starts the chosen task as a daily game.
 * ShowLayer stores the day, BeforeShow redraws the rows from DailyDate, and a press goes to
 * BtnEvent, which turns the row's node back into a task number and hands it to StartTask.
 * CreateObject gathers the rows in task order, so position i in mListAsset is task i + 1 in every
 * method here. StartTask passes the target on through RuntimeParam before it changes the game
 * state.
 */
#include "DailyPlayUI.h"

#include <string>

#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "daily/DailyDate.h"
#include "daily/DailyText.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "services/SDKManager.h"
#include "util/CommUtils.h"

namespace {
constexpr int kPlayText = 21;
constexpr int kDoneText = 92;
constexpr int kMakeText = 93;
constexpr int kTaskText = 94;
constexpr int kRewardText = 95;
constexpr int kHintText = 110;
constexpr engine::Color kPlayLip = engine::Color::FromBytes(0x26, 0x8C, 0x40, 0xFF);
constexpr engine::Color kDoneLip = engine::Color::FromBytes(0x6A, 0x70, 0xA0, 0xFF);
constexpr engine::Color kGreyLip = engine::Color::FromBytes(0x78, 0x7E, 0x94, 0xFF);
}  // namespace

void DailyPlayUI::CreateObject() {
    if (!CreateRoot("DailyPlayUI")) {
        return;
    }
    WireButton("CloseBtn", [this] { Close(); });
    for (const char* p : {"Bg", "title", "CloseBtn"}) {
        mActionTransforms.push_back(Need(p));
    }
    // Emptied first so that building the sheet again cannot leave rows of an earlier build in
    // front and shift the task numbers.
    mListAsset.clear();
    for (int t = 1; t <= kTasks; ++t) {
        const std::string path = "Bg/ScrollView/Viewport/Content/task" + std::to_string(t);
        engine::Node* row = Need(path);
        DailyPlayAsset parts;
        parts.itemImg = NeedComponent<engine::Image>(path + "/itemImg");
        parts.getNum = NeedComponent<engine::Text>(path + "/middleTxt2");
        parts.btnImg = NeedComponent<engine::Image>(path + "/right");
        parts.btnTxt = NeedComponent<engine::Text>(path + "/right/btnTxt");
        // The results of this lookup and the next are not kept: RefreshLocalLanguage reaches both
        // texts by path. Asking for them here makes them part of the sheet's required pieces.
        NeedComponent<engine::Text>(path + "/middleTxt1");
        NeedComponent<engine::Text>(path + "/right/rewardtxt");
        // The row's node is captured by value, because BtnEvent identifies the task by comparing
        // it with the nodes in mListAsset.
        WireButton(path, [this, row] { BtnEvent(row); });
        mListAsset.emplace_back(row, parts);
    }
    NeedComponent<engine::Text>("title");
    NeedComponent<engine::Text>("Bg/ScrollView/Viewport/Content/Text");
    if (FinishCreate()) {
        RefreshLocalLanguage();
    } else {
        // Without its rows the sheet has nothing to refresh or to match a press against, so a
        // half-built list is not kept.
        mListAsset.clear();
    }
}

void DailyPlayUI::RefreshLocalLanguage() {
    for (int t = 1; t <= kTasks; ++t) {
        const std::string path = "Bg/ScrollView/Viewport/Content/task" + std::to_string(t);
        SetText(path + "/middleTxt1",
                daily_text::Format("{0} {1}", {daily_text::Get(kTaskText), std::to_string(t)}));
        SetText(path + "/right/rewardtxt",
                daily_text::Format("{0} 1", {daily_text::Get(kRewardText)}));
    }
    SetText("title", daily_text::Get(kPlayText));
    SetText("Bg/ScrollView/Viewport/Content/Text", daily_text::Get(kHintText));
}

// The day goes in before the base class shows the layer, since the refresh in BeforeShow reads
// these three fields.
void DailyPlayUI::ShowLayer(int year, int month, int day) {
    mYear = year;
    mMonth = month;
    mDay = day;
    IUiBase::ShowLayer();
}

void DailyPlayUI::BeforeShow() {
    IUiBase::BeforeShow();
    RefreshShow();
}

void DailyPlayUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

// Asks DailyDate for each row's target and state every time, so a task finished since the last
// show turns to done. Does nothing without a DailyDate or before the sheet is built.
void DailyPlayUI::RefreshShow() {
    DailyDate* dd = mUiManager->dailyDate();
    if (dd == nullptr || !IsCreateObject()) {
        return;
    }
    for (size_t i = 0; i < mListAsset.size(); ++i) {
        const int t = static_cast<int>(i) + 1;
        const DailyPlayAsset& a = mListAsset[i].second;
        int number = 0;
        int count = 0;
        dd->GetDailyNumCount(mYear, mMonth, mDay, t, number, count);
        const bool done = dd->IsDailyCompleteIndex(mYear, mMonth, mDay, t);
        const bool playable = IsPlayable(number, count);
        // Done wins over playable, which wins over grey. A task at 0 x 0 that is not done gets the
        // grey button but still carries the play label.
        a.btnImg->SetSpriteByName(done ? "btn_done" : playable ? "playgreen" : "img_button_grey");
        a.btnTxt->text = daily_text::Get(done ? kDoneText : kPlayText);
        // The label follows its button: outlined green to play, quiet on a done task's pale
        // face, outlined grey for a task that cannot be played.
        a.btnTxt->color = done ? kDoneLip : engine::Color{1, 1, 1, 1};
        a.btnTxt->outlineColor = done ? engine::Color{0, 0, 0, 0} : playable ? kPlayLip : kGreyLip;
        a.getNum->text = daily_text::Format(
            "{0} {1} x {2}",
            {daily_text::Get(kMakeText), std::to_string(number), std::to_string(count)});
        // A number without a piece sprite (a damaged file) shows no picture rather than a
        // white square.
        auto sprite = seams::Assets().LoadAsset<engine::Sprite>("Block_" + std::to_string(number));
        a.itemImg->SetSprite(sprite);
        a.itemImg->GetNode()->SetActive(sprite != nullptr);
    }
}

void DailyPlayUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}

// Ignores a node that is not one of the rows, a task already done, and a task without a target.
// The target is checked here because StartTask takes whatever numbers it reads.
void DailyPlayUI::BtnEvent(engine::Node* row) {
    if (!mCanClick) {
        return;
    }
    for (size_t i = 0; i < mListAsset.size(); ++i) {
        if (mListAsset[i].first != row) {
            continue;
        }
        const int t = static_cast<int>(i) + 1;
        DailyDate* dd = mUiManager->dailyDate();
        if (dd == nullptr || dd->IsDailyCompleteIndex(mYear, mMonth, mDay, t)) {
            return;
        }
        int number = 0;
        int count = 0;
        dd->GetDailyNumCount(mYear, mMonth, mDay, t, number, count);
        if (!IsPlayable(number, count)) {
            // The numbers go to the log because nothing on the screen changes when such a row is
            // pressed.
            engine::Log::Info("DailyPlayUI: task " + std::to_string(t) + " of " +
                              std::to_string(DailyDate::DayKey(mYear, mMonth, mDay)) +
                              " has no target (" + std::to_string(number) + " x " +
                              std::to_string(count) + ") and cannot be played");
            return;
        }
        StartTask(t);
        return;
    }
}

// Expects a task that BtnEvent has already accepted; it checks neither completion nor the target
// itself. The target and game type are stored first, then the old screens go, then the state
// changes, so the target is in place by the time Replay is set.
void DailyPlayUI::StartTask(int task) {
    DailyDate* dd = mUiManager->dailyDate();
    if (dd == nullptr) {
        return;
    }
    // 1. The task.
    int number = 0;
    int count = 0;
    dd->GetDailyNumCount(mYear, mMonth, mDay, task, number, count);
    RuntimeParam::dailyTargetIndex = task;
    RuntimeParam::dailyTargetNumber = number;
    RuntimeParam::dailyTargetCount = count;
    RuntimeParam::NowGameType = GameType::DailyChallenge;
    // 2. The screens it leaves.
    HideLayer();
    // Each screen is asked first, as only those showing need hiding; the sheet itself was hidden
    // just above.
    for (UIType t : {UIType::DailyChallengeUI, UIType::HomeUI, UIType::OverUI}) {
        if (mUiManager->IsLayerShow(t)) {
            mUiManager->HideLayer(t);
        }
    }
    // 3. A daily game on its harder board.
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // Set before the state changes to Replay, so that the new game does not begin with the
    // previous difficulty.
    rp.NowDifficult = 1;
    seams::Flow().SetState(GameStateType::Replay);
    // 4.
    SDKManager::SendTGAEvent("gga_daily_gametime");
    // 5. The start-up interstitial (the flag stays set: every daily start asks again).
    if (seams::Shell().IsFirstFetchOpenAd() && seams::Ads().IsFetchBigAd(AdType::Open)) {
        mUiManager->ShowLayer(UIType::SoftPauseUI);
        seams::Ads().ShowBigAd(AdType::Open);
    }
    // 6. The run of days with a daily start (UTC days). A clock moved back (a negative
    // difference) leaves the run as it is.
    const int32_t today = engine::Clock::UtcNow().DayKey();
    const int32_t last = rp.LastDailyChallengeDay();
    // A last day of 0 means no daily start has been recorded, so there is no date to subtract.
    // Starts on three days in a row take the run from 0 to 1, 2 and 3; a second start on the same
    // day gives a difference of 0 and does not count again.
    const int diff = last == 0 ? 0 : CommUtils::DateDiff(last, today);
    if (last == 0 || diff == 1) {
        rp.SetContinuousDailyChallengeDay(record::Incremented(rp.ContinuousDailyChallengeDay()));
    } else if (diff > 1) {
        rp.SetContinuousDailyChallengeDay(0);
    }
    // Stored after the difference is taken; written earlier, it would make every difference 0.
    rp.SetLastDailyChallengeDay(today);
    // 7.
    rp.SetDailyStartCount(record::Incremented(rp.DailyStartCount()));
}
