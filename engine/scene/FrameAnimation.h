#pragma once
// A flip-book of sprites standing in for a skeletal animation: named animations, each a list
// of sprite names shown in turn on the node's Image at the animation's own rate. Play runs
// one animation once, stepped with the scaled frame time (so it stands still while the game
// is paused and while its node is inactive), reports its end through a callback, and leaves
// its last frame shown.
//
//   {"type": "FrameAnimation",
//    "animations": [{"name": "animation", "fps": 20, "frames": ["unlock_0", "unlock_1"]}]}
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {

class Image;

class FrameAnimation : public BehaviourOf<FrameAnimation> {
  public:
    struct Animation {
        std::string name;
        std::vector<std::string> frames;  // sprite names, shown in this order
        float fps = 12.0f;                // frames per second, above 0
    };
    std::vector<Animation> animations;

    // Shows the first frame of `name` and plays it once; a running animation is cut off
    // without its callback. False (and logged) when there is no such animation or it has no
    // frames: `onEnd` then runs at the next step all the same, so that a screen waiting for
    // the end goes on.
    bool Play(const std::string& name, std::function<void()> onEnd = {});
    // Stops where it is, without calling back; the frame shown stays.
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    // The animation playing, or the last one played ("" before any).
    const std::string& CurrentName() const { return mName; }
    // Index of the frame shown in that animation, -1 before any.
    int CurrentFrame() const { return mFrame; }
    // Seconds `name` lasts (its frames over its rate); 0 when there is no such animation.
    float Duration(const std::string& name) const;

    void Update() override;
    // Advances by `dt` seconds (the frame update passes the scaled frame time).
    void Step(float dt);
    void Load(const nlohmann::json& data) override;

    FrameAnimation() = default;
    // A copy for a new instance: the animations, not what is playing.
    FrameAnimation(const FrameAnimation& o);

  private:
    const Animation* Find(const std::string& name) const;
    void Show(int frame);
    void Finish();

    std::string mName;
    float mFps = 12.0f;                             // the playing animation's
    std::vector<std::shared_ptr<Sprite>> mSprites;  // the playing animation's, looked up once
    float mTime = 0.0f;
    int mFrame = -1;
    bool mPlaying = false;
    bool mEndDue = false;  // a failed Play reports its end at the next step
    std::function<void()> mOnEnd;
};

}  // namespace engine
