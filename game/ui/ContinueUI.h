#pragma once
// The revive offer after the board overflows: ten seconds to press the video button,
// whose rewarded video clears the bottom rows; otherwise the game ends.
#include "core/IUiBase.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

class ContinueUI : public IUiBase {
  public:
    explicit ContinueUI(ILayers* manager) : IUiBase(manager) {}

    void Update() override;
    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;

    void Close();
    void ContinueByVideo();

    float CountDownTimer() const { return mCountDownTimer; }

  private:
    int mNowNumber = 5;
    float mCountDownTimer = 0.0f;  // seconds, scaled by the time scale
    engine::Node* mHeart1 = nullptr;
    engine::Node* mHeart2 = nullptr;
    engine::Image* mProgressBar = nullptr;
    engine::Node* mProgressTrack = nullptr;  // grows with the bar
    engine::Image* mItem = nullptr;
    bool mIsFirstVideoShould = true;
    bool mIsFirstVideoShow = true;
};
