#include "SerialWorker.h"

#include <exception>

#include "engine/base/Log.h"

namespace engine {

SerialWorker::SerialWorker() : mThread([this] { Run(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
}

void SerialWorker::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back(std::move(work));
    }
    mWake.notify_one();
}

void SerialWorker::Drain() {
    if (IsWorkerThread()) {
        return;  // would wait for itself
    }
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
}

bool SerialWorker::IsWorkerThread() const {
    return std::this_thread::get_id() == mThread.get_id();
}

void SerialWorker::Run() {
    std::unique_lock lock(mMutex);
    while (true) {
        mWake.wait(lock, [this] { return !mQueue.empty() || mStop; });
        if (mQueue.empty()) {
            return;  // stopping, and nothing left
        }
        auto work = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("SerialWorker: ") + e.what());
        }
        lock.lock();
        mBusy = false;
        if (mQueue.empty()) {
            mIdle.notify_all();
        }
    }
}

}  // namespace engine
