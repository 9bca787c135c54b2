#pragma once
// Frame jobs: timed sequences that run across frames, written as C++20 coroutines.
//
//   engine::Job Blink(Node* n) {
//       n->SetActive(false);
//       co_await engine::WaitSeconds{0.5f};   // scaled time, at least to the next frame
//       n->SetActive(true);
//       co_await engine::NextFrame{};
//   }
//   engine::Jobs::Start(owner, Blink(node));
//
// A job runs at once up to its first wait, then resumes in the frame loop after the
// behaviours' updates. It ends when its body returns, when it is stopped, or silently
// when its owner node is deleted.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>  // libc++ 13 (the web build) has them here only
#endif
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace coro {
#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif
}  // namespace coro

class Node;

struct NextFrame {};
struct WaitSeconds {
    float seconds = 0.0f;  // scaled; zero, negative or NaN: the next frame
};
// Checked once per frame from the next frame on; a condition that throws fails the job.
struct WaitUntil {
    std::function<bool()> done;
};

class Job {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, Frame, Seconds, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        int frame = 0;          // the frame in which the job suspended
        double resumeAt = 0.0;  // scaled seconds
        std::function<bool()> until;

        Job get_return_object() { return Job(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitSeconds w);
        Awaiter await_transform(WaitUntil w);
    };

    Job() = default;
    Job(Job&& o) noexcept : mHandle(o.mHandle) { o.mHandle = {}; }
    Job& operator=(Job&& o) noexcept;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job();

  private:
    friend class Jobs;
    explicit Job(Handle h) : mHandle(h) {}
    Handle Release() {
        Handle h = mHandle;
        mHandle = {};
        return h;
    }
    Handle mHandle{};
};

// A reference to a running job; stale once it has ended.
struct JobHandle {
    uint32_t id = 0;
    bool IsRunning() const;
    void Stop() const;
};

class Jobs {
  public:
    // Runs the job up to its first wait; none as owner means it lives until it ends.
    static JobHandle Start(Node* owner, Job job);
    // Resumes the jobs whose wait is over (once per frame, after the behaviours).
    static void Step();
    static void StopAll(Node* owner);
    static void StopAll();
    static size_t Count();
};

}  // namespace engine
