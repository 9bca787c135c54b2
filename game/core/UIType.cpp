/*
 * Converts layer types to their names and back through one table, so the two directions cannot
 * disagree.
 */
#include "core/UIType.h"

std::string UITypeName(UIType type) {
    // The enumerator's value is the index, so the order must follow UIType: HomeUI = 2 is the
    // third entry.
    static const char* kNames[] = {"GameUI",
                                   "OverUI",
                                   "HomeUI",
                                   "PauseUI",
                                   "Show20UI",
                                   "ContinueUI",
                                   "NewGameUI",
                                   "QuitUI",
                                   "InternetOffUI",
                                   "SoftPauseUI",
                                   "RateUI",
                                   "ProtoColUI",
                                   "PropMaskUI",
                                   "PropUI",
                                   "SettingUI",
                                   "DailyChallengeUI",
                                   "InfoUI",
                                   "DailyPlayUI",
                                   "DailyRankUI",
                                   "DailyChallengeTrophy",
                                   "DailyChallengeInfo",
                                   "ATTUI",
                                   "GDPRUI",
                                   "AnrLabel"};
    auto i = static_cast<int32_t>(type);
    // 23 is the last index of the table. A number outside it comes back as digits, 24 as "24". A
    // new layer changes the table, this bound and the loop bound below.
    if (i < 0 || i > 23) {
        return std::to_string(i);
    }
    return kNames[i];
}

std::optional<UIType> UITypeFromName(std::string_view name) {
    // Compares exactly, including case: "HomeUI" matches at i = 2, while "homeui" and "24" reach
    // the end and give none.
    for (int32_t i = 0; i <= 23; ++i) {
        if (UITypeName(static_cast<UIType>(i)) == name) {
            return static_cast<UIType>(i);
        }
    }
    return std::nullopt;
}
