#pragma once
// The desktop stand-in for a full-screen advert: a top canvas with a dark shade that
// catches every touch, a panel with a title and a countdown, and for rewarded videos a
// close button. It counts unscaled seconds (a paused game does not stop it), then
// removes itself and reports whether it ran to the end.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class AdOverlay : public engine::BehaviourOf<AdOverlay> {
  public:
    static constexpr const char* kRootName = "NativeAdOverlay";
    static constexpr int kSortingOrder = 10000;

    // Builds the overlay as a persistent root. `onEnd(finished)` runs once, on the main
    // thread: true when the countdown ran out, false when the player closed it.
    static AdOverlay* Show(const std::string& title, float seconds, bool closable,
                           std::function<void(bool finished)> onEnd);

    AdOverlay() = default;
    AdOverlay(const AdOverlay& o) : engine::BehaviourOf<AdOverlay>(o), mRemaining(o.mRemaining) {}

    void Update() override;
    // The close button: ends the overlay as not finished.
    void Close();
    float Remaining() const { return mRemaining; }

  private:
    void End(bool finished);
    void ShowCount();

    float mRemaining = 0.0f;
    int mShownCount = -1;
    bool mEnded = false;
    engine::Text* mCountdown = nullptr;
    std::function<void(bool)> mOnEnd;
};
