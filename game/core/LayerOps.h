#pragma once
// What the layer manager forwards to particular layers. A layer class implements the
// interface of its own operations; the manager finds it by type and casts to it.
#include <functional>
#include <string>

#include "engine/base/Math.h"

class GameUIOps {
  public:
    virtual ~GameUIOps() = default;
    virtual void RefreshChallengeTaskUI() = 0;
    virtual void ResetProgress() = 0;
    virtual void SetScore(int score) = 0;
    virtual void SetBestScore(int score) = 0;
    virtual void MoveToShow(std::function<void()> callback) = 0;
    virtual engine::Vec3 GetGameUIItemPos() = 0;
    virtual void ProgressHideByTutorial() = 0;
    virtual void ProgressShowByTutorial() = 0;
    virtual void ShowGameTitleMask(float endValue, float time) = 0;
};

class PropUIOps {
  public:
    virtual ~PropUIOps() = default;
    virtual void StartPropTutorial() = 0;
    virtual void RefreshPropPercent() = 0;
    virtual void ShowGetProp1Effect() = 0;
    virtual bool IsPropTutorial() const = 0;
};

class PropMaskUIOps {
  public:
    virtual ~PropMaskUIOps() = default;
    virtual void ShowLayer(bool isTutorial) = 0;
};

class Show20UIOps {
  public:
    virtual ~Show20UIOps() = default;
    virtual void ShowLayer(int num, bool isShow15or20Ad) = 0;
    // A daily result is on screen (the back key leaves it alone).
    virtual bool IsDailyResultShown() const { return false; }
};

class InfoUIOps {
  public:
    virtual ~InfoUIOps() = default;
    virtual void ShowLayer(const std::string& title, const std::string& content,
                           bool isShowImg) = 0;
};

class DailyPlayUIOps {
  public:
    virtual ~DailyPlayUIOps() = default;
    virtual void ShowLayer(int year, int month, int day) = 0;
};

class DailyChallengeUIOps {
  public:
    virtual ~DailyChallengeUIOps() = default;
    virtual void RunTutorialAction() = 0;
    virtual void RefreshMonthItem(int year, int month) = 0;
    virtual void RefreshDayItem(int day) = 0;
};

class DailyChallengeTrophyOps {
  public:
    virtual ~DailyChallengeTrophyOps() = default;
    virtual void ShowLayerByTutorial() = 0;
};
