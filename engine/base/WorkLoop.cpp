/*
 * Runs a step function repeatedly, either on a thread of its own or from the main loop. The step
 * returns when it wants to run next, kIdle to wait for Wake(), or kEnded to finish. In thread mode
 * ThreadMain() does the waiting; in main-loop mode Start() puts the state in a registry, and
 * RunDueSteps() runs what is due through StepOnce(). Both modes share State, whose mutex is
 * released while the step runs, so a step may call Wake(). An owner makes its step return kEnded
 * before it calls Join().
 */
#include "WorkLoop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct WorkLoop::State {
    Step step;
    Mode mode = Mode::Threads;
    std::mutex mutex;  // guards everything below
    std::condition_variable wake;
    // Set by Wake() and cleared just before a step, so a wake that arrives during the step still
    // causes another one.
    bool woken = false;
    bool started = false;
    bool ended = false;
    bool inStep = false;
    TimePoint due = kIdle;  // main loop: when the next step is due
    std::thread thread;
};

namespace {

using TimePoint = WorkLoop::TimePoint;

#ifdef __EMSCRIPTEN__
constexpr WorkLoop::Mode kPlatformMode = WorkLoop::Mode::MainLoop;
#else
constexpr WorkLoop::Mode kPlatformMode = WorkLoop::Mode::Threads;
#endif

std::atomic<WorkLoop::Mode>& ModeSetting() {
    static std::atomic<WorkLoop::Mode> mode{kPlatformMode};
    return mode;
}

// The loops that the main loop steps. Never destroyed: loops owned by statics may end
// after every other static is gone.
struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<WorkLoop::State>> loops;
};

Registry& TheRegistry() {
    static Registry* r = new Registry();
    return *r;
}

void Register(const std::shared_ptr<WorkLoop::State>& s) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.loops.push_back(s);
}

void Unregister(const WorkLoop::State* s) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.loops, [s](const auto& p) { return p.get() == s; });
}

// Returns a copy, so steps may start or end loops while the caller iterates, and the shared
// pointers keep each state alive meanwhile.
std::vector<std::shared_ptr<WorkLoop::State>> Registered() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.loops;
}

// Runs one step of a main-loop loop on this thread when `force` or when it is due.
bool StepOnce(const std::shared_ptr<WorkLoop::State>& s, bool force) {
    TimePoint now = WorkLoop::Clock::now();
    {
        std::lock_guard lock(s->mutex);
        // inStep refuses a nested call, as when a step joins its own loop. The ended test also
        // skips a loop that ended after the caller copied the registry.
        if (!s->started || s->ended || s->inStep) {
            return false;
        }
        if (!force && !s->woken && now < s->due) {
            return false;
        }
        s->woken = false;
        s->inStep = true;
    }
    TimePoint next = s->step(now);
    bool ended = false;
    {
        std::lock_guard lock(s->mutex);
        s->inStep = false;
        if (next == WorkLoop::kEnded) {
            s->ended = true;
            ended = true;
        } else {
            s->due = next;
        }
    }
    if (ended) {
        Unregister(s.get());
    }
    return true;
}

void ThreadMain(WorkLoop::State* s) {
    std::unique_lock lock(s->mutex);
    while (true) {
        s->woken = false;
        lock.unlock();
        TimePoint next = s->step(WorkLoop::Clock::now());
        lock.lock();
        if (next == WorkLoop::kEnded) {
            break;
        }
        if (next == WorkLoop::kIdle) {
            // The predicate is checked before waiting, so a wake during the step is not lost, and
            // spurious wakeups are ignored.
            s->wake.wait(lock, [s] { return s->woken; });
        } else {
            s->wake.wait_until(lock, next, [s] { return s->woken; });
        }
    }
    s->ended = true;
}

}  // namespace

WorkLoop::Mode WorkLoop::DefaultMode() {
    return kPlatformMode;
}

void WorkLoop::SetModeForTests(Mode mode) {
    ModeSetting().store(mode);
}

WorkLoop::Mode WorkLoop::CurrentMode() {
    return ModeSetting().load();
}

WorkLoop::WorkLoop(Step step) : mState(std::make_shared<State>()) {
    mState->step = std::move(step);
}

