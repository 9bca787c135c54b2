#pragma once
// The end of a normal game: its score, the best score and the 20s made, a trophy
// celebration for a new record, and replay, daily challenge, mail, share and ranking. It
// asks for a rating after the 1st, 4th, 7th ... finished game and can run the daily
// challenge's unlock animation.
#include <memory>

#include "ui/DailyButtonLayer.h"

namespace engine {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine

class OverUI : public DailyButtonLayer {
  public:
    explicit OverUI(ILayers* manager) : DailyButtonLayer(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;
    void AfterHide() override;

    void Replay();
    void Email();
    void Share();
    void Rank();

    bool IsNewRecord() const { return mIsNewRecord; }
    // The confetti, once a record has made it (a free object over the screens).
    engine::Node* EffectCaidai() const;

  private:
    // The last step of the end animation: the daily unlock when it is due, else the
    // buttons open and the rating may be asked for. Nothing for an earlier show.
    void OverActionEndEvent(unsigned show);
    // The nine children grow in one after another; the last one's end runs the end step.
    void PopInThenEnd(float delay, unsigned show);
    void RecordTimeline(unsigned show);
    void ShowConfetti(bool show);

    engine::Text* mScoreTxt = nullptr;      // "Rect1/Text"
    engine::Text* mBestScoreTxt = nullptr;  // "Rect2/Text"
    engine::Text* m20CountTxt = nullptr;    // "Rect3/Text"
    engine::Node* mJiangbei = nullptr;      // "Jiangbei/jiangbei"
    engine::Node* mJiangbeiLight = nullptr;
    engine::Node* mJiangbeiYinying = nullptr;
    engine::CanvasGroup* mMask = nullptr;  // "Mask"
    engine::Node* mEffectCaidai = nullptr;
    std::weak_ptr<void> mEffectAlive;
    bool mIsNewRecord = false;
};
