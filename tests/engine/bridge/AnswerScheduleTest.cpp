// When answers worked out on another thread reach the game: at once when live, at the
// frame fixed by the call otherwise, in call order, however the threads run.
#include "engine/bridge/AnswerSchedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AnswerSink.h"
#include "engine/base/WorkLoop.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/SerialWorker.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"

namespace engine::testing {
namespace {

// The native side of the tests: answers the bridge delivers to "Receiver", one frame
// at a time as the game's frame loop does (a frame, then the delivery).
class AnswerScheduleTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeBridge::ResetForTests();
        mSink = World::Get().CreateRoot("Receiver")->AddComponent<AnswerSink>();
    }
    void TearDown() override {
        NativeBridge::ResetForTests();
        EngineTest::TearDown();
    }

    static NativeAnswer To(const std::string& method) { return {"Receiver", method, {}}; }

    // The methods delivered at the next frame.
    std::vector<std::string> NextFrame(AnswerSchedule& s) {
        Frames(1);
        s.DeliverDue();
        NativeBridge::DispatchAnswers();
        std::vector<std::string> out;
        for (const auto& r : mSink->received) {
            out.push_back(r.method);
        }
        mSink->received.clear();
        return out;
    }

    AnswerSink* mSink = nullptr;
};

using Methods = std::vector<std::string>;

TEST_F(AnswerScheduleTest, LiveAnswersAreQueuedAsSoonAsTheyAreReady) {
    AnswerSchedule s(std::nullopt);
    auto t = s.Take();
    EXPECT_EQ(s.Outstanding(), 0u) << "live tickets are not held";
    std::thread([t] { t.Fulfil({To("Done")}); }).join();
    EXPECT_EQ(NativeBridge::PendingAnswers(), 1u);
    EXPECT_EQ(NextFrame(s), Methods{"Done"});
}

// However late the other thread fulfils, the answer arrives exactly `delay` frames after
// its call, never earlier and never later.
struct DelayCase {
    const char* name;
    int delayFrames;
    int workMs;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedFrameAnswer : public AnswerScheduleTest,
                         public ::testing::WithParamInterface<DelayCase> {};

TEST_P(FixedFrameAnswer, ArrivesAtTheFrameTheCallFixed) {
    const DelayCase& c = GetParam();
    AnswerSchedule s(c.delayFrames);
    Frames(1);
    auto t = s.Take();
    std::thread worker([t, ms = c.workMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        t.Fulfil({To("Done")});
    });
    if (c.delayFrames == 0) {
        s.DeliverDue();  // the same frame's delivery
        NativeBridge::DispatchAnswers();
        ASSERT_EQ(mSink->received.size(), 1u);
        mSink->received.clear();
    } else {
        for (int f = 1; f < c.delayFrames; ++f) {
            if (f == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.workMs + 20));
            }
            EXPECT_EQ(NextFrame(s), Methods{}) << "early at frame " << f << " after the call";
        }
        EXPECT_EQ(NextFrame(s), Methods{"Done"});
    }
    worker.join();
    EXPECT_EQ(s.Outstanding(), 0u);
    EXPECT_EQ(NextFrame(s), Methods{});
}

