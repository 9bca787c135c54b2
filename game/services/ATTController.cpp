/*
 * Keeps one controller alive on a persistent root node and uses its per-frame update to release
 * the consent call. GetInstance builds the node when none is usable; Update then opens the gate on
 * a frame count and fires AttManager::CallGDPR at most once per controller.
 */
#include "ATTController.h"

#include "engine/base/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "services/AttManager.h"

namespace {
struct Held {
    ATTController* controller = nullptr;
    std::weak_ptr<void> alive;  // expires with the node (a new world makes a new one)
};
Held& Current() {
    static Held held;
    return held;
}
}  // namespace

ATTController* ATTController::GetInstance() {
    Held& h = Current();
    // The order matters: the raw pointer is followed only after the token shows that its node
    // still exists. A node already marked destroyed is replaced too.
    if (h.controller == nullptr || h.alive.expired() || h.controller->GetNode()->IsDestroyed()) {
        engine::Node* node = engine::World::Get().CreateRoot(kObjectName);
        engine::World::Get().DontDestroyOnLoad(node);
        h.controller = node->AddComponent<ATTController>();
        h.alive = node->AliveToken();
    }
    return h.controller;
}

void ATTController::Update() {
    const int frame = engine::Time::FrameCount();
    // Frame 0 is excluded because 0 % 60 is also 0; a controller made at frame 61 waits until 120.
    if (frame > 0 && frame % kGateFrames == 0 && !mIsGetFirebase) {
        mIsGetFirebase = true;
        mCanCallGDPR = true;
    }
    if (mCanCallGDPR && isOneceCallGDPR) {
        mCanCallGDPR = false;
        isOneceCallGDPR = false;
        if (AttManager::CallGDPR) {
            AttManager::CallGDPR();
        }
    }
}
