#pragma once
// The first-game tutorial as the board drives it (GameTutorial, in flow/): the scripted
// boards, which piece may react, the end of a tutorial move, and the lesson's steps.
#include <utility>
#include <vector>

class Item;

class IGameTutorial {
  public:
    virtual ~IGameTutorial() = default;

    // The scripted board: position index -> number, in ascending index order.
    virtual std::vector<std::pair<int, int>> GetTutorialPos() const = 0;
    // The scripted first row, in the rising row (indices -6 to -1).
    virtual std::vector<std::pair<int, int>> GetTutorialPosByFirstCreateRow() const = 0;

    // Switches the tutorial on for a fresh tutorial board.
    virtual void StartTutorial() = 0;
    // The next row is the scripted first row.
    virtual bool CanCreateFirstRow() const = 0;
    virtual bool ItemCanSelectByTutorial(Item* item) const = 0;
    // A drag ends, before the piece settles.
    virtual void TutorialItemMoveEnd(Item* item) = 0;
    virtual void ShowTutorialTxt() = 0;
    virtual void DeleteTutorialTxt() = 0;
    // Every selection attempt: the free-play hint goes, its countdown restarts.
    virtual void HideTutorialCreateFirstImg() = 0;
    // Every frame, with the board's update.
    virtual void Update() = 0;
    virtual void ResetTutorial() = 0;
    virtual void HideTutorialImg() = 0;
    // A merge raises the lesson, a new row the phase.
    virtual void AddTutorialIndex() = 0;
    virtual void AddTutorialStep() = 0;
};
