#pragma once
// The scene object "ATTController": once the frame loop is running it lets the consent
// screen through, once, at the first frame whose number is a positive multiple of 60
// after it exists (through AttManager::CallGDPR). The tracking request of the other phone
// platform is not made here: the request does nothing and the queries answer false.
#include <memory>

#include "engine/scene/Component.h"

class ATTController : public engine::BehaviourOf<ATTController> {
  public:
    static constexpr const char* kObjectName = "ATTController";
    static constexpr int kGateFrames = 60;

    // The controller, made on first use as a root kept across scene changes.
    static ATTController* GetInstance();

    void Update() override;

    // ---- the tracking request (not on this platform)
    void RequestAtt() {}
    bool IsIos14OrLater() const { return false; }
    bool IsAttAuthorized() const { return false; }

    bool mCanCallGDPR = false;
    bool mIsGetFirebase = false;
    bool isOneceCallGDPR = true;
    bool isOneceQuestFirebase = true;
    bool mIsOpenAtt = false;
    bool mCanCheckAtt = false;
};
