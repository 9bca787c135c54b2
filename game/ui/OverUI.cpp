/*
 * Closes a finished game: BeforeShow updates the counters, the best score and the texts, and
 * AfterShow picks the entrance. A record plays the trophy timeline first and then lets the
 * screen's parts grow in; any other result goes straight to the parts. Both ways end in
 * OverActionEndEvent, which either runs the daily unlock or enables the buttons and may ask for a
 * rating. The delayed steps carry the show number, so those left from an earlier show do not act
 * on the current one.
 */
#include "OverUI.h"

#include <string>

#include "assets/AudioManager.h"
#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "core/SoundType.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"
#include "record/Saturating.h"
#include "services/SDKManager.h"
#include "ui/LayerText.h"

namespace {

constexpr int kTitleText = 17;
constexpr int kReplayText = 35;
constexpr int kDailyText = 74;
constexpr int kBestText = 0;
constexpr int kScoreText = 1;
// The hole closes from wider than the screen to one round the daily button.
constexpr DailyButtonLayer::UnlockSteps kUnlock{1500.0f, 40.0f, 46.67f, 400.0f, 100.0f, false};

// Without an AudioManager the sound is skipped and the animation goes on.
void Play(SoundType s) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(s);
    }
}

}  // namespace

void OverUI::CreateObject() {
    if (!CreateRoot("OverUI")) {
        return;
    }
    WireButton("DailyChangeBtn", [this] { DailyChallenge(); });
    WireButton("ReplayBtn", [this] { Replay(); });
    WireButton("EmailBtn", [this] { Email(); });
    WireButton("ShareBtn", [this] { Share(); });
    WireButton("RankBtn", [this] { Rank(); });
    mScoreTxt = NeedComponent<engine::Text>("Rect1/Text");
    mBestScoreTxt = NeedComponent<engine::Text>("Rect2/Text");
    m20CountTxt = NeedComponent<engine::Text>("Rect3/Text");
    mJiangbei = Need("Jiangbei/jiangbei");
    mJiangbeiLight = Need("Jiangbei/light");
    mJiangbeiYinying = Need("Jiangbei/jiangbeiYinying");
    mMask = NeedComponent<engine::CanvasGroup>("Mask");
    FindDailyParts();
    // The order matters: PopInThenEnd starts the parts one after another in this order and ends
    // the animation with the last.
    for (const char* p : {"Title", "ReplayBtn", "DailyChangeBtn", "EmailBtn", "RankBtn", "ShareBtn",
                          "Rect1", "Rect2", "Rect3"}) {
        mActionTransforms.push_back(Need(p));
    }
    SetText("Title", layer_text::Get(kTitleText));
    SetText("ReplayBtn/Text", layer_text::Get(kReplayText));
    SetDailyLabel(layer_text::Get(kDailyText));
    SetText("Rect2/BestScore", layer_text::Get(kBestText));
    SetText("Rect1/Label", layer_text::Get(kScoreText));
    layer_text::CentreIconAndLabel(mRoot, "ReplayBtn/Image", "ReplayBtn/Text");
    layer_text::CentreIconAndLabel(mRoot, "Rect2/Image", "Rect2/BestScore");
    FinishCreate();
}

