#include "PropUI.h"

#include <algorithm>
#include <string>

#include "assets/AudioManager.h"
#include "core/ILayers.h"
#include "core/PropType.h"
#include "core/Seams.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "ui/BoardSpace.h"

namespace {
constexpr float kRingStep = 0.005f;    // fill per frame (fixed, not per second)
constexpr float kBelowBoard = 110.0f;  // the button's centre under the board's lower edge
constexpr float kHintScale = 1.12f;    // the halo's pulse
constexpr float kHandSeconds = 0.3f;   // each hand sprite of the tutorial's loop

int Charge() {
    return std::max(0, RuntimeParam::GetInstance().NowPropPercent);
}
}  // namespace

void PropUI::CreateObject() {
    if (!CreateRoot("PropUI")) {
        return;
    }
    mProp1Transform = Need("PropBtn1");
    mPropImg = Need("PropBtn1/Image");
    mProp1Percent = NeedComponent<engine::Image>("PropBtn1/percent");
    mPropCountGo = Need("PropBtn1/diamond");
    mProp1PercentTxt = NeedComponent<engine::Text>("PropBtn1/diamond/Text");
    mProp1Hint = Need("PropBtn1/Hint");
    mPropGetEffect = Need("PropBtn1/Effect");
    mAllMask = Need("Mask");
    mHand = NeedComponent<engine::Image>("Hand");
    WireButton("PropBtn1", [this] { ClickProp1(); });
    if (!FinishCreate()) {
        return;
    }
    mAllMask->SetActive(false);
    mHand->GetNode()->SetActive(false);
    mProp1Hint->SetActive(false);
    mPropGetEffect->SetActive(false);
    mProp1Percent->fillAmount = 0.0f;
}

void PropUI::BeforeShow() {
    IUiBase::BeforeShow();
    RefreshPropPercent();
    // Just below the board, whatever the canvases' scales: the board's lower edge is taken
    // through world space into the UI canvas.
    engine::Node* canvas = mRoot->Parent();
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    const engine::Vec3 edge = board_space::BoardToLocal(canvas, {0.0f, rp.FirstPos.y, 0.0f});
    mRoot->SetLocalPosition({0.0f, edge.y - kBelowBoard, 0.0f});
    // The tutorial's cover is the whole screen wherever the button sits.
    if (canvas != nullptr) {
        mAllMask->SetPosition(canvas->Position());
    }
}

void PropUI::AfterShow() {
    IUiBase::AfterShow();
    // The base killed the last show's loops: the halo comes back with a fresh pulse on the
    // next frame step, and a tutorial still waiting keeps its hand moving.
    ShowHint(false);
    if (mPropTutorialStep == 1) {
        StartHandLoop();
    }
}

void PropUI::AfterHide() {
    IUiBase::AfterHide();
    // A cover left up under a hidden button would pause the game for good.
    EndPropTutorial();
    ShowHint(false);
}

void PropUI::Update() {
    if (!IsShow()) {
        return;
    }
    // A tutorial waits for a press that needs a full charge: without one it ends.
    if (mPropTutorialStep == 1 && Charge() < UserData::PropPercent) {
        EndPropTutorial();
    }
    // 1. The halo.
    const bool hint = mProp1Hint->ActiveSelf();
    if (mUiManager->IsPause()) {
        if (hint) {
            ShowHint(false);
        }
    } else if (seams::Props().CanUseProp(PropType::Prop1, false)) {
        if (!hint) {
            ShowHint(true);
        }
    } else if (hint) {
        ShowHint(false);
    }
    // 2. The ring.
    StepRing();
    // 3. The badge.
    mPropCountGo->SetActive(Charge() >= UserData::PropPercent);
}

void PropUI::StepRing() {
    if (!mCanRunProp1Percent) {
        return;
    }
    const int charge = Charge();
    const int uses = charge / UserData::PropPercent;
    const float rest = static_cast<float>(charge % UserData::PropPercent) /
                       static_cast<float>(UserData::PropPercent);
    if (uses < mRingUses) {
        // A use (or a new game's reset): the units left show at once, without a sound.
        mRingUses = uses;
        mProp1PercentTimer = rest;
        mProp1Percent->fillAmount = rest;
        mCanRunProp1Percent = false;
        return;
    }
    const bool completed = uses > mRingUses;
    const float target = completed ? 1.0f : rest;
    if (target - mProp1PercentTimer > kRingStep) {
        mProp1PercentTimer += kRingStep;
        mProp1Percent->fillAmount = mProp1PercentTimer;
        return;
    }
    if (completed) {
        // Full: it empties with its sound, then grows on to the units toward the next use.
        mRingUses = uses;
        mProp1PercentTimer = 0.0f;
        mProp1Percent->fillAmount = 0.0f;
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(SoundType::PropRing);
        }
        return;
    }
    if (target < mProp1PercentTimer) {
        mProp1PercentTimer = target;  // a charge cleared without a use
        mProp1Percent->fillAmount = target;
    }
    mCanRunProp1Percent = false;
}

