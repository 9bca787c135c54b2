/*
 * Runs the daily calendar: a grid of day cells, the month's trophy, and the progress and start
 * button of the chosen day. The selection lives in RuntimeParam's static year, month and day,
 * which other screens share. Changing month goes through RefreshMonthItem, which also picks a day,
 * and then RefreshDayItem, which fills the lower part. On the first visit AfterShow shuts the
 * click gate and back key, opens the trophy screen, and waits for it to call back and start the
 * pointing hand; pressing start or hiding the layer ends that introduction.
 */
#include "DailyChallengeUI.h"

#include <algorithm>
#include <string>

#include "core/ILayers.h"
#include "core/Seams.h"
#include "daily/DailyDate.h"
#include "daily/DailyText.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateReader.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"
#include "util/CommUtils.h"

namespace {

constexpr int kFirstMonthText = 76;  // January; December is 87
constexpr int kTasksLeftText = 75;
constexpr int kInfoTitleText = 88;
constexpr int kNoEarlierText = 89;
constexpr int kNotYetText = 90;
constexpr int kStartText = 91;
constexpr int kDoneText = 92;
constexpr int kTasks = 6;

// The day cells' grid under "middle": seven a row, from the top left.
constexpr int kColumns = 7;
// Distance between the centres of neighbouring cells, across and down.
constexpr float kCellStep = 132.0f;

// Completed tasks of a day in the selected month; 0 when there is no daily date to ask.
int DoneCount(ILayers* ui, int day) {
    DailyDate* dd = ui != nullptr ? ui->dailyDate() : nullptr;
    return dd != nullptr
               ? dd->GetDailyCompleteCount(RuntimeParam::selectYear, RuntimeParam::selectMonth, day)
               : 0;
}

// Packs the current UTC month as year * 100 + month, so March 2020 is 202003. Since the month
// takes two digits, plain integer comparison follows the calendar, even from 202012 to 202101.
int UtcMonthKey() {
    const engine::DateTime now = engine::Clock::UtcNow();
    return now.year * 100 + now.month;
}

}  // namespace

DailyChallengeUI::DailyChallengeUI(ILayers* manager) : IUiBase(manager) {
    for (int m = 0; m < 12; ++m) {
        // Index 0 is January; SetMonthTitle subtracts 1 from the month to match.
        mMonthStrs[static_cast<size_t>(m)] = daily_text::Get(kFirstMonthText + m);
    }
}

// ---- building

