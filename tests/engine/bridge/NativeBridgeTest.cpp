/*
 * Tests both directions of the native bridge. Calls and object handles go out to an installed
 * backend, here one that records them and returns scripted results. Answers come back through
 * SendAnswer, from whichever thread, and wait in a queue until DispatchAnswers on the main thread
 * finds a node by name or path and passes them to its handler. The sinks on those nodes record
 * what arrived, so the tests compare sent, pending and delivered counts. The last test covers
 * reading a result as the type the caller wants.
 */
#include "engine/bridge/NativeBridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "AnswerSink.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"

namespace engine::testing {
namespace {

// The queue and the backend belong to the bridge as a whole, not to an instance, so they are reset
// on both sides of a test. The engine is set up before the bridge is reset and torn down after it.
class NativeBridgeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeBridge::ResetForTests();
    }
    void TearDown() override {
        NativeBridge::ResetForTests();
        EngineTest::TearDown();
    }

    AnswerSink* AddSink(const std::string& name, Node* parent = nullptr) {
        Node* n = parent != nullptr ? parent->CreateChild(name) : World::Get().CreateRoot(name);
        return n->AddComponent<AnswerSink>();
    }
};

TEST_F(NativeBridgeTest, WithoutABackendCallsAnswerNone) {
    BridgeResult r = NativeBridge::Call("some.Class", "m", {int32_t(1)});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r));
}

TEST_F(NativeBridgeTest, CallsReachTheBackendWithTheirBoxedArguments) {
    auto rec = std::make_unique<RecordingBackend>();
    // SetBackend takes ownership, so a plain pointer is kept for inspection. It is good only while
    // this backend stays installed.
    RecordingBackend* r = rec.get();
    r->Script("m", BridgeResult{int32_t(9)});
    NativeBridge::SetBackend(std::move(rec));

    // The explicit types choose how an argument is boxed: int32_t(1) is described as int:1 but
    // int64_t(2) as long:2.
    BridgeArgs args{int32_t(1), int64_t(2), 3.5f, std::string("x"), BridgeTexts{"a", "b"}};
    EXPECT_EQ(ResultInt(NativeBridge::Call("some.Class", "m", args)), 9);
    ASSERT_EQ(r->Calls().size(), 1u);
    EXPECT_EQ(r->Calls()[0].className, "some.Class");
    EXPECT_EQ(r->Calls()[0].Described(),
              (std::vector<std::string>{"int:1", "long:2", "float:3.5", "text:x", "texts:[a,b]"}));
}

TEST_F(NativeBridgeTest, AnswersFromAnotherThreadWaitForTheMainThread) {
    AnswerSink* sink = AddSink("Receiver");
    std::thread t([] {
        NativeBridge::SendAnswer("Receiver", "First", std::string("1"));
        NativeBridge::SendAnswer("Receiver", "Second");
    });
    // Joining first makes the count below certain: both answers are queued by the time the thread
    // has ended.
    t.join();
    EXPECT_TRUE(sink->received.empty()) << "nothing is delivered before the dispatch";
    EXPECT_EQ(NativeBridge::PendingAnswers(), 2u);

    EXPECT_EQ(NativeBridge::DispatchAnswers(), 2u);
    ASSERT_EQ(sink->received.size(), 2u);
    EXPECT_EQ(sink->received[0].method, "First");
    EXPECT_EQ(sink->received[0].arg, std::optional<std::string>("1"));
    EXPECT_EQ(sink->received[1].method, "Second");
    EXPECT_FALSE(sink->received[1].arg.has_value());
    EXPECT_EQ(sink->received[0].thread, std::this_thread::get_id());
    EXPECT_EQ(NativeBridge::PendingAnswers(), 0u);
}

TEST_F(NativeBridgeTest, DispatchOffTheMainThreadDeliversNothing) {
    NativeBridge::SetBackend(nullptr);  // this thread is the main thread
    AnswerSink* sink = AddSink("Receiver");
    NativeBridge::SendAnswer("Receiver", "M");
    // Starts at a value the dispatch should not return, so the 0 below must come from the call on
    // the other thread.
    size_t delivered = 99;
    std::thread t([&] { delivered = NativeBridge::DispatchAnswers(); });
    t.join();
    EXPECT_EQ(delivered, 0u);
    EXPECT_TRUE(sink->received.empty());
    EXPECT_EQ(NativeBridge::DispatchAnswers(), 1u)
        << "the answer is still there for the main thread";
}

TEST_F(NativeBridgeTest, ReceiversAreFoundByNameAmongActiveNodes) {
    Node* root = World::Get().CreateRoot("Root");
    AnswerSink* nested = AddSink("Deep", root->CreateChild("Middle"));
    Node* off = World::Get().CreateRoot("Off");
    AnswerSink* inactive = off->AddComponent<AnswerSink>();
    off->SetActive(false);
    World::Get().CreateRoot("Plain");  // a node without a handler

    NativeBridge::SendAnswer("Deep", "M");
    NativeBridge::SendAnswer("Off", "M");
    NativeBridge::SendAnswer("Plain", "M");
    NativeBridge::SendAnswer("Missing", "M");
    // Four answers are taken from the queue, but the result counts those a handler accepted: just
    // the one for "Deep", found two levels below its root.
    EXPECT_EQ(NativeBridge::DispatchAnswers(), 1u);
    EXPECT_EQ(nested->received.size(), 1u);
    EXPECT_TRUE(inactive->received.empty());
    EXPECT_TRUE(Log::CapturedContains("no receiver \"Plain\""));
    EXPECT_TRUE(Log::CapturedContains("no receiver \"Missing\""));
}

