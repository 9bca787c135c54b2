#pragma once
// One worker for file reads, so the frame never waits on disk: its own thread, or where
// there are none a step of the main loop after each frame, one piece of work per step
// (engine::WorkLoop). Work runs in the order it was queued; the main thread polls the
// operation's IsDone().
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return mDone.load(std::memory_order_acquire); }
    void MarkDone() { mDone.store(true, std::memory_order_release); }

  private:
    std::atomic<bool> mDone{false};
};

class Background {
  public:
    // Queues `work` on the worker thread.
    static void Run(std::function<void()> work);
    // Waits until everything queued so far has run (tests, shutdown). On the main loop the
    // work runs here.
    static void Drain();
    // The same with a time limit; false when work is still running after it. On the main
    // loop the work runs here, whatever it takes.
    static bool WaitIdle(std::chrono::milliseconds timeout);
    // Stops the worker after the queued work (at quit).
    static void Shutdown();
};

// An asynchronous read of a whole file.
class FileRequest : public AsyncOperation {
  public:
    static std::shared_ptr<FileRequest> Read(const std::string& path);
    // Valid once IsDone(): the bytes, or ok == false with the failure's text in error.
    bool ok = false;
    std::string error;
    std::vector<uint8_t> bytes;
};

// Reads a whole file on the calling thread (workers, start-up, tools).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* error);

}  // namespace engine
