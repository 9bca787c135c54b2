/*
 * Fakes for the screens a UiManager drives, so that its rules can be tested without the real ones.
 * RegisterStandInLayers gives the manager one fake per type, a specialised one for the HUD, the
 * power-up layer and the middle layer. As the manager creates, shows, hides and updates them, the
 * fakes keep counters and received values that tests read back. Their nodes are real children of
 * the UI canvas, so sibling order and pop-in scales can be checked as well.
 */
#pragma once
// Stand-in layers for tests: each makes a small scene object with two pop-in children
// and counts its life-cycle calls. Screens that the tests lean on also implement the
// forwarded operations and remember what they were given.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "engine/scene/Node.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

class StandInLayer : public IUiBase {
  public:
    StandInLayer(UiManager* m, std::string name) : IUiBase(m), mName(std::move(name)) {}
    // Panel goes in before Button because the order in mActionTransforms is the order of the
    // pop-in: a test expects the second entry to be still at scale 0 when the first has begun to
    // grow.
    void CreateObject() override {
        mRoot = mGameFacade->UICanvas()->CreateChild(mName);
        mActionTransforms.push_back(mRoot->CreateChild("Panel"));
        mActionTransforms.push_back(mRoot->CreateChild("Button"));
        ++created;
        mIsCreateObject = true;
    }
    // A show of a layer that is already visible comes through here too, so the pop-in restarts and
    // the count goes from 1 to 2.
    void AfterShow() override {
        IUiBase::AfterShow();
        PopIn();
        ++shown;
    }
    // Counting here rather than at the hide request means that hiding a hidden layer leaves the
    // count unchanged.
    void AfterHide() override {
        IUiBase::AfterHide();
        ++hidden;
    }
    void Update() override { ++updates; }
    bool CanClick() const { return mCanClick; }
    size_t ActionCount() const { return mActions.size(); }
    std::vector<engine::Node*> Actions() const { return mActionTransforms; }

    int created = 0;
    int shown = 0;
    int hidden = 0;
    int updates = 0;
    // Doubles as the root node's name; after a duplicate registration it tells which of the two
    // layers the manager kept.
    std::string mName;
};

class StandInGameUI : public StandInLayer, public GameUIOps {
  public:
    using StandInLayer::StandInLayer;
    void RefreshChallengeTaskUI() override { ++refreshTask; }
    void ResetProgress() override { ++resetProgress; }
    void SetScore(int s) override { score = s; }
    void SetBestScore(int s) override { best = s; }
    // Runs the callback at once instead of after a slide, so the flow that waits for it goes on in
    // the same call; an empty callback is accepted.
    void MoveToShow(std::function<void()> cb) override {
        ++moved;
        if (cb) {
            cb();
        }
    }
    engine::Vec3 GetGameUIItemPos() override { return {0.0f, 4.0f, 0.0f}; }
    void ProgressHideByTutorial() override {}
    void ProgressShowByTutorial() override {}
    void ShowGameTitleMask(float, float) override {}
    int refreshTask = 0;
    int resetProgress = 0;
    // -1 means that no score has arrived, which keeps a missing call apart from a score of 0.
    int score = -1;
    int best = -1;
    int moved = 0;
};

class StandInPropUI : public StandInLayer, public PropUIOps {
  public:
    using StandInLayer::StandInLayer;
    void StartPropTutorial() override { ++tutorials; }
    void RefreshPropPercent() override { ++refreshes; }
    void ShowGetProp1Effect() override {}
    bool IsPropTutorial() const override { return propTutorial; }
    // Set by the test itself: StartPropTutorial only counts and does not turn this on.
    bool propTutorial = false;
    int tutorials = 0;
    int refreshes = 0;
};

class StandInShow20UI : public StandInLayer, public Show20UIOps {
  public:
    using StandInLayer::StandInLayer;
    // This overload hides the base ShowLayer() inside the class, hence the qualified call. The
    // arguments are stored before the layer is shown.
    void ShowLayer(int num, bool ad) override {
        shownFor.push_back({num, ad});
        IUiBase::ShowLayer();
    }
    std::vector<std::pair<int, bool>> shownFor;
};

// Registers a stand-in for every layer of the table, in the table's order.
inline void RegisterStandInLayers(UiManager& ui) {
    struct Row {
        UIType type;
        const char* name;
        bool back;
    };
    static const Row kTable[] = {
        {UIType::InternetOffUI, "InternetOffUI", true},
        {UIType::GameUI, "GameUI", false},
        {UIType::OverUI, "OverUI", false},
        {UIType::PauseUI, "PauseUI", true},
        {UIType::HomeUI, "HomeUI", false},
        {UIType::Show20UI, "Show20UI", true},
        {UIType::ContinueUI, "ContinueUI", false},
        {UIType::NewGameUI, "NewGameUI", false},
        {UIType::QuitUI, "QuitUI", true},
        {UIType::SoftPauseUI, "SoftPauseUI", false},
        {UIType::RateUI, "RateUI", false},
        {UIType::ProtoColUI, "ProtocolUI", false},
        {UIType::PropMaskUI, "PropMaskUI", false},
        {UIType::PropUI, "PropUI", false},
        {UIType::SettingUI, "SettingUI", true},
        {UIType::InfoUI, "InfoUI", true},
        {UIType::DailyPlayUI, "DailyPlayUI", true},
        {UIType::DailyRankUI, "DailyRankUI", true},
        {UIType::DailyChallengeTrophy, "DailyChallengeTrophy", true},
        {UIType::DailyChallengeInfo, "DailyChallengeInfo", true},
        {UIType::DailyChallengeUI, "DailyChallengeUI", true},
        {UIType::ATTUI, "ATTUI", false},
        {UIType::GDPRUI, "WelcomeUI", false},
    };
    for (const auto& r : kTable) {
        std::unique_ptr<IUiBase> layer;
        if (r.type == UIType::GameUI) {
            layer = std::make_unique<StandInGameUI>(&ui, r.name);
        } else if (r.type == UIType::PropUI) {
            layer = std::make_unique<StandInPropUI>(&ui, r.name);
        } else if (r.type == UIType::Show20UI) {
            layer = std::make_unique<StandInShow20UI>(&ui, r.name);
        } else {
            layer = std::make_unique<StandInLayer>(&ui, r.name);
        }
        // The manager takes ownership. A type that is already registered keeps its first layer, so
        // a test can add its own before calling this function.
        ui.AddUi(r.type, std::move(layer), r.back);
    }
}
