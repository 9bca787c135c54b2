#pragma once
// The milestone screen (a 15 or a 20 made in a normal game, a 15 in a daily game) and, in
// daily mode, the daily result (the day's task met or missed), each followed by an advert
// on close when one is ready.
#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class Show20UI : public IUiBase, public Show20UIOps {
  public:
    explicit Show20UI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;
    void AfterHide() override;
    // A shown daily result stays: neither a second result nor a milestone replaces it.
    void ShowLayer(int num, bool isShow15or20Ad) override;
    using IUiBase::ShowLayer;
    bool IsDailyResultShown() const override { return IsShow() && !mIsShow15or20Ad; }

    void Close();
    void Share();

    int Number() const { return mNumber; }
    bool IsShow15or20Ad() const { return mIsShow15or20Ad; }

  private:
    void ShowAD();
    void SetTexts(int titleText);
    void MedalBar();

    int mNumber = 15;
    bool mIsShow15or20Ad = true;
    bool mDailyMissed = false;          // the daily result shown is a miss
    bool mNewDailySuccess = false;      // ... a win that marked its task (not one marked before)
    engine::Image* mItemImg = nullptr;  // "Image"
    engine::Node* mDailyBar = nullptr;  // "DailyBar"
    engine::Image* mDailyBarImg = nullptr;  // "DailyBar/percenter"
    engine::Node* mDailyMedal1 = nullptr;   // "DailyBar/Image (1)"
    engine::Node* mDailyMedal2 = nullptr;   // "DailyBar/Image (3)"
    engine::Node* mDailyMedal3 = nullptr;   // "DailyBar/Image (4)"
    engine::Node* mHight = nullptr;         // the turning glow
    engine::Node* mShareBtn = nullptr;      // "Button (1)"
    engine::Text* mTitleTxt = nullptr;      // "Text"
    engine::Text* mShareTxt = nullptr;      // "Button (1)/Text (1)"
    engine::Text* mCloseTxt = nullptr;      // "Button/Text"
    engine::Tween mHightTurn;
};
