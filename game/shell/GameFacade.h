#pragma once
// The one scene object of the game's own code that the engine creates. It owns every
// manager in a table keyed by name, initialises them in one pass once loading has
// finished, drives them once per frame in table order and passes pause and resume on.
// It registers each manager as the seam it implements (core/Seams.h) as it creates it,
// and itself as the shell's; the subsystems reach each other through those seams. Its
// forwarding operations remain for the screens and tools that hold the facade.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AdTypes.h"
#include "core/IShell.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}
class IManager;
class SceneStateController;
class AdManager;
class FactoryManager;
class GameStateManager;
class UiManager;
class ItemController;
class PropManager;
class Item;
enum class GameStateType : int32_t;
enum class UIType : int32_t;
enum class PropType : int32_t;

class GameFacade : public engine::BehaviourOf<GameFacade>, public IShell {
  public:
    static GameFacade* GetInstance() { return _instance; }

    GameFacade() = default;
    GameFacade(const GameFacade& o) : engine::BehaviourOf<GameFacade>(o) {}
    ~GameFacade() override;

    // ---- life cycle (called by the engine)
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;

    // ---- called by the start-up states
    void CreateLoading();
    void CreateGame();

    // ---- forwarders
    PropType NowPropType() const;
    void SetNowPropType(PropType type);
    GameFacade* Facade() override { return this; }
    engine::Node* UICanvas() const override { return mUICanvas; }
    engine::Node* GameCanvas() const override { return mGameCanvas; }
    UiManager* uiManager() const { return mUiManager; }
    bool IsFirstFetchOpenAd() const override { return mIsFirstFetchOpenAd; }
    void SetIsFirstFetchOpenAd(bool v) override { mIsFirstFetchOpenAd = v; }
    bool IsAndroidClickHome() const override { return mIsAndroidClickHome; }
    void SetIsAndroidClickHome(bool v) override { mIsAndroidClickHome = v; }

    void InitBigAd();
    void InitReward();
    void RemoveBanner();
    bool IsFetchBigAd(AdType type);
    void ShowBigAd(AdType type);
    bool IsFetchReward(RewardType type);
    void ShowReward(RewardType type);

    // Templates, sprites, materials and clips by name (none when missing or of another kind).
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name);

    void SetGameState(GameStateType type);
    bool IsLayerShow(UIType type);
    void ShowLayer(UIType type);
    void HideLayer(UIType type);
    void ResetProgress();

    bool IsItemAllIdle();
    void DeleteAllItems();
    void HideTutorial();
    void CreateItemsByLastGame();
    void CreateItemsByReplay();
    void CreateItemsByTutorial();
    void EnterEffects(std::function<void()> callback);
    void GameOverEffect(std::function<void()> callback);
    void CreateRowItems();
    engine::Vec3 GetItemPosByPropTutorial();

    bool CanUseProp(PropType type, bool isShowTxtHint);
    bool IsPropTutorial();
    void UserProp1(Item* item) override;
    void CheckPropTutorial() override;

    // ---- access for tests, the simulator and the managers
    SceneStateController* sceneController() const { return mSceneController; }
    AdManager* adManager() const { return mAdManager; }
    FactoryManager* factoryManager() const { return mFactoryManager; }
    GameStateManager* gameStateManager() const { return mGameStateManager; }
    ItemController* itemController() const { return mItemController; }
    PropManager* propManager() const { return mPropManager; }
    // The manager table, in its order (empty until the first frame).
    const std::vector<std::pair<std::string, IManager*>>& Managers() const { return mManagerArray; }

  private:
    void AddManager(const std::string& key, IManager* manager);
    void InitManagers();

    static inline GameFacade* _instance = nullptr;

    bool mTableCreated = false;
    std::vector<std::pair<std::string, IManager*>> mManagerArray;  // insertion order
    std::vector<std::unique_ptr<IManager>> mOwned;                 // creation order
    engine::Node* mUICanvas = nullptr;
    engine::Node* mGameCanvas = nullptr;
    SceneStateController* mSceneController = nullptr;
    AdManager* mAdManager = nullptr;
    FactoryManager* mFactoryManager = nullptr;
    GameStateManager* mGameStateManager = nullptr;
    UiManager* mUiManager = nullptr;
    ItemController* mItemController = nullptr;
    PropManager* mPropManager = nullptr;
    bool mIsFirstFetchOpenAd = true;
    bool mIsAndroidClickHome = false;
};

#include "assets/FactoryManager.h"

template <class T>
std::shared_ptr<T> GameFacade::LoadAsset(const std::string& name) {
    return mFactoryManager != nullptr ? mFactoryManager->LoadAsset<T>(name) : nullptr;
}
