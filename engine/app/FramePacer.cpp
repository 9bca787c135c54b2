#include "FramePacer.h"

namespace engine {
namespace {

// A display frame this early still counts as on time: display timestamps jitter, and a
// 60 Hz display must not lose every other frame to a fraction of a millisecond.
constexpr double kEarlyShare = 0.25;
// Further behind than this, the count starts again (a hidden tab, a long stall).
constexpr double kLateFrames = 4.0;

}  // namespace

FramePacer::FramePacer(int targetFps) : mPeriodMs(1000.0 / (targetFps > 0 ? targetFps : 60)) {}

void FramePacer::SetTargetFps(int fps) {
    mPeriodMs = 1000.0 / (fps > 0 ? fps : 60);
}

bool FramePacer::Due(double nowMs) {
    if (!mStarted || nowMs - mNextMs > mPeriodMs * kLateFrames || nowMs < mNextMs - 2 * mPeriodMs) {
        mStarted = true;
        mNextMs = nowMs + mPeriodMs;
        return true;
    }
    if (nowMs < mNextMs - mPeriodMs * kEarlyShare) {
        return false;
    }
    mNextMs += mPeriodMs;
    if (mNextMs < nowMs - mPeriodMs) {
        mNextMs = nowMs + mPeriodMs;  // late: no catching up
    }
    return true;
}

}  // namespace engine
