#pragma once
// The power-up button under the board: the charge as a filling ring, the ready uses on a
// badge, a halo while the power-up can be used, a flash when a charge unit arrives, and
// once in a player's life a tutorial that dims the screen and points at the button.
#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class PropUI : public IUiBase, public PropUIOps {
  public:
    explicit PropUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;
    void AfterHide() override;
    void Update() override;

    void RefreshPropPercent() override;
    // The button; not gated by mCanClick (a second press cancels a chosen power-up).
    void ClickProp1();
    void StartPropTutorial() override;
    void EndPropTutorial();
    // The tutorial's cover is up (the layer manager counts the game as paused).
    bool IsPropTutorial() const override;
    void ShowGetProp1Effect() override;

    // ---- read by the simulator's dump and the tests
    float RingFill() const { return mProp1PercentTimer; }
    bool RingRunning() const { return mCanRunProp1Percent; }
    int PropTutorialStep() const { return mPropTutorialStep; }
    bool HintShown() const;
    bool BadgeShown() const;

  private:
    void ShowHint(bool show);
    void StartHandLoop();
    void StepRing();
    // A loop of this show, killed with the show's other animations at the next show.
    void Keep(engine::Tween loop);

    engine::Node* mProp1Transform = nullptr;   // "PropBtn1"
    engine::Node* mPropImg = nullptr;          // "PropBtn1/Image"
    engine::Image* mProp1Percent = nullptr;    // "PropBtn1/percent", radial fill
    float mProp1PercentTimer = 0.0f;           // the fill shown, 0 to 1
    bool mCanRunProp1Percent = false;          // the ring moves toward the charge
    engine::Node* mPropCountGo = nullptr;      // "PropBtn1/diamond"
    engine::Text* mProp1PercentTxt = nullptr;  // "PropBtn1/diamond/Text"
    engine::Node* mProp1Hint = nullptr;        // "PropBtn1/Hint"
    engine::Node* mPropGetEffect = nullptr;    // "PropBtn1/Effect"
    engine::Node* mAllMask = nullptr;          // "Mask": the tutorial's full-screen cover
    engine::Image* mHand = nullptr;            // "Hand"
    engine::Tween mHandSequence;
    int mPropTutorialStep = 0;  // 0: no tutorial; 1: waiting for the press on the button
    // Ready uses (charge / 6) when the ring last emptied: a rise since then means a use was
    // completed, which the ring shows by growing to full and emptying with its sound, even
    // when the charge has already gone past the multiple of 6.
    int mRingUses = 0;
    int mShownUses = -1;  // the badge's number, so the text changes only when it must
    engine::Tween mHintPulse;
    engine::Tween mIconPulse;
};
