#pragma once
// The daily statistics: the classic game's best 20 count and best score, then the trophies,
// the daily games started and completed, the success rate, the days in a row and the win
// runs.
#include <array>

#include "core/IUiBase.h"

namespace engine {
class Text;
}

class DailyChallengeInfo : public IUiBase {
  public:
    static constexpr int kRows = 9;

    explicit DailyChallengeInfo(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void RefreshLocalLanguage();
    void Close();

    // "{0}%" of completed × 100 / started, truncated; "0%" when either is 0.
    static std::string SuccessRate(int completed, int started);

  private:
    std::array<engine::Text*, kRows> mTxts{};
};
