#pragma once
// The advertising values that several subsystems share, held below all of them: the
// remote configuration (services) sets the gates and the revive count, the advertising
// manager the current purposes, and the player record reads the revive count when it
// starts, before any advertising manager exists. AdManager derives from this, so the
// values keep their names there (AdManager::CanContinueCount).
#include "core/AdTypes.h"

struct AdSettings {
    static inline int CanContinueCount = 1;  // revives a game starts with
    static inline bool CanShowAdBigEnd = true;
    static inline bool CanShowAdOpen = true;
    static inline bool CanShowAdPause = true;
    static inline bool CanShowAdResume = true;
    static inline bool CanShowAdNumer15 = true;
    static inline bool CanShowAdNumer20 = true;
    static inline AdType NowBigAdType = AdType::Open;
    static inline RewardType NowRewardType = RewardType::Revive;
};
