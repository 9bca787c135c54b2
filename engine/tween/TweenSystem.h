#pragma once
// The tween system: the pool of tweens, the sequence runner, and the step that drives them
// once per frame. The handle operations and the factories (Tween.cpp, TweenKinds.cpp) come
// through here.
#include <cstddef>

#include "engine/tween/SequenceRunner.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenPool.h"

namespace engine {

class TweenSystem {
  public:
    static TweenSystem& Get() {
        static TweenSystem s;  // inline: every handle call comes through here
        return s;
    }

    TweenPool& Pool() { return mPool; }
    SequenceRunner& Sequences() { return mSequences; }

    // Ends a tween and every tween of its sequence at once: handles go stale, nothing fires.
    void End(TweenData* d);
    // Ends a tween; with complete, its end values are set first and its OnComplete fires
    // (once), but a sequence's callbacks that were not reached do not run.
    void Kill(TweenData* d, bool complete);
    // Runs every live tween by dt scaled seconds; tweens made meanwhile start next frame.
    void Step(float dt);
    void KillAll();
    size_t ActiveCount() const { return mPool.AliveCount(); }

    // ---- one tween (not a sequence); the sequence runner plays its children with these
    void Capture(TweenData* d);
    void Apply(TweenData* d, float p);
    // Moves the tween to its local time t (delay included); true when it has reached its end.
    bool GoTo(TweenData* d, double t);

  private:
    TweenPool mPool;
    SequenceRunner mSequences{*this};
    bool mStepping = false;
};

}  // namespace engine