void DailyChallengeUI::CreateObject() {
    mTemplateDailyItem = seams::Assets().LoadAsset<engine::Template>("DailyChallengeItem");
    mGrayNoMaterial = seams::Assets().LoadAsset<engine::Material>("NoMaterialGray1");
    // Checked before the root is created, since without the template no day cell could be made.
    if (!mTemplateDailyItem) {
        engine::Log::Error("CreateObject: no template DailyChallengeItem");
        return;
    }
    if (!CreateRoot("DailyChallengeUI")) {
        return;
    }
    WireButton("month/leftBtn", [this] { LastMonthClick(); });
    WireButton("month/rightBtn", [this] { NextMonthClick(); });
    WireButton("CloseBtn", [this] { Close(); });
    WireButton("TrophyBtn", [this] { TrophyBtnEvent(); });
    WireButton("down/StartBtn", [this] { StartEvent(); });
    WireButton("down/RankBtn", [this] { RankEvent(); });
    WireButton("down/InfoBtn", [this] { InfoBtnEvent(); });
    mMonthTxt = NeedComponent<engine::Text>("month");
    mMiddle = Need("middle");
    mDownPercentBar = NeedComponent<engine::Image>("down/bar/percenter");
    mDownStartBtnImg = NeedComponent<engine::Image>("down/StartBtn");
    mDownStartBtnTxt = NeedComponent<engine::Text>("down/StartBtn/Text");
    mDownUnsolvedTxt = NeedComponent<engine::Text>("down/Unsolved/num");
    mSelect = Need("select");
    mDailyStar = Need("month/star");
    mTrophyImg = NeedComponent<engine::Image>("month/trophy");
    mTrophyTxt = NeedComponent<engine::Text>("month/trophy/Text");
    mTrophyLight = Need("trophyLight");
    mTutorialGo = Need("Tutorial");
    mTutorialHandImg = NeedComponent<engine::Image>("Tutorial/Hand");
    NeedComponent<engine::Text>("down/Unsolved/Text");
    if (mMiddle != nullptr) {
        mDailyItems.clear();
        mCellParts.clear();
        for (int d = 1; d <= kDayCells; ++d) {
            engine::Node* cell = engine::Instantiate(mTemplateDailyItem.get(), mMiddle);
            engine::Node* text = cell != nullptr ? cell->Find("Text") : nullptr;
            CellParts parts;
            parts.text = text != nullptr ? text->GetComponent<engine::Text>() : nullptr;
            parts.bg = cell != nullptr ? cell->Find("bg") : nullptr;
            parts.face = parts.bg != nullptr ? parts.bg->GetComponent<engine::Image>() : nullptr;
            parts.medal = cell != nullptr ? cell->Find("medal") : nullptr;
            parts.medalImg =
                parts.medal != nullptr ? parts.medal->GetComponent<engine::Image>() : nullptr;
            engine::Button* button =
                cell != nullptr ? cell->GetComponent<engine::Button>() : nullptr;
            // The images of "bg" and "medal" are not demanded here. They may be null, which is why
            // RefreshMonthItem and ShowMedal test them before setting a sprite.
            if (cell == nullptr || parts.text == nullptr || parts.bg == nullptr ||
                parts.medal == nullptr || button == nullptr) {
                engine::Log::Error("CreateObject: template DailyChallengeItem lacks its parts");
                Need("middle/" + std::to_string(d));  // marks the layer as not made
                break;
            }
            // Named by the day, so that a script can tap "middle/5".
            cell->SetName(std::to_string(d));
            // Columns are centred on the parent and rows go downward from its anchor. Day 1 (i =
            // 0) lies at x = (0 - 3) * 132 = -396, y = -66; day 9 (i = 8) is column 1 of row 1, at
            // x = -264, y = -198. The integer division i / kColumns is what yields the row.
            const int i = d - 1;
            cell->SetAnchoredPosition(
                {(static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kCellStep,
                 -(static_cast<float>(i / kColumns) + 0.5f) * kCellStep});
            // The cell's pointer identifies the day; DailyItemClick looks it up in mDailyItems.
            button->AddListener([this, cell] { DailyItemClick(cell); });
            // Pushed together with its parts, so that both lists share the index day - 1.
            mDailyItems.push_back(cell);
            mCellParts.push_back(parts);
        }
    }
    // Emptied first so that building again does not list the root twice.
    mActionTransforms.clear();
    mActionTransforms.push_back(mRoot);
    if (FinishCreate()) {
        RefreshLocalLanguage();
        // Touched only after a successful build, when the required nodes are known to exist.
        mTutorialGo->SetActive(false);
        mTrophyLight->SetActive(false);
    } else {
        // With both lists empty, DayCell answers null for each day and no cell of an unfinished
        // layer is used.
        mDailyItems.clear();
        mCellParts.clear();
    }
}

void DailyChallengeUI::RefreshLocalLanguage() {
    SetText("down/Unsolved/Text", daily_text::Get(kTasksLeftText));
}

engine::Node* DailyChallengeUI::DayCell(int day) const {
    // Days count from 1. An empty list rejects every day, so callers need only test for null.
    if (day < 1 || day > static_cast<int>(mDailyItems.size())) {
        return nullptr;
    }
    return mDailyItems[static_cast<size_t>(day - 1)];
}

// ---- showing

void DailyChallengeUI::BeforeShow() {
    IUiBase::BeforeShow();
    int year = RuntimeParam::selectYear;
    // Clamped before it is packed into the month key: month 13 would give a key such as 202013,
    // which lies between two real months.
    int month = std::clamp(RuntimeParam::selectMonth, 1, 12);
    // Copied now because RefreshMonthItem overwrites selectDay; RefreshDayItem below then restores
    // the saved choice.
    const int day = RuntimeParam::selectDay;
    // A selected month outside what the calendar shows (a damaged saved board) opens at the
    // nearest month it does show.
    const int shown = std::clamp(year * 100 + month, DailyDate::CalendarFirstMonth(),
                                 std::max(UtcMonthKey(), DailyDate::CalendarFirstMonth()));
    // The upper bound above is never below the first month, even when the clock is set earlier,
    // because std::clamp requires ordered bounds. A key such as 202003 splits back into 2020 and
    // 3.
    if (shown != year * 100 + month) {
        year = shown / 100;
        month = shown % 100;
    }
    RefreshMonthItem(year, month);
    RefreshDayItem(day);
    if (DailyDate* dd = mUiManager->dailyDate()) {
        SDKManager::SubmitDailyChallengeToRank(dd->GetAllCompleteCount());
    }
}

void DailyChallengeUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // Later visits skip the introduction and only make sure the hand is hidden.
    if (rp.DailyIsSecondPushChangeUI()) {
        mTutorialGo->SetActive(false);
        return;
    }
    // Stored first: the introduction runs once per installation.
    rp.SetDailyIsSecondPushChangeUI(true);
    // Stays shut until StartEvent opens it, so closing, trophies, statistics and ranking do not
    // respond meanwhile.
    mCanClick = false;
    mIntroduction = true;
    // The back key would leave the introduction running over the home screen.
    mBackFlag = mIsBackToClose;
    SetIsBackToClose(false);
    // If the layer is hidden and shown again within the second, the number differs and the old
    // callback must not start the introduction in the new showing.
    const unsigned show = ShowNumber();
    engine::Tween wait = engine::tween::Sequence();
    wait.AppendInterval(1.0f)
        .AppendCallback([this, show] {
            if (show != ShowNumber()) {
                return;
            }
            // Marks the second stage: Update now hides the selection frame and star, and
            // StartEvent accepts a press although the gate is shut. Before this moment a press on
            // start is refused.
            mStartTutorial = true;
            mUiManager->ShowTrophyUIByTutorial();
        })
        .SetLink(mRoot);
    mActions.push_back(wait);
}

