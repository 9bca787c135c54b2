/*
 * A single shared Worker keeps a queue that its loop empties one piece per step, and the
 * Background functions pass straight to it. The loop is started by the first Push, while Drain,
 * WaitIdle and Stop depend on the queue and flags kept under one mutex. ReadWholeFile reads on the
 * calling thread; FileRequest::Read queues that same function and marks the request done
 * afterwards.
 */
#include "Background.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "engine/base/WorkLoop.h"

namespace engine {
namespace {

// The loop behind Background (engine::WorkLoop: its own thread, or a main-loop step):
// each step runs the oldest piece of work.
class Worker {
  public:
    ~Worker() { Stop(); }

    void Push(std::function<void()> f) {
        bool start = false;
        {
            std::lock_guard lock(mMutex);
            mQueue.push_back(std::move(f));
            // Tested and set under the lock, so when several threads push at once only one of them
            // starts the loop.
            if (!mStarted) {
                mStop = false;
                mStarted = true;
                start = true;
            }
        }
        if (start && !mLoop.Start()) {
            // No thread: the work runs here rather than never.
            std::lock_guard lock(mMutex);
            // The next Push will try to start the loop again.
            mStarted = false;
            auto queued = std::move(mQueue);
            mQueue.clear();
            for (auto& work : queued) {
                work();
            }
            return;
        }
        mLoop.Wake();
    }

    void Drain() {
        std::unique_lock lock(mMutex);
        if (mLoop.OnMainLoop()) {
            StepUntilIdle(lock);
            return;
        }
        mIdle.wait(lock, [this] { return Idle(); });
    }

    bool WaitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mMutex);
        if (mLoop.OnMainLoop()) {
            // The work runs on this thread: waiting is doing it.
            StepUntilIdle(lock);
            // The timeout plays no part here; the result is false when stepping was refused before
            // the queue ran out.
            return Idle();
        }
        return mIdle.wait_for(lock, timeout, [this] { return Idle(); });
    }

    void Stop() {
        {
            std::lock_guard lock(mMutex);
            if (!mStarted) {
                return;
            }
            mStop = true;
        }
        mLoop.Wake();
        // Joined without the lock, because the remaining steps need it to finish the queue.
        mLoop.Join();
        std::lock_guard lock(mMutex);
        mStarted = false;
    }

  private:
    // A piece being run is no longer in the queue, so both must be checked.
    bool Idle() const { return mQueue.empty() && !mBusy; }

    void StepUntilIdle(std::unique_lock<std::mutex>& lock) {
        while (!Idle()) {
            lock.unlock();
            const bool stepped = mLoop.StepHere();
            lock.lock();
            if (!stepped) {
                return;  // waited on from inside a piece of work
            }
        }
    }

    WorkLoop::TimePoint Step() {
        std::unique_lock lock(mMutex);
        if (mQueue.empty()) {
            return mStop ? WorkLoop::kEnded : WorkLoop::kIdle;
        }
        auto f = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        // The work runs unlocked, so it can queue more work and other threads can push meanwhile.
        lock.unlock();
        f();
        lock.lock();
        mBusy = false;
        if (mQueue.empty()) {
            mIdle.notify_all();
            return mStop ? WorkLoop::kEnded : WorkLoop::kIdle;
        }
        // More is queued, so the loop is asked to step again at once: three queued pieces return
        // kAtOnce twice, then kIdle or kEnded.
        return WorkLoop::kAtOnce;
    }

    std::mutex mMutex;
    std::condition_variable mIdle;
    std::deque<std::function<void()>> mQueue;
    bool mStop = false;
    bool mBusy = false;
    bool mStarted = false;
    // Declared last, so it is built after the mutex and queue its step uses and destroyed before
    // them.
    WorkLoop mLoop{[this](WorkLoop::TimePoint) { return Step(); }};
};

Worker& TheWorker() {
    // Made on first use and destroyed at exit, where its destructor stops the loop.
    static Worker w;
    return w;
}

}  // namespace

void Background::Run(std::function<void()> work) {
    TheWorker().Push(std::move(work));
}
void Background::Drain() {
    TheWorker().Drain();
}
bool Background::WaitIdle(std::chrono::milliseconds timeout) {
    return TheWorker().WaitIdle(timeout);
}
void Background::Shutdown() {
    TheWorker().Stop();
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    uint8_t buf[65536];
    size_t n;
    // A file of 150000 bytes can arrive as 65536, 65536 and 18928.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out->insert(out->end(), buf, buf + n);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before the file is closed.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        *error = "cannot read " + path;
        return false;
    }
    return true;
}

std::shared_ptr<FileRequest> FileRequest::Read(const std::string& path) {
    auto req = std::make_shared<FileRequest>();
    // The captured pointer keeps the request alive until the read is over, even if the caller
    // drops its own.
    Background::Run([req, path] {
        req->ok = ReadWholeFile(path, &req->bytes, &req->error);
        // Must come last: its release store pairs with the acquire load in IsDone(), so a thread
        // that sees the request done also sees ok, bytes and error.
        req->MarkDone();
    });
    return req;
}

}  // namespace engine
