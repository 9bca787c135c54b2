/*
 * Runs the daily button and its unlock animation for the screens that derive from this layer.
 * RunDailyUnlock starts UnlockJob, which closes the hole, opens the padlock and starts the cover's
 * fade; the fade's end unlocks the mode and starts the hand loop, which the press in
 * DailyChallenge ends. FindDailyParts must run first, since the animation uses the pointers it
 * sets. mCanClick and mDailyCanClick block the buttons separately, and the show number lets late
 * steps notice that their show is over.
 */
#include "DailyButtonLayer.h"

#include <memory>

#include "core/ILayers.h"
#include "core/Seams.h"
#include "core/UIType.h"
#include "engine/input/Input.h"
#include "engine/scene/Asset.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"
#include "ui/LayerText.h"

namespace {

// Text ids of the notice for a locked mode: title, then message.
constexpr int kInfoTitle = 88;
constexpr int kInfoLocked = 99;
constexpr float kHandSeconds = 0.5f;
constexpr int kDailyLabelFloor = 26;
// The hand's centre from the button's centre (canvas units): its fingertip, at the
// sprite's upper left, rests on the button's lower right.
constexpr engine::Vec2 kHandOffset{110.0f, -75.0f};

}  // namespace

DailyButtonLayer::~DailyButtonLayer() {
    mUnlockJob.Stop();  // its steps reach into this layer
}

void DailyButtonLayer::FindDailyParts() {
    mDailyButton = Need("DailyChangeBtn");
    mDailyMask = Need("DailyChangeBtn/Mask");
    mDailyBtnMaskImg = NeedComponent<engine::Image>("DailyChangeBtn/Mask");
    mDailyBtnMaskGroup = NeedComponent<engine::CanvasGroup>("DailyChangeBtn/Mask");
    mDailyUnlockSpine = NeedComponent<engine::FrameAnimation>("DailyChangeBtn/Mask/UnlockSpine");
    mDailyTutorial = Need("DailyTutorial");
    mDailyHollow = NeedComponent<engine::Image>("DailyTutorial/HollowOutImg");
    mDailyHand = NeedComponent<engine::Image>("DailyTutorial/Hand");
    if (mDailyHollow != nullptr && mDailyHollow->GetMaterial() == nullptr) {
        Need("DailyTutorial/HollowOutImg's hollow-out material");
    } else if (mDailyHollow != nullptr) {
        const engine::Material* mat = mDailyHollow->GetMaterial();
        // Read before an animation changes the material, so that ForgetEarlierUnlock can put the
        // size back.
        mHoleAtRest = {mat->GetFloat("_SilderX"), mat->GetFloat("_SilderY")};
    }
    if (mDailyTutorial != nullptr) {
        mDailyTutorial->SetAsLastSibling();
    }
    if (mDailyHand != nullptr) {
        mDailyHand->GetNode()->SetActive(false);
    }
}

void DailyButtonLayer::SetDailyLabel(const std::string& label) {
    auto* text = NeedComponent<engine::Text>("DailyChangeBtn/Text");
    if (text == nullptr) {
        return;
    }
    text->text = label;
    const float room = text->GetNode()->Size().x;
    // From size 32 it tries 30, 28 and 26, and stops at 26 even if the text is still too wide. The
    // size is not raised here, so a shorter label set later keeps the small type.
    while (text->fontSize > kDailyLabelFloor && text->PreferredWidth() > room) {
        text->fontSize -= 2;
    }
}

void DailyButtonLayer::SetDailyMaskByRule() {
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    mDailyMask->SetActive(!rp.DailyIsUnLock() || rp.DailyStartTutorial());
}

void DailyButtonLayer::ForgetEarlierUnlock() {
    // Must be read before the lines below reset the state. The job alone is not enough: it has
    // already ended while the cover fades (mDailyCanClick still false) and while the hand loops.
    const bool cutShort = mUnlockJob.IsRunning() || !mDailyCanClick ||
                          mDailyHandAction.IsActive() || mDailyHand->GetNode()->ActiveSelf();
    mUnlockJob.Stop();
    mDailyCanClick = true;
    if (cutShort) {
        // The screen was left before its daily button was pressed: the hand and the closed
        // hole must not stay over this show (the end screen keeps its dimming shown).
        mDailyHandAction.Kill();
        mDailyHandAction = {};
        mDailyHand->GetNode()->SetActive(false);
        engine::Material* mat = mDailyHollow->GetMaterial();
        mat->SetFloat("_SilderX", mHoleAtRest.x);
        mat->SetFloat("_SilderY", mHoleAtRest.y);
    }
}

void DailyButtonLayer::DailyChallenge() {
    // After the unlock just mDailyCanClick is true, and this press gives the other buttons back.
    // During the animation both are false and the press is ignored.
    if (mDailyCanClick) {
        mCanClick = true;
    } else if (!mCanClick) {
        return;
    }
    if (!RuntimeParam::GetInstance().DailyIsUnLock()) {
        mUiManager->ShowInfoUI(layer_text::Get(kInfoTitle), layer_text::Get(kInfoLocked), true);
        return;
    }
    mUiManager->ShowLayer(UIType::DailyChallengeUI);
    // An active hand loop means this is the first press after the unlock, so the hand and the
    // dimming go away.
    if (mDailyHandAction.IsActive()) {
        mDailyHandAction.Kill();
        mDailyHandAction = {};
        mDailyHand->GetNode()->SetActive(false);
        mDailyTutorial->SetActive(false);
    }
}

