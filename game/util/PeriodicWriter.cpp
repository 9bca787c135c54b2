/*
 * Runs a caller's pass periodically on a WorkLoop. The public methods only set flags under mMutex
 * and wake the loop; Step reads those flags, decides whether a pass is due and returns the time of
 * its next turn. Ending the loop goes through Join, which clears mRunning.
 */
#include "PeriodicWriter.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/base/Log.h"

using engine::WorkLoop;

void PeriodicWriter::Start(int periodMs, Pass pass) {
    // Ends any earlier loop first, so mPass is not replaced while a pass uses it.
    Stop();
    SetPeriodMs(periodMs);
    {
        std::lock_guard lock(mMutex);
        mPass = std::move(pass);
        mStop = false;
        mSkipLast = false;
        mPoke = false;
        mRunning = true;
        mNext = WorkLoop::Clock::now() + std::chrono::milliseconds(mPeriodMs);
    }
    if (!mLoop.Start()) {
        engine::Log::Error("PeriodicWriter: no thread could be started; the file is not written");
        std::lock_guard lock(mMutex);
        // Makes a later Stop return at once instead of joining a loop that never started.
        mRunning = false;
    }
}

void PeriodicWriter::Stop() {
    {
        std::lock_guard lock(mMutex);
        if (!mRunning) {
            return;
        }
        mStop = true;
    }
    mLoop.Wake();
    Join();
}

void PeriodicWriter::Abandon() {
    {
        std::lock_guard lock(mMutex);
        if (!mRunning) {
            return;
        }
        mStop = true;
        mSkipLast = true;
    }
    mLoop.Wake();
    Join();
}

void PeriodicWriter::Join() {
    mLoop.Join();
    std::lock_guard lock(mMutex);
    mRunning = false;
    // Releases a RunPassForTests call still waiting for a pass that will not come.
    mPassDone.notify_all();
}

bool PeriodicWriter::Running() const {
    std::lock_guard lock(mMutex);
    return mRunning && !mStop;
}

void PeriodicWriter::SetPeriodMs(int ms) {
    std::lock_guard lock(mMutex);
    // An mNext already computed stays as it is.
    mPeriodMs = std::max(1, ms);
}

void PeriodicWriter::Poke() {
    {
        std::lock_guard lock(mMutex);
        if (!mRunning || mStop) {
            return;
        }
        mPoke = true;
    }
    mLoop.Wake();
}

void PeriodicWriter::RunPassForTests() {
    std::unique_lock lock(mMutex);
    if (!mRunning || mStop) {
        return;
    }
    // A pass already under way may have taken its request before this call.
    const uint64_t target = mPasses + (mInPass ? 2 : 1);
    mPoke = true;
    // If mPasses is 5 during a pass, target is 7: that pass makes it 6 and the following one 7.
    auto done = [&] { return mPasses >= target || !mRunning || mStop; };
    if (mLoop.OnMainLoop()) {
        while (!done()) {
            lock.unlock();
            const bool stepped = mLoop.StepHere();
            lock.lock();
            if (!stepped) {
                return;  // asked from inside a pass
            }
        }
        return;
    }
    lock.unlock();
    mLoop.Wake();
    lock.lock();
    mPassDone.wait(lock, done);
}

WorkLoop::TimePoint PeriodicWriter::Step(WorkLoop::TimePoint now) {
    std::unique_lock lock(mMutex);
    // Read before the pass, so a Stop arriving during an ordinary pass still gets its own last
    // one.
    const bool last = mStop;
    if (last && mSkipLast) {
        return WorkLoop::kEnded;
    }
    if (!last && !mPoke && now < mNext) {
        return mNext;
    }
    // Cleared before the pass, so a Poke made while it runs stays set and causes another.
    mPoke = false;
    mInPass = true;
    // The pass runs unlocked, so Poke and Running need not wait for file work.
    lock.unlock();
    mPass(last);
    lock.lock();
    mInPass = false;
    ++mPasses;
    mPassDone.notify_all();
    if (last) {
        return WorkLoop::kEnded;
    }
    if (mStop) {
        return WorkLoop::kAtOnce;  // stopped during the pass: the next step ends the loop
    }
    // Counted from the end of the pass: never two passes within one period.
    mNext = WorkLoop::Clock::now() + std::chrono::milliseconds(mPeriodMs);
    return mNext;
}
