#pragma once
// A one-shot particle burst: starts when its node becomes active, runs its
// particles with the scaled frame time and then stops.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {

struct Particle {
    Vec2 position;  // local units, relative to the node
    Vec2 velocity;  // units per second
    float age = 0.0f;
    float life = 1.0f;
    float size = 10.0f;
    float endSize = 10.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
};

class ParticleBurst : public BehaviourOf<ParticleBurst> {
  public:
    // Tuning (from the template).
    int count = 20;
    float lifeMin = 0.4f, lifeMax = 0.8f;
    float speedMin = 200.0f, speedMax = 500.0f;
    float sizeMin = 12.0f, sizeMax = 24.0f;
    float endSizeFactor = 0.2f;  // size at the end of life, as a factor of the start size
    float gravity = -600.0f;     // units per second squared along y
    float radius = 0.0f;         // start positions spread over a disc of this radius
    float spinMax = 0.0f;        // degrees per second
    float duration = 1.0f;       // the burst counts as playing at least this long
    bool playOnEnable = true;
    Color startColor{};
    std::string spriteName;  // empty: round soft dots

    void Play();
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    bool IsStopped() const { return !mPlaying; }
    const std::vector<Particle>& Particles() const { return mParticles; }
    Sprite* GetSprite();

    void OnEnable() override;
    void Update() override;
    void Load(const nlohmann::json& data) override;

    // Steps the simulation (the frame update calls it with the scaled frame time).
    void Step(float dt);

    ParticleBurst() = default;
    ParticleBurst(const ParticleBurst& o);

  private:
    float NextFloat(float lo, float hi);

    std::vector<Particle> mParticles;
    bool mPlaying = false;
    float mTime = 0.0f;
    uint32_t mRng = 0x12345678u;
    std::shared_ptr<Sprite> mSprite;
};

}  // namespace engine
