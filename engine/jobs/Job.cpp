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
    bool hasOwner = false;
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

bool Due(const Job::promise_type& p) {
    switch (p.wait) {
        case Job::WaitKind::None:
            return true;
        case Job::WaitKind::Frame:
            return Time::FrameCount() > p.frame;
        case Job::WaitKind::Seconds:
            return Time::FrameCount() > p.frame && Time::Elapsed() >= p.resumeAt;
        case Job::WaitKind::Until:
            return Time::FrameCount() > p.frame && (!p.until || p.until());
    }
    return true;
}

void Destroy(Running& r) {
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

}  // namespace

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
    resumeAt = Time::Elapsed() + static_cast<double>(w.seconds);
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
    s.stepping = true;
    size_t count = s.jobs.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = s.jobs[i];
        if (r.stopped || !r.handle) {
            continue;
        }
        if (r.hasOwner && r.owner.expired()) {
            r.stopped = true;
            continue;
        }
        if (!Due(r.handle.promise())) {
            continue;
        }
        Job::Handle h = r.handle;
        h.promise().wait = Job::WaitKind::None;
        h.resume();  // may start new jobs: `r` may move, use the index again
        if (h.done()) {
            s.jobs[i].stopped = true;
        }
    }
    s.stepping = false;
    for (auto& r : s.jobs) {
        if (r.stopped) {
            Destroy(r);
        }
    }
    std::erase_if(s.jobs, [](const Running& r) { return !r.handle; });
}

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
        n += (!r.stopped && r.handle) ? 1 : 0;
    }
    return n;
}

bool JobHandle::IsRunning() const {
    for (const auto& r : State().jobs) {
        if (r.id == id) {
            return !r.stopped && r.handle && !r.handle.done();
        }
    }
    return false;
}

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
