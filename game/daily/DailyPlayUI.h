#pragma once
// The selected day's task sheet: six rows, one per task, each with the target piece, the
// task ("Make 20 x 4") and a play button, or "Done" for a task already done. Pressing a
// row starts that task's daily game.
#include <string>
#include <utility>
#include <vector>

#include "core/IUiBase.h"
#include "core/LayerOps.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class DailyPlayUI : public IUiBase, public DailyPlayUIOps {
  public:
    static constexpr int kTasks = 6;

    // One row's parts.
    struct DailyPlayAsset {
        engine::Image* itemImg = nullptr;
        engine::Text* getNum = nullptr;
        engine::Image* btnImg = nullptr;
        engine::Text* btnTxt = nullptr;
    };

    explicit DailyPlayUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;
    // Stores the day and shows the sheet.
    void ShowLayer(int year, int month, int day) override;
    void RefreshShow();
    void RefreshLocalLanguage();
    void Close();
    // The row of `row` (its node) was pressed.
    void BtnEvent(engine::Node* row);

    // A task that was never drawn (0 x 0 from a damaged file) cannot be played: losing it
    // would "meet" its count.
    static bool IsPlayable(int number, int count) { return number >= 1 && count >= 1; }
    // Starts task `task` (1 to 6) of the day as a daily game (the start steps of a task).
    void StartTask(int task);

    int Year() const { return mYear; }
    int Month() const { return mMonth; }
    int Day() const { return mDay; }

  private:
    std::vector<std::pair<engine::Node*, DailyPlayAsset>> mListAsset;  // rows 1 to 6
    int mYear = 0;
    int mMonth = 0;
    int mDay = 0;
};
