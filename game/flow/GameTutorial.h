#pragma once
// The first game as a scripted lesson, driven by the board (through IGameTutorial) from
// its set-up, selection, release, merge, row-creation and per-frame code. It holds the
// two scripted tables, the running flag with its lesson and phase bookkeeping, the
// analytics step events and the HUD progress bar's hiding and showing, and answers every
// query the board asks. It puts up no lesson texts, hints, hand pointer or mask
// animation: every piece may be picked up and every release is accepted.
#include <utility>
#include <vector>

#include "board/IGameTutorial.h"

namespace engine {
class Node;
}
class Item;

class GameTutorial : public IGameTutorial {
  public:
    GameTutorial(std::vector<Item*>* items, engine::Node* gameArea);
    ~GameTutorial() override;

    std::vector<std::pair<int, int>> GetTutorialPos() const override;
    std::vector<std::pair<int, int>> GetTutorialPosByFirstCreateRow() const override;

    // Mask hidden at once, running, lesson 0, phase 0.
    void StartTutorial() override;
    void ShowGameMask(float endValue, float time);
    // True while the tutorial-finished flag is off and the phase is 0.
    bool CanCreateFirstRow() const override;
    bool ItemCanSelectByTutorial(Item* item) const override;
    void TutorialItemMoveEnd(Item* item) override;
    void ShowTutorialTxt() override;
    void DeleteTutorialTxt() override;
    void HideTutorialCreateFirstImg() override;
    void Update() override;
    void ResetTutorial() override;
    void HideTutorialImg() override;

    void AddTutorialIndex() override { ++mTutorialIndex; }
    void AddTutorialStep() override { ++mTutorialStep; }

    bool IsOpenTutorial() const { return mIsOpenTutorial; }
    int TutorialStep() const { return mTutorialStep; }

  private:
    engine::Node* mTutorialTxtParent = nullptr;  // "TutorialTxts"
    engine::Node* mMask = nullptr;               // "TutorialTxts/TutorialMask"
    bool mIsOpenTutorial = false;
    int mTutorialIndex = 0;  // the lesson, 0 to 6
    int mTutorialStep = 0;   // 0 lessons, 1 free play after the first row, 2 finished
    int mSendEventStep = 0;
    bool mCanClickMask = false;
    std::vector<Item*>* mItems = nullptr;
    bool mCanShowFirstRow = false;
    float mFirstRowDownCount = 5.0f;  // seconds of the free-play idle countdown
};
