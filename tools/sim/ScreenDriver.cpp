#include "ScreenDriver.h"

#include <vector>

#include "core/IUiBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// The desktop services' stand-in for a full-screen advert (a root of its own), and the
// close button a rewarded video has.
constexpr const char* kAdRoot = "NativeAdOverlay";
constexpr const char* kAdClose = "NativeAdOverlay/Panel/Close";

// Frames a tap is given to take effect before the bot looks at the screen again (the
// revive offer's video button waits 1 s before it hides the offer).
constexpr int kTapCoolDown = 70;
// Frames a chosen button may stay out of reach (growing in, or gated by an animation)
// before the bot thinks again.
constexpr int kUnreachableFrames = 300;

UiManager* Ui() {
    GameFacade* f = GameFacade::GetInstance();
    return f != nullptr ? f->uiManager() : nullptr;
}

bool IsPlayState(GameStateType s) {
    return s == GameStateType::Replay || s == GameStateType::Lastgame ||
           s == GameStateType::TutorialEnd || s == GameStateType::Revive;
}

}  // namespace

struct ScreenDriver::Choice {
    const char* path;  // "LAYER/CHILD"; none: leave the layer to go by itself
    int random;        // weights by policy
    int greedy;
    // When this node is shown, this is the only choice (a screen that blocks its other
    // buttons until this one is pressed).
    const char* forcedBy = nullptr;
};

struct ScreenDriver::Rule {
    UIType type;
    std::vector<Choice> choices;
};

const ScreenDriver::Rule* ScreenDriver::RuleFor(UIType type) {
    // The greedy bot takes the way that plays on; the random one tries every button a
    // player might, the way on most often.
    static const std::vector<Rule> kRules = {
        {UIType::HomeUI,
         {{"HomeUI/ReplayBtn", 85, 1},
          {"HomeUI/SetBtn", 8, 0},
          {"HomeUI/DailyChangeBtn", 7, 0, "HomeUI/DailyTutorial/Hand"}}},
        {UIType::OverUI,
         {{"OverUI/ReplayBtn", 88, 1},
          {"OverUI/DailyChangeBtn", 3, 0, "OverUI/DailyTutorial/Hand"},
          {"OverUI/EmailBtn", 3, 0},
          {"OverUI/ShareBtn", 3, 0},
          {"OverUI/RankBtn", 3, 0}}},
        {UIType::ContinueUI,
         {{"ContinueUI/ContinueVideo", 45, 1}, {"ContinueUI/Close", 45, 0}, {nullptr, 10, 0}}},
        {UIType::Show20UI, {{"Show20UI/Button", 85, 1}, {"Show20UI/Button (1)", 15, 0}}},
        {UIType::NewGameUI, {{"NewGameUI/ContinueBtn", 50, 1}, {"NewGameUI/NewGameBtn", 50, 0}}},
        {UIType::SoftPauseUI, {{"SoftPauseUI", 1, 1}}},
        {UIType::RateUI,
         {{"RateUI/Next", 70, 1},
          {"RateUI/Star1", 6, 0},
          {"RateUI/Star2", 6, 0},
          {"RateUI/Star3", 6, 0},
          {"RateUI/Star4", 6, 0},
          {"RateUI/Star5", 6, 0}}},
        {UIType::PauseUI,
         {{"PauseUI/ContinueBtn", 60, 1},
          {"PauseUI/ReplayBtn", 12, 0},
          {"PauseUI/BackBtn", 12, 0},
          {"PauseUI/SoundBtn", 6, 0},
          {"PauseUI/ShakeBtn", 4, 0},
          {"PauseUI/RankBtn", 2, 0},
          {"PauseUI/TermsService", 2, 0},
          {"PauseUI/PrivacyPolicy", 2, 0}}},
        {UIType::SettingUI,
         {{"SettingUI/CloseBtn", 80, 1},
          {"SettingUI/SoundBtn", 10, 0},
          {"SettingUI/ShakeBtn", 10, 0}}},
        {UIType::QuitUI, {{"QuitUI/ContinueBtn", 1, 1}}},
        {UIType::InfoUI, {{"InfoUI/OKBtn", 1, 1}}},
        // The calendar's first visit waits for its start button (the task sheet opens);
        // otherwise the bot looks around a little and closes it.
        {UIType::DailyChallengeUI,
         {{"DailyChallengeUI/down/StartBtn", 0, 0, "DailyChallengeUI/Tutorial"},
          {"DailyChallengeUI/CloseBtn", 80, 1},
          {"DailyChallengeUI/month/leftBtn", 10, 0},
          {"DailyChallengeUI/middle/1", 10, 0}}},
        {UIType::DailyPlayUI, {{"DailyPlayUI/CloseBtn", 1, 1}}},
        // Its introduction flies away by itself.
        {UIType::DailyChallengeTrophy, {{nullptr, 1, 1}}},
        {UIType::InternetOffUI,
         {{"InternetOffUI/CloseBtn", 90, 1}, {"InternetOffUI/SetBtn", 10, 0}}},
    };
    for (const Rule& r : kRules) {
        if (r.type == type) {
            return &r;
        }
    }
    return nullptr;
}