void DailyButtonLayer::RunDailyUnlock(const UnlockSteps& steps) {
    mUnlockJob.Stop();
    mUnlockJob = engine::Jobs::Start(mRoot, UnlockJob(ShowNumber(), steps));
}

void DailyButtonLayer::CentreHoleOnDailyButton() {
    engine::Node* cover = mDailyHollow->GetNode();
    const engine::Vec3 world = mDailyButton->Position();
    const engine::Vec2 local = cover->WorldMatrix().Inverse().Apply({world.x, world.y});
    const engine::Vec2 size = cover->Size();
    const engine::Vec2 pivot = cover->Pivot();
    engine::Material* mat = mDailyHollow->GetMaterial();
    // Moves the origin from the pivot to the centre. With pivot 0 and width 200, local x 150 gives
    // 150 - 0.5 * 200 = 50; with pivot 0.5 nothing changes.
    mat->SetFloat("_CenterX", local.x - (0.5f - pivot.x) * size.x);
    mat->SetFloat("_CenterY", local.y - (0.5f - pivot.y) * size.y);
    mat->SetFloat("_Circle", 0.0f);
    // kHandOffset is in canvas units, but the hand is placed in world units.
    const float perUnit = 1.0f / engine::Input::kUnitsPerWorld;
    mDailyHand->GetNode()->SetPosition(
        {world.x + kHandOffset.x * perUnit, world.y + kHandOffset.y * perUnit, world.z});
}

// A coroutine that outlives the call in RunDailyUnlock, so it takes both parameters by value.
// After each wait it compares the show number and quits if the layer has moved on to another show.
engine::Job DailyButtonLayer::UnlockJob(unsigned show, UnlockSteps steps) {
    // 1. Block the screen; the daily button too, until the padlock has opened.
    mCanClick = false;
    mDailyCanClick = false;
    mDailyMask->SetActive(true);
    if (steps.ownDimming) {
        mDailyTutorial->SetActive(true);
        mDailyHand->GetNode()->SetActive(false);
        mDailyBtnMaskGroup->alpha = 1.0f;
    }
    // 2-3. The hole closes in on the button by fixed steps per frame (not per second).
    engine::Material* mat = mDailyHollow->GetMaterial();
    CentreHoleOnDailyButton();
    float x = steps.start;
    float y = steps.start;
    mat->SetFloat("_SilderX", x);
    mat->SetFloat("_SilderY", y);
    // Each side stops on its own and may pass its end by less than one step: 1000 by 300 down to
    // 200 goes 700, 400, 100. The steps must be positive, or the loop would not end.
    while (x > steps.endX || y > steps.endY) {
        if (x > steps.endX) {
            x -= steps.stepX;
        }
        if (y > steps.endY) {
            y -= steps.stepY;
        }
        mat->SetFloat("_SilderX", x);
        mat->SetFloat("_SilderY", y);
        co_await engine::NextFrame{};
        if (show != ShowNumber()) {
            co_return;
        }
    }
    // 4. The padlock opens, from its first pose, once to its end. (The flag outlives this
    // job: the animation may end after the job was stopped.)
    auto opened = std::make_shared<bool>(false);
    mDailyUnlockSpine->Step(0.0f);
    mDailyUnlockSpine->Play("animation", [opened] { *opened = true; });
    while (!*opened) {
        co_await engine::NextFrame{};
        if (show != ShowNumber()) {
            co_return;
        }
    }
    // 5. The cover fades; then the mode is unlocked and the hand asks for the first press.
    auto unlocked = [this, show] {
        if (show != ShowNumber()) {
            return;
        }
        mDailyHand->GetNode()->SetActive(true);
        // The unlock is recorded here and not earlier, so an animation cut short does not unlock
        // the mode.
        RuntimeParam::GetInstance().SetDailyIsUnLock(true);
        // mCanClick stays false, so the screen's other buttons wait for the daily press.
        mDailyCanClick = true;
        StartHandLoop();
    };
    mActions.push_back(engine::tween::Fade(mDailyBtnMaskGroup, 0.0f, 0.5f)
                           .SetLink(mDailyMask)
                           .OnComplete(unlocked));
}

void DailyButtonLayer::StartHandLoop() {
    static const std::string kHand = "img_hand";
    static const std::string kHand2 = "img_hand2";
    std::shared_ptr<engine::Sprite> hand = seams::Assets().LoadAsset<engine::Sprite>(kHand);
    std::shared_ptr<engine::Sprite> hand2 = seams::Assets().LoadAsset<engine::Sprite>(kHand2);
    engine::Image* image = mDailyHand;
    mDailyHandAction = engine::tween::Sequence();
    // One loop lasts 1 s, half a second per sprite. The callbacks hold the sprites by shared
    // pointer, which keeps them alive as long as the loop.
    mDailyHandAction.AppendInterval(kHandSeconds)
        .AppendCallback([image, hand] { image->SetSprite(hand); })
        .AppendInterval(kHandSeconds)
        .AppendCallback([image, hand2] { image->SetSprite(hand2); })
        .SetLoops(-1)
        .SetLink(image->GetNode());
    mActions.push_back(mDailyHandAction);
}
