#pragma once
// The bot's progress check: the board must come to rest, and a new row that is due must
// rise, within bounds that no real sequence of moves needs. A board that stops settling
// breaks none of the board's own invariants (every piece may sit in a sound state for
// ever), so this watches time instead.
#include <string>

struct ProgressBounds {
    // Longest stretch of frames in which the board may stay unsettled. The longest
    // stretches measured over thousands of bot games of both policies are a few hundred
    // frames (a drag, a chain of merges and falls, the revive's clearing); see the README.
    int busyFrames = 600;
    // Longest stretch in which a due row may wait for the board to settle.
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
