/*
 * Counts consecutive frames without rest and with a row due, and turns a count past its bound into
 * a message; Observe has to run once per frame for the counts to mean frames.
 */
#include "ProgressWatch.h"

#include <algorithm>

std::string ProgressWatch::Observe(bool settled, bool rowDue) {
    // The figures count stretches that ended: a stretch that never ends is the fault.
    if (settled) {
        // Read before the reset below, while mBusy still holds the stretch that just ended.
        mLongestBusy = std::max(mLongestBusy, mBusy);
    }
    if (!rowDue) {
        mLongestRowDue = std::max(mLongestRowDue, mRowDue);
    }
    mBusy = settled ? 0 : mBusy + 1;
    mRowDue = rowDue ? mRowDue + 1 : 0;
    if (mBusy > mBounds.busyFrames) {
        return "the board has not settled for " + std::to_string(mBusy) +
               " frames (no move sequence needs more than " + std::to_string(mBounds.busyFrames) +
               ")\n";
    }
    if (mRowDue > mBounds.rowDueFrames) {
        return "a new row has been due for " + std::to_string(mRowDue) +
               " frames and has not risen (the bound is " + std::to_string(mBounds.rowDueFrames) +
               ")\n";
    }
    return {};
}
