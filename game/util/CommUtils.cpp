/*
 * Does calendar arithmetic on plain integers and lays out icons and labels around a shared centre.
 * The functions keep no state and do not call one another. An out-of-range month is clamped, while
 * impossible dates and missing lists are logged and end the call early.
 */
#include "CommUtils.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"

int CommUtils::getDayCountByMonth(int year, int month) {
    month = std::clamp(month, 1, 12);
    int days = MonthDays[month - 1];
    // Century years are leap only when divisible by 400: February 2000 has 29 days, February 1900
    // has 28.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) {
        ++days;
    }
    return days;
}

int CommUtils::DateDiff(int32_t startDay, int32_t endDay) {
    if (startDay == 0 || endDay == 0) {
        return 0;
    }
    using namespace std::chrono;
    auto make = [](int32_t v, std::string* why) -> std::optional<sys_days> {
        // 20240315 splits into 2024, then 202403 - 202400 = 3, then 15.
        int y = v / 10000;
        int m = v / 100 - y * 100;
        int d = v % 100;
        year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
        if (m < 1 || m > 12 || d < 1 || !ymd.ok()) {
            *why = "Year, Month, and Day parameters describe an un-representable DateTime (" +
                   std::to_string(v) + ")";
            return std::nullopt;
        }
        return sys_days{ymd};
    };
    std::string why;
    auto a = make(startDay, &why);
    // endDay is decoded only when startDay was valid, so the log names the first bad date.
    auto b = a ? make(endDay, &why) : std::nullopt;
    if (!a || !b) {
        engine::Log::Error("DateDiff :" + why);
        return 0;
    }
    return static_cast<int>((*b - *a).count());
}

void CommUtils::UiToMiddleX(const std::vector<engine::Node*>* images,
                            const std::vector<engine::Node*>* texts, float space) {
    if (images == nullptr || texts == nullptr) {
        engine::Log::Error("UiToMiddleX error");
        return;
    }
    float w = 0.0f;
    for (engine::Node* n : *images) {
        if (n != nullptr) {
            w = std::max(w, n->Size().x);
        }
    }
    float t = 0.0f;
    for (engine::Node* n : *texts) {
        if (n == nullptr) {
            continue;
        }
        if (auto* txt = n->GetComponent<engine::Text>()) {
            t = std::max(t, txt->PreferredWidth());
        }
    }
    // With w = 40, t = 100 and space = 5, half is 70: icons go to x = -55 and labels to x = 25.
    // Given centred pivots, the widest pair spans -75 to 75 with a gap of twice space between
    // them.
    float half = (w + t) / 2.0f;
    for (engine::Node* n : *images) {
        if (n != nullptr) {
            engine::Vec3 p = n->LocalPosition();
            n->SetLocalPosition({w / 2.0f - half - space, p.y, p.z});
        }
    }
    for (engine::Node* n : *texts) {
        if (n != nullptr) {
            engine::Vec3 p = n->LocalPosition();
            n->SetLocalPosition({half - t / 2.0f + space, p.y, p.z});
        }
    }
}
