/*
 * Shows one screen in two roles, chosen by the flag given to ShowLayer: a milestone, or the result
 * of a daily game. ShowLayer stores the number and the flag, BeforeShow turns them into texts,
 * visible parts and the two outcome flags, and AfterShow animates what BeforeShow has reset to
 * zero scale. Close then reads the same fields to pick the advert and, for a daily result, to
 * update the win run and lead back to the calendar. The outcome flags therefore have to survive
 * from BeforeShow until Close has finished.
 */
#include "Show20UI.h"

#include <string>

#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "daily/DailyDate.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "services/SDKManager.h"
#include "ui/LayerText.h"

namespace {

constexpr int kWellDoneText = 8;
constexpr int kGameOverText = 17;
constexpr int kShareText = 9;
constexpr int kContinueText = 2;

bool IsDaily() {
    return RuntimeParam::NowGameType == GameType::DailyChallenge;
}

// The medal bar by the day's done tasks: where the fill starts and ends.
struct BarStep {
    float from, to;
};
// Indexed by the number of done tasks. Each row starts where the one before it ended, so with two
// tasks done the fill goes from 0.38 to 0.7.
constexpr BarStep kBarSteps[4] = {{0.0f, 0.0f}, {0.0f, 0.38f}, {0.38f, 0.7f}, {0.7f, 1.0f}};

}  // namespace

void Show20UI::CreateObject() {
    if (!CreateRoot("Show20UI")) {
        return;
    }
    WireButton("Button", [this] { Close(); });
    WireButton("Button (1)", [this] { Share(); });
    // The order is relied on elsewhere: BeforeShow resets the rotation of the first two entries,
    // and AfterShow takes the title from index 0, the piece from 2, the share button from 3 and
    // the close button from 4.
    for (const char* p : {"Text", "Hight", "Image", "Button (1)", "Button"}) {
        mActionTransforms.push_back(Need(p));
    }
    mHight = Need("Hight");
    mShareBtn = Need("Button (1)");
    mItemImg = NeedComponent<engine::Image>("Image");
    mDailyBar = Need("DailyBar");
    mDailyBarImg = NeedComponent<engine::Image>("DailyBar/percenter");
    mDailyMedal1 = Need("DailyBar/Image (1)");
    mDailyMedal2 = Need("DailyBar/Image (3)");
    mDailyMedal3 = Need("DailyBar/Image (4)");
    mTitleTxt = NeedComponent<engine::Text>("Text");
    mShareTxt = NeedComponent<engine::Text>("Button (1)/Text (1)");
    mCloseTxt = NeedComponent<engine::Text>("Button/Text");
    // SetTexts uses the labels without null checks, so it runs only once FinishCreate has returned
    // true.
    if (FinishCreate()) {
        SetTexts(kWellDoneText);
    }
}

void Show20UI::SetTexts(int titleText) {
    mTitleTxt->text = layer_text::Get(titleText);
    mShareTxt->text = layer_text::Get(kShareText);
    mCloseTxt->text = layer_text::Get(kContinueText);
    // The centring follows the text changes, so it works with the words now on the labels.
    layer_text::CentreIconAndLabel(mRoot, "Button (1)/Image", "Button (1)/Text (1)");
    layer_text::CentreIconAndLabel(mRoot, "Button/Image", "Button/Text");
}

void Show20UI::ShowLayer(int num, bool isShow15or20Ad) {
    if (IsDailyResultShown()) {
        // The player has not closed the result yet (it leads back to the calendar).
        engine::Log::Info("Show20UI: " + std::to_string(num) + " not shown over the daily result");
        return;
    }
    // Both fields are set before the base call because BeforeShow reads them. The check above has
    // to come first: IsDailyResultShown depends on the old flag.
    mNumber = num;
    mIsShow15or20Ad = isShow15or20Ad;
    IUiBase::ShowLayer();
}