ScreenDriver::ScreenDriver(GameHarness& h, uint32_t seed, BotPolicy policy)
    : mH(h), mRng(seed * 2246822519u + 7u), mPolicy(policy) {}

std::optional<UIType> ScreenDriver::TopLayer() const {
    UiManager* ui = Ui();
    if (ui == nullptr) {
        return std::nullopt;
    }
    std::optional<UIType> top;
    int place = -1;
    for (int t = 0; t <= 23; ++t) {
        const auto type = static_cast<UIType>(t);
        if (type == UIType::GameUI || type == UIType::PropUI || type == UIType::PropMaskUI) {
            continue;  // play goes on under them (the armed power-up is the bot's own)
        }
        IUiBase* layer = ui->GetLayer(type);
        if (layer == nullptr || !layer->IsShow() || layer->Root() == nullptr) {
            continue;
        }
        const int p = layer->Root()->SiblingIndex();
        if (p > place) {
            place = p;
            top = type;
        }
    }
    return top;
}

const ScreenDriver::Choice* ScreenDriver::Pick(const Rule& rule) {
    for (const Choice& c : rule.choices) {
        if (c.forcedBy != nullptr && c.path != nullptr) {
            engine::Node* n = nullptr;
            if (mH.FindLayerNode(c.forcedBy, &n) == GameHarness::UiLookup::Found) {
                return &c;
            }
        }
    }
    int total = 0;
    for (const Choice& c : rule.choices) {
        total += mPolicy == BotPolicy::Greedy ? c.greedy : c.random;
    }
    int draw = total > 0 ? Draw(total) : 0;
    for (const Choice& c : rule.choices) {
        draw -= mPolicy == BotPolicy::Greedy ? c.greedy : c.random;
        if (draw < 0) {
            return &c;
        }
    }
    return &rule.choices.front();
}

bool ScreenDriver::Tap(const std::string& path) {
    if (!mH.CanTap(path)) {
        return false;
    }
    mH.TapLayer(path);
    Count(path);
    return true;
}

void ScreenDriver::NoteStuck(bool stuck, const std::string& what) {
    if (!stuck) {
        mStuck = 0;
        return;
    }
    ++mStuck;
    mStuckWhat = what;
    mLongestStuck = std::max(mLongestStuck, mStuck);
}

std::string ScreenDriver::Stuck() const {
    // One screen that never lets the bot go is stuck as surely as one it cannot touch.
    const int visit = mTop ? mTopFrames : 0;
    if (mStuck <= kStuckFrames && visit <= kStuckFrames) {
        return {};
    }
    const std::string why = mStuck > 0 ? mStuckWhat
                                       : "the layer on top is " + UITypeName(*mTop) +
                                             " and stays whatever the bot taps";
    return "the bot has had nothing to do for " + std::to_string(std::max(mStuck, visit)) +
           " frames: " + why + "\n";
}

