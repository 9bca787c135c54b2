/*
 * Drives the display over the board from the shared RuntimeParam record. CreateObject looks up the
 * nodes that the other methods write to, AfterShow refreshes the numbers for each show, and Update
 * advances the play time, the row timer and the displayed score frame by frame. SetScore stores
 * the new score and leaves the counting up to Update. The sequences that slide the panels in are
 * held in mActions so that the next AfterShow can kill them, and they capture ShowNumber so that a
 * callback left from an earlier show does nothing.
 */
#include "ui/GameUI.h"

#include <charconv>

#include "assets/LocalLanguage.h"
#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "core/UIType.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "record/GameType.h"
#include "record/RuntimeParam.h"

namespace {

RuntimeParam& Rp() {
    return RuntimeParam::GetInstance();
}

bool IsDaily() {
    return RuntimeParam::NowGameType == GameType::DailyChallenge;
}

// Writes `value` (after `prefix`, when given) into the text in place: the frame step
// shows a new score every frame without a heap allocation.
void WriteNumber(engine::Text* text, int value, char prefix = '\0') {
    if (text == nullptr) {
        return;
    }
    char buf[16];
    char* p = buf;
    if (prefix != '\0') {
        *p++ = prefix;
    }
    // std::to_chars writes no terminating zero, so the text takes exactly the range up to `end`.
    // With a prefix the longest result, for -2147483648, uses 12 of the 16 characters.
    auto [end, ec] = std::to_chars(p, buf + sizeof buf, value);
    (void)ec;  // an int always fits in 11 characters
    text->text.assign(buf, end);
}

void WriteCount(engine::Text* text, int value) {
    WriteNumber(text, value, 'X');
}

std::string Label(int id) {
    return LocalLanguage::GetStringById(id) + ":";
}

}  // namespace

const char* GameUI::TemplateFor(int screenWidth, int screenHeight) {
    // Whole-number division: 1080 x 2400 gives 2 and "GameUI", 1080 x 1920 gives 1 and
    // "GameUIBig". A width of zero or less counts as ratio 0, which avoids dividing by zero.
    const int ratio = screenWidth > 0 ? screenHeight / screenWidth : 0;
    return ratio > 1 ? "GameUI" : "GameUIBig";
}

void GameUI::CreateObject() {
    if (!CreateRoot(TemplateFor(engine::Input::ScreenWidth(), engine::Input::ScreenHeight()))) {
        return;
    }
    mRect = Need("Rect");
    mRect1 = Need("Rect1");
    mScoreTxt = NeedComponent<engine::Text>("Rect/Score/Text");
    mBestScoreTxt = NeedComponent<engine::Text>("Rect/BestScore/Text");
    m20CountTxt = NeedComponent<engine::Text>("Rect/Score/ItemCount");
    mProgressImg = NeedComponent<engine::Image>("Rect1/Progress/Image");
    mItemImg = NeedComponent<engine::Image>("Rect/Score/Item");
    mTargetItemImg = NeedComponent<engine::Image>("Rect/DailyTarget/TargetItem");
    mTargetCountTxt = NeedComponent<engine::Text>("Rect/DailyTarget/TargetCount");
    mNowItemImg = NeedComponent<engine::Image>("Rect/DailyTarget/NowItem");
    // The trailing space belongs to the path; it has to match the node's name in the template.
    mNowCountTxt = NeedComponent<engine::Text>("Rect/DailyTarget/NowCount ");
    mScore = Need("Rect/Score");
    mBestScore = Need("Rect/BestScore");
    mDailyTarget = Need("Rect/DailyTarget");
    mMask = NeedComponent<engine::CanvasGroup>("Mask");
    WireButton("Rect/PauseBtn", [this] { Pause(); });
    SetText("Rect/DailyTarget/txt", Label(98));
    SetText("Rect/DailyTarget/txt1", Label(69));
    FinishCreate();
}

void GameUI::AfterShow() {
    for (auto& t : mActions) {
        t.Kill(false);
    }
    mActions.clear();
    ResetProgress();
    RuntimeParam& rp = Rp();
    // The displayed number starts level with the record, so a game already under way shows its
    // score at once instead of counting up to it.
    mScoreNumber = rp.NowScore;
    WriteNumber(mScoreTxt, rp.NowScore);
    WriteNumber(mBestScoreTxt, rp.BestScore());
    RefreshChallengeTaskUI();
}

void GameUI::Update() {
    if (!IsShow()) {
        return;
    }
    RuntimeParam& rp = Rp();
    // Time stands still in the background: the frame's scaled duration.
    const float dt = engine::Time::DeltaTime();
    if (!mUiManager->IsPause()) {
        rp.SetEveryGameTime(rp.EveryGameTime() + dt);
        // The timer waits until the panel stands exactly at the origin, which is where the slides
        // of MoveToShow and ProgressShowByTutorial end. The play time above has no such condition.
        if (mRect1->LocalPosition() == engine::Vec3{0.0f, 0.0f, 0.0f} && rp.TutorialOff()) {
            mTimer -= dt;
            // Above 0.1 s the bar follows the timer: 4 s left of 10 fills 0.4 of it. Below that
            // the timer runs on, past zero if need be, until the whole board is idle; a busy board
            // delays the row and does not skip it.
            if (mTimer > 0.1f) {
                mProgressImg->fillAmount = mTimer / rp.MaxProgressTime();
            } else if (seams::Board().IsItemAllIdle()) {
                // Reset before the row: the row's own reset comes a frame later.
                mTimer = rp.MaxProgressTime();
                seams::Board().CreateRowItems();
            }
        }
    }
    // The displayed score climbs by one a frame, also while paused.
    if (rp.NowScore == 0 && mScoreNumber != 0) {
        mScoreNumber = 0;  // SetScore(0) already shows it
    }
    // From 100 shown to 120 recorded takes 20 frames, whatever the frame rate.
    if (mScoreNumber < rp.NowScore) {
        ++mScoreNumber;
        WriteNumber(mScoreTxt, mScoreNumber);
    }
}