WorkLoop::~WorkLoop() {
    Mode mode;
    {
        std::lock_guard lock(mState->mutex);
        mode = mState->mode;
    }
    // Nothing here tells the step to end, so a threaded owner must have arranged that or the join
    // keeps waiting. A loop that was never started has the default mode Threads and no thread to
    // join.
    if (mode == Mode::Threads) {
        Join();
        return;
    }
    // Its owner is going: the main loop must never call the step again.
    {
        std::lock_guard lock(mState->mutex);
        mState->ended = true;
    }
    Unregister(mState.get());
}

bool WorkLoop::Start() {
    State& s = *mState;
    {
        std::lock_guard lock(s.mutex);
        if (s.started && !s.ended) {
            return true;
        }
    }
    // Must come before the assignment below: assigning to a std::thread that is still joinable
    // terminates the program.
    if (s.thread.joinable()) {
        s.thread.join();  // the last run ended; its thread may still be returning
    }
    std::lock_guard lock(s.mutex);
    // The mode is fixed for the whole run; a later SetModeForTests() affects only loops started
    // after it.
    s.mode = CurrentMode();
    s.woken = false;
    s.ended = false;
    s.inStep = false;
    if (s.mode == Mode::MainLoop) {
        s.due = Clock::now();
        s.started = true;
        Register(mState);
        return true;
    }
    try {
        // The mutex is held here, so the new thread blocks at the top of ThreadMain() until
        // started has been set.
        s.thread = std::thread(ThreadMain, &s);
    } catch (const std::system_error&) {
        s.started = false;
        return false;
    }
    s.started = true;
    return true;
}

// Has an effect in both modes: a waiting thread is notified, and a main-loop step becomes due at
// the next RunDueSteps() whatever its time.
void WorkLoop::Wake() {
    std::lock_guard lock(mState->mutex);
    mState->woken = true;
    mState->wake.notify_one();
}

// In main-loop mode there is no thread to wait for, so the caller itself runs the remaining steps,
// due or not.
void WorkLoop::Join() {
    State& s = *mState;
    Mode mode;
    {
        std::lock_guard lock(s.mutex);
        mode = s.mode;
    }
    if (mode == Mode::Threads) {
        if (s.thread.joinable() && s.thread.get_id() != std::this_thread::get_id()) {
            s.thread.join();
        }
        return;
    }
    // A loop whose owner has asked it to stop ends within a step or two; the bound only
    // keeps a faulty step from hanging the page.
    for (int i = 0; i < 100000; ++i) {
        {
            std::lock_guard lock(s.mutex);
            if (!s.started || s.ended) {
                return;
            }
        }
        if (!StepOnce(mState, true)) {
            return;  // called from inside its own step
        }
    }
}

bool WorkLoop::Started() const {
    std::lock_guard lock(mState->mutex);
    return mState->started && !mState->ended;
}

bool WorkLoop::OnMainLoop() const {
    std::lock_guard lock(mState->mutex);
    // Before the first start this answers with the mode that Start() would pick now.
    return mState->started ? mState->mode == Mode::MainLoop : CurrentMode() == Mode::MainLoop;
}

bool WorkLoop::CalledFromStep() const {
    std::lock_guard lock(mState->mutex);
    if (mState->mode == Mode::MainLoop) {
        return mState->inStep;
    }
    // Without a thread the stored id is the default one, which equals no running thread's id, so
    // the answer is false.
    return mState->thread.get_id() == std::this_thread::get_id();
}

// Runs one step on the calling thread even if it is not due. False in thread mode, or when the
// loop is not started, has ended or is already in a step.
bool WorkLoop::StepHere() {
    {
        std::lock_guard lock(mState->mutex);
        if (mState->mode != Mode::MainLoop) {
            return false;
        }
    }
    return StepOnce(mState, true);
}

void WorkLoop::RunDueSteps() {
    for (const auto& s : Registered()) {
        StepOnce(s, false);
    }
}

// Gives each registered loop one step regardless of its due time; a loop started during the pass
// waits for the next one.
void WorkLoop::StepAllHere() {
    for (const auto& s : Registered()) {
        StepOnce(s, true);
    }
}

int WorkLoop::MainLoopCount() {
    return static_cast<int>(Registered().size());
}

}  // namespace engine
