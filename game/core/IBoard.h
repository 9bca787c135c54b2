#pragma once
// What the game flow and the screens ask of the board (ItemController).
#include <functional>

#include "engine/base/Math.h"

class IBoard {
  public:
    virtual ~IBoard() = default;
    // Every piece rests and no board animation holds input.
    virtual bool IsItemAllIdle() const = 0;
    virtual void DeleteAllItems() = 0;
    virtual void HideTutorial() = 0;
    virtual void CreateItemsByLastGame() = 0;
    virtual void CreateItemsByReplay() = 0;
    virtual void CreateItemsByTutorial() = 0;
    // The board's entry animation; `callback` runs when its last group begins to grow.
    virtual void EnterEffects(std::function<void()> callback) = 0;
    // The losing animation; `callback` runs when the last piece has greyed.
    virtual void GameOverEffect(std::function<void()> callback) = 0;
    // Asks for a new row at the next settled frame.
    virtual void CreateRowItems() = 0;
    // Local position of the piece the power-up tutorial points at.
    virtual engine::Vec3 GetItemPosByPropTutorial() const = 0;
};