bool ScreenDriver::Act() {
    GameFacade* f = mH.Facade();
    // Away from the game: nothing is touched until the player is back.
    if (mBackgroundFrames > 0) {
        if (--mBackgroundFrames == 0) {
            mH.SetPaused(false);
        }
        NoteStuck(false, {});
        return true;
    }
    // An advert plays over everything: wait for it, or close a rewarded video early (the
    // random player now and then does, and loses the revive).
    if (engine::World::Get().Find(kAdRoot) != nullptr) {
        if (mAdCloseAt < 0 && mPolicy == BotPolicy::Random &&
            engine::World::Get().Find(kAdClose) != nullptr) {
            mAdCloseAt = Draw(6) == 0 ? mH.Frame() + 10 + Draw(30) : 0;
        }
        if (mAdCloseAt > 0 && mH.Frame() >= mAdCloseAt && mH.TapNode(kAdClose)) {
            Count("advert closed early");
            mAdCloseAt = 0;
        }
        NoteStuck(false, {});
        return true;
    }
    mAdCloseAt = -1;

    const std::optional<UIType> top = TopLayer();
    if (top != mTop) {
        mTop = top;
        mTopFrames = 0;
        mChoice = nullptr;
        mCoolDown = 0;
        mReadFrames = mPolicy == BotPolicy::Greedy ? 10 : 15 + Draw(60);
    }
    const GameStateType state = f->gameStateManager()->CurrentState();
    if (!top) {
        // Between games no screen may be up for a moment (the greying of a lost board).
        const bool playing = IsPlayState(state);
        NoteStuck(!playing, std::string("the flow is in ") + GameStateTypeName(state) +
                                " with no layer shown");
        return !playing;
    }
    ++mTopFrames;
    mLongestStuck = std::max(mLongestStuck, mTopFrames);
    const std::string what = "the layer on top is " + UITypeName(*top);
    if (mTopFrames < mReadFrames) {
        NoteStuck(false, {});
        return true;
    }
    if (mCoolDown > 0) {
        --mCoolDown;
        NoteStuck(false, {});
        return true;
    }
    const Rule* rule = RuleFor(*top);
    if (rule == nullptr) {
        // A layer without buttons of the bot's: the back key closes it where the table
        // lets it (the daily sub-dialogs, for instance).
        IUiBase* layer = Ui()->GetLayer(*top);
        const bool closable = layer != nullptr && layer->CanBackToClose();
        if (closable) {
            mH.PressBack();
            Count(UITypeName(*top) + " by the back key");
            mCoolDown = kTapCoolDown;
        }
        NoteStuck(!closable, what + " (no buttons the bot knows)");
        return true;
    }
    if (mChoice == nullptr) {
        mChoice = Pick(*rule);
        mChoiceFrames = 0;
    }
    ++mChoiceFrames;
    if (mChoice->path == nullptr) {
        NoteStuck(false, {});  // waiting on purpose (the revive offer's countdown)
        return true;
    }
    if (Tap(mChoice->path)) {
        mCoolDown = kTapCoolDown;
        mChoice = nullptr;  // if the screen stays, think again
        NoteStuck(false, {});
        return true;
    }
    // Not in reach: growing in, gated, or covered. Wait, and after a while think again.
    if (mChoiceFrames > kUnreachableFrames) {
        mChoice = nullptr;
    }
    bool anyInReach = false;
    for (const Choice& c : rule->choices) {
        anyInReach = anyInReach || (c.path != nullptr && mH.CanTap(c.path));
    }
    NoteStuck(!anyInReach, what + ", and no button of it is in reach");
    return true;
}

bool ScreenDriver::Interrupt() {
    if (mPolicy != BotPolicy::Random) {
        return false;
    }
    // About once or twice a game each: a random game lasts some 36,000 frames, and the
    // bot thinks every sixth frame.
    switch (Draw(4000)) {
        case 0:
            if (Tap("GameUI/Rect/PauseBtn")) {
                return true;
            }
            break;
        case 1:
            mH.PressBack();
            Count("back key");
            return true;
        case 2:
            mH.SetPaused(true);
            mBackgroundFrames = 30 + Draw(270);
            Count("background");
            return true;
        default:
            break;
    }
    return false;
}