void GameUI::ResetProgress() {
    mTimer = Rp().MaxProgressTime();
    mProgressImg->fillAmount = 1.0f;
}

void GameUI::RefreshChallengeTaskUI() {
    const bool daily = IsDaily();
    mScore->SetActive(!daily);
    mBestScore->SetActive(!daily);
    mDailyTarget->SetActive(daily);
    if (!daily) {
        mItemImg->SetSpriteByName("Block_20");
        return;
    }
    const std::string sprite = "Block_" + std::to_string(RuntimeParam::dailyTargetNumber);
    mTargetItemImg->SetSpriteByName(sprite);
    mNowItemImg->SetSpriteByName(sprite);
    WriteCount(mTargetCountTxt, RuntimeParam::dailyTargetCount);
    WriteCount(mNowCountTxt, RuntimeParam::dailyNowCount);
}

// A score above zero is only recorded here, and Update brings the text up to it. Zero is written
// at once because the count in Update only climbs.
void GameUI::SetScore(int score) {
    RuntimeParam& rp = Rp();
    if (score == 0) {
        WriteNumber(mScoreTxt, 0);
    }
    rp.NowScore = score;
    WriteCount(m20CountTxt, rp.Now20Count());
    if (IsDaily()) {
        WriteCount(mNowCountTxt, RuntimeParam::dailyNowCount);
    } else {
        WriteCount(m20CountTxt, rp.Now20Count());
    }
}

void GameUI::SetBestScore(int best) {
    RuntimeParam& rp = Rp();
    // The record is only ever raised here, and the text shows the record, not the argument: 50
    // against a stored 80 leaves 80 on the screen.
    if (rp.BestScore() < best) {
        rp.SetBestScore(best);
    }
    WriteNumber(mBestScoreTxt, rp.BestScore());
}

engine::Vec3 GameUI::GetGameUIItemPos() {
    // A daily game hides "Score": its pieces fly to the progress piece that is shown.
    engine::Image* target = IsDaily() ? mNowItemImg : mItemImg;
    return target != nullptr ? target->GetNode()->Position() : engine::Vec3{};
}

// Both panels slide in for 0.5 s, but the upper sequence waits 0.2 s first, so the callback comes
// after 0.7 s. It is dropped when the show number has changed by then.
void GameUI::MoveToShow(std::function<void()> callback) {
    engine::tween::LocalMove(mRect1, {0.0f, 0.0f, 0.0f}, 0.5f)
        .SetEase(engine::Ease::OutQuart)
        .SetLink(mRect1);
    const unsigned show = ShowNumber();
    engine::Tween seq = engine::tween::Sequence();
    seq.AppendInterval(0.2f)
        .Append(engine::tween::LocalMove(mRect, mRectPosEnd, 0.5f).SetEase(engine::Ease::OutQuart))
        .AppendCallback([this, show, callback = std::move(callback)] {
            if (show == ShowNumber() && callback) {
                callback();
            }
        })
        .SetLink(mRect);
    mActions.push_back(seq);
}

void GameUI::ProgressHideByTutorial() {
    mRect1->SetActive(false);
}

// Puts the panel 700 below its place, grows it for 1 s, then moves it up while it shrinks back for
// 0.5 s and rests for 0.5 s. The tutorial therefore ends after 2 s, and the row timer stands still
// until the move is complete.
void GameUI::ProgressShowByTutorial() {
    mRect1->SetLocalPosition({0.0f, -700.0f, 0.0f});
    mRect1->SetLocalScale(engine::Vec3::One());
    mRect1->SetActive(true);
    const unsigned show = ShowNumber();
    engine::Tween seq = engine::tween::Sequence();
    seq.Append(engine::tween::Scale(mRect1, 1.2f, 1.0f))
        .Append(engine::tween::LocalMove(mRect1, {0.0f, 0.0f, 0.0f}, 0.5f))
        .Join(engine::tween::Scale(mRect1, 1.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([this, show] {
            if (show == ShowNumber()) {
                seams::Flow().SetState(GameStateType::TutorialEnd);
            }
        })
        .SetLink(mRect1);
    mActions.push_back(seq);
}

void GameUI::ShowGameTitleMask(float endValue, float time) {
    engine::tween::Fade(mMask, endValue, time).SetLink(mMask->GetNode());
}

void GameUI::Pause() {
    if (!Rp().TutorialOff()) {
        return;
    }
    mUiManager->ShowLayer(UIType::PauseUI);
    if (seams::Ads().IsFetchBigAd(AdType::Pause)) {
        seams::Ads().ShowBigAd(AdType::Pause);
    }
}
