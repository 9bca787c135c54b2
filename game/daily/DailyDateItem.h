#pragma once
// One calendar day of the daily challenge: six tasks (make the number TaskNum[i],
// TaskCount[i] times) and which of them are done. Tasks are numbered 1 to 6 outside,
// 0 to 5 here.
#include <array>
#include <cstdint>

class DailyDateItem {
  public:
    static constexpr int kTaskCount = 6;

    // Days 1 and 2 of a month are beginner days (key % 100 < 3); all tasks start at 0.
    explicit DailyDateItem(int32_t dayKey);

    // Draws one task (index 0 to 5; any other index does nothing).
    void InitRandomNumCountByIndex(int index);
    // Draws all six tasks in order.
    void InitRandomNumCount();

    std::array<int32_t, kTaskCount> TaskNum{};
    std::array<int32_t, kTaskCount> TaskCount{};
    std::array<int32_t, kTaskCount> TaskIsComplete{};  // 1 when done
    bool isGreenHand = false;

    bool operator==(const DailyDateItem&) const = default;
};
