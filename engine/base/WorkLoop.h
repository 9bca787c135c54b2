#pragma once
// Where background work runs. The store's writer, the two file writers, the loader, the
// services' worker and the log file are each a loop written as one step function; this
// seam runs every such loop either on a thread of its own (the desktop) or as a step of
// the main loop after each frame (a browser page, which has one thread). The loops' code,
// locks, cadence and file rules are the same in both modes; only who calls the step
// differs. The mode is chosen once, by the platform (DefaultMode).
//
//   WorkLoop loop([this](WorkLoop::TimePoint now) { return Step(now); });
//   loop.Start();   // the first step comes at once (thread) or after the next frame
//   loop.Wake();    // work was queued: step soon, whatever the step asked for
//   // the owner sets its own stop flag, wakes the loop, and then:
//   loop.Join();    // the step returns kEnded when it has finished
//
// A step does what is due at `now` and returns when it wants to run next without a wake
// (kIdle: only when woken) or kEnded once the loop is over. Being called early is normal:
// a step checks for itself what is due. Steps of one loop never overlap.
#include <chrono>
#include <functional>
#include <memory>

namespace engine {

class WorkLoop {
  public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Step = std::function<TimePoint(TimePoint now)>;

    static constexpr TimePoint kIdle = TimePoint::max();
    static constexpr TimePoint kEnded = TimePoint::min();
    // Due at once (any time in the past would do).
    static constexpr TimePoint kAtOnce = TimePoint{};

    enum class Mode { Threads, MainLoop };
    // The platform's mode: MainLoop in a browser (no threads), Threads elsewhere.
    static Mode DefaultMode();
    // The mode of loops started from now on (tests run the main-loop mode on the desktop).
    static void SetModeForTests(Mode mode);
    static Mode CurrentMode();

    explicit WorkLoop(Step step);
    // Waits for the loop to end (its owner must have asked it to stop).
    ~WorkLoop();
    WorkLoop(const WorkLoop&) = delete;
    WorkLoop& operator=(const WorkLoop&) = delete;

    // Starts the loop in the current mode; false when no thread could be started.
    bool Start();
    // Runs a step as soon as possible; any thread, also from inside a step.
    void Wake();
    // Returns once a step has returned kEnded. Threads: joins the thread. Main loop: runs
    // the steps here, one after another, until one ends.
    void Join();
    bool Started() const;
    bool OnMainLoop() const;
    // Whether the caller is inside this loop's step (its thread, or its main-loop step).
    bool CalledFromStep() const;

    // Main-loop mode, on the main thread: runs one step here now unless one is under way
    // (a wait inside a step). True when a step ran. The thread mode never steps here.
    bool StepHere();

    // Main-loop mode: the main loop calls this after each frame; it runs every loop whose
    // step is due or that was woken. Nothing happens in thread mode.
    static void RunDueSteps();
    // Runs one step of every loop now (a wait that needs all of them to move, such as
    // answers worked out on a worker). Main-loop mode only.
    static void StepAllHere();
    // Main-loop loops that have started and not ended.
    static int MainLoopCount();

    struct State;

  private:
    std::shared_ptr<State> mState;
};

}  // namespace engine
