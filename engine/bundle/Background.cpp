#include "Background.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

class Worker {
  public:
    ~Worker() { Stop(); }

    void Push(std::function<void()> f) {
#ifdef __EMSCRIPTEN__
        // The web build has no threads (yet): the work runs at once, on the caller's
        // thread; its operation is done when this returns.
        f();
        return;
#endif
        {
            std::lock_guard lock(mMutex);
            if (!mThread.joinable()) {
                mStop = false;
                mThread = std::thread([this] { Loop(); });
            }
            mQueue.push_back(std::move(f));
        }
        mWake.notify_all();
    }

    void Drain() {
        std::unique_lock lock(mMutex);
        mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
    }

    bool WaitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mMutex);
        return mIdle.wait_for(lock, timeout, [this] { return mQueue.empty() && !mBusy; });
    }

    void Stop() {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        if (mThread.joinable()) {
            mThread.join();
        }
    }

  private:
    void Loop() {
        std::unique_lock lock(mMutex);
        while (true) {
            mWake.wait(lock, [this] { return mStop || !mQueue.empty(); });
            if (mQueue.empty()) {
                if (mStop) {
                    return;
                }
                continue;
            }
            auto f = std::move(mQueue.front());
            mQueue.pop_front();
            mBusy = true;
            lock.unlock();
            f();
            lock.lock();
            mBusy = false;
            if (mQueue.empty()) {
                mIdle.notify_all();
            }
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::function<void()>> mQueue;
    bool mStop = false;
    bool mBusy = false;
    std::thread mThread;
};

Worker& TheWorker() {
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
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out->insert(out->end(), buf, buf + n);
    }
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
    Background::Run([req, path] {
        req->ok = ReadWholeFile(path, &req->bytes, &req->error);
        req->MarkDone();
    });
    return req;
}

}  // namespace engine
