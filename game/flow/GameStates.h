/*
 * Declares the states that GameStateManager::Init builds and stores by type; each constructor
 * hands the base the same type that serves as its map key.
 */
#pragma once
// The seven flow states. Each does its work on entry; Update and End do nothing.
#include "flow/GameStateManager.h"

class GohomeState : public IGameState {
  public:
    explicit GohomeState(GameStateManager* m) : IGameState(m, GameStateType::Gohome) {}
    void Start() override;
};

class LastgameState : public IGameState {
  public:
    explicit LastgameState(GameStateManager* m) : IGameState(m, GameStateType::Lastgame) {}
    void Start() override;
};

// Start gives the board's effect a callback that clears the board only while the entry number is
// still the one read in Start.
class OverState : public IGameState {
  public:
    explicit OverState(GameStateManager* m) : IGameState(m, GameStateType::Over) {}
    void Start() override;
};

// The starting number is NowDifficult * 5 + 5, so difficulty 0 gives 5 and difficulty 1 gives 10.
class ReplayState : public IGameState {
  public:
    explicit ReplayState(GameStateManager* m) : IGameState(m, GameStateType::Replay) {}
    void Start() override;
};

class TutorialStartState : public IGameState {
  public:
    explicit TutorialStartState(GameStateManager* m)
        : IGameState(m, GameStateType::TutorialStart) {}
    void Start() override;
};

class TutorialEndState : public IGameState {
  public:
    explicit TutorialEndState(GameStateManager* m) : IGameState(m, GameStateType::TutorialEnd) {}
    void Start() override;
};

class ReviveState : public IGameState {
  public:
    explicit ReviveState(GameStateManager* m) : IGameState(m, GameStateType::Revive) {}
    void Start() override;
};
