#pragma once
// Fixture for engine tests: every case starts from a fresh world with a fixed seed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace engine::testing {

// The object behind a lookup that must succeed; a case whose lookup gives none fails
// (the exception ends the case) instead of crashing the suite.
template <class T>
T& Must(T* p) {
    if (p == nullptr) {
        throw std::runtime_error("a lookup that must succeed gave none");
    }
    return *p;
}

// The component T of a node that must exist and must have one.
template <class T, class N>
T& Comp(N* node) {
    return Must(Must(node).template GetComponent<T>());
}

class EngineTest : public ::testing::Test {
  protected:
    static constexpr int32_t kSeed = 424242;

    void SetUp() override {
        Application::ResetForTests();
        Random::InitState(kSeed);
        Log::SetEcho(false);
        Log::StartCapture();
        RecordProperty("seed", kSeed);
    }
    void TearDown() override {
        Application::ResetForTests();
        Log::StopCapture();
        Log::SetEcho(true);
    }

    // Steps `n` frames of `dt` seconds each.
    static void Frames(int n, float dt = Application::kFrameSeconds) {
        for (int i = 0; i < n; ++i) {
            Application::Frame(dt);
        }
    }
};

}  // namespace engine::testing
