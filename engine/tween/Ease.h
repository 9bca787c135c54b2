#pragma once
// Easing curves: pure functions of t in 0..1.
namespace engine {

enum class Ease {
    Default,  // OutQuad
    Linear,
    OutBack,
    InBack,
    OutQuart,
    OutQuad,
    InQuad,
    InOutQuad,
    OutCubic,
    InOutSine,
};

namespace ease {

constexpr float kBackOvershoot = 1.70158f;

constexpr float Linear(float t) {
    return t;
}
constexpr float OutBack(float t) {
    float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}
constexpr float InBack(float t) {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}
constexpr float OutQuart(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u * u;
}
constexpr float OutQuad(float t) {
    return -t * (t - 2.0f);
}
constexpr float InQuad(float t) {
    return t * t;
}
constexpr float InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
}
constexpr float OutCubic(float t) {
    float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float InOutSine(float t);

// The curve's value at t (t is clamped to 0..1; the ends are exact).
float Evaluate(Ease e, float t);

}  // namespace ease
}  // namespace engine