void OverUI::BeforeShow() {
    IUiBase::BeforeShow();
    ForgetEarlierUnlock();
    ShowConfetti(false);
    RuntimeParam& rp = RuntimeParam::GetInstance();
    SDKManager::SendTGAEvent("gga_daygametime");
    SDKManager::AddDayCompleteLevel();
    // Cleared on each show, because the object is reused and may still hold the previous game's
    // result.
    mIsNewRecord = false;
    m20CountTxt->text = std::to_string(RuntimeParam::NowGameType == GameType::DailyChallenge
                                           ? RuntimeParam::dailyNowCount
                                           : rp.Now20Count());
    // Counted before the checks below and in OverActionEndEvent, so this game is included: the
    // first finished game reads 1.
    rp.SetCompleteGameCount(record::Incremented(rp.CompleteGameCount()));
    rp.NowStartAppCompleteGameCount = record::Incremented(rp.NowStartAppCompleteGameCount);
    rp.SetGameTime(record::Incremented(rp.GameTime()));
    mScoreTxt->text = std::to_string(rp.NowScore);
    if (rp.BestScore() < rp.NowScore) {
        rp.SetBestScore(rp.NowScore);
    }
    mBestScoreTxt->text = std::to_string(rp.BestScore());
    SDKManager::SendKeepEvent();
    if (rp.CompleteGameCount() == 1) {
        SDKManager::SendTGAEvent("gga_tutorial", SDKManager::Props{"Step"},
                                 SDKManager::Props{"9999"});
        SDKManager::SendTGAUserProperties("end", "1");
    }
    // A tie with the best counts as a record.
    if (rp.NowScore < rp.BestScore()) {
        mJiangbeiYinying->SetActive(true);
        mJiangbeiYinying->SetLocalScale(engine::Vec3::Zero());
    } else {
        mIsNewRecord = true;
        rp.SetBestScore(rp.NowScore);
        mJiangbeiYinying->SetActive(false);
    }
    // An earlier record leaves the trophy moved and scaled to 0.2 and the light turned. Resetting
    // them gives the timeline its starting point, and at scale zero they stay invisible when there
    // is no record.
    mJiangbei->SetLocalPosition(engine::Vec3::Zero());
    mJiangbei->SetLocalScale(engine::Vec3::Zero());
    mJiangbeiLight->SetLocalScale(engine::Vec3::Zero());
    mJiangbeiLight->SetLocalRotation(0.0f);
    SDKManager::SubmitScoreToRank();
    SetDailyMaskByRule();
}

void OverUI::AfterShow() {
    IUiBase::AfterShow();
    // Set after the base call, so that nothing the base does can leave the buttons enabled during
    // the animation.
    mCanClick = false;  // until the end animation has run
    const unsigned show = ShowNumber();
    if (mIsNewRecord) {
        mMask->alpha = 1.0f;
        RecordTimeline(show);
    } else {
        mMask->alpha = 0.0f;
        PopInThenEnd(0.3f, show);
    }
}

void OverUI::AfterHide() {
    IUiBase::AfterHide();
    ShowConfetti(false);
}

// Starts the parts 0.1 s apart, each growing for 0.6 s. With the nine parts from CreateObject and
// a delay of 0.3, the last starts at 1.1 s and ends at 1.7 s, when the end event runs. The list
// must not be empty, since size() - 1 would wrap round.
void OverUI::PopInThenEnd(float delay, unsigned show) {
    const size_t last = mActionTransforms.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        engine::Node* n = mActionTransforms[i];
        engine::Tween seq = engine::tween::Sequence();
        seq.AppendInterval(0.1f * static_cast<float>(i) + delay)
            .Append(
                engine::tween::Scale(n, engine::Vec3::One(), 0.6f).SetEase(engine::Ease::OutBack));
        if (i == last) {
            seq.AppendCallback([this, show] { OverActionEndEvent(show); });
        }
        mActions.push_back(seq.SetLink(n));
    }
}

// Plays the record celebration on one sequence with absolute times. The screen's parts follow from
// 1.9 s with no further delay, so with nine of them the end event comes at about 3.3 s. The
// light's turn lasts until 3.2 s, but it is out of sight from 1.2 s. The trophy lands on the
// position of mJiangbeiYinying, which is inactive after a record but still holds its place.
void OverUI::RecordTimeline(unsigned show) {
    using engine::Ease;
    namespace tw = engine::tween;
    engine::Tween seq = tw::Sequence();
    // At once: the trophy and its light grow, the trophy sounds, confetti.
    seq.Insert(0.0f, tw::Scale(mJiangbei, engine::Vec3::One(), 0.4f).SetEase(Ease::OutBack))
        .Insert(0.0f, tw::Scale(mJiangbeiLight, engine::Vec3::One(), 0.4f).SetEase(Ease::OutBack))
        .InsertCallback(0.0f,
                        [this, show] {
                            if (show == ShowNumber()) {
                                Play(SoundType::Trophy);
                                ShowConfetti(true);
                            }
                        })
        // 0.2 s: the light turns; fireworks.
        .Insert(0.2f, tw::Rotate(mJiangbeiLight, 180.0f, 3.0f).SetEase(Ease::Linear))
        .InsertCallback(0.2f,
                        [this, show] {
                            if (show == ShowNumber()) {
                                Play(SoundType::Fireworks);
                            }
                        })
        // 1 s later: the light goes, the dimming lifts, the trophy flies to its place.
        .InsertCallback(1.2f, [this] { mJiangbeiLight->SetLocalScale(engine::Vec3::Zero()); })
        .Insert(1.2f, tw::Fade(mMask, 0.0f, 0.25f))
        .Insert(1.2f, tw::LocalMove(mJiangbei, mJiangbeiYinying->LocalPosition(), 0.5f)
                          .SetEase(Ease::OutBack))
        .Insert(1.2f, tw::Scale(mJiangbei, 0.2f, 0.5f).SetEase(Ease::OutBack))
        // 0.7 s later: the confetti stops and the screen's children grow in.
        .InsertCallback(1.9f,
                        [this, show] {
                            if (show != ShowNumber()) {
                                return;
                            }
                            ShowConfetti(false);
                            PopInThenEnd(0.0f, show);
                        })
        .SetLink(mRoot);
    mActions.push_back(seq);
}