void Show20UI::BeforeShow() {
    mItemImg->SetSpriteByName("Block_" + std::to_string(mNumber));
    IUiBase::BeforeShow();
    // Animations of the previous show are stopped before the parts are reset; one still running
    // would go on changing the scales set below.
    for (engine::Tween& t : mActions) {
        t.Kill();
    }
    mActions.clear();
    mHightTurn.Kill();
    for (size_t i = 0; i < mActionTransforms.size(); ++i) {
        if (i < 2) {
            mActionTransforms[i]->SetLocalRotation(0.0f);
        }
        mActionTransforms[i]->SetLocalScale(engine::Vec3::Zero());
    }
    // Back to the winning look, because an earlier miss may have left the other title and hidden
    // the glow and the share button.
    SetTexts(kWellDoneText);
    mHight->SetActive(true);
    mShareBtn->SetActive(true);
    mDailyMissed = false;
    mNewDailySuccess = false;
    mDailyBar->SetActive(false);
    if (mIsShow15or20Ad) {
        if (mNumber == 20) {
            SDKManager::SendLevelEventToFB();
        }
        return;
    }
    if (!IsDaily()) {
        return;
    }
    const int target = RuntimeParam::dailyTargetNumber;
    const int count = RuntimeParam::dailyNowCount;
    std::string event;
    // A daily game is missed when fewer pieces were made than asked for: with a target count of 3,
    // a count of 2 is a miss and 3 is a win.
    if (count < RuntimeParam::dailyTargetCount) {
        mDailyMissed = true;
        SetTexts(kGameOverText);
        mHight->SetActive(false);
        mShareBtn->SetActive(false);
        event = "gga_daily_fail";
    } else if (DailyDate* dd = mUiManager->dailyDate()) {
        // Marked once: the same won game can come back (continued in a later run).
        if (!dd->IsDailyCompleteIndex(RuntimeParam::selectYear, RuntimeParam::selectMonth,
                                      RuntimeParam::selectDay, RuntimeParam::dailyTargetIndex)) {
            // The task is marked before the trophy count is read, so the count sent is the one
            // after this win. MedalBar later reads the day's count with this task in it as well.
            dd->SetDayDate(RuntimeParam::selectYear, RuntimeParam::selectMonth,
                           RuntimeParam::selectDay, RuntimeParam::dailyTargetIndex);
            SDKManager::SendTGAUserProperties("cupwon", std::to_string(dd->GetTrophyCount()));
            event = "gga_daily_success";
            mNewDailySuccess = true;
        }
    }
    // The event stays empty for a win that was already marked, so a repeated win sends nothing.
    // The value joins the target number and the count made: target 15 with 2 made gives "15_2".
    if (!event.empty()) {
        SDKManager::SendTGAEvent(
            event, SDKManager::Props{"challenge"},
            SDKManager::Props{std::to_string(target) + "_" + std::to_string(count)});
    }
}

// Brings the parts in one after another: title, glow, piece, then both buttons together. The steps
// add up to 1.4 s before the glow starts to turn. After a miss the glow and the share button are
// inactive, but their steps stay in the sequence, so the close button appears at the same moment.
void Show20UI::AfterShow() {
    IUiBase::AfterShow();
    namespace tw = engine::tween;
    using engine::Ease;
    engine::Node* title = mActionTransforms[0];
    engine::Node* piece = mActionTransforms[2];
    engine::Node* share = mActionTransforms[3];
    engine::Node* close = mActionTransforms[4];
    const unsigned show = ShowNumber();
    engine::Tween seq = tw::Sequence();
    seq.Append(tw::Scale(title, engine::Vec3::One(), 0.4f).SetEase(Ease::OutBack))
        .AppendInterval(0.1f)
        .Append(tw::Scale(mHight, engine::Vec3::One(), 0.2f).SetEase(Ease::OutBack))
        .Append(tw::Scale(piece, engine::Vec3::One(), 0.2f).SetEase(Ease::OutBack))
        .AppendInterval(0.1f)
        .Append(tw::Scale(share, engine::Vec3::One(), 0.2f))
        .Join(tw::Scale(close, engine::Vec3::One(), 0.2f))
        .AppendInterval(0.2f)
        .AppendCallback([this, show] {
            // The callback comes 1.4 s after its show began. If the show number has changed by
            // then, it belongs to an earlier show and must not start a turn.
            if (show != ShowNumber()) {
                return;
            }
            mHightTurn = engine::tween::Rotate(mHight, 180.0f, 8.0f)
                             .SetEase(engine::Ease::Linear)
                             .SetLoops(-1)
                             .SetLink(mHight);
            mActions.push_back(mHightTurn);
        })
        .SetLink(mRoot);
    mActions.push_back(seq);
    MedalBar();
}

