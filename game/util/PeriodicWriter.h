#pragma once
// The background loop of a file-writing model: wakes once per period and runs the model's
// pass (take the newest request, write the file). Passes are at least one period apart, so
// a burst of requests costs one write. Stop() runs one last pass and ends the loop. The loop
// runs on a thread of its own or as a step of the main loop (engine::WorkLoop decides).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "engine/base/WorkLoop.h"

class PeriodicWriter {
  public:
    // `last` is true for the pass that Stop() asks for.
    using Pass = std::function<void(bool last)>;

    PeriodicWriter() = default;
    ~PeriodicWriter() { Stop(); }
    PeriodicWriter(const PeriodicWriter&) = delete;
    PeriodicWriter& operator=(const PeriodicWriter&) = delete;

    // Starts the loop; its first pass comes one period from now.
    void Start(int periodMs, Pass pass);
    // Asks for a last pass and waits until it has ended. Safe to call twice.
    void Stop();
    // Ends the loop without a last pass (a pass under way finishes first); later Stop
    // calls do nothing. For data that is being deleted.
    void Abandon();
    bool Running() const;

    // Milliseconds between passes (at least 1); takes effect from the next pass.
    void SetPeriodMs(int ms);

    // Runs a pass as soon as the loop can, without waiting for it (the app is going to
    // the background, where it may be ended without notice). On the main loop the pass
    // comes with the next steps (WorkLoop::RunDueSteps).
    void Poke();

    // Tests: runs a pass at once and returns when a whole pass that began after this call
    // has run (nothing when the loop is not running).
    void RunPassForTests();

  private:
    engine::WorkLoop::TimePoint Step(engine::WorkLoop::TimePoint now);
    void Join();

    Pass mPass;
    int mPeriodMs = 1000;
    mutable std::mutex mMutex;  // guards everything up to mLoop
    std::condition_variable mPassDone;
    bool mRunning = false;
    bool mStop = false;
    bool mSkipLast = false;
    bool mPoke = false;
    bool mInPass = false;
    uint64_t mPasses = 0;
    engine::WorkLoop::TimePoint mNext{};
    engine::WorkLoop mLoop{[this](engine::WorkLoop::TimePoint now) { return Step(now); }};
};
