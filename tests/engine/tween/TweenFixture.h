#pragma once
// Shared setup of the tween suites: a node in the world with a canvas group and an image.
#include <string>
#include <vector>

#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "tests/engine/EngineTest.h"

namespace engine::testing {

class TweenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = World::Get().CreateRoot("root");
        node = root->CreateChild("node");
        group = node->AddComponent<CanvasGroup>();
        image = node->AddComponent<Image>();
        log.clear();
    }

    // Steps whole frames at 60 per second until `seconds` have passed since the start.
    void RunTo(double seconds) {
        while (Time::Elapsed() + 1e-9 < seconds) {
            Application::Frame();
        }
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }

  public:  // the case tables reach these through the fixture
    Node* root = nullptr;
    Node* node = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    std::vector<std::string> log;
};

}  // namespace engine::testing
