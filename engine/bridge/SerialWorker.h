#pragma once
// One background worker that runs queued work in order (the desktop services' file
// writes and their answers), so the frame never waits on disk: its own thread, or where
// there are none a step of the main loop after each frame (engine::WorkLoop).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/base/WorkLoop.h"

namespace engine {

class SerialWorker {
  public:
    SerialWorker();
    // Runs what is still queued, then stops the worker.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(std::function<void()> work);
    // Waits until everything posted so far has run (on the main loop: runs it here).
    void Drain();

  private:
    WorkLoop::TimePoint Step();

    std::mutex mMutex;
    std::condition_variable mIdle;
    std::deque<std::function<void()>> mQueue;
    bool mBusy = false;
    bool mStop = false;
    bool mRunning = false;
    WorkLoop mLoop{[this](WorkLoop::TimePoint) { return Step(); }};  // last
};

}  // namespace engine
