#pragma once
// The rating request after some finished games: five stars and "Not now". Its buttons
// carry no press effect: each handler plays the click once.
#include "core/IUiBase.h"

namespace engine {
class Node;
}

class RateUI : public IUiBase {
  public:
    explicit RateUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;

    void Star1() { LowStars(1); }
    void Star2() { LowStars(2); }
    void Star3() { LowStars(3); }
    void Star4() { HighStars(4); }
    void Star5() { HighStars(5); }
    void Close();

    // Lit stars now (0 to 5).
    int LitStars() const;

  private:
    void SetTexts();
    void LightStars(int n);
    // 1 to 3 stars: no more requests, a feedback mail.
    void LowStars(int n);
    // 4 or 5: the store's rating (which ends the requests when it could open).
    void HighStars(int n);

    engine::Node* mStarImages[5] = {};
};