void OverUI::OverActionEndEvent(unsigned show) {
    if (show != ShowNumber()) {
        return;  // hidden or shown again since: this is not the game it ended
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // The unlock takes precedence: this return skips the rating prompt for this game. The flag is
    // cleared first so that the unlock runs once.
    if (rp.DailyStartTutorial()) {
        rp.SetDailyStartTutorial(false);
        RunDailyUnlock(kUnlock);
        return;
    }
    mCanClick = true;
    // The prompt comes after finished games 1, 4, 7 and so on, until RateOff is set.
    if (!rp.RateOff() && rp.CompleteGameCount() % 3 == 1) {
        mUiManager->ShowLayer(UIType::RateUI);
    }
}

// The world owns the confetti node and may destroy it while this screen still holds the pointer.
// The token tells whether the node is alive, so use this method before touching mEffectCaidai.
engine::Node* OverUI::EffectCaidai() const {
    return mEffectAlive.expired() ? nullptr : mEffectCaidai;
}

void OverUI::ShowConfetti(bool show) {
    // Hiding what was never made, or is already gone, does nothing. Showing it then builds a new
    // copy, so the effect is loaded at the first record and not with the screen.
    if (EffectCaidai() == nullptr) {
        if (!show) {
            return;
        }
        auto tpl = seams::Assets().LoadAsset<engine::Template>("caidaiEffect");
        if (tpl == nullptr || !tpl->prototype) {
            return;  // logged by the lookup; the record goes on without confetti
        }
        auto copy = tpl->prototype->CloneTree();
        // Inactive before it joins the world, so it first appears through the SetActive call at
        // the end.
        copy->SetActive(false);
        // A free object beside the canvases (its own canvas draws it over the screens),
        // made once and kept.
        engine::World& world = engine::World::Get();
        engine::Node* canvas = seams::Shell().UICanvas();
        // Ownership passes to the world here; the pointer and the token are all this screen keeps.
        mEffectCaidai = world.AddRoot(std::move(copy),
                                      canvas != nullptr ? world.SceneOf(canvas) : std::string());
        mEffectAlive = mEffectCaidai->AliveToken();
    }
    mEffectCaidai->SetActive(show);
}

void OverUI::Replay() {
    if (!mCanClick) {
        return;
    }
    // The screen goes and the new game is requested before the ad, so the replay does not depend
    // on an ad being ready. SoftPauseUI is opened only when one is.
    HideLayer();
    seams::Flow().SetState(GameStateType::Replay);
    if (seams::Ads().IsFetchBigAd(AdType::Over)) {
        mUiManager->ShowLayer(UIType::SoftPauseUI);
        seams::Ads().ShowBigAd(AdType::Over);
    }
}

void OverUI::Email() {
    if (!mCanClick) {
        return;
    }
    SDKManager::Email("");
}

void OverUI::Share() {
    if (!mCanClick) {
        return;
    }
    SDKManager::Share();
}

void OverUI::Rank() {
    if (!mCanClick) {
        return;
    }
    // Login and the score come before the ranking is opened, so the request to show it is made
    // last. The screen stays open behind it.
    SDKManager::LoginGemeCenter(false);
    SDKManager::SubmitScoreToRank();
    SDKManager::Rank();
}
