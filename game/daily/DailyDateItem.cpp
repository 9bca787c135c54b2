/*
 * Fills a day's six tasks with a number and a count each. The constructor decides from the day of
 * the month whether the fixed beginner tables or random draws are used, and both Init functions
 * follow that choice.
 */
#include "DailyDateItem.h"

#include <cstddef>

#include "engine/base/Random.h"

namespace {

// A uniform draw from lo to hi, both included (the engine's upper bound is exclusive).
int32_t Draw(int lo, int hi) {
    return engine::Random::Range(lo, hi + 1);
}

constexpr std::array<int32_t, DailyDateItem::kTaskCount> kBeginnerNum = {15, 16, 17, 17, 18, 19};
constexpr std::array<int32_t, DailyDateItem::kTaskCount> kBeginnerCount = {5, 5, 5, 10, 10, 10};

}  // namespace

// The key's last two digits are the day: 20240102 gives 2 and uses the beginner tables, 20240103
// gives 3 and draws.
DailyDateItem::DailyDateItem(int32_t dayKey) : isGreenHand(dayKey % 100 < 3) {}

void DailyDateItem::InitRandomNumCountByIndex(int index) {
    if (index < 0 || index >= kTaskCount) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    if (isGreenHand) {
        TaskNum[i] = kBeginnerNum[i];
        TaskCount[i] = kBeginnerCount[i];
        return;
    }
    // The ranges rise without overlapping, so a drawn day's six numbers are distinct and
    // ascending. After the check above, default means index 5.
    switch (index) {
        case 0:
            TaskNum[i] = 20;
            TaskCount[i] = Draw(4, 5);
            break;
        case 1:
            TaskNum[i] = Draw(21, 23);
            TaskCount[i] = Draw(1, 3);
            break;
        case 2:
            TaskNum[i] = Draw(24, 26);
            TaskCount[i] = 2;
            break;
        case 3:
            TaskNum[i] = Draw(27, 28);
            TaskCount[i] = 2;
            break;
        case 4:
            TaskNum[i] = Draw(29, 30);
            TaskCount[i] = 2;
            break;
        default:
            TaskNum[i] = Draw(31, 35);
            TaskCount[i] = 1;
            break;
    }
}

void DailyDateItem::InitRandomNumCount() {
    for (int i = 0; i < kTaskCount; ++i) {
        InitRandomNumCountByIndex(i);
    }
}
