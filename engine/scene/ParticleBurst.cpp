/*
 * Spawns a set of particles at once and moves them until the burst runs out. Play resets
 * mParticles, mTime and mPlaying, so calling it during a burst starts over; Update passes the
 * frame time to Step, which ends the burst by itself. Expired particles stay in the list until
 * then, so whoever reads Particles() has to compare age with life.
 */
#include "ParticleBurst.h"

#include <atomic>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Time.h"
#include "engine/scene/Assets.h"
#include "engine/scene/JsonRead.h"

namespace engine {

// Copies the tuning but no running state: the new instance is not playing, and it looks up its
// sprite by name again.
ParticleBurst::ParticleBurst(const ParticleBurst& o)
    : BehaviourOf<ParticleBurst>(o),
      count(o.count),
      lifeMin(o.lifeMin),
      lifeMax(o.lifeMax),
      speedMin(o.speedMin),
      speedMax(o.speedMax),
      sizeMin(o.sizeMin),
      sizeMax(o.sizeMax),
      endSizeFactor(o.endSizeFactor),
      gravity(o.gravity),
      radius(o.radius),
      spinMax(o.spinMax),
      duration(o.duration),
      playOnEnable(o.playOnEnable),
      startColor(o.startColor),
      spriteName(o.spriteName) {
    // Each instance gets its own sequence; it never touches the game's generator.
    static std::atomic<uint32_t> counter{1};  // templates may be copied on the loader thread
    // The multiplier is odd, so different counter values give different products even when they
    // wrap. Relaxed order is enough, as only the uniqueness of the count matters.
    mRng = 0x9E3779B9u * counter.fetch_add(1, std::memory_order_relaxed) + 0x7F4A7C15u;
    if (mRng == 0) {
        mRng = 0x12345678u;  // xorshift stays at zero forever
    }
}

float ParticleBurst::NextFloat(float lo, float hi) {
    mRng ^= mRng << 13;
    mRng ^= mRng >> 17;
    mRng ^= mRng << 5;
    // The top 24 bits fit a float exactly and reach 16777215 at most, so both lo and hi can come
    // out.
    return lo + (hi - lo) * (static_cast<float>(mRng >> 8) / 16777215.0f);
}

Sprite* ParticleBurst::GetSprite() {
    // The lookup waits for the first use and is repeated on later calls as long as it has found
    // nothing.
    if (!mSprite && !spriteName.empty()) {
        mSprite = Assets::Find<Sprite>(spriteName);
    }
    return mSprite.get();
}

void ParticleBurst::Play() {
    mParticles.clear();
    mParticles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Particle p;
        float angle = NextFloat(0.0f, 6.2831853f);
        float speed = NextFloat(speedMin, speedMax);
        // The square root spreads the points evenly over the disc: a draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area.
        float r = radius * std::sqrt(NextFloat(0.0f, 1.0f));
        p.position = {std::cos(angle) * r, std::sin(angle) * r};
        // Uses the same angle as the position, so each particle flies straight out from the
        // centre.
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.life = NextFloat(lifeMin, lifeMax);
        p.size = NextFloat(sizeMin, sizeMax);
        p.endSize = p.size * endSizeFactor;
        p.rotation = NextFloat(0.0f, 360.0f);
        p.spin = NextFloat(-spinMax, spinMax);
        mParticles.push_back(p);
    }
    mTime = 0.0f;
    mPlaying = true;
}

void ParticleBurst::Stop() {
    mParticles.clear();
    mPlaying = false;
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void ParticleBurst::Update() {
    Step(Time::DeltaTime());
}

void ParticleBurst::Step(float dt) {
    if (!mPlaying) {
        return;
    }
    mTime += dt;
    bool alive = false;
    for (auto& p : mParticles) {
        if (p.age >= p.life) {
            continue;
        }
        p.age += dt;
        // Velocity changes before position: from rest, with gravity -600 and dt 0.1, it becomes
        // -60 and the particle moves -6 in the same step.
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
        alive = alive || p.age < p.life;
    }
    // Both conditions must hold: long-lived particles outlast duration, and a burst with count 0
    // still plays until duration is over.
    if (!alive && mTime >= duration) {
        mPlaying = false;
        mParticles.clear();
    }
}

void ParticleBurst::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::Int(data, "count", count);
    json_read::Float(data, "lifeMin", lifeMin);
    json_read::Float(data, "lifeMax", lifeMax);
    json_read::Float(data, "speedMin", speedMin);
    json_read::Float(data, "speedMax", speedMax);
    json_read::Float(data, "sizeMin", sizeMin);
    json_read::Float(data, "sizeMax", sizeMax);
    json_read::Float(data, "endSizeFactor", endSizeFactor);
    json_read::Float(data, "gravity", gravity);
    json_read::Float(data, "radius", radius);
    json_read::Float(data, "spinMax", spinMax);
    json_read::Float(data, "duration", duration);
    json_read::Bool(data, "playOnEnable", playOnEnable);
    json_read::ColorField(data, "startColor", startColor);
    json_read::String(data, "sprite", spriteName);
    // Play casts count to size_t for its reserve, where a negative value would turn huge. So -5
    // becomes 0, and 5000 becomes 1000.
    if (count < 0) {
        count = 0;
    }
    if (count > 1000) {
        count = 1000;
    }
}

}  // namespace engine
