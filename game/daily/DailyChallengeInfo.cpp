/*
 * Builds the statistics layer once and writes its nine values anew each time it is shown.
 * CreateObject collects the value texts in row order; BeforeShow then reads the saved records and
 * the trophy count and fills those texts by the same index. The labels are set separately from
 * numbered texts, so a row's label, value and position in the layout must stay in step.
 */
#include "DailyChallengeInfo.h"

#include <string>

#include "core/ILayers.h"
#include "daily/DailyDate.h"
#include "daily/DailyText.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"

namespace {
constexpr int kTitleText = 70;
constexpr int kFirstRowText = 100;  // row 1; row 9 is 108
constexpr int kClassicText = 109;
constexpr int kDailyText = 74;
const std::string kContent = "Scroll View/Viewport/Content/";
}  // namespace

void DailyChallengeInfo::CreateObject() {
    if (!CreateRoot("DailyChallengeInfo")) {
        return;
    }
    // The layout counts its items from 1 and the array from 0: mTxts[0] is "item1/txt2". Only
    // txt2, the value, is kept; the label txt1 is reached by its path.
    for (int i = 0; i < kRows; ++i) {
        const std::string row = kContent + "item" + std::to_string(i + 1);
        mTxts[static_cast<size_t>(i)] = NeedComponent<engine::Text>(row + "/txt2");
        NeedComponent<engine::Text>(row + "/txt1");
    }
    NeedComponent<engine::Text>("Text");
    NeedComponent<engine::Text>(kContent + "bg1/Text");
    NeedComponent<engine::Text>(kContent + "bg2/Text");
    WireButton("CloseBtn", [this] { Close(); });
    // No pop-in: mActionTransforms stays empty.
    if (FinishCreate()) {
        RefreshLocalLanguage();
    }
}

void DailyChallengeInfo::RefreshLocalLanguage() {
    SetText("Text", daily_text::Get(kTitleText));
    for (int i = 0; i < kRows; ++i) {
        SetText(kContent + "item" + std::to_string(i + 1) + "/txt1",
                daily_text::Get(kFirstRowText + i));
    }
    SetText(kContent + "bg1/Text", daily_text::Get(kClassicText));
    SetText(kContent + "bg2/Text", daily_text::Get(kDailyText));
}

std::string DailyChallengeInfo::SuccessRate(int completed, int started) {
    // Also keeps the division below from dividing by zero. Otherwise 2 of 3 gives 200.0 / 3 =
    // 66.67, shown as "66%".
    if (completed == 0 || started == 0) {
        return "0%";
    }
    // In floating point, wide enough that no count overflows, then truncated.
    const double rate = static_cast<double>(completed) * 100.0 / static_cast<double>(started);
    return std::to_string(static_cast<long long>(rate)) + "%";
}

void DailyChallengeInfo::BeforeShow() {
    IUiBase::BeforeShow();
    RuntimeParam& rp = RuntimeParam::GetInstance();
    // Completed games cannot outnumber started ones. A record with 3 started and 5 completed is
    // raised to 5 started and saved so, which keeps the rate at 100% at most.
    if (rp.DailyStartCount() < rp.DailyCompleteCount()) {
        rp.SetDailyStartCount(rp.DailyCompleteCount());
    }
    DailyDate* dd = mUiManager->dailyDate();
    // The order is that of the rows, whose labels are texts 100 to 108. Inserting a value means
    // moving the labels as well.
    const std::string values[kRows] = {
        std::to_string(rp.Best20Count()),
        std::to_string(rp.BestScore()),
        std::to_string(dd != nullptr ? dd->GetTrophyCount() : 0),
        std::to_string(rp.DailyStartCount()),
        std::to_string(rp.DailyCompleteCount()),
        SuccessRate(rp.DailyCompleteCount(), rp.DailyStartCount()),
        std::to_string(rp.ContinuousDailyChallengeDay()),
        std::to_string(rp.NowContinuousSuccessCount()),
        std::to_string(rp.BestContinuousSuccessCount()),
    };
    for (int i = 0; i < kRows; ++i) {
        mTxts[static_cast<size_t>(i)]->text = values[i];
    }
}

void DailyChallengeInfo::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}
