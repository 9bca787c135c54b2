#pragma once
// One background thread that runs queued work in order (the desktop services' file
// writes and their answers), so the frame never waits on disk.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class SerialWorker {
  public:
    SerialWorker();
    // Runs what is still queued, then stops the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(std::function<void()> work);
    // Waits until everything posted so far has run.
    void Drain();
    bool IsWorkerThread() const;

  private:
    void Run();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::function<void()>> mQueue;
    bool mBusy = false;
    bool mStop = false;
    std::thread mThread;  // last: starts after the members above exist
};

}  // namespace engine
