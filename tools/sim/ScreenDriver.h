#pragma once
// The bot's hands on the screens. Whatever layer is on top, it taps one of that layer's
// buttons as a player would: after a moment of reading, once the button has grown in
// and nothing covers it, chosen at random by the policy's weights (the greedy bot takes
// the way that plays on). It waits out adverts, answers the revive offer with the video
// or the close button, and, for the random policy, now and then pauses the game, presses
// the back key or leaves for the background. Works with whatever layers a build has: a
// layer it has no buttons for is closed with the back key when the table allows it.
//
// Its progress check: the bot must never be left with nothing to do (no button that a
// tap reaches, no board to play, no advert counting down) for longer than a bound.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "SimOptions.h"
#include "core/UIType.h"

class GameHarness;

class ScreenDriver {
  public:
    // Longest stretch in which nothing may be left for the bot to do (the record timeline
    // of the end screen and the greying of a lost board take about 4 s).
    static constexpr int kStuckFrames = 1800;

    ScreenDriver(GameHarness& h, uint32_t seed, BotPolicy policy);

    // One frame, before it is stepped. True while a screen, an advert or the way between
    // two games holds the bot; false when the board is the bot's to play.
    bool Act();
    // Between moves on a settled board (random policy): now and then the pause button,
    // the back key or a trip to the background. True when it did one.
    bool Interrupt();

    // A description when the bot has had nothing to do for longer than the bound, else an
    // empty text.
    std::string Stuck() const;
    int LongestStuck() const { return mLongestStuck; }
    // Taps made, by "LAYER/CHILD" (and the adverts closed early, the back key and the
    // trips to the background), for the summary.
    const std::map<std::string, int>& Taps() const { return mTaps; }

  private:
    struct Choice;
    struct Rule;
    static const Rule* RuleFor(UIType type);
    // The shown layer drawn on top, leaving out the HUD and the power-up bar (play goes on
    // under them).
    std::optional<UIType> TopLayer() const;
    const Choice* Pick(const Rule& rule);
    bool Tap(const std::string& path);
    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRng); }
    void Count(const std::string& what) { ++mTaps[what]; }
    void NoteStuck(bool stuck, const std::string& what);

    GameHarness& mH;
    std::mt19937 mRng;
    BotPolicy mPolicy;

    // The layer on top and how long the bot has looked at it.
    std::optional<UIType> mTop;
    int mTopFrames = 0;
    int mReadFrames = 0;              // how long this player reads before tapping
    const Choice* mChoice = nullptr;  // the button it means to tap (none: it waits)
    int mChoiceFrames = 0;            // frames since it chose
    int mCoolDown = 0;                // frames until it may tap again
    int mBackgroundFrames = 0;        // frames left away from the game
    int mAdCloseAt = -1;              // frame at which it closes a rewarded video; 0: never
    int mStuck = 0;
    int mLongestStuck = 0;
    std::string mStuckWhat;
    std::map<std::string, int> mTaps;
};
