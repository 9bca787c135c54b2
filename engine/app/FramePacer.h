#pragma once
// Which of a display's frames run a game frame, for a loop that a display drives (a
// browser's animation frames) rather than one that can wait. The game moves by exactly
// 1/60 s a frame, so a faster display (90, 120, 144 Hz) must skip some of its frames to
// keep the game at its target rate; a slower one runs every frame and the game goes
// slower, as on a desktop that cannot keep up. A frame that comes late starts the count
// again rather than rushing the frames after it; so does the first frame after a pause in
// the display's frames (a hidden tab).
namespace engine {

class FramePacer {
  public:
    explicit FramePacer(int targetFps = 60);

    // The display's frame at `nowMs` (a steady clock in milliseconds): true when it runs
    // a game frame.
    bool Due(double nowMs);
    void SetTargetFps(int fps);

  private:
    double mPeriodMs;
    double mNextMs = 0.0;
    bool mStarted = false;
};

}  // namespace engine
