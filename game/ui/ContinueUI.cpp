/*
 * Shows the revive offer, counts its time down and leads to one of two exits. CreateObject wires
 * the parts once, BeforeShow resets them for each show and AfterShow starts the entrance. Update
 * drains the bar and calls Close at zero, which moves the game to the Over state. ContinueByVideo
 * instead sends a heart to the item and then requests the rewarded ad. mCanClick guards both exits
 * and the countdown.
 */
#include "ContinueUI.h"

#include <string>

#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "engine/base/Time.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"
#include "ui/LayerText.h"

namespace {
constexpr float kOfferSeconds = 10.0f;

// "revive" or "click", with "_daily" in a daily game.
std::string Location(const char* base) {
    return RuntimeParam::NowGameType == GameType::DailyChallenge ? std::string(base) + "_daily"
                                                                 : std::string(base);
}
}  // namespace

void ContinueUI::CreateObject() {
    if (!CreateRoot("ContinueUI")) {
        return;
    }
    WireButton("Close", [this] { Close(); });
    WireButton("ContinueVideo", [this] { ContinueByVideo(); });
    // Close must stay last: AfterShow gives the last entry its own delay.
    for (const char* p : {"Title", "Item", "Image", "ContinueVideo", "Close"}) {
        mActionTransforms.push_back(Need(p));
    }
    mHeart1 = Need("Heart1");
    mHeart2 = Need("Heart2");
    mProgressBar = NeedComponent<engine::Image>("Image");
    mProgressTrack = mRoot->Find("ImageBg");
    mItem = NeedComponent<engine::Image>("Item");
    SetText("Title", layer_text::Get(2) + "?");
    SetText("Close/Text", layer_text::Get(22));
    SetText("ContinueVideo/Vedio/Text", layer_text::Get(2));
    layer_text::CentreIconAndLabel(mRoot, "ContinueVideo/Vedio/Image", "ContinueVideo/Vedio/Text");
    FinishCreate();
}

void ContinueUI::BeforeShow() {
    IUiBase::BeforeShow();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    mNowNumber = rp.NowNumber();
    mCountDownTimer = kOfferSeconds;
    mProgressBar->fillAmount = 1.0f;
    mItem->SetSpriteByName("Block_" + std::to_string(mNowNumber));
    // An earlier show may have left a heart at the item, so both go back to their places.
    mHeart1->SetLocalPosition({-215.0f, 800.0f, 0.0f});
    mHeart2->SetLocalPosition({-350.0f, 800.0f, 0.0f});
    // At a count of 0 the first heart is hidden and the second one flies; at 1 the first one
    // flies.
    mHeart1->SetActive(rp.NowContinueCount() != 0);
    // Reported once in the layer's lifetime, not once per show.
    if (mIsFirstVideoShould) {
        mIsFirstVideoShould = false;
        SDKManager::SendADsCoverageEvent(2, false);
    }
    SDKManager::SendTGAEvent("gga_video_should", SDKManager::Props{"location"},
                             SDKManager::Props{Location("revive")});
}

void ContinueUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
    // The close button comes two seconds after the rest.
    const size_t last = mActionTransforms.size() - 1;
    // The tween already at this index is killed first, or it would compete for the button's scale.
    // With five entries last is 4, so the wait is 0.1 * 4 + 2 = 2.4 s before the 0.6 s growth.
    mActions[last].Kill();
    mActions[last] =
        engine::tween::Sequence()
            .AppendInterval(0.1f * static_cast<float>(last) + 2.0f)
            .Append(engine::tween::Scale(mActionTransforms[last], engine::Vec3::One(), 0.6f)
                        .SetEase(engine::Ease::OutBack))
            .SetLink(mActionTransforms[last]);
}

void ContinueUI::Update() {
    if (!IsShow()) {
        return;
    }
    if (mProgressTrack != nullptr) {
        // The track copies the bar's scale, so the two pop in together.
        mProgressTrack->SetLocalScale(mProgressBar->GetNode()->LocalScale());
    }
    // Blocked clicks also stop the clock: the offer cannot run out during the second in which the
    // heart flies.
    if (!mCanClick) {
        return;
    }
    if (mCountDownTimer <= 0.0f) {
        Close();
        return;
    }
    // Scaled: the offer stands still while the application is in the background.
    mCountDownTimer -= engine::Time::DeltaTime();
    // With 4 s left the fill is 0.4.
    mProgressBar->fillAmount = mCountDownTimer / kOfferSeconds;
}

void ContinueUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
    seams::Flow().SetState(GameStateType::Over);
}

void ContinueUI::ContinueByVideo() {
    if (!mCanClick) {
        return;
    }
    if (mIsFirstVideoShow) {
        mIsFirstVideoShow = false;
        SDKManager::SendADsCoverageEvent(2, true);
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    const engine::Vec3 target = mItem->GetNode()->Position();
    // At other counts no heart flies, but the offer goes on in the same way.
    engine::Node* heart = rp.NowContinueCount() == 1   ? mHeart1
                          : rp.NowContinueCount() == 0 ? mHeart2
                                                       : nullptr;
    if (heart != nullptr) {
        mActions.push_back(engine::tween::Move(heart, target, 1.0f).SetLink(heart));
    }
    // From here neither a second press nor Close can act on this offer.
    mCanClick = false;
    SDKManager::SendTGAEvent("gga_video_should", SDKManager::Props{"location"},
                             SDKManager::Props{Location("click")});
    // Captured by value, so the callback can tell this show from a later one.
    const unsigned show = ShowNumber();
    mActions.push_back(engine::tween::Sequence()
                           .AppendInterval(1.0f)
                           .AppendCallback([this, show] {
                               if (show != ShowNumber()) {
                                   return;  // the offer was closed or shown again meanwhile
                               }
                               HideLayer();
                               seams::Layers().ShowLayer(UIType::SoftPauseUI);
                               seams::Ads().ShowReward(RewardType::Revive);
                           })
                           .SetLink(mRoot));
}
