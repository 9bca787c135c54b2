#pragma once
// The bot's progress check: the board must come to rest, and a new row that is due must
// rise, within bounds that no real sequence of moves needs. A board that stops settling
// breaks none of the board's own invariants (every piece may sit in a sound state for
// ever), so this watches time instead.
#include <string>

struct ProgressBounds {
    // Longest stretch of frames in which the board may stay unsettled: well above the
    // longest measured over 2,800 bot games of both policies, 129 frames (the board's entry
    // push; in play a chain of merges and falls takes up to about 100), and above any
    // drag of the bot's (40 frames at most).
    int busyFrames = 600;
    // Longest stretch in which a due row may wait for the board to settle (69 measured).
    int rowDueFrames = 600;
};

class ProgressWatch {
  public:
    explicit ProgressWatch(ProgressBounds bounds = {}) : mBounds(bounds) {}

    // One frame's observation: whether the board is settled (every piece resting) and
    // whether a new row is due (the row timer has run out, or the board has asked for a
    // row). Returns a description when progress has stopped, else an empty text.
    std::string Observe(bool settled, bool rowDue);

    // Longest stretches that ended so far, in frames (figures for the bounds).
    int LongestBusy() const { return mLongestBusy; }
    int LongestRowDue() const { return mLongestRowDue; }
    const ProgressBounds& Bounds() const { return mBounds; }

  private:
    ProgressBounds mBounds;
    int mBusy = 0;
    int mRowDue = 0;
    int mLongestBusy = 0;
    int mLongestRowDue = 0;
};
