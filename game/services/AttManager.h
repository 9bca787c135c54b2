#pragma once
// The tracking-permission step's hooks, set by the layer manager (InitAtt), and the start
// of the step. The request itself is not made on this platform: what remains is the
// controller that lets the consent screen through once the frame loop runs.
#include <functional>

class AttManager {
  public:
    // Shows the welcome screen (a pending guide; never armed on this platform).
    static inline std::function<void()> InstanceGuidePanel;
    // Reports the player's tracking choice.
    static inline std::function<void(bool accept)> AttEndCallback;
    // The tracking step is over: the consent screen may come.
    static inline std::function<void()> CallGDPR;

    // Makes the controller (once; it stays across scene changes).
    static void Init();
    // Tests: no hooks.
    static void ResetForTests();
};