void PropUI::RefreshPropPercent() {
    const int uses = Charge() / UserData::PropPercent;
    if (uses != mShownUses) {
        mShownUses = uses;
        mProp1PercentTxt->text = std::to_string(uses);
    }
    mCanRunProp1Percent = true;
}

void PropUI::ClickProp1() {
    if (mPropTutorialStep != 0 && mPropTutorialStep != 1) {
        return;
    }
    IProps& props = seams::Props();
    const bool maskShown = mUiManager->IsLayerShow(UIType::PropMaskUI);
    if (props.NowPropType() == PropType::None && props.CanUseProp(PropType::Prop1, true) &&
        !maskShown) {
        props.SetNowPropType(PropType::Prop1);
        if (mPropTutorialStep == 1) {
            EndPropTutorial();
            mUiManager->ShowPropMaskByTutorial();
        } else {
            mUiManager->ShowLayer(UIType::PropMaskUI);
        }
    } else if (props.NowPropType() == PropType::Prop1 && maskShown) {
        // The second press cancels the choice.
        mUiManager->HideLayer(UIType::PropMaskUI);
        props.SetNowPropType(PropType::None);
    }
}

void PropUI::StartPropTutorial() {
    if (!IsShow()) {
        return;  // a hidden button cannot be pointed at
    }
    EndPropTutorial();
    mPropTutorialStep = 1;
    mAllMask->SetActive(true);
    mHand->GetNode()->SetActive(true);
    StartHandLoop();
}

void PropUI::EndPropTutorial() {
    mPropTutorialStep = 0;
    if (mAllMask != nullptr) {
        mAllMask->SetActive(false);
        mHand->GetNode()->SetActive(false);
    }
    mHandSequence.Kill();
    mHandSequence = {};
}

bool PropUI::IsPropTutorial() const {
    return mAllMask != nullptr && mAllMask->ActiveInHierarchy();
}

void PropUI::ShowGetProp1Effect() {
    // Off and on again, so that the flash plays from its start.
    mPropGetEffect->SetActive(false);
    mPropGetEffect->SetActive(true);
    mIconPulse.Kill();
    mPropImg->SetLocalScale(engine::Vec3::One());
    mIconPulse = engine::tween::Sequence()
                     .Append(engine::tween::Scale(mPropImg, 1.2f, 0.25f))
                     .Append(engine::tween::Scale(mPropImg, 1.0f, 0.25f))
                     .SetLink(mPropImg);
}

bool PropUI::HintShown() const {
    return mProp1Hint != nullptr && mProp1Hint->ActiveSelf();
}

bool PropUI::BadgeShown() const {
    return mPropCountGo != nullptr && mPropCountGo->ActiveSelf();
}

void PropUI::ShowHint(bool show) {
    if (mProp1Hint == nullptr) {
        return;
    }
    mHintPulse.Kill();
    mHintPulse = {};
    mProp1Hint->SetActive(show);
    if (!show) {
        return;
    }
    mProp1Hint->SetLocalScale(engine::Vec3::One());
    mHintPulse = engine::tween::Sequence()
                     .Append(engine::tween::Scale(mProp1Hint, kHintScale, 0.5f))
                     .Append(engine::tween::Scale(mProp1Hint, 1.0f, 0.5f))
                     .SetLoops(-1)
                     .SetLink(mProp1Hint);
    Keep(mHintPulse);
}

void PropUI::StartHandLoop() {
    mHandSequence.Kill();
    engine::Image* hand = mHand;
    mHandSequence = engine::tween::Sequence()
                        .AppendCallback([hand] { hand->SetSpriteByName("img_hand"); })
                        .AppendInterval(kHandSeconds)
                        .AppendCallback([hand] { hand->SetSpriteByName("img_hand2"); })
                        .AppendInterval(kHandSeconds)
                        .SetLoops(-1)
                        .SetLink(hand->GetNode());
    Keep(mHandSequence);
}

void PropUI::Keep(engine::Tween loop) {
    // The halo comes and goes many times in one show: ended loops leave the list.
    std::erase_if(mActions, [](const engine::Tween& t) { return !t.IsActive(); });
    mActions.push_back(loop);
}
