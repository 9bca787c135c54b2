#include "PeriodicWriter.h"

#include <algorithm>
#include <chrono>
#include <utility>

void PeriodicWriter::Start(int periodMs, Pass pass) {
    Stop();
    SetPeriodMs(periodMs);
    std::lock_guard lock(mMutex);
    mPass = std::move(pass);
    mStop = false;
    mSkipLast = false;
    mPoke = false;
    mRunning = true;
#ifndef __EMSCRIPTEN__
    mThread = std::thread([this] { Loop(); });
#endif
}

#ifdef __EMSCRIPTEN__
// The web build has no threads (yet): a pass runs on the caller's thread when poked and
// when stopped; there are no timed passes.
void PeriodicWriter::RunPassHere(bool last) {
    {
        std::lock_guard lock(mMutex);
        mInPass = true;
    }
    mPass(last);
    std::lock_guard lock(mMutex);
    mInPass = false;
    ++mPasses;
    mPassDone.notify_all();
}
#endif

void PeriodicWriter::Stop() {
    {
        std::lock_guard lock(mMutex);
        if (!mRunning) {
            return;
        }
        mStop = true;
    }
#ifdef __EMSCRIPTEN__
    RunPassHere(true);
#endif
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
    Join();
}

void PeriodicWriter::Join() {
    mWake.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
    std::lock_guard lock(mMutex);
    mRunning = false;
    mPassDone.notify_all();
}

bool PeriodicWriter::Running() const {
    std::lock_guard lock(mMutex);
    return mRunning && !mStop;
}

void PeriodicWriter::SetPeriodMs(int ms) {
    mPeriodMs.store(std::max(1, ms));
}

void PeriodicWriter::Poke() {
    {
        std::lock_guard lock(mMutex);
        if (!mRunning || mStop) {
            return;
        }
        mPoke = true;
        mWake.notify_all();
    }
#ifdef __EMSCRIPTEN__
    RunPassHere(false);
#endif
}

void PeriodicWriter::RunPassForTests() {
    std::unique_lock lock(mMutex);
    if (!mRunning || mStop) {
        return;
    }
    // A pass already under way may have taken its request before this call.
    const uint64_t target = mPasses + (mInPass ? 2 : 1);
    mPoke = true;
    mWake.notify_all();
    mPassDone.wait(lock, [&] { return mPasses >= target || !mRunning || mStop; });
}

void PeriodicWriter::Loop() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mMutex);
    auto next = Clock::now() + std::chrono::milliseconds(mPeriodMs.load());
    while (true) {
        mWake.wait_until(lock, next, [&] { return mStop || mPoke; });
        const bool last = mStop;
        if (last && mSkipLast) {
            break;
        }
        mPoke = false;
        mInPass = true;
        lock.unlock();
        mPass(last);
        lock.lock();
        mInPass = false;
        ++mPasses;
        mPassDone.notify_all();
        if (last) {
            break;
        }
        // Counted from the end of the pass: never two passes within one period.
        next = Clock::now() + std::chrono::milliseconds(mPeriodMs.load());
    }
}
