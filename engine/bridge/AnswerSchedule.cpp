/*
 * Holds back answers so that, with a fixed delay, they reach the bridge on a predictable frame.
 * Take hands out a ticket and, unless live, queues an entry with the same id; fulfilling the
 * ticket from whichever thread fills that entry, and DeliverDue empties the queue from the front.
 * The schedule and its tickets share one State through a shared_ptr, so a ticket may outlive the
 * schedule. With a live schedule the queue stays empty and fulfilment goes straight to the bridge.
 */
#include "AnswerSchedule.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "engine/base/Time.h"
#include "engine/base/WorkLoop.h"

namespace engine {

struct AnswerSchedule::State {
    struct Entry {
        uint64_t id = 0;
        int due = 0;
        bool ready = false;
        std::vector<NativeAnswer> answers;
    };

    std::mutex mutex;  // guards everything below
    std::condition_variable readied;
    std::deque<Entry> entries;  // in ticket order, so also in order of due frames
    uint64_t nextId = 1;
    // Set in the constructor before a ticket can exist and not changed after, so Fulfil reads it
    // without the mutex.
    bool live = true;

    void Fulfil(uint64_t id, std::vector<NativeAnswer> answers) {
        if (live) {
            for (NativeAnswer& a : answers) {
                NativeBridge::SendAnswer(std::move(a.receiver), std::move(a.method),
                                         std::move(a.arg));
            }
            return;
        }
        {
            std::lock_guard lock(mutex);
            for (Entry& e : entries) {
                // No match means the schedule was destroyed and its entries cleared; the answers
                // are then dropped.
                if (e.id == id) {
                    if (!e.ready) {
                        e.ready = true;
                        e.answers = std::move(answers);
                    }
                    break;
                }
            }
        }
        readied.notify_all();
    }
};

struct AnswerSchedule::Ticket::Pending {
    std::shared_ptr<State> state;
    uint64_t id = 0;
    std::once_flag once;

    // The once_flag makes the first call win, so the destructor's empty fulfilment does nothing
    // after a real one.
    void Fulfil(std::vector<NativeAnswer> answers) {
        std::call_once(once, [&] { state->Fulfil(id, std::move(answers)); });
    }
    // A ticket nobody fulfilled (the work failed or never ran) must not keep the frame
    // waiting for it.
    ~Pending() { Fulfil({}); }
};

void AnswerSchedule::Ticket::Fulfil(std::vector<NativeAnswer> answers) const {
    if (mPending) {
        mPending->Fulfil(std::move(answers));
    }
}

AnswerSchedule::AnswerSchedule(std::optional<int> delayFrames)
    : mDelayFrames(delayFrames), mState(std::make_shared<State>()) {
    if (mDelayFrames && *mDelayFrames < 0) {
        mDelayFrames = 0;
    }
    mState->live = !mDelayFrames.has_value();
}

AnswerSchedule::~AnswerSchedule() {
    std::lock_guard lock(mState->mutex);
    mState->entries.clear();
}

AnswerSchedule::Ticket AnswerSchedule::Take() {
    Ticket t;
    t.mPending = std::make_shared<Ticket::Pending>();
    t.mPending->state = mState;
    std::lock_guard lock(mState->mutex);
    t.mPending->id = mState->nextId++;
    if (!Live()) {
        // With a delay of 2, a ticket taken on frame 10 is due on frame 12.
        mState->entries.push_back({t.mPending->id, Time::FrameCount() + *mDelayFrames, false, {}});
    }
    return t;
}

void AnswerSchedule::DeliverDue() {
    if (Live()) {
        return;
    }
    const int now = Time::FrameCount();
    std::vector<NativeAnswer> due;
    {
        std::unique_lock lock(mState->mutex);
        while (!mState->entries.empty() && mState->entries.front().due <= now) {
            if (!mState->entries.front().ready &&
                WorkLoop::CurrentMode() == WorkLoop::Mode::MainLoop) {
                // One thread: the work that makes the answer runs here, or the answer
                // waits for the next frame's delivery.
                lock.unlock();
                // Unlocked first, because a step may fulfil a ticket and that takes the same
                // mutex.
                WorkLoop::StepAllHere();
                lock.lock();
                // Stopping at an unready front keeps ticket order: later entries wait too, even
                // when ready.
                if (mState->entries.empty() || !mState->entries.front().ready) {
                    break;
                }
            }
            // The answer is being worked out on another thread: the frame waits for it.
            mState->readied.wait(lock, [this] { return mState->entries.front().ready; });
            for (NativeAnswer& a : mState->entries.front().answers) {
                due.push_back(std::move(a));
            }
            mState->entries.pop_front();
        }
    }
    // Sent after the lock is released, so the bridge is not called with the mutex held.
    for (NativeAnswer& a : due) {
        NativeBridge::SendAnswer(std::move(a.receiver), std::move(a.method), std::move(a.arg));
    }
}

size_t AnswerSchedule::Outstanding() const {
    std::lock_guard lock(mState->mutex);
    return mState->entries.size();
}

}  // namespace engine