void DailyChallengeUI::AfterHide() {
    IUiBase::AfterHide();
    // The light turns in an endless loop, so it has to be stopped explicitly.
    StopTrophyLight();
    // Hidden while its introduction runs (by the game, not the back key): the introduction
    // is over, and the back key closes the calendar again.
    mStartTutorial = false;
    StopHand();
    EndIntroduction();
}

void DailyChallengeUI::Update() {
    if (!IsShow()) {
        return;
    }
    if (engine::Node* cell = DayCell(RuntimeParam::selectDay)) {
        // The frame is a node of its own rather than a child of the cell, so it is placed by world
        // position and follows the cell when the layout moves. Setting it only on a difference
        // avoids needless changes every frame.
        const engine::Vec3 at = cell->Position();
        if (!(mSelect->Position() == at)) {
            mSelect->SetPosition(at);
        }
    }
    static constexpr UIType kCovering[] = {UIType::DailyRankUI, UIType::DailyPlayUI, UIType::InfoUI,
                                           UIType::DailyChallengeTrophy,
                                           UIType::DailyChallengeInfo};
    // The frame and star are hidden while one of these layers lies over the calendar, and from the
    // introduction's second stage until start is pressed or the calendar hides.
    bool covered = mStartTutorial;
    for (UIType t : kCovering) {
        covered = covered || mUiManager->IsLayerShow(t);
    }
    // Equal means wrong: shown while covered, or hidden while uncovered. Only then is the state
    // switched.
    if (mSelect->ActiveSelf() == covered) {
        mSelect->SetActive(!covered);
    }
    if (mDailyStar->ActiveSelf() == covered) {
        mDailyStar->SetActive(!covered);
    }
}

// ---- the month and the day

