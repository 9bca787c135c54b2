#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "shell/SingleInstanceMode.h"

namespace {

class Counter : public SingleInstanceMode<Counter> {
  public:
    void Initialize() override { ++initializations; }
    int initializations = 0;

  private:
    friend class SingleInstanceMode<Counter>;
    Counter() = default;
};

TEST(SingleInstanceMode, OneInstanceInitialisedOnceUntilDisposed) {
    Counter& a = Counter::Instance();
    Counter& b = Counter::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.initializations, 1);
    a.Dispose();
    EXPECT_EQ(Counter::Instance().initializations, 2) << "the next Instance() initialises again";
    EXPECT_EQ(&Counter::Instance(), &a) << "the same object";
}

class Racer : public SingleInstanceMode<Racer> {
  public:
    void Initialize() override { initializations.fetch_add(1); }
    std::atomic<int> initializations{0};

  private:
    friend class SingleInstanceMode<Racer>;
    Racer() = default;
};

TEST(SingleInstanceMode, ThreadsRacingForTheFirstInstanceInitialiseItOnce) {
    std::vector<std::thread> threads;
    std::vector<Racer*> seen(8);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&seen, i] { seen[static_cast<size_t>(i)] = &Racer::Instance(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (Racer* r : seen) {
        EXPECT_EQ(r, seen[0]);
    }
    EXPECT_EQ(Racer::Instance().initializations.load(), 1);
}

// A class with a public or parameterised constructor does not compile as a
// SingleInstanceMode: the check carries the message "Type T must have only one
// constructor which is private and no parameters required".

}  // namespace
