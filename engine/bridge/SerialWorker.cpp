/*
 * Work is queued under a mutex and run in order inside a step of the WorkLoop, which Post wakes
 * after each addition. Drain waits until the queue is empty and no piece is running.
 */
#include "SerialWorker.h"

#include <exception>

#include "engine/base/Log.h"

namespace engine {

SerialWorker::SerialWorker() {
    mRunning = mLoop.Start();
    if (!mRunning) {
        Log::Error("SerialWorker: no thread could be started; work runs where it is posted");
    }
}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mLoop.Wake();
    mLoop.Join();
}

void SerialWorker::Post(std::function<void()> work) {
    if (!mRunning) {
        work();
        return;
    }
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back(std::move(work));
    }
    mLoop.Wake();
}

void SerialWorker::Drain() {
    if (mLoop.CalledFromStep()) {
        return;  // from a piece of work: would wait for itself
    }
    std::unique_lock lock(mMutex);
    // A running piece has already left the queue, so mBusy is needed to see it.
    auto idle = [this] { return mQueue.empty() && !mBusy; };
    if (mLoop.OnMainLoop()) {
        while (!idle()) {
            // Step takes mMutex itself, so it must be free here.
            lock.unlock();
            const bool stepped = mLoop.StepHere();
            lock.lock();
            if (!stepped) {
                return;
            }
        }
        return;
    }
    mIdle.wait(lock, idle);
}

// Runs everything queued, in order; work posted meanwhile joins the same step.
WorkLoop::TimePoint SerialWorker::Step() {
    std::unique_lock lock(mMutex);
    while (!mQueue.empty()) {
        auto work = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        // Unlocked so that the work can call Post itself.
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("SerialWorker: ") + e.what());
        }
        lock.lock();
        mBusy = false;
    }
    mIdle.notify_all();
    // mStop is looked at only once the queue is empty, so work queued before destruction still
    // runs.
    return mStop ? WorkLoop::kEnded : WorkLoop::kIdle;
}

}  // namespace engine
