#pragma once
// What the home screen and the end-of-game screen share: the daily-challenge button with
// its lock cover, and the one-time animation that unlocks it (the dimming closes in on the
// button, the padlock opens, the cover fades, a hand points at the button until it is
// pressed; until then the screen's other buttons stay blocked).
//
// The hole of the dimming ("DailyTutorial/HollowOutImg") is read as full sizes: "_SilderX"
// by "_SilderY" canvas units is the whole hole, centred on the daily button (the material's
// "_CenterX"/"_CenterY", from the dimming's centre, are set from the button's place).
#include <string>

#include "core/IUiBase.h"
#include "engine/base/Math.h"
#include "engine/jobs/Job.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class FrameAnimation;
class Image;
class Node;
}  // namespace engine

class DailyButtonLayer : public IUiBase {
  public:
    // How the hole closes: from `start` by fixed steps per frame until both sides are at or
    // below their ends. `ownDimming`: the home screen's variant, which also shows the
    // dimming, hides the hand and makes the cover opaque again.
    struct UnlockSteps {
        float start;
        float stepX, stepY;
        float endX, endY;
        bool ownDimming;
    };

    explicit DailyButtonLayer(ILayers* manager) : IUiBase(manager) {}
    ~DailyButtonLayer() override;

    // The daily button: opens the calendar (or, while the mode is locked, the notice). It
    // works while the unlock animation is not running even when the other buttons are
    // blocked, and its press re-opens them.
    void DailyChallenge();

    // ---- read by tests and tools
    bool DailyCanClick() const { return mDailyCanClick; }
    bool CanClick() const { return mCanClick; }
    bool IsDailyUnlockRunning() const { return mUnlockJob.IsRunning(); }
    bool IsDailyHandLooping() const { return mDailyHandAction.IsActive(); }

  protected:
    // In CreateObject: finds the daily parts by the names both templates share, brings the
    // dimming to the front and hides the hand.
    void FindDailyParts();
    // Sets the daily button's label ("DailyChangeBtn/Text"), its type made smaller, down to
    // a floor, until it fits the small pill in every language.
    void SetDailyLabel(const std::string& label);
    // The lock cover shows while the mode is locked or its unlock animation is still due.
    void SetDailyMaskByRule();
    // Stops an unlock animation of an earlier show (its steps must not run on this one)
    // and lets the daily button work again; one cut short before the daily button's press
    // leaves no hand and no closed hole behind.
    void ForgetEarlierUnlock();
    // Starts the unlock animation as frame steps owned by this layer's scene object.
    void RunDailyUnlock(const UnlockSteps& steps);

    bool mDailyCanClick = true;
    engine::Node* mDailyMask = nullptr;      // "DailyChangeBtn/Mask"
    engine::Node* mDailyTutorial = nullptr;  // "DailyTutorial"
    engine::Image* mDailyHollow = nullptr;   // "DailyTutorial/HollowOutImg"
    engine::Image* mDailyHand = nullptr;     // "DailyTutorial/Hand"
    engine::Image* mDailyBtnMaskImg = nullptr;
    engine::CanvasGroup* mDailyBtnMaskGroup = nullptr;    // the cover's opacity
    engine::FrameAnimation* mDailyUnlockSpine = nullptr;  // "DailyChangeBtn/Mask/UnlockSpine"
    engine::Tween mDailyHandAction;

  private:
    engine::Job UnlockJob(unsigned show, UnlockSteps steps);
    void CentreHoleOnDailyButton();
    void StartHandLoop();

    engine::Node* mDailyButton = nullptr;
    engine::JobHandle mUnlockJob;
    engine::Vec2 mHoleAtRest;  // the hole's size as the template has it
};
