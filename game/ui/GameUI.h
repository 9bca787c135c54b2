#pragma once
// The heads-up display over the board: the score counting up, the best score, the 20
// counter (a daily game: its target and progress), the row timer that raises a new row
// when it runs out, the pause button, and the title mask the tutorial fades.
#include <cstddef>
#include <functional>
#include <string>

#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "engine/base/Math.h"

namespace engine {
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace engine

class GameUI : public IUiBase, public GameUIOps {
  public:
    explicit GameUI(ILayers* manager) : IUiBase(manager) {}

    // The template for a screen of that many pixels: "GameUI" when the height divided by
    // the width in whole numbers is above 1 (twice as tall as wide or more), else
    // "GameUIBig".
    static const char* TemplateFor(int screenWidth, int screenHeight);

    // The row timer, the score count-up and the play time (while shown).
    void Update() override;
    void CreateObject() override;
    // Replaces the base: the HUD stays under the other layers and its clicks are not
    // gated; the last show's animations are killed all the same.
    void AfterShow() override;

    void RefreshChallengeTaskUI() override;
    void ResetProgress() override;
    void SetScore(int score) override;
    void SetBestScore(int best) override;
    void MoveToShow(std::function<void()> callback) override;
    // Where collected pieces fly to: the 20 counter's piece, or in a daily game the
    // visible progress piece.
    engine::Vec3 GetGameUIItemPos() override;
    void ProgressHideByTutorial() override;
    void ProgressShowByTutorial() override;
    void ShowGameTitleMask(float endValue, float time) override;

    // The pause button: the pause dialog (and a ready interstitial) once the first-game
    // tutorial is finished. Not gated by mCanClick.
    void Pause();

    // ---- for tests and the simulator's dump
    float Timer() const { return mTimer; }
    int ScoreNumber() const { return mScoreNumber; }
    // Animations of the last show still held (killed at the next show).
    size_t ActionCount() const { return mActions.size(); }

  private:
    engine::Node* mRect = nullptr;
    engine::Node* mRect1 = nullptr;
    engine::Text* mScoreTxt = nullptr;
    engine::Text* mBestScoreTxt = nullptr;
    engine::Text* m20CountTxt = nullptr;
    engine::Image* mProgressImg = nullptr;
    engine::Image* mItemImg = nullptr;
    float mTimer = 0.0f;
    int mScoreNumber = 0;
    engine::Vec3 mRectPosEnd{0.0f, 0.0f, 0.0f};
    engine::Image* mTargetItemImg = nullptr;
    engine::Text* mTargetCountTxt = nullptr;
    engine::Image* mNowItemImg = nullptr;
    engine::Text* mNowCountTxt = nullptr;

    engine::Node* mScore = nullptr;
    engine::Node* mBestScore = nullptr;
    engine::Node* mDailyTarget = nullptr;
    engine::CanvasGroup* mMask = nullptr;
};
