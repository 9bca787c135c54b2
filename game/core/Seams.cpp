/*
 * Supplies the do-nothing objects that Slot::Get() falls back to while a seam has no
 * implementation, and the call that empties the slots. Each interface gets one class in the
 * unnamed namespace and one Fallback() specialization that hands out a single static instance of
 * it. The classes have no fields, so what a setter is given is dropped and the matching getter
 * keeps its fixed answer. Slot::Current() bypasses these objects and yields null instead.
 */
#include "core/Seams.h"

#include <utility>

namespace {

// Each answers as the game would with that subsystem absent: nothing is shown, ready,
// armed or found, and a callback that waits on an animation runs at once (there is
// nothing to animate), so that a flow never waits forever.

class NoAds final : public IAds {
  public:
    void InitBigAd() override {}
    void InitReward() override {}
    void RemoveBanner() override {}
    // Answering false here and in IsFetchReward tells a caller that asks first not to count on an
    // ad being shown or a reward following.
    bool IsFetchBigAd(AdType) override { return false; }
    void ShowBigAd(AdType) override {}
    bool IsFetchReward(RewardType) override { return false; }
    void ShowReward(RewardType) override {}
};

class NoAnalytics final : public IAnalytics {
  public:
    void SendTGAEvent(const std::string&, const std::optional<Props>&,
                      const std::optional<Props>&) override {}
    void SendFirebaseEvent(const std::string&, const std::optional<Props>&,
                           const std::optional<Props>&) override {}
    void SendTGAUserProperties(const std::string&, const std::string&) override {}
    void SendTGAPublicProperties(const std::string&, const std::string&) override {}
    void SetTGAFirstUserProperties() override {}
    std::string GetNowVersion() override { return {}; }
};

class NoAssets final : public IAssets {
  public:
    // Null means not found, so a caller has to test the pointer before it uses the asset.
    std::shared_ptr<engine::Asset> LoadAssetAny(const std::string&) override { return nullptr; }
};

class NoBoard final : public IBoard {
  public:
    // With no pieces there is nothing in motion, so code that waits for the board to come to rest
    // can go on at once.
    bool IsItemAllIdle() const override { return true; }
    void DeleteAllItems() override {}
    void HideTutorial() override {}
    void CreateItemsByLastGame() override {}
    void CreateItemsByReplay() override {}
    void CreateItemsByTutorial() override {}
    // The callback runs before this call returns, not on a later frame, so a caller must have
    // finished its own state changes before it calls.
    void EnterEffects(std::function<void()> callback) override { Run(std::move(callback)); }
    void GameOverEffect(std::function<void()> callback) override { Run(std::move(callback)); }
    void CreateRowItems() override {}
    engine::Vec3 GetItemPosByPropTutorial() const override { return engine::Vec3::Zero(); }

  private:
    // Calling an empty std::function throws, so the test lets a caller pass none.
    static void Run(std::function<void()> callback) {
        if (callback) {
            callback();
        }
    }
};

class NoFlow final : public IFlow {
  public:
    void SetState(GameStateType) override {}
    // SetState discards its argument, so this answer stays the same whatever state was requested
    // before.
    GameStateType CurrentState() const override { return GameStateType::Gohome; }
};

class NoLayers final : public ILayers {
  public:
    void ShowLayer(UIType) override {}
    void HideLayer(UIType) override {}
    bool IsLayerShow(UIType) const override { return false; }
    bool IsPause() const override { return false; }
    bool IsPropTutorial() const override { return false; }
    bool CanShowProtocolUI() const override { return false; }
    void SetCanShowProtocolUI(bool) override {}
    // Callers must be ready for null: the daily screens test it and then show counts of zero and
    // unwon months.
    DailyDate* dailyDate() const override { return nullptr; }
    GameFacade* gameFacade() const override { return nullptr; }
    void DailyChallengeUIRunTutorialAction() override {}
    void ShowTrophyUIByTutorial() override {}
    void ShowInfoUI(const std::string&, const std::string&, bool) override {}
    void ShowDailyPlayUI(int, int, int) override {}
    void RefreshChallengeTaskUI() override {}
    void DailyChallengeUIRefreshMonth(int, int) override {}
    void DailyChallengeUIRefreshDay(int) override {}
    void ResetProgress() override {}
    void SetScore(int) override {}
    void SetBestScore(int) override {}
    // As on the board, the callback runs inside the call, and an empty one is skipped.
    void GameUIMoveToShow(std::function<void()> callback) override {
        if (callback) {
            callback();
        }
    }
    engine::Vec3 GetGameUIItemPos() override { return engine::Vec3::Zero(); }
    void ProgressHideByTutorial() override {}
    void ProgressShowByTutorial() override {}
    void ShowGameTitleMask(float, float) override {}
    void StartPropTutorial() override {}
    void RefreshPropPercent() override {}
    void ShowGetProp1Effect() override {}
    void ShowPropMaskByTutorial() override {}
    void ShowMiddleUI(int, bool) override {}
};

class NoProps final : public IProps {
  public:
    // Agrees with CanUseProp below: no power-up is selected and none can be used, even after
    // SetNowPropType.
    PropType NowPropType() const override { return PropType::None; }
    void SetNowPropType(PropType) override {}
    bool CanUseProp(PropType, bool) const override { return false; }
    bool IsTutorial() const override { return false; }
    void UserProp1(Item*) override {}
};

class NoShell final : public IShell {
  public:
    GameFacade* Facade() override { return nullptr; }
    engine::Node* UICanvas() const override { return nullptr; }
    engine::Node* GameCanvas() const override { return nullptr; }
    bool IsFirstFetchOpenAd() const override { return false; }
    void SetIsFirstFetchOpenAd(bool) override {}
    bool IsAndroidClickHome() const override { return false; }
    void SetIsAndroidClickHome(bool) override {}
    void UserProp1(Item*) override {}
    void CheckPropTutorial() override {}
};

}  // namespace

namespace seams {

// Each specialization is declared in the header, so other files link to this one definition. The
// static is built on the first call and the reference stays valid until the program ends. A kept
// reference does not follow a later Register, though: go through Get() each time.
template <>
IAds& Slot<IAds>::Fallback() {
    static NoAds none;
    return none;
}
template <>
IAnalytics& Slot<IAnalytics>::Fallback() {
    static NoAnalytics none;
    return none;
}
template <>
IAssets& Slot<IAssets>::Fallback() {
    static NoAssets none;
    return none;
}
template <>
IBoard& Slot<IBoard>::Fallback() {
    static NoBoard none;
    return none;
}
template <>
IFlow& Slot<IFlow>::Fallback() {
    static NoFlow none;
    return none;
}
template <>
ILayers& Slot<ILayers>::Fallback() {
    static NoLayers none;
    return none;
}
template <>
IProps& Slot<IProps>::Fallback() {
    static NoProps none;
    return none;
}
template <>
IShell& Slot<IShell>::Fallback() {
    static NoShell none;
    return none;
}

// Only resets the raw pointers and deletes nothing, since the slots do not own what was
// registered. Afterwards Get() gives the do-nothing objects again, and a second call changes
// nothing. An interface added to the seams needs its line here too, or its slot would go on
// pointing at an object after shutdown.
void ClearAll() {
    Register<IAds>(nullptr);
    Register<IAnalytics>(nullptr);
    Register<IAssets>(nullptr);
    Register<IBoard>(nullptr);
    Register<IFlow>(nullptr);
    Register<ILayers>(nullptr);
    Register<IProps>(nullptr);
    Register<IShell>(nullptr);
}

}  // namespace seams
