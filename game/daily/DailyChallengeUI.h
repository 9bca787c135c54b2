#pragma once
// The daily challenge's month calendar: 31 day cells with each day's medal, the month title
// with arrows to the months before and after, the month's trophy with its progress, and for
// the selected day a progress bar, the tasks left and the start button, which opens the
// day's task sheet. Buttons to the trophy, statistics and rank screens. On the first visit a
// short introduction shows the trophy screen and then points at the start button.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Material;
class Node;
class Template;
class Text;
}  // namespace engine

class DailyChallengeUI : public IUiBase, public DailyChallengeUIOps {
  public:
    static constexpr int kDayCells = 31;

    explicit DailyChallengeUI(ILayers* manager);

    void Update() override;
    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;
    void AfterHide() override;

    void RefreshMonthItem(int year, int month) override;
    void RefreshDayItem(int day) override;
    void RunTutorialAction() override;
    void RefreshLocalLanguage();

    // ---- the buttons
    void LastMonthClick();
    void NextMonthClick();
    void Close();
    void TrophyBtnEvent();
    void StartEvent();
    void RankEvent();
    void InfoBtnEvent();
    void DailyItemClick(engine::Node* cell);

    // ---- for tests and the simulator
    bool IsStartTutorial() const { return mStartTutorial; }
    bool IsHandLooping() const { return mDailyHandAction.IsActive(); }
    engine::Node* DayCell(int day) const;

  private:
    // A day cell's parts, found once when it is made.
    struct CellParts {
        engine::Text* text = nullptr;
        engine::Node* bg = nullptr;
        engine::Image* face = nullptr;  // bg's image, if it has one
        engine::Node* medal = nullptr;
        engine::Image* medalImg = nullptr;
    };
    static void ShowMedal(const CellParts& cell, int done);
    void SetMonthTitle();
    void StopTrophyLight();
    void StopHand();
    // The introduction holds the back key off from its start to the start button's press.
    void EndIntroduction();

    std::array<std::string, 12> mMonthStrs;
    engine::Text* mMonthTxt = nullptr;
    std::shared_ptr<engine::Template> mTemplateDailyItem;
    engine::Node* mMiddle = nullptr;
    engine::Image* mDownPercentBar = nullptr;
    engine::Image* mDownStartBtnImg = nullptr;
    engine::Text* mDownStartBtnTxt = nullptr;
    engine::Text* mDownUnsolvedTxt = nullptr;
    engine::Node* mSelect = nullptr;
    engine::Node* mDailyStar = nullptr;
    std::vector<engine::Node*> mDailyItems;
    std::vector<CellParts> mCellParts;  // index = day - 1, as mDailyItems
    engine::Image* mTrophyImg = nullptr;
    engine::Text* mTrophyTxt = nullptr;
    engine::Node* mTrophyLight = nullptr;
    bool mStartTutorial = false;
    engine::Node* mTutorialGo = nullptr;
    engine::Image* mTutorialHandImg = nullptr;
    engine::Tween mDailyHandAction;
    std::shared_ptr<engine::Material> mGrayNoMaterial;

    engine::Tween mTrophyLightAction;
    bool mIntroduction = false;  // from the first visit's start to the start button
    bool mBackFlag = true;       // the table's Back flag, given back after the introduction
};