TEST_F(NativeBridgeTest, UnknownMethodsAndFailingHandlersAreLoggedAndSkipped) {
    // With a set of known names the sink returns false for others, which the bridge treats as an
    // unknown method. "Throw" is tested before that set, so it throws although it is not listed.
    AnswerSink* sink =
        World::Get().CreateRoot("R")->AddComponent<AnswerSink>(std::set<std::string>{"Known"});
    NativeBridge::SendAnswer("R", "Unknown\n");
    NativeBridge::SendAnswer("R", "Throw");
    NativeBridge::SendAnswer("R", "Known");
    // "Known" comes last on purpose: it arrives only if neither the refusal nor the exception
    // before it ends the round.
    EXPECT_EQ(NativeBridge::DispatchAnswers(), 1u);
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(sink->received[0].method, "Known");
    EXPECT_TRUE(Log::CapturedContains("has no method Unknown\\x0a"))
        << "control characters are escaped in logs";
    EXPECT_TRUE(Log::CapturedContains("handler failed"));
}

TEST_F(NativeBridgeTest, AnswersSentWhileDeliveringWaitForTheNextDispatch) {
    AnswerSink* sink = AddSink("R");
    // The sink sends this from inside its handler and then clears it, so the echo is not echoed in
    // turn.
    sink->echoMethod = "Echo";  // a native side that answers synchronously
    NativeBridge::SendAnswer("R", "A");
    // Only "A" counts here; "Echo" was queued during the round and stays pending. Without that
    // limit, a handler that answers every answer would keep one dispatch running for ever.
    EXPECT_EQ(NativeBridge::DispatchAnswers(), 1u);
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(NativeBridge::PendingAnswers(), 1u);
    EXPECT_EQ(NativeBridge::DispatchAnswers(), 1u);
    ASSERT_EQ(sink->received.size(), 2u);
    EXPECT_EQ(sink->received[1].method, "Echo");
}

TEST_F(NativeBridgeTest, OversizedAnswersAndFloodsAreDropped) {
    AnswerSink* sink = AddSink("R");
    // Each of these is one byte over its limit, the first in the method name and the second in the
    // argument. They are refused when sent, so nothing is pending.
    NativeBridge::SendAnswer("R", std::string(NativeBridge::kMaxNameBytes + 1, 'm'));
    NativeBridge::SendAnswer("R", "M", std::string(NativeBridge::kMaxArgBytes + 1, 'x'));
    EXPECT_EQ(NativeBridge::PendingAnswers(), 0u);
    for (size_t i = 0; i < NativeBridge::kMaxPending + 10; ++i) {
        NativeBridge::SendAnswer("R", "M");
    }
    EXPECT_EQ(NativeBridge::PendingAnswers(), NativeBridge::kMaxPending);
    EXPECT_EQ(NativeBridge::DispatchAnswers(), NativeBridge::kMaxPending);
    EXPECT_EQ(sink->received.size(), NativeBridge::kMaxPending);
    // The queue keeps the earlier answers and refuses the 10 sent once it is full. The two
    // oversized ones are not part of this number.
    EXPECT_TRUE(Log::CapturedContains("10 answers dropped"));
}

TEST_F(NativeBridgeTest, ReceiversByPathReachThatNodeShownOrHidden) {
    Node* canvas = World::Get().CreateRoot("Canvas");
    Node* dialog = canvas->CreateChild("Dialog");
    AnswerSink* atPath = dialog->AddComponent<AnswerSink>();
    AnswerSink* sameName = AddSink("Dialog");  // a root of the same name: not the path's node
    // Both the node and its parent are hidden, so delivery by path cannot depend on either being
    // active.
    dialog->SetActive(false);
    canvas->SetActive(false);

    NativeBridge::SendAnswer("Canvas/Dialog", "M", std::string("x"));
    NativeBridge::SendAnswer("Canvas/Missing", "M");
    // Malformed paths do not fall back to a search by name: the root "Dialog" is shown and has a
    // handler, yet it receives nothing.
    NativeBridge::SendAnswer("/Dialog", "M");
    NativeBridge::SendAnswer("Canvas/", "M");
    EXPECT_EQ(NativeBridge::DispatchAnswers(), 1u);
    ASSERT_EQ(atPath->received.size(), 1u);
    EXPECT_EQ(atPath->received[0].arg, std::optional<std::string>("x"));
    EXPECT_TRUE(sameName->received.empty());
    EXPECT_TRUE(Log::CapturedContains(R"(no receiver "Canvas/Missing")"));
    EXPECT_TRUE(Log::CapturedContains(R"(no receiver "/Dialog")"));

    // A name still reaches only a shown node; a destroyed node by path is gone.
    NativeBridge::SendAnswer("Dialog", "ByName");
    Node::Destroy(dialog);
    NativeBridge::SendAnswer("Canvas/Dialog", "Late");
    NativeBridge::DispatchAnswers();
    EXPECT_EQ(atPath->received.size(), 1u);
    ASSERT_EQ(sameName->received.size(), 1u);
    EXPECT_EQ(sameName->received[0].method, "ByName");
}