INSTANTIATE_TEST_SUITE_P(Delays, FixedFrameAnswer,
                         ::testing::Values(DelayCase{"SameFrameQuickWorker", 0, 0},
                                           DelayCase{"SameFrameSlowWorker", 0, 40},
                                           DelayCase{"NextFrameQuickWorker", 1, 0},
                                           DelayCase{"NextFrameSlowWorker", 1, 40},
                                           DelayCase{"ThreeFramesQuickWorker", 3, 0},
                                           DelayCase{"ThreeFramesSlowWorker", 3, 40}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(AnswerScheduleTest, AnswersKeepTheOrderOfTheirCallsWhateverOrderTheyAreReadyIn) {
    AnswerSchedule s(1);
    auto first = s.Take();
    auto second = s.Take();
    std::thread late([first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        first.Fulfil({To("First"), To("FirstAgain")});
    });
    std::thread early([second] { second.Fulfil({To("Second")}); });
    EXPECT_EQ(NextFrame(s), (Methods{"First", "FirstAgain", "Second"}));
    late.join();
    early.join();
}

TEST_F(AnswerScheduleTest, ATicketDroppedUnfulfilledDoesNotHoldTheFrame) {
    AnswerSchedule s(1);
    {
        auto lost = s.Take();  // the work failed before it answered
    }
    auto kept = s.Take();
    kept.Fulfil({To("Kept")});
    kept.Fulfil({To("Twice")});
    EXPECT_EQ(NextFrame(s), Methods{"Kept"}) << "the first answers of a ticket count";
}

TEST_F(AnswerScheduleTest, TicketsOutliveTheirSchedule) {
    AnswerSchedule::Ticket t;
    {
        AnswerSchedule s(1);
        t = s.Take();
    }
    t.Fulfil({To("Late")});
    NativeBridge::DispatchAnswers();
    EXPECT_TRUE(mSink->received.empty()) << "a gone schedule's answers go nowhere";
}

// The bridge asks its backend to hand over what is due before every delivery.
TEST_F(AnswerScheduleTest, TheBridgeAsksItsBackendForDueAnswersBeforeDelivering) {
    struct Backend : NativeBridgeBackend {
        AnswerSchedule schedule{1};
        BridgeResult Call(const std::string&, const std::string&, const BridgeArgs&) override {
            auto t = schedule.Take();
            t.Fulfil({{"Receiver", "Answered", std::string("x")}});
            return {};
        }
        void HandOverAnswers() override { schedule.DeliverDue(); }
    };
    NativeBridge::SetBackend(std::make_unique<Backend>());
    NativeBridge::Call("c", "m");
    NativeBridge::DispatchAnswers();
    EXPECT_TRUE(mSink->received.empty()) << "not in the frame of the call";
    Frames(1);
    NativeBridge::DispatchAnswers();
    ASSERT_EQ(mSink->received.size(), 1u);
    EXPECT_EQ(mSink->received[0].method, "Answered");
}

// Without threads (the web build) the worker is a main-loop step: an answer worked out
// there arrives at its fixed frame all the same, and a delivery that would have to wait
// for it runs the worker's step instead of waiting for ever.
class OneThreadAnswers : public AnswerScheduleTest {
  protected:
    void SetUp() override {
        WorkLoop::SetModeForTests(WorkLoop::Mode::MainLoop);
        AnswerScheduleTest::SetUp();
    }
    void TearDown() override {
        AnswerScheduleTest::TearDown();
        WorkLoop::SetModeForTests(WorkLoop::DefaultMode());
    }
};

TEST_F(OneThreadAnswers, AnswersOfTheWorkersStepsArriveAtTheirFramesWithoutWaiting) {
    for (int delay : {0, 1, 2}) {
        SCOPED_TRACE("answer " + std::to_string(delay) + " frames after the call");
        AnswerSchedule s(delay);
        SerialWorker worker;
        auto t = s.Take();
        worker.Post([t] { t.Fulfil({To("Done")}); });
        if (delay == 0) {
            // Due in the call's own frame while its work has not run: the delivery steps
            // the worker instead of waiting for a thread that is not there.
            s.DeliverDue();
            NativeBridge::DispatchAnswers();
            ASSERT_EQ(mSink->received.size(), 1u);
            EXPECT_EQ(mSink->received[0].method, "Done");
            mSink->received.clear();
        } else {
            WorkLoop::RunDueSteps();  // the end of the call's frame: the worker answers
            for (int f = 1; f < delay; ++f) {
                EXPECT_EQ(NextFrame(s), Methods{}) << "early, at frame " << f;
                WorkLoop::RunDueSteps();
            }
            EXPECT_EQ(NextFrame(s), Methods{"Done"});
        }
        EXPECT_EQ(NextFrame(s), Methods{}) << "delivered twice";
        worker.Drain();
    }
}

TEST_F(OneThreadAnswers, TheWorkerRunsItsWorkOnlyInStepsOrWhenDrained) {
    std::vector<int> done;
    auto worker = std::make_unique<SerialWorker>();
    worker->Post([&] { done.push_back(1); });
    worker->Post([&] {
        done.push_back(2);
        worker->Drain();  // from inside its own work: must not wait for itself
    });
    EXPECT_TRUE(done.empty());
    WorkLoop::RunDueSteps();
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    worker->Post([&] { done.push_back(3); });
    worker->Drain();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    worker->Post([&] { done.push_back(4); });
    worker.reset();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4})) << "the destructor runs what is left";
}

}  // namespace
}  // namespace engine::testing
