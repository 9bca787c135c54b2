#pragma once
// What the rest of the game asks of the layer manager (UiManager): showing and hiding
// layers by type, whether play counts as paused, the consent screen's permission, and
// the operations it forwards to particular layers.
#include <functional>
#include <string>

#include "core/UIType.h"
#include "engine/base/Math.h"

class DailyDate;
class GameFacade;

class ILayers {
  public:
    virtual ~ILayers() = default;

    virtual void ShowLayer(UIType type) = 0;
    virtual void HideLayer(UIType type) = 0;
    virtual bool IsLayerShow(UIType type) const = 0;
    // A covering layer is shown (or the power-up tutorial runs): play stands still.
    virtual bool IsPause() const = 0;
    // The power-up button's tutorial has its cover up (the power-up layer's own rule).
    virtual bool IsPropTutorial() const = 0;
    virtual bool CanShowProtocolUI() const = 0;
    virtual void SetCanShowProtocolUI(bool v) = 0;
    // The daily calendar the manager owns; none without a manager.
    virtual DailyDate* dailyDate() const = 0;
    // The facade stored by the manager's base; the layers take it at construction.
    virtual GameFacade* gameFacade() const = 0;

    // ---- forwarders: each calls one operation of one layer (nothing when that layer is
    // not registered)
    virtual void DailyChallengeUIRunTutorialAction() = 0;
    virtual void ShowTrophyUIByTutorial() = 0;
    virtual void ShowInfoUI(const std::string& title, const std::string& content,
                            bool isShowImg) = 0;
    virtual void ShowDailyPlayUI(int year, int month, int day) = 0;
    virtual void RefreshChallengeTaskUI() = 0;
    virtual void DailyChallengeUIRefreshMonth(int year, int month) = 0;
    virtual void DailyChallengeUIRefreshDay(int day) = 0;
    virtual void ResetProgress() = 0;
    virtual void SetScore(int score) = 0;
    virtual void SetBestScore(int score) = 0;
    // Without a HUD to slide in, the callback runs at once.
    virtual void GameUIMoveToShow(std::function<void()> callback) = 0;
    // World position the collected pieces fly to.
    virtual engine::Vec3 GetGameUIItemPos() = 0;
    virtual void ProgressHideByTutorial() = 0;
    virtual void ProgressShowByTutorial() = 0;
    virtual void ShowGameTitleMask(float endValue, float time) = 0;
    virtual void StartPropTutorial() = 0;
    virtual void RefreshPropPercent() = 0;
    virtual void ShowGetProp1Effect() = 0;
    virtual void ShowPropMaskByTutorial() = 0;
    virtual void ShowMiddleUI(int num, bool isShow15or20Ad) = 0;
};