TEST_F(NativeBridgeTest, ObjectsAreMadeCalledAndReleasedThroughTheirBackend) {
    auto rec = std::make_unique<RecordingBackend>();
    RecordingBackend* r = rec.get();
    r->Script("size", BridgeResult{int32_t(3)});
    NativeBridge::SetBackend(std::move(rec));
    {
        NativeObject view("some.View", {std::string("arg")});
        ASSERT_TRUE(view.Valid());
        EXPECT_EQ(ResultInt(view.Call("size", {int32_t(1)})), 3);
        // The move hands over the native object, so it is released once, when moved leaves the
        // block, and not a second time for view.
        NativeObject moved = std::move(view);
        EXPECT_FALSE(view.Valid());  // NOLINT(bugprone-use-after-move): moved-from is empty
        moved.Call("close");
        EXPECT_EQ(r->LiveObjects(), 1u);
        auto calls = r->Calls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].method, RecordingBackend::kNew);
        EXPECT_EQ(calls[0].className, "some.View");
        EXPECT_EQ(calls[0].Described(), std::vector<std::string>{"text:arg"});
        EXPECT_EQ(calls[1].method, "size");
        EXPECT_EQ(calls[1].className, "some.View");
        // The same object number shows that the call went to the instance made above, not merely
        // to its class.
        EXPECT_EQ(calls[1].object, calls[0].object);
        EXPECT_EQ(calls[2].method, "close");
    }
    EXPECT_EQ(r->LiveObjects(), 0u) << "released when the game lets go of it";
}

TEST_F(NativeBridgeTest, AnObjectOfAnEarlierBackendIsNeverCalledOnTheNextOne) {
    NativeObject none("some.View");
    EXPECT_FALSE(none.Valid()) << "no backend, no object";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(none.Call("m")));

    NativeBridge::SetBackend(std::make_unique<RecordingBackend>());
    NativeObject old("some.View");
    ASSERT_TRUE(old.Valid());
    auto next = std::make_unique<RecordingBackend>();
    RecordingBackend* r = next.get();
    NativeBridge::SetBackend(std::move(next));
    NativeObject fresh("some.View");  // the new backend numbers its objects from 1 too
    // A precondition of the test: with equal numbers, the id alone cannot tell the two objects
    // apart, so the handle has to know which backend made it.
    ASSERT_EQ(fresh.Id(), old.Id());
    old.Call("m");
    EXPECT_EQ(r->CountOf("m"), 0u);
    { NativeObject gone = std::move(old); }
    // One object is left, fresh. Had old been released by number on this backend, the count would
    // be 0.
    EXPECT_EQ(r->LiveObjects(), 1u) << "releasing the old object leaves the new one alone";
}

TEST_F(NativeBridgeTest, AFailureToMakeAnObjectPropagatesAndLeavesNone) {
    auto rec = std::make_unique<RecordingBackend>();
    RecordingBackend* r = rec.get();
    r->Fail(RecordingBackend::kNew, "no such class");
    NativeBridge::SetBackend(std::move(rec));
    // The constructor throws, so no NativeObject exists and no destructor runs to release
    // anything.
    EXPECT_THROW(NativeObject("some.View"), std::runtime_error);
    EXPECT_EQ(r->LiveObjects(), 0u);
}

TEST(BridgeValue, ResultsReadAsTheCallersType) {
    EXPECT_EQ(ResultInt(BridgeResult{int32_t(-4)}), -4);
    EXPECT_EQ(ResultInt(BridgeResult{int64_t(7)}), 7);
    // The value is 1099511627776, above the int maximum of 2147483647; the reader gives 0 instead
    // of throwing. ResultLong below returns the same value whole.
    EXPECT_EQ(ResultInt(BridgeResult{int64_t(1) << 40}), 0) << "a long out of the int range";
    EXPECT_EQ(ResultInt(BridgeResult{std::string("5")}), 0) << "a text is not an int";
    EXPECT_EQ(ResultLong(BridgeResult{int32_t(-3)}), -3);
    EXPECT_EQ(ResultLong(BridgeResult{int64_t(1) << 40}), int64_t(1) << 40);
    EXPECT_EQ(ResultText(BridgeResult{std::string("t")}), "t");
    // A result of another type is not converted: the int 1 reads as an empty text, not "1", just
    // as the text "5" reads as 0 above.
    EXPECT_EQ(ResultText(BridgeResult{int32_t(1)}), "");
    EXPECT_EQ(ResultText(BridgeResult{}), "");
    EXPECT_EQ(Describe(BridgeResult{}), "none");
}

}  // namespace
}  // namespace engine::testing
