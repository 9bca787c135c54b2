#pragma once
// The thread of a file-writing model: wakes once per period and runs the model's pass
// (take the newest request, write the file). Passes are at least one period apart, so a
// burst of requests costs one write. Stop() runs one last pass and ends the thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class PeriodicWriter {
  public:
    // `last` is true for the pass that Stop() asks for.
    using Pass = std::function<void(bool last)>;

    PeriodicWriter() = default;
    ~PeriodicWriter() { Stop(); }
    PeriodicWriter(const PeriodicWriter&) = delete;
    PeriodicWriter& operator=(const PeriodicWriter&) = delete;

    // Starts the thread; its first pass comes one period from now.
    void Start(int periodMs, Pass pass);
    // Wakes the thread for a last pass and waits until it has ended. Safe to call twice.
    void Stop();
    // Ends the thread without a last pass (a pass under way finishes first); later Stop
    // calls do nothing. For data that is being deleted.
    void Abandon();
    bool Running() const;

    // Milliseconds between passes (at least 1); takes effect from the next sleep.
    void SetPeriodMs(int ms);

    // Runs a pass as soon as the thread can, without waiting for it (the app is going to
    // the background, where it may be ended without notice).
    void Poke();

    // Tests: wakes the thread at once and returns when a whole pass that began after
    // this call has run (nothing when the thread is not running).
    void RunPassForTests();

  private:
    void Loop();
#ifdef __EMSCRIPTEN__
    void RunPassHere(bool last);
#endif
    void Join();

    Pass mPass;
    std::atomic<int> mPeriodMs{1000};
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mPassDone;
    bool mRunning = false;
    bool mStop = false;
    bool mSkipLast = false;
    bool mPoke = false;
    bool mInPass = false;
    uint64_t mPasses = 0;
    std::thread mThread;
};
