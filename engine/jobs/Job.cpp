/*
 * Runs coroutine jobs from one process-wide list. Starting a job runs it to its first wait and
 * then lists it; each wait records in the promise what it waits for, and the per-frame step
 * resumes the jobs whose wait is over. Stopping marks an entry, and the coroutine is destroyed
 * after the stepping loop, or at once when no step is running. That keeps a coroutine from being
 * destroyed while the step is resuming it, and keeps list positions steady during the loop.
 */
#include "Job.h"

#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

struct Running {
    uint32_t id = 0;
    Job::Handle handle;
    std::weak_ptr<void> owner;
    // Tells an expired owner from a job that never had one; an empty weak pointer reports expired
    // in both cases.
    bool hasOwner = false;
    // Compared by address and never dereferenced, so matching still works once the token has
    // expired.
    const void* ownerKey = nullptr;
    bool stopped = false;
};

struct JobState {
    std::vector<Running> jobs;
    uint32_t nextId = 1;
    bool stepping = false;
};

JobState& State() {
    static JobState s;
    return s;
}

// Absorbs the rounding of sums of frame times, nothing more.
constexpr double kTimeSlack = 1e-9;

// The frame test comes first, so a job that suspends in frame 10 resumes in frame 11 at the
// earliest. A wait of 0.5 s begun at 2.0 s is over once elapsed time reaches 2.5.
bool Due(const Job::promise_type& p) {
    switch (p.wait) {
        case Job::WaitKind::None:
            return true;
        case Job::WaitKind::Frame:
            return Time::FrameCount() > p.frame;
        case Job::WaitKind::Seconds:
            return Time::FrameCount() > p.frame && Time::Elapsed() + kTimeSlack >= p.resumeAt;
        case Job::WaitKind::Until:
            // An empty condition counts as met.
            return Time::FrameCount() > p.frame && (!p.until || p.until());
    }
    return true;
}

// A condition is part of its job: when it throws, the job fails like one that threw.
// (By index: a condition may start jobs, which can move the list.)
bool DueOrFailed(JobState& s, size_t i) {
    try {
        // The promise lives in the coroutine's own frame, so this reference stays valid even if
        // the condition makes the list reallocate.
        return Due(s.jobs[i].handle.promise());
    } catch (const std::exception& e) {
        Log::Error(std::string("Job failed: ") + e.what());
    } catch (...) {
        Log::Error("Job failed");
    }
    s.jobs[i].stopped = true;
    return false;
}

bool Live(const Running& r) {
    return !r.stopped && r.handle && !r.handle.done() && !(r.hasOwner && r.owner.expired());
}

struct SteppingScope {
    explicit SteppingScope(JobState& s) : state(s) { state.stepping = true; }
    ~SteppingScope() { state.stepping = false; }
    JobState& state;
};

void Destroy(Running& r) {
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

}  // namespace

// Returning normally sends the coroutine on to its final suspend, so done() turns true and whoever
// resumed it cleans up as after a normal end.
void Job::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Job failed: ") + e.what());
    } catch (...) {
        Log::Error("Job failed");
    }
}

Job::promise_type::Awaiter Job::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    frame = Time::FrameCount();
    return {};
}

Job::promise_type::Awaiter Job::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Seconds;
    frame = Time::FrameCount();
    // A negative or NaN wait is no wait (the next frame).
    double secs = w.seconds > 0.0f ? static_cast<double>(w.seconds) : 0.0;
    resumeAt = Time::Elapsed() + secs;
    return {};
}

Job::promise_type::Awaiter Job::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    frame = Time::FrameCount();
    until = std::move(w.done);
    return {};
}

Job& Job::operator=(Job&& o) noexcept {
    if (this != &o) {
        if (mHandle) {
            mHandle.destroy();
        }
        mHandle = o.mHandle;
        o.mHandle = {};
    }
    return *this;
}

Job::~Job() {
    if (mHandle) {
        mHandle.destroy();
    }
}

// Takes the coroutine over from the Job, whose destructor then has nothing to destroy. The entry
// is listed after the first run, so a job that finishes without suspending is destroyed here and
// its handle matches no entry.
JobHandle Jobs::Start(Node* owner, Job job) {
    Job::Handle h = job.Release();
    if (!h) {
        return {};
    }
    JobState& s = State();
    Running r;
    r.id = s.nextId++;
    r.handle = h;
    if (owner != nullptr) {
        r.owner = owner->AliveToken();
        r.hasOwner = true;
        r.ownerKey = owner;
    }
    h.resume();
    if (h.done()) {
        h.destroy();
        return {r.id};
    }
    s.jobs.push_back(std::move(r));
    return {s.jobs.back().id};
}

void Jobs::Step() {
    JobState& s = State();
    {
        SteppingScope scope(s);
        size_t count = s.jobs.size();  // jobs started meanwhile wait for the next frame
        for (size_t i = 0; i < count; ++i) {
            Running& r = s.jobs[i];
            if (r.stopped || !r.handle) {
                continue;
            }
            if (r.hasOwner && r.owner.expired()) {
                r.stopped = true;
                continue;
            }
            if (!DueOrFailed(s, i)) {
                continue;
            }
            Job::Handle h = s.jobs[i].handle;
            h.promise().wait = Job::WaitKind::None;
            h.resume();  // may start new jobs: `r` may move, use the index again
            if (h.done()) {
                s.jobs[i].stopped = true;
            }
        }
    }
    // The scope has ended, so positions no longer matter and entries can go.
    for (auto& r : s.jobs) {
        if (r.stopped) {
            Destroy(r);
        }
    }
    std::erase_if(s.jobs, [](const Running& r) { return !r.handle; });
}

// A null owner matches nothing, since ownerless jobs fail the hasOwner test.
void Jobs::StopAll(Node* owner) {
    for (auto& r : State().jobs) {
        if (r.hasOwner && r.ownerKey == owner) {
            r.stopped = true;
        }
    }
    if (!State().stepping) {
        for (auto& r : State().jobs) {
            if (r.stopped) {
                Destroy(r);
            }
        }
        std::erase_if(State().jobs, [](const Running& r) { return !r.handle; });
    }
}

void Jobs::StopAll() {
    for (auto& r : State().jobs) {
        r.stopped = true;
    }
    if (!State().stepping) {
        for (auto& r : State().jobs) {
            Destroy(r);
        }
        State().jobs.clear();
    }
}

size_t Jobs::Count() {
    size_t n = 0;
    for (const auto& r : State().jobs) {
        n += Live(r) ? 1 : 0;
    }
    return n;
}

bool JobHandle::IsRunning() const {
    for (const auto& r : State().jobs) {
        if (r.id == id) {
            return Live(r);
        }
    }
    return false;
}

// During a step this only marks the entry, so a listed job can stop itself from its own body; Step
// destroys it after it has suspended or ended.
void JobHandle::Stop() const {
    for (auto& r : State().jobs) {
        if (r.id == id) {
            r.stopped = true;
        }
    }
    if (!State().stepping) {
        for (auto& r : State().jobs) {
            if (r.stopped) {
                Destroy(r);
            }
        }
        std::erase_if(State().jobs, [](const Running& r) { return !r.handle; });
    }
}

}  // namespace engine
