#pragma once
// What the rest of the game asks of the game-flow manager (GameStateManager).
#include "core/GameStateType.h"

class IFlow {
  public:
    virtual ~IFlow() = default;
    // Ends the current state and starts `type` (again, when it is the current one).
    virtual void SetState(GameStateType type) = 0;
    virtual GameStateType CurrentState() const = 0;
};
