#pragma once
// The layer manager: registers every layer once, shows and hides them by type, tells
// whether play counts as paused, closes layers with the back key, reacts to the
// application going to the background, and forwards screen operations to layers.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "shell/IManager.h"
#include "ui/UIType.h"

class IUiBase;
class DailyDate;

class UiManager : public IManager {
  public:
    UiManager();
    ~UiManager() override;

    void Init() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;

    void AddUi(UIType type, std::unique_ptr<IUiBase> layer, bool isAddIBackBtnCloseUI);
    void ShowLayer(UIType type);
    void HideLayer(UIType type);
    bool IsLayerShow(UIType type) const;
    bool IsPause() const;
    bool CanCloseUIByBackBtn() const;
    void CloseUIByBackBtn();
    bool CanShowProtocolUI() const { return mCanShowProtocolUI; }
    void SetCanShowProtocolUI(bool v) { mCanShowProtocolUI = v; }
    // The registered layer of a type, or none.
    IUiBase* GetLayer(UIType type) const;
    template <class T>
    T* GetLayerAs(UIType type) const {
        return dynamic_cast<T*>(GetLayer(type));
    }
    GameFacade* gameFacade() const { return mFacade; }
    DailyDate* dailyDate() const { return mDailyDate.get(); }

    // ---- forwarders (each calls one operation of one layer; nothing when that layer
    // is not registered)
    void DailyChallengeUIRunTutorialAction();
    void ShowTrophyUIByTutorial();
    void ShowInfoUI(const std::string& title, const std::string& content, bool isShowImg);
    void ShowDailyPlayUI(int year, int month, int day);
    void RefreshChallengeTaskUI();
    void DailyChallengeUIRefreshMonth(int year, int month);
    void DailyChallengeUIRefreshDay(int day);
    void ResetProgress();
    void SetScore(int score);
    void SetBestScore(int score);
    void GameUIMoveToShow(std::function<void()> callback);
    engine::Vec3 GetGameUIItemPos();
    void ProgressHideByTutorial();
    void ProgressShowByTutorial();
    void ShowGameTitleMask(float endValue, float time);
    void StartPropTutorial();
    void RefreshPropPercent();
    void ShowGetProp1Effect();
    void ShowPropMaskByTutorial();
    void ShowMiddleUI(int num, bool isShow15or20Ad);

    // Layers of later screens register through this hook (called at the end of the
    // table in Init); tests use it to add stand-in layers.
    using Registrar = std::function<void(UiManager&)>;
    static void SetLayerRegistrar(Registrar r);

  private:
    void RegisterLayers();

    std::unique_ptr<DailyDate> mDailyDate;
    std::vector<std::pair<UIType, std::unique_ptr<IUiBase>>> mLayerList;  // insertion order
    bool mCanShowProtocolUI = false;
};