void DailyChallengeUI::SetMonthTitle() {
    // Guards the index into the twelve names. With month 1 and day 5 the title joins the first
    // name and "5".
    const int month = std::clamp(RuntimeParam::selectMonth, 1, 12);
    mMonthTxt->text = daily_text::Format("{0} {1}", {mMonthStrs[static_cast<size_t>(month - 1)],
                                                     std::to_string(RuntimeParam::selectDay)});
}

// Shows a month and replaces the selected day with today or the 1st. The title set here still uses
// the former day, and the lower part is not touched, so callers follow up with RefreshDayItem.
void DailyChallengeUI::RefreshMonthItem(int year, int month) {
    if (!IsCreateObject()) {
        return;
    }
    month = std::clamp(month, 1, 12);
    RuntimeParam::selectYear = year;
    RuntimeParam::selectMonth = month;
    SetMonthTitle();
    const int days = CommUtils::getDayCountByMonth(year, month);
    for (int d = 1; d <= static_cast<int>(mDailyItems.size()); ++d) {
        // Cells past the month's end are hidden, not removed: a 30-day month leaves out any cell
        // from 31 on, and the next longer month shows it again.
        mDailyItems[static_cast<size_t>(d - 1)]->SetActive(d <= days);
        if (d <= days) {
            mCellParts[static_cast<size_t>(d - 1)].text->text = std::to_string(d);
        }
    }
    mTrophyImg->SetSpriteByName("trophy" + std::to_string(month));
    DailyDate* dd = mUiManager->dailyDate();
    const int complete = dd != nullptr ? dd->GetMonthCompleteCount(year, month) : 0;
    // The previous month's rotation must end before a new one starts, or two would turn the same
    // node.
    StopTrophyLight();
    // An unwon month shows a grey trophy with its count, such as "12/31"; a won one shows the
    // coloured trophy and the turning light without a count.
    if (complete < days) {
        mTrophyImg->SetMaterial(mGrayNoMaterial);
        mTrophyTxt->GetNode()->SetActive(true);
        mTrophyTxt->text =
            daily_text::Format("{0}/{1}", {std::to_string(complete), std::to_string(days)});
        mTrophyLight->SetActive(false);
    } else {
        mTrophyImg->ClearMaterial();
        mTrophyTxt->GetNode()->SetActive(false);
        mTrophyLight->SetActive(true);
        // Starts each rotation from the same angle, wherever the last one stopped. Half a turn in
        // 8 seconds is 22.5 degrees a second, even because of the linear easing.
        mTrophyLight->SetLocalRotation(0.0f);
        mTrophyLightAction = engine::tween::Rotate(mTrophyLight, 180.0f, 8.0f)
                                 .SetEase(engine::Ease::Linear)
                                 .SetLoops(-1)
                                 .SetLink(mTrophyLight);
        mActions.push_back(mTrophyLightAction);
    }
    const engine::DateTime today = engine::Clock::UtcNow();
    const bool thisMonth = year == today.year && month == today.month;
    // Today is taken in UTC, as are the month limits, so the chosen day can differ from the
    // player's local date.
    RuntimeParam::selectDay = thisMonth ? today.day : 1;
    const int shownDays = std::min(days, static_cast<int>(mCellParts.size()));
    for (int d = 1; d <= shownDays; ++d) {
        const CellParts& cell = mCellParts[static_cast<size_t>(d - 1)];
        cell.bg->SetActive(true);
        cell.text->color = engine::Color{1, 1, 1, 1};
        const int done = dd != nullptr ? dd->GetDailyCompleteCount(year, month, d) : 0;
        ShowMedal(cell, done);
        // The kit's cell faces: complete days green, today with a gold rim.
        if (cell.face != nullptr) {
            // Completion is tested first, so today turns green once it has three completions.
            // Three are enough for this face, although further tasks can be played up to six.
            const char* sprite = done >= 3                     ? "img_day_done"
                                 : thisMonth && d == today.day ? "img_day_today"
                                                               : "img_day";
            if (cell.face->SpriteName() != sprite) {
                cell.face->SetSpriteByName(sprite);
            }
        }
    }
}

