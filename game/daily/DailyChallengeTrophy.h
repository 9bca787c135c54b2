#pragma once
// The twelve month trophies of the year 2020: grey until the month is won; an unwon month
// that has begun opens in the calendar. Its introduction mode (the calendar's first visit)
// flies the panel in, holds it, flies it out and starts the calendar's pointing hand.
#include <memory>
#include <vector>

#include "core/IUiBase.h"
#include "core/LayerOps.h"

namespace engine {
class Material;
class Node;
}  // namespace engine

class DailyChallengeTrophy : public IUiBase, public DailyChallengeTrophyOps {
  public:
    // The trophy screen always shows this year's months.
    static constexpr int kYear = 2020;

    explicit DailyChallengeTrophy(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;
    void ShowLayerByTutorial() override;
    void RefreshLocalLanguage();
    // The trophy of month index + 1 was pressed.
    void TrophyClick(int index);
    // The close button: not gated by the click gate.
    void CloseClick();

    bool IsTutorialRunning() const { return mTutorialRunning; }

  private:
    void RunTutorial();
    // The end of the introduction, by its timeline or by the close button.
    void EndTutorial();

    std::shared_ptr<engine::Material> mGrayMaterial;
    std::vector<engine::Node*> mTrophyList;  // index = month - 1
    engine::Node* mBgTransform = nullptr;
    bool mIsTutorial = false;
    bool mTutorialRunning = false;
};
