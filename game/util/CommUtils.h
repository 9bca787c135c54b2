#pragma once
// Calendar and layout helpers.
#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

class CommUtils {
  public:
    // Days per month of a common year, January first.
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // Days of the month (month clamped to 1..12), leap years of the Gregorian calendar.
    static int getDayCountByMonth(int year, int month);
    // endDay - startDay in whole days, both year*10000 + month*100 + day; 0 when either is
    // 0 or a date is impossible (then "DateDiff :" and the reason are logged).
    static int DateDiff(int32_t startDay, int32_t endDay);
    // Centres a group of icons (images) and labels (texts) horizontally; a missing list is
    // logged as "UiToMiddleX error".
    static void UiToMiddleX(const std::vector<engine::Node*>* images,
                            const std::vector<engine::Node*>* texts, float space);
};
