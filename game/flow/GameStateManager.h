#pragma once
// The game's flow: home, continue the last game, a fresh game, the tutorial, the revive
// offer, game over. Each state prepares the player record, the board and the screens
// when it is entered.
#include <map>
#include <memory>

#include "core/GameStateType.h"
#include "core/IFlow.h"
#include "core/IManager.h"

class GameStateManager;
class ILayers;

class IGameState {
  public:
    IGameState(GameStateManager* manager, GameStateType type);
    virtual ~IGameState() = default;
    virtual void Start() {}
    virtual void Update() {}
    virtual void End() {}
    virtual void OnApplicationPause(bool /*pause*/) {}
    void SetState(GameStateType type);
    GameStateType gameStateType() const { return mGameStateType; }

  protected:
    GameStateType mGameStateType;
    GameStateManager* mGameStateManager;
    ILayers* mUiManager;  // the registered layer manager, or none
};

class GameStateManager : public IManager, public IFlow {
  public:
    void Init() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void SetState(GameStateType type) override;
    GameStateType CurrentState() const override { return mGameStateType; }
    // Rises at every state change (re-entering a state counts): a delayed step of a
    // state acts only while the flow is still in the entry that started it.
    unsigned EntryNumber() const { return mEntryNumber; }

  private:
    GameStateType mGameStateType = GameStateType::Gohome;
    unsigned mEntryNumber = 0;
    std::map<GameStateType, std::unique_ptr<IGameState>> mGameStates;
};
