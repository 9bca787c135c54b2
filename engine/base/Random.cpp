#include "Random.h"

namespace engine {
namespace {

// xoshiro128** : small, fast and the same on every platform, unlike std distributions.
struct State {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};
    int32_t seed = 0;
};

State& Gen() {
    static State st;
    return st;
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t Next() {
    uint32_t* s = Gen().s;
    uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

}  // namespace

void Random::InitState(int32_t seed) {
    State& st = Gen();
    st.seed = seed;
    uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(seed));
    for (auto& v : st.s) {
        v = SplitMix(x);
    }
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) {
        st.s[0] = 1;
    }
}

int32_t Random::Seed() {
    return Gen().seed;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) {
        return lo;
    }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noting.
    uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(lo + static_cast<int64_t>(r));
}

float Random::Value() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 are reachable.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float lo, float hi) {
    float v = lo + (hi - lo) * Value();
    // Rounding can land a hair outside the interval (lo = -1.7, hi = 2.9 gives 2.9000003).
    float a = lo < hi ? lo : hi;
    float b = lo < hi ? hi : lo;
    return v < a ? a : (v > b ? b : v);
}

}  // namespace engine
