#pragma once
// Frame time as the game sees it. The application advances it once per frame.
#include <cstdint>

namespace engine {

class Time {
  public:
    static int FrameCount() { return sFrameCount; }
    // Seconds of this frame, scaled by the time scale (0 while paused).
    static float DeltaTime() { return sDeltaTime * sTimeScale; }
    static float UnscaledDeltaTime() { return sDeltaTime; }
    static float TimeScale() { return sTimeScale; }
    static void SetTimeScale(float s) { sTimeScale = s; }
    // Scaled seconds since start.
    static double Elapsed() { return sElapsed; }
    static double UnscaledElapsed() { return sUnscaledElapsed; }

    // Called by the frame loop at the start of a frame.
    static void BeginFrame(float dt) {
        ++sFrameCount;
        sDeltaTime = dt;
        sElapsed += static_cast<double>(dt) * sTimeScale;
        sUnscaledElapsed += dt;
    }
    static void Reset() {
        sFrameCount = 0;
        sDeltaTime = 0.0f;
        sTimeScale = 1.0f;
        sElapsed = 0.0;
        sUnscaledElapsed = 0.0;
    }

  private:
    static inline int sFrameCount = 0;
    static inline float sDeltaTime = 0.0f;
    static inline float sTimeScale = 1.0f;
    static inline double sElapsed = 0.0;
    static inline double sUnscaledElapsed = 0.0;
};

}  // namespace engine
