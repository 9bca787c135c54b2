#pragma once
// The short effects of play, all pooled: merge bursts, the new-number pop, the combo
// banner, bubble bursts, the power-up star's flight, the power-up streaks and the star
// highlight.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "board/IItemEffect.h"
#include "engine/base/Math.h"
#include "engine/jobs/Job.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
class Template;
}  // namespace engine
class ItemController;
class Item;

class ItemEffect : public IItemEffect {
  public:
    ItemEffect(ItemController* controller, engine::Node* gameArea);
    ~ItemEffect() override;

    void Update() override;
    void ShowMergeEffect(int posIndex, int num) override;
    void ShowNewNumberEffect(Item* item, int posIndex, int num) override;
    void ShowComboEffect(int comboCount) override;
    void ShowBubbleRemoveEffect(int posIndex) override;
    void ShowPropMoveEffect(int posIndex) override;
    void ShowProp1Effect(int startIndex) override;
    void ShowPropBlockEffect(Item* item) override;
    void HidePropBlockEffect(Item* item) override;

    // ---- for tests: the pools, the combo banner and the star's path as they stand
    engine::Node* ComboBanner() const { return mCombo; }
    // A combo banner is in progress: shown and its last sequence not yet at its end.
    bool ComboInProgress() const { return !(mComboScale == engine::Tween{}); }
    const std::vector<std::pair<engine::Node*, bool>>& MergeEffects() const {
        return mMergeEffects;
    }
    const std::vector<engine::Node*>& CopyItemEffects() const { return mCopyItemEffects; }
    const std::vector<engine::Node*>& BubbleEffects() const { return mBubbleEffects; }
    const std::vector<engine::Node*>& PropStarEffects() const { return mPropStartEffects; }
    const std::vector<std::pair<engine::Node*, Item*>>& PropBlockEffects() const {
        return mPropBlockEffects;
    }
    // The newest star flight's path.
    const std::vector<engine::Vec3>& PropMovePos() const { return mPropMovePos; }

  private:
    engine::Node* TakeFromPool(std::vector<engine::Node*>& pool,
                               const std::shared_ptr<engine::Template>& tpl, engine::Node* parent);
    // True once every particle system of a merge burst has stopped.
    static bool BurstStopped(engine::Node* burst);
    // The star's flight along its own copy of the path, one point per frame or slower.
    static engine::Job PropMoveRoutine(std::weak_ptr<int> alive, ItemEffect* self,
                                       engine::Node* star, std::vector<engine::Vec3> path);
    void OnPropMoveEnd();

    ItemController* mItemController = nullptr;
    engine::Node* mEffectParent = nullptr;
    engine::Node* mCopyItemParent = nullptr;
    std::shared_ptr<engine::Template> mCopyItemTemplate;
    std::shared_ptr<engine::Template> mTemplateMerge;
    std::shared_ptr<engine::Template> mTemplateMergeProp;
    std::shared_ptr<engine::Template> mPropStarEffectTemplate;
    std::shared_ptr<engine::Template> mTemplateBubbleEffect;
    std::shared_ptr<engine::Template> mTemplatePropBlockShowEffect;
    std::vector<std::pair<engine::Node*, bool>> mMergeEffects;  // instance, star kind
    std::vector<engine::Node*> mCopyItemEffects;
    std::vector<engine::Node*> mBubbleEffects;
    std::vector<engine::Node*> mPropStartEffects;
    engine::Node* mCombo = nullptr;
    engine::Tween mComboSequence;
    engine::Tween mComboScale;
    std::vector<engine::Vec3> mPropMovePos;
    std::vector<std::pair<engine::Node*, Item*>> mPropBlockEffects;  // highlight, owner
    // Expires with the effects: pending callbacks and jobs check it before touching them.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