// Plays the day's progress for a daily win. Two tasks done: the fill runs from 0.38 to 0.7 between
// 1.0 s and 2.5 s, and the second medal grows to 1.5 from 2.2 s and shrinks back to 1 by 3.2 s.
void Show20UI::MedalBar() {
    if (mIsShow15or20Ad || !IsDaily() || mDailyMissed) {
        return;
    }
    DailyDate* dd = mUiManager->dailyDate();
    const int done = dd != nullptr ? dd->GetDailyCompleteCount(RuntimeParam::selectYear,
                                                               RuntimeParam::selectMonth,
                                                               RuntimeParam::selectDay)
                                   : 0;
    // Keeps the index inside the four rows of kBarSteps. A count of 0, as when there is no
    // DailyDate, still shows the bar, but empty and with no medal moving.
    if (done < 0 || done >= 4) {
        return;
    }
    mDailyBar->SetActive(true);
    for (engine::Node* m : {mDailyMedal1, mDailyMedal2, mDailyMedal3}) {
        m->SetLocalScale(engine::Vec3::One());
    }
    const BarStep step = kBarSteps[done];
    mDailyBarImg->fillAmount = step.from;
    engine::Image* fill = mDailyBarImg;
    namespace tw = engine::tween;
    engine::Tween seq = tw::Sequence();
    seq.AppendInterval(1.0f).Append(tw::Value(step.from, step.to, 1.5f, [fill](float v) {
                                        fill->fillAmount = v;
                                    }).SetEase(engine::Ease::Linear));
    engine::Node* medal = done == 1   ? mDailyMedal1
                          : done == 2 ? mDailyMedal2
                          : done == 3 ? mDailyMedal3
                                      : nullptr;
    if (medal != nullptr) {
        seq.Insert(2.2f, tw::Scale(medal, 1.5f, 0.5f).SetEase(engine::Ease::OutBack))
            .Insert(2.7f, tw::Scale(medal, 1.0f, 0.5f).SetEase(engine::Ease::InBack));
    }
    mActions.push_back(seq.SetLink(mDailyBar));
}

void Show20UI::AfterHide() {
    IUiBase::AfterHide();
    // The turn loops without end, so it is stopped here rather than left running on a hidden
    // screen.
    mHightTurn.Kill();
}

void Show20UI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
    ShowAD();
}

// Runs after the layer is hidden and relies on the fields its last show left behind. A milestone
// only offers an advert, while a daily result also leaves the game.
void Show20UI::ShowAD() {
    IAds& ads = seams::Ads();
    if (mIsShow15or20Ad) {
        const AdType placement =
            mNumber == 15 ? (IsDaily() ? AdType::DailyShow15 : AdType::Show15) : AdType::Show20;
        if (ads.IsFetchBigAd(placement)) {
            // The cover goes up before the advert starts, and only when there is an advert to
            // show.
            mUiManager->ShowLayer(UIType::SoftPauseUI);
            ads.ShowBigAd(placement);
        }
        return;
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    AdType placement = AdType::DailySuccess;
    // A miss ends the run; only a newly marked win extends it. From a run of 4 and a best of 4,
    // such a win makes both 5, and a miss then sets the run to 0 and leaves the best at 5. A win
    // marked before changes neither.
    if (mDailyMissed) {
        rp.SetNowContinuousSuccessCount(0);
        placement = AdType::DailyFail;
    } else if (mNewDailySuccess) {
        const int run = record::Incremented(rp.NowContinuousSuccessCount());
        rp.SetNowContinuousSuccessCount(run);
        if (rp.BestContinuousSuccessCount() < run) {
            rp.SetBestContinuousSuccessCount(run);
        }
    }
    seams::Flow().SetState(GameStateType::Gohome);
    mUiManager->ShowLayer(UIType::DailyChallengeUI);
    mUiManager->ShowDailyPlayUI(RuntimeParam::selectYear, RuntimeParam::selectMonth,
                                RuntimeParam::selectDay);
    // The calendar is opened before the advert, so the way back does not depend on an advert being
    // ready.
    if (ads.IsFetchBigAd(placement)) {
        ads.ShowBigAd(placement);
    }
}

void Show20UI::Share() {
    if (!mCanClick) {
        return;
    }
    SDKManager::ShareByNumber(mNumber);
}
