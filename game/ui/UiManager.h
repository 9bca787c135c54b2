#pragma once
// The layer manager: registers every layer once, shows and hides them by type, tells
// whether play counts as paused, closes layers with the back key, reacts to the
// application going to the background, and forwards screen operations to layers.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ILayers.h"
#include "core/IManager.h"
#include "core/UIType.h"
#include "engine/base/Math.h"

class IUiBase;
class DailyDate;

class UiManager : public IManager, public ILayers {
  public:
    UiManager();
    ~UiManager() override;

    void Init() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;

    void AddUi(UIType type, std::unique_ptr<IUiBase> layer, bool isAddIBackBtnCloseUI);
    void ShowLayer(UIType type) override;
    void HideLayer(UIType type) override;
    bool IsLayerShow(UIType type) const override;
    bool IsPause() const override;
    bool IsPropTutorial() const override;
    bool CanCloseUIByBackBtn() const;
    void CloseUIByBackBtn();
    // Hooks the tracking-permission step to the layers and starts it (the controller
    // that lets the consent welcome screen through).
    void InitAtt();
    bool CanShowProtocolUI() const override { return mCanShowProtocolUI; }
    void SetCanShowProtocolUI(bool v) override { mCanShowProtocolUI = v; }
    // The registered layer of a type, or none.
    IUiBase* GetLayer(UIType type) const;
    template <class T>
    T* GetLayerAs(UIType type) const {
        return dynamic_cast<T*>(GetLayer(type));
    }
    GameFacade* gameFacade() const override { return mFacade; }
    DailyDate* dailyDate() const override { return mDailyDate.get(); }

    // ---- forwarders (each calls one operation of one layer; nothing when that layer
    // is not registered)
    void DailyChallengeUIRunTutorialAction() override;
    void ShowTrophyUIByTutorial() override;
    void ShowInfoUI(const std::string& title, const std::string& content, bool isShowImg) override;
    void ShowDailyPlayUI(int year, int month, int day) override;
    void RefreshChallengeTaskUI() override;
    void DailyChallengeUIRefreshMonth(int year, int month) override;
    void DailyChallengeUIRefreshDay(int day) override;
    void ResetProgress() override;
    void SetScore(int score) override;
    void SetBestScore(int score) override;
    void GameUIMoveToShow(std::function<void()> callback) override;
    engine::Vec3 GetGameUIItemPos() override;
    void ProgressHideByTutorial() override;
    void ProgressShowByTutorial() override;
    void ShowGameTitleMask(float endValue, float time) override;
    void StartPropTutorial() override;
    void RefreshPropPercent() override;
    void ShowGetProp1Effect() override;
    void ShowPropMaskByTutorial() override;
    void ShowMiddleUI(int num, bool isShow15or20Ad) override;

    // One row of the layer table: the type, its Back flag, whether it pauses play, and
    // how to make its layer (none while that layer's class is not written yet: the type
    // then stays unregistered).
    struct LayerRow {
        UIType type;
        bool back;
        bool pause;
        std::unique_ptr<IUiBase> (*make)(UiManager*);
    };
    // The whole table, in its order (the back key's priority).
    static const std::vector<LayerRow>& LayerTable();

    // Tests: runs before the table is filled; a layer it adds (AddUi) takes the place of
    // the table's own for that type. The table's order holds whatever order it adds in.
    using Registrar = std::function<void(UiManager&)>;
    static void SetLayerRegistrar(Registrar r);

  private:
    void RegisterLayers();

    std::unique_ptr<DailyDate> mDailyDate;
    std::vector<std::pair<UIType, std::unique_ptr<IUiBase>>> mLayerList;  // insertion order
    bool mCanShowProtocolUI = false;
};
