#pragma once
// The first game as a scripted lesson, driven by the board (through IGameTutorial) from
// its set-up, selection, release, merge, row-creation and per-frame code. Six lessons
// each let one piece be picked up and show with a looping hint where it goes; a release
// outside the lesson's column puts the piece back. After the scripted first row a text
// waits for a tap on the dimmed board, then free play shows a hint after five idle
// seconds, and the next row ends the tutorial.
//
// The texts, the hint and the marker live under the game area's "TutorialTxts"; the hint
// is placed through world space from the pieces' own parent, so it stays on its cells
// whatever the two nodes' origins.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/IGameTutorial.h"
#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
class Image;
class Template;
}  // namespace engine
class Item;

class GameTutorial : public IGameTutorial {
  public:
    // Text ids of the lessons and of the first row's explanation.
    static constexpr int kTextMerge = 4;
    static constexpr int kTextMove = 33;
    static constexpr int kTextNewRow = 7;
    static constexpr int kTextTapToContinue = 34;
    static constexpr float kIdleSeconds = 5.0f;

    GameTutorial(std::vector<Item*>* items, engine::Node* gameArea);
    ~GameTutorial() override;

    std::vector<std::pair<int, int>> GetTutorialPos() const override;
    std::vector<std::pair<int, int>> GetTutorialPosByFirstCreateRow() const override;

    // Mask hidden at once, running, lesson 0, phase 0.
    void StartTutorial() override;
    // The mask catches touches unless `endValue` is 0, and fades to it in `time` seconds.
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

    // The mask's tap (bound to its button).
    void ClickMask();

    // ---- read-outs (the simulator's dump, tests)
    bool IsOpenTutorial() const { return mIsOpenTutorial; }
    int TutorialStep() const { return mTutorialStep; }
    int TutorialIndex() const { return mTutorialIndex; }
    int SendEventStep() const { return mSendEventStep; }
    bool CanClickMask() const { return mCanClickMask; }
    float IdleCountdown() const { return mFirstRowDownCount; }
    // The text ids on screen, oldest first (the ones flying off are gone from it).
    std::vector<int> TextIds() const;
    // The hint is on screen: its start cell (position index) and the number it shows.
    bool HintShown() const;
    int HintCell() const { return mHintCell; }
    int HintNumber() const { return mHintNumber; }
    // The hint's path: the start cell, then the heights and the column it goes by.
    struct HintPath {
        int startCell = 0;
        int upRow = 0;
        int acrossCol = 0;
        int downRow = 0;
        int number = 0;
    };
    // The free-play hint's path for these pieces; false when no pair of 3s, 4s or 5s.
    static bool FreePlayHint(const std::vector<Item*>& items, HintPath* out);

  private:
    struct ShownText {
        engine::Node* node = nullptr;
        int id = 0;
    };

    bool CreateTutorialTxt(int id);
    void DestroyTexts();
    void ShowTutorialImg();
    void RunAfterCreateRowAction();
    void ShowFirstRowText();
    void SendTGATutorialError();
    bool MakeHint();
    void RunHint(const HintPath& path, engine::Tween* keep);
    // A cell's centre and a row's or column's line, in the local units of "TutorialTxts".
    engine::Vec3 CellInTexts(int posIndex) const;
    void KillHintLoops();

    engine::Node* mGameArea = nullptr;
    engine::Node* mTutorialTxtParent = nullptr;  // "TutorialTxts"
    engine::Node* mMask = nullptr;               // "TutorialMask"
    engine::Node* mSelect = nullptr;             // "TutorialTxts/TutorialSelect"
    std::shared_ptr<engine::Template> mTemplateTutorialTxt;
    std::shared_ptr<engine::Template> mTemplateTutorialImg;
    std::vector<ShownText> mTutorialTxts;     // oldest first
    std::vector<engine::Node*> mLeavingTxts;  // flying off, destroyed when they land
    engine::Node* mTutorialImgTransform = nullptr;
    engine::Image* mTutorialImgItem = nullptr;
    engine::Image* mTutorialImgHand = nullptr;
    engine::Tween mTutorialSequence;
    engine::Tween mAfterCreateSequence;
    engine::Tween mTapToContinueAction;
    engine::Tween mMaskFade;
    bool mIsOpenTutorial = false;
    int mTutorialIndex = 0;  // the lesson, 0 to 6
    int mTutorialStep = 0;   // 0 lessons, 1 free play after the first row, 2 finished
    int mSendEventStep = 0;
    bool mCanClickMask = false;
    std::vector<Item*>* mItems = nullptr;
    std::vector<int> mSendEventId;  // steps whose first-error event is still to be sent
    bool mCanShowFirstRow = false;
    float mFirstRowDownCount = kIdleSeconds;  // seconds of the free-play idle countdown
    int mHintCell = -1;
    int mHintNumber = 0;
    // Each start and reset has its own number; a callback of an earlier one does nothing.
    unsigned mRun = 0;
    // Expires with the tutorial: a tween of a node that outlives it calls back no more.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
