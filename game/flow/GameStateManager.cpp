/*
 * Holds one state object per GameStateType and forwards updates and pauses to the current one.
 * Init has to run first: until then the map is empty and SetState changes only the type and the
 * entry number. Init itself enters no state, so Gohome is current without its Start having run.
 */
#include "GameStateManager.h"

#include "core/Seams.h"
#include "flow/GameStates.h"

// The layer manager is looked up once, while Init builds the states.
IGameState::IGameState(GameStateManager* manager, GameStateType type)
    : mGameStateType(type), mGameStateManager(manager), mUiManager(seams::Current<ILayers>()) {}

void IGameState::SetState(GameStateType type) {
    mGameStateManager->SetState(type);
}

void GameStateManager::Init() {
    IManager::Init();
    mGameStates[GameStateType::Gohome] = std::make_unique<GohomeState>(this);
    mGameStates[GameStateType::Lastgame] = std::make_unique<LastgameState>(this);
    mGameStates[GameStateType::Over] = std::make_unique<OverState>(this);
    mGameStates[GameStateType::Replay] = std::make_unique<ReplayState>(this);
    mGameStates[GameStateType::TutorialStart] = std::make_unique<TutorialStartState>(this);
    mGameStates[GameStateType::TutorialEnd] = std::make_unique<TutorialEndState>(this);
    mGameStates[GameStateType::Revive] = std::make_unique<ReviveState>(this);
    mIsInit = true;
}

void GameStateManager::SetState(GameStateType type) {
    if (auto it = mGameStates.find(mGameStateType); it != mGameStates.end()) {
        it->second->End();
    }
    // Type and number change before Start, so a state that reads EntryNumber there, as OverState
    // does, gets its own entry.
    mGameStateType = type;
    ++mEntryNumber;
    if (auto it = mGameStates.find(type); it != mGameStates.end()) {
        it->second->Start();
    }
}

void GameStateManager::Update() {
    if (auto it = mGameStates.find(mGameStateType); it != mGameStates.end()) {
        it->second->Update();
    }
}

void GameStateManager::OnApplicationPause(bool pause) {
    if (auto it = mGameStates.find(mGameStateType); it != mGameStates.end()) {
        it->second->OnApplicationPause(pause);
    }
}