void DailyChallengeUI::ShowMedal(const CellParts& cell, int done) {
    // Medals rise with the count: one completion gives img_Medal3, two img_Medal2, three or more
    // img_Medal. At zero the node is hidden and keeps its former sprite.
    if (done <= 0) {
        cell.medal->SetActive(false);
        return;
    }
    cell.medal->SetActive(true);
    if (cell.medalImg != nullptr) {
        const char* sprite = done == 1 ? "img_Medal3" : done == 2 ? "img_Medal2" : "img_Medal";
        if (cell.medalImg->SpriteName() != sprite) {
            cell.medalImg->SetSpriteByName(sprite);
        }
    }
}

void DailyChallengeUI::RefreshDayItem(int day) {
    if (!IsCreateObject()) {
        return;
    }
    // Keeps the number within the grid first; the length of the month is checked next.
    day = std::clamp(day, 1, kDayCells);
    // Checked against the month itself: a cell of a shorter month keeps its "bg" active, so
    // day 31 of a damaged saved board would pass a test of the cell. Such a day leaves the
    // selection where the month put it, and the title, bar and count show that day.
    const int days =
        CommUtils::getDayCountByMonth(RuntimeParam::selectYear, RuntimeParam::selectMonth);
    if (day > days) {
        // Day 31 asked of a 30-day month whose selection is 1 ends up as 1. The clamp also covers
        // a stored selection that is itself out of range.
        day = std::clamp(RuntimeParam::selectDay, 1, days);
    }
    RuntimeParam::selectDay = day;
    SetMonthTitle();
    const int done = DoneCount(mUiManager, day);
    // The bar measures the three medal steps, not the six tasks: it is full at three completions,
    // while the number beside it still says 6 - 3 = 3 tasks left.
    mDownPercentBar->fillAmount = done <= 0 ? 0.0f : done == 1 ? 0.38f : done == 2 ? 0.7f : 1.0f;
    mDownUnsolvedTxt->text = std::to_string(std::clamp(kTasks - done, 0, kTasks));
    const bool all = done == kTasks;
    mDownStartBtnImg->SetSpriteByName(all ? "img_blackmask" : "btn_play_H");
    mDownStartBtnTxt->text = daily_text::Get(all ? kDoneText : kStartText);
}

// ---- buttons

void DailyChallengeUI::DailyItemClick(engine::Node* cell) {
    // Not gated: days can be chosen during the introduction.
    auto it = std::find(mDailyItems.begin(), mDailyItems.end(), cell);
    // The distance from the start of the list plus 1 is the day. A node that is not in the list is
    // ignored.
    if (it != mDailyItems.end()) {
        RefreshDayItem(static_cast<int>(it - mDailyItems.begin()) + 1);
    }
}

// Like the choice of days, changing month does not consult mCanClick, so both arrows also work
// during the introduction.
void DailyChallengeUI::LastMonthClick() {
    const int shown = RuntimeParam::selectYear * 100 + RuntimeParam::selectMonth;
    if (DailyDate::CalendarFirstMonth() < shown) {
        int year = RuntimeParam::selectYear;
        int month = RuntimeParam::selectMonth - 1;
        // From January 2021 the month becomes 0 and wraps to December 2020.
        if (month < 1) {
            month = 12;
            --year;
        }
        RefreshMonthItem(year, month);
        // Reads the day RefreshMonthItem has just chosen, then fills title, bar, count and button
        // for it.
        RefreshDayItem(RuntimeParam::selectDay);
    } else {
        mUiManager->ShowInfoUI(daily_text::Get(kInfoTitleText), daily_text::Get(kNoEarlierText),
                               false);
    }
}

