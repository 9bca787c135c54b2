#pragma once
// The engine's one random generator, seeded once at start.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(int32_t seed);
    // lo <= result < hi; lo when hi <= lo.
    static int Range(int lo, int hi);
    // lo <= result <= hi.
    static float Range(float lo, float hi);
    // 0 <= result <= 1.
    static float Value();
    static int32_t Seed();
};

}  // namespace engine
