#pragma once
// The first game as a scripted lesson. The board calls it from its set-up, selection,
// release, merge, row-creation and per-frame code. This build holds the two fixed
// tables (the scripted board and first row), the running flag with its lesson and
// phase bookkeeping, and every query the board asks; the texts, hints, hand pointer
// and mask animations come with the tutorial screens.
#include <utility>
#include <vector>

namespace engine {
class Node;
}
class Item;

class GameTutorial {
  public:
    GameTutorial(std::vector<Item*>* items, engine::Node* gameArea);
    ~GameTutorial();

    // The scripted board: position index -> number, in ascending index order.
    static std::vector<std::pair<int, int>> GetTutorialPos();
    // The scripted first row, in the rising row (indices -6 to -1).
    static std::vector<std::pair<int, int>> GetTutorialPosByFirstCreateRow();

    // Switches the tutorial on for a fresh tutorial board: mask hidden at once,
    // running, lesson 0, phase 0.
    void StartTutorial();
    void ShowGameMask(float endValue, float time);
    // True while the tutorial-finished flag is off and the phase is 0.
    bool CanCreateFirstRow() const;
    bool ItemCanSelectByTutorial(Item* item) const;
    void TutorialItemMoveEnd(Item* item);
    void ShowTutorialTxt();
    void DeleteTutorialTxt();
    void HideTutorialCreateFirstImg();
    void Update();
    void ResetTutorial();
    void HideTutorialImg();

    // The board raises these (a merge raises the lesson, a new row the phase).
    void AddTutorialIndex() { ++mTutorialIndex; }
    void AddTutorialStep() { ++mTutorialStep; }

    bool IsOpenTutorial() const { return mIsOpenTutorial; }
    int TutorialIndex() const { return mTutorialIndex; }
    int TutorialStep() const { return mTutorialStep; }
    int SendEventStep() const { return mSendEventStep; }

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