void DailyChallengeUI::NextMonthClick() {
    const int shown = RuntimeParam::selectYear * 100 + RuntimeParam::selectMonth;
    // Strictly less, so the current UTC month is the last that can be reached: with 202005 shown
    // in May 2020 the message appears instead.
    if (shown < UtcMonthKey()) {
        int year = RuntimeParam::selectYear;
        int month = RuntimeParam::selectMonth + 1;
        // From December 2020 the month becomes 13 and wraps to January 2021.
        if (month > 12) {
            month = 1;
            ++year;
        }
        RefreshMonthItem(year, month);
        RefreshDayItem(RuntimeParam::selectDay);
    } else {
        mUiManager->ShowInfoUI(daily_text::Get(kInfoTitleText), daily_text::Get(kNotYetText),
                               false);
    }
}

void DailyChallengeUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}

namespace {
// Reports a button press; the property's name and its value are passed as two separate lists.
void ButtonEvent(const char* location) {
    SDKManager::SendTGAEvent("gga_button", SDKManager::Props{"location"},
                             SDKManager::Props{location});
}
}  // namespace

void DailyChallengeUI::TrophyBtnEvent() {
    if (!mCanClick) {
        return;
    }
    ButtonEvent("daily_wincup");
    mUiManager->ShowLayer(UIType::DailyChallengeTrophy);
}

void DailyChallengeUI::InfoBtnEvent() {
    if (!mCanClick) {
        return;
    }
    ButtonEvent("daily_addup");
    mUiManager->ShowLayer(UIType::DailyChallengeInfo);
}

void DailyChallengeUI::RankEvent() {
    if (!mCanClick) {
        return;
    }
    ButtonEvent("daily_rank");
    mUiManager->ShowLayer(UIType::DailyRankUI);
}

void DailyChallengeUI::StartEvent() {
    // A press in the introduction's second stage is let through the shut gate and ends the
    // introduction, which reopens the other buttons and restores the back key. Any other press
    // with the gate shut is refused.
    if (mStartTutorial && !mCanClick) {
        mStartTutorial = false;
        mCanClick = true;
        EndIntroduction();
    } else if (!mCanClick) {
        return;
    }
    StopHand();
    mTutorialGo->SetActive(false);
    // Five completions still leave a task to play; at six the press does nothing more.
    if (DoneCount(mUiManager, RuntimeParam::selectDay) <= kTasks - 1) {
        mUiManager->ShowDailyPlayUI(RuntimeParam::selectYear, RuntimeParam::selectMonth,
                                    RuntimeParam::selectDay);
    }
}

// ---- the first visit's introduction

void DailyChallengeUI::RunTutorialAction() {
    // The trophy screen triggers this through the manager when its part of the introduction ends,
    // and the hand's nodes exist only once the layer is built.
    if (!IsCreateObject()) {
        return;
    }
    mTutorialGo->SetActive(true);
    // Ends a hand already running, so that two loops never swap the same sprite.
    StopHand();
    engine::Image* hand = mTutorialHandImg;
    mDailyHandAction = engine::tween::Sequence();
    // The two pictures alternate every half second, a cycle of one second, until StopHand ends the
    // loop.
    mDailyHandAction.AppendInterval(0.5f)
        .AppendCallback([hand] { hand->SetSpriteByName("img_hand"); })
        .AppendInterval(0.5f)
        .AppendCallback([hand] { hand->SetSpriteByName("img_hand2"); })
        .SetLoops(-1)
        .SetLink(hand->GetNode());
    mActions.push_back(mDailyHandAction);
}

void DailyChallengeUI::EndIntroduction() {
    // StartEvent and AfterHide both call this. Without the test, an ordinary hide would overwrite
    // the back-key setting with a stale or never saved mBackFlag.
    if (!mIntroduction) {
        return;
    }
    mIntroduction = false;
    SetIsBackToClose(mBackFlag);
}

// Kills the loop and drops the handle, so a later call works on an empty tween. AfterHide relies
// on this, as it calls here whether or not a hand was ever started.
void DailyChallengeUI::StopHand() {
    mDailyHandAction.Kill();
    mDailyHandAction = engine::Tween();
}

// Called on every month change and hide, including when no light is turning; the handle is then
// already empty.
void DailyChallengeUI::StopTrophyLight() {
    mTrophyLightAction.Kill();
    mTrophyLightAction = engine::Tween();
}
