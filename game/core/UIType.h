#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every layer of the interface (values are fixed).
enum class UIType : int32_t {
    GameUI = 0,
    OverUI = 1,
    HomeUI = 2,
    PauseUI = 3,
    Show20UI = 4,
    ContinueUI = 5,
    NewGameUI = 6,
    QuitUI = 7,
    InternetOffUI = 8,
    SoftPauseUI = 9,
    RateUI = 10,
    ProtoColUI = 11,
    PropMaskUI = 12,
    PropUI = 13,
    SettingUI = 14,
    DailyChallengeUI = 15,
    InfoUI = 16,
    DailyPlayUI = 17,
    DailyRankUI = 18,
    DailyChallengeTrophy = 19,
    DailyChallengeInfo = 20,
    ATTUI = 21,
    GDPRUI = 22,
    AnrLabel = 23,
};

// The enumerator's name ("GameUI"), for log lines.
std::string UITypeName(UIType type);
// The type of an enumerator's name ("HomeUI"); none for any other text.
std::optional<UIType> UITypeFromName(std::string_view name);
