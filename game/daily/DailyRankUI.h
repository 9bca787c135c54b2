#pragma once
// The daily leaderboard: the top 25 in a recycled list and, under it, the player's own row
// with the daily score counted on this device.
#include "core/IUiBase.h"
#include "daily/ScrollMain.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class DailyRankUI : public IUiBase {
  public:
    explicit DailyRankUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;
    void RefreshLocalLanguage();
    void Close();

    ScrollMain* List() const { return mList; }

  private:
    engine::Text* mMyRankIndex = nullptr;
    engine::Text* mMyRankName = nullptr;
    engine::Text* mMyRankScore = nullptr;
    engine::Image* mMyRankMedal = nullptr;
    ScrollMain* mList = nullptr;
    ScrollMain::Medals mMedals;
};
