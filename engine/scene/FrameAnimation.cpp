/*
 * Plays named sprite sequences on the Image of the component's own node. Play looks the animation
 * up, resolves its sprites and shows the first frame; Update then feeds the frame time to Step,
 * which picks the frame from the elapsed time and calls Finish once the last one is over. A Play
 * that fails only sets a flag, so its callback also comes from a later Step and not from inside
 * Play.
 */
#include "FrameAnimation.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/JsonRead.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Frames that end within this share of a frame count as ended (sums of 1/60 s drift).
constexpr float kFrameSlack = 1e-3f;

}  // namespace

FrameAnimation::FrameAnimation(const FrameAnimation& o)
    : BehaviourOf<FrameAnimation>(o), animations(o.animations) {}

const FrameAnimation::Animation* FrameAnimation::Find(const std::string& name) const {
    for (const Animation& a : animations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

float FrameAnimation::Duration(const std::string& name) const {
    const Animation* a = Find(name);
    // Two frames at 20 per second last 0.1 s; a rate of 0 or less gives 0 instead of a division by
    // zero.
    return a != nullptr && a->fps > 0.0f ? static_cast<float>(a->frames.size()) / a->fps : 0.0f;
}

bool FrameAnimation::Play(const std::string& name, std::function<void()> onEnd) {
    mOnEnd = std::move(onEnd);
    mName = name;
    mTime = 0.0f;
    // Forgets the old index, or Show(0) below could take the first frame for one already on
    // screen.
    mFrame = -1;
    mSprites.clear();
    const Animation* anim = Find(name);
    if (anim == nullptr || anim->frames.empty()) {
        Log::Error("FrameAnimation: no animation " + name);
        mPlaying = false;
        mEndDue = true;
        return false;
    }
    mFps = anim->fps > 0.0f ? anim->fps : 12.0f;
    for (const std::string& frame : anim->frames) {
        auto sprite = Assets::Find<Sprite>(frame);
        if (!sprite) {
            Log::Error("FrameAnimation: no sprite " + frame + " in " + name);
        }
        // A missing sprite keeps its empty place, so that an index into mSprites stays the frame's
        // index; Show leaves the previous picture up for it.
        mSprites.push_back(std::move(sprite));
    }
    mPlaying = true;
    mEndDue = false;
    Show(0);
    return true;
}

void FrameAnimation::Stop() {
    mPlaying = false;
    mEndDue = false;
    mOnEnd = nullptr;
}

void FrameAnimation::Show(int frame) {
    if (frame == mFrame) {
        return;
    }
    mFrame = frame;
    Image* image = GetNode() != nullptr ? GetNode()->GetComponent<Image>() : nullptr;
    const auto& sprite = mSprites[static_cast<size_t>(frame)];
    if (image != nullptr && sprite) {
        image->SetSprite(sprite);
    }
}

void FrameAnimation::Update() {
    Step(Time::DeltaTime());
}

void FrameAnimation::Step(float dt) {
    // Comes before the time check, so a failed Play reports its end even in a step of zero length.
    if (mEndDue) {
        Finish();
        return;
    }
    if (!mPlaying || !(dt > 0.0f)) {
        return;
    }
    mTime += dt;
    const int count = static_cast<int>(mSprites.size());
    // At 12 frames per second, five steps of 1/60 s should reach frame 1; without the slack a sum
    // just under 1 would still show frame 0.
    const float at = mTime * mFps + kFrameSlack;
    if (at >= static_cast<float>(count)) {
        // A long step may jump over frames, so the last one is shown before the end is reported.
        Show(count - 1);
        Finish();
        return;
    }
    Show(static_cast<int>(at));
}

// The callback is taken out first: it may play this or another animation again.
void FrameAnimation::Finish() {
    mPlaying = false;
    mEndDue = false;
    std::function<void()> onEnd = std::move(mOnEnd);
    // A moved-from std::function is in an unspecified state, so it is emptied here, before the
    // call: afterwards this would wipe the callback of a new Play.
    mOnEnd = nullptr;
    if (onEnd) {
        onEnd();
    }
}

void FrameAnimation::Load(const nlohmann::json& data) {
    Component::Load(data);
    // Through a reference, not an iterator: g++ -O3 cannot rule out a null iterator target.
    if (!data.is_object() || !data.contains("animations")) {
        return;
    }
    const nlohmann::json& list = data.at("animations");
    if (!list.is_array()) {
        return;
    }
    animations.clear();
    for (const nlohmann::json& a : list) {
        if (!a.is_object()) {
            continue;
        }
        Animation anim;
        json_read::String(a, "name", anim.name);
        json_read::Float(a, "fps", anim.fps);
        if (!(anim.fps > 0.0f)) {
            anim.fps = 12.0f;  // a rate of nothing would never end
        }
        if (auto f = a.find("frames"); f != a.end() && f->is_array()) {
            for (const nlohmann::json& s : *f) {
                if (s.is_string()) {
                    anim.frames.push_back(s.get<std::string>());
                }
            }
        }
        // An entry without usable frames is kept too; Play then treats it as missing.
        animations.push_back(std::move(anim));
    }
}

}  // namespace engine
