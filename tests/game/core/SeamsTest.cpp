// The seams' registry: what a subsystem meets with nothing registered, and that one
// registration and one clearing reach every seam.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Seams.h"

namespace {

class SeamsTest : public ::testing::Test {
  protected:
    void SetUp() override { seams::ClearAll(); }
    void TearDown() override { seams::ClearAll(); }
};

// An operation that hands over a callback to run once its animation is over.
struct WaitingCase {
    const char* name;
    std::function<void(std::function<void()>)> call;
};

void PrintTo(const WaitingCase& c, std::ostream* os) {
    *os << c.name;
}

class SeamsWaitingTest : public SeamsTest, public ::testing::WithParamInterface<WaitingCase> {};

// A flow state that waits on an animation must not wait forever when nothing animates.
TEST_P(SeamsWaitingTest, RunsTheCallbackAtOnceWhileNothingIsRegistered) {
    int runs = 0;
    GetParam().call([&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    GetParam().call(nullptr);  // no callback at all is fine too
}

INSTANTIATE_TEST_SUITE_P(
    Seams, SeamsWaitingTest,
    ::testing::Values(
        WaitingCase{"BoardEnterEffects",
                    [](std::function<void()> cb) { seams::Board().EnterEffects(std::move(cb)); }},
        WaitingCase{"BoardGameOverEffect",
                    [](std::function<void()> cb) { seams::Board().GameOverEffect(std::move(cb)); }},
        WaitingCase{
            "LayersGameUIMoveToShow",
            [](std::function<void()> cb) { seams::Layers().GameUIMoveToShow(std::move(cb)); }}),
    [](const ::testing::TestParamInfo<WaitingCase>& c) { return c.param.name; });

// A flow that records what reaches it.
class RecordingFlow final : public IFlow {
  public:
    void SetState(GameStateType type) override { mState = type; }
    GameStateType CurrentState() const override { return mState; }

  private:
    GameStateType mState = GameStateType::Gohome;
};

TEST_F(SeamsTest, CallsReachTheRegisteredImplementationUntilItIsUnregistered) {
    RecordingFlow flow;
    seams::Register<IFlow>(&flow);
    EXPECT_EQ(seams::Current<IFlow>(), &flow);
    seams::Flow().SetState(GameStateType::Revive);
    EXPECT_EQ(flow.CurrentState(), GameStateType::Revive);
    EXPECT_EQ(seams::Flow().CurrentState(), GameStateType::Revive);

    seams::Register<IFlow>(nullptr);
    EXPECT_EQ(seams::Current<IFlow>(), nullptr);
    seams::Flow().SetState(GameStateType::Over);
    EXPECT_EQ(flow.CurrentState(), GameStateType::Revive) << "an unregistered flow was reached";
}

// Registers the do-nothing answer of each seam as if it were an implementation, so that
// every slot holds something.
template <class I>
void Fill() {
    seams::Register<I>(&seams::Slot<I>::Get());
}

TEST_F(SeamsTest, ClearAllEmptiesEverySeam) {
    Fill<IAds>();
    Fill<IAnalytics>();
    Fill<IAssets>();
    Fill<IBoard>();
    Fill<IFlow>();
    Fill<ILayers>();
    Fill<IProps>();
    Fill<IShell>();
    seams::ClearAll();
    // A seam left out would keep pointing at a manager that has gone.
    EXPECT_EQ(seams::Current<IAds>(), nullptr);
    EXPECT_EQ(seams::Current<IAnalytics>(), nullptr);
    EXPECT_EQ(seams::Current<IAssets>(), nullptr);
    EXPECT_EQ(seams::Current<IBoard>(), nullptr);
    EXPECT_EQ(seams::Current<IFlow>(), nullptr);
    EXPECT_EQ(seams::Current<ILayers>(), nullptr);
    EXPECT_EQ(seams::Current<IProps>(), nullptr);
    EXPECT_EQ(seams::Current<IShell>(), nullptr);
}

}  // namespace
