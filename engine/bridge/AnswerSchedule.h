#pragma once
// When a backend's answers reach the game. A backend that works out an answer on its own
// thread takes a ticket at the call (main thread) and fulfils it when the answer is ready
// (any thread); a ticket dropped unfulfilled counts as fulfilled with no answer.
//
//   Live: a fulfilled ticket's answers are queued at once, as a phone SDK's would be; they
//   reach the game at the next delivery after that, whichever frame it is.
//   Fixed frames (headless runs: tests, the simulator): the answers are handed to the
//   bridge at the first delivery of the frame `delayFrames` after the call, in the order
//   the tickets were taken, waiting for an answer that is not ready yet. So the same calls
//   give the same answers at the same frames however the threads run.
//
//   AnswerSchedule schedule(1);                      // or std::nullopt for live
//   auto ticket = schedule.Take();                   // main thread, at the call
//   worker.Post([ticket] { ticket.Fulfil({{"Receiver", "OnDone", "1#[]"}}); });
//   ...
//   schedule.DeliverDue();                           // main thread, before each delivery
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/bridge/NativeBridge.h"

namespace engine {

class AnswerSchedule {
  public:
    struct State;

    // A promise of answers; copies share it. Fulfilling twice keeps the first answers.
    class Ticket {
      public:
        void Fulfil(std::vector<NativeAnswer> answers) const;

      private:
        friend class AnswerSchedule;
        struct Pending;
        std::shared_ptr<Pending> mPending;
    };

    // none: live; n >= 0: each answer n frames after its call.
    explicit AnswerSchedule(std::optional<int> delayFrames);
    // Answers not handed over yet are dropped; tickets fulfilled later go nowhere.
    ~AnswerSchedule();
    AnswerSchedule(const AnswerSchedule&) = delete;
    AnswerSchedule& operator=(const AnswerSchedule&) = delete;

    bool Live() const { return !mDelayFrames.has_value(); }
    // Main thread: a ticket due `delayFrames` after the current frame.
    Ticket Take();
    // Main thread: hands the answers that are due by now to the bridge (fixed frames;
    // nothing to do when live).
    void DeliverDue();
    // Tickets taken and not yet handed over.
    size_t Outstanding() const;

  private:
    std::optional<int> mDelayFrames;
    std::shared_ptr<State> mState;
};

}  // namespace engine
