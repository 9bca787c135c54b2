/*
 * Shows one trophy per month of the fixed year and leads from an unwon month back to the calendar.
 * BeforeShow colours the trophies and parks the panel off to the side, and AfterShow flies it in.
 * In introduction mode AfterShow also starts a timeline that flies the panel out again, and
 * EndTutorial then hands control to the calendar. While that runs, the click gate and the back key
 * are shut, and EndTutorial opens both.
 */
#include "DailyChallengeTrophy.h"

#include <string>

#include "core/ILayers.h"
#include "core/Seams.h"
#include "daily/DailyDate.h"
#include "daily/DailyText.h"
#include "engine/base/Clock.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"

namespace {
constexpr int kFirstMonthText = 76;
constexpr int kInfoTitleText = 88;
constexpr int kNotYetText = 90;
constexpr int kTitleText = 111;
const engine::Vec3 kAway{325.0f, 750.0f, 0.0f};  // the panel comes from the upper right
const std::string kTrophies = "bg/Scroll View/Viewport/Content/DailyChangeTrophyItem/Trophy/";
}  // namespace

void DailyChallengeTrophy::CreateObject() {
    mGrayMaterial = seams::Assets().LoadAsset<engine::Material>("NoMaterialGray");
    if (!CreateRoot("DailyChallengeTrophy")) {
        return;
    }
    // Emptied first, so that the index stays month - 1 if the layer is built again.
    mTrophyList.clear();
    for (int i = 0; i < 12; ++i) {
        const std::string path = kTrophies + std::to_string(i);
        mTrophyList.push_back(Need(path));
        NeedComponent<engine::Text>(path + "/Text");
        NeedComponent<engine::Image>(path + "/Image");
        WireButton(path, [this, i] { TrophyClick(i); });
    }
    mBgTransform = Need("bg");
    mActionTransforms.push_back(mBgTransform);
    NeedComponent<engine::Text>("bg/title");
    WireButton("bg/CloseBtn", [this] { CloseClick(); });
    if (FinishCreate()) {
        RefreshLocalLanguage();
    } else {
        // A failed build leaves no partly filled list behind.
        mTrophyList.clear();
    }
}

void DailyChallengeTrophy::RefreshLocalLanguage() {
    for (int i = 0; i < 12; ++i) {
        SetText(kTrophies + std::to_string(i) + "/Text", daily_text::Get(kFirstMonthText + i));
    }
    SetText("bg/title", daily_text::ToUpper(daily_text::Get(kTitleText)));
}

void DailyChallengeTrophy::ShowLayerByTutorial() {
    // Set before showing, because AfterShow reads it to choose the introduction.
    mIsTutorial = true;
    IUiBase::ShowLayer();
}

void DailyChallengeTrophy::BeforeShow() {
    IUiBase::BeforeShow();
    mBgTransform->SetLocalPosition(kAway);
    DailyDate* dd = mUiManager->dailyDate();
    for (int m = 1; m <= 12; ++m) {
        auto* img =
            mTrophyList[static_cast<size_t>(m - 1)]->Find("Image")->GetComponent<engine::Image>();
        // Without a daily date every trophy stays grey.
        if (dd != nullptr && dd->IsMonthComplete(kYear, m)) {
            img->ClearMaterial();
        } else {
            img->SetMaterial(mGrayMaterial);
        }
    }
}

void DailyChallengeTrophy::AfterShow() {
    IUiBase::AfterShow();
    namespace tw = engine::tween;
    engine::Tween fly = tw::Sequence();
    fly.Append(tw::Scale(mBgTransform, engine::Vec3::One(), 0.6f).SetEase(engine::Ease::OutBack))
        .Join(tw::LocalMove(mBgTransform, engine::Vec3{}, 0.6f).SetEase(engine::Ease::OutBack))
        .SetLink(mBgTransform);
    mActions.push_back(fly);
    if (mIsTutorial) {
        RunTutorial();
    }
}

void DailyChallengeTrophy::RunTutorial() {
    // Used up at once, so the next ordinary showing does not repeat the introduction.
    mIsTutorial = false;
    mTutorialRunning = true;
    SetIsBackToClose(false);
    mCanClick = false;
    namespace tw = engine::tween;
    // Remembers which showing the timeline belongs to; if the layer has been shown anew by the
    // time the callback runs, the callback does nothing.
    const unsigned show = ShowNumber();
    engine::Tween seq = tw::Sequence();
    // The wait starts together with the 0.6 s flight in, so the panel rests for about 0.6 s. It
    // then flies out for 0.6 s, and after another 0.6 s, at 2.4 s in all, the callback runs.
    seq.AppendInterval(1.2f)
        .Append(tw::Scale(mBgTransform, engine::Vec3::Zero(), 0.6f).SetEase(engine::Ease::OutBack))
        .Join(tw::LocalMove(mBgTransform, kAway, 0.6f).SetEase(engine::Ease::OutBack))
        .AppendInterval(0.6f)
        .AppendCallback([this, show] {
            if (show != ShowNumber()) {
                return;
            }
            EndTutorial();
        })
        .SetLink(mRoot);
    mActions.push_back(seq);
}

void DailyChallengeTrophy::EndTutorial() {
    // Both the timeline and the close button lead here; the first to arrive clears the flag and
    // the other finds nothing to do.
    if (!mTutorialRunning) {
        return;
    }
    mTutorialRunning = false;
    HideLayer();
    SetIsBackToClose(true);
    mCanClick = true;
    mUiManager->DailyChallengeUIRunTutorialAction();
}

void DailyChallengeTrophy::CloseClick() {
    if (mTutorialRunning) {
        // Closed before it flew away: the calendar's introduction goes on all the same.
        EndTutorial();
        return;
    }
    HideLayer();
}

void DailyChallengeTrophy::TrophyClick(int index) {
    if (!mCanClick || index < 0 || index > 11) {
        return;
    }
    const engine::DateTime now = engine::Clock::UtcNow();
    // Year and month as one number compare in calendar order. In May 2020 (202005) index 5 stands
    // for 202006, which has not begun, so only the message appears.
    if (now.year * 100 + now.month < kYear * 100 + 1 + index) {
        mUiManager->ShowInfoUI(daily_text::Get(kInfoTitleText), daily_text::Get(kNotYetText),
                               false);
        return;
    }
    DailyDate* dd = mUiManager->dailyDate();
    if (dd != nullptr && dd->IsMonthComplete(kYear, index + 1)) {
        return;
    }
    HideLayer();
    // This refresh also sets selectDay, to today in the current month and to 1 in others. The next
    // line must therefore come after it to read the new day.
    mUiManager->DailyChallengeUIRefreshMonth(kYear, index + 1);
    mUiManager->DailyChallengeUIRefreshDay(RuntimeParam::selectDay);
}
