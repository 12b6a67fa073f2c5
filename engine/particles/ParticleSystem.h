#pragma once
// A particle effect drawn on a canvas (confetti, sparkles, snow puffs). Particles are born at the
// object's position (within shapeRadius), fly off in a cone around `direction` at a start speed,
// fall with gravity, turn, and change size and colour over their life. Emission: bursts (a count
// at a time into each cycle) plus a steady rate; a cycle lasts `duration` and repeats when
// looping. Time is scaled frame time unless useUnscaledTime; random values come from the world's
// shared generator, so runs repeat. Particles live in a fixed pool of maxParticles (no allocation
// while playing; births beyond the pool are dropped).
//
// Units are the object's local units (canvas units under a canvas): speeds per second, gravity
// per second squared, sizes. `scale` enlarges the whole effect around its origin (positions and
// sizes), for an effect made for one screen shown on another. With worldSpace, particles stay
// where they were born when the object moves; otherwise they move with it.

#include <memory>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// `count` particles at `time` seconds into each cycle. Written as {"time": 0, "count": 30}.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

template <>
struct FieldTraits<ParticleBurst> {
    static const char* TypeName() { return "burst"; }
    static nlohmann::json ToJson(const ParticleBurst& b, const SaveContext&) {
        return {{"time", b.time}, {"count", b.count}};
    }
    static void FromJson(ParticleBurst& b, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(ParticleBurst& d, const ParticleBurst& s, const CloneMap&) { d = s; }
};

class ParticleSystem : public Graphic {
public:
    struct Particle {
        Vec2 origin;    // where the effect was at birth (world units; local zero without worldSpace)
        Vec2 offset;    // from the origin, in effect units
        Vec2 velocity;  // effect units per second
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0, rotationSpeed = 0;
        Color tint = Color::White();
    };

    float duration = 1;
    bool looping = false;
    bool playOnAwake = false;
    bool useUnscaledTime = false;
    bool worldSpace = true;
    int maxParticles = 200;
    float emissionRate = 0;  // particles per second
    std::vector<ParticleBurst> bursts;
    Vec2 lifetime{1, 1};        // seconds, min and max
    Vec2 startSpeed{200, 400};  // min and max
    float direction = 90;       // degrees; 0 = right, 90 = up
    float spreadAngle = 360;    // degrees, the full width of the cone
    float shapeRadius = 0;
    float gravity = 0;                  // pulls towards -y
    Vec2 startSize{30, 30};             // min and max
    Vec2 sizeOverLife{1, 1};            // size factor at birth and at death
    Vec2 startRotation{0, 0};           // degrees, min and max
    Vec2 rotationSpeed{0, 0};           // degrees per second, min and max
    Color startColor = Color::White();  // colour over life, from start...
    Color endColor = Color::White();    // ...to end
    std::vector<Color> palette;         // when given, each particle is tinted by one of them
    std::shared_ptr<Sprite> sprite;     // none: plain squares
    float scale = 1;

    ParticleSystem() { raycastTarget = false; }
    static void Reflect(TypeBuilder<ParticleSystem>& b);

    // Starts a new cycle from its beginning (live particles go on).
    void Play();
    // Plays this effect and every effect below it, hidden ones included (they emit once shown):
    // one burst authored as several pieces (confetti of several shapes) starts as one.
    void PlayWithChildren();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting || alive > 0; }
    bool IsEmitting() const { return emitting; }
    // Emits `count` particles now (within the pool).
    void Emit(int count);
    // Advances the effect by `seconds` (the frame update does this on its own).
    void Simulate(float seconds);

    int ParticleCount() const { return alive; }
    const Particle& GetParticle(int index) const { return pool[static_cast<size_t>(index)]; }
    // The world position of a live particle.
    Vec3 ParticleWorldPosition(int index) const;

    void Draw(DrawContext& context) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void EnsurePool();
    void EmitCycle(float from, float to);
    void Spawn();
    Vec3 WorldPosition(const Particle& p, const Mat4& objectMatrix) const;

    std::vector<Particle> pool;
    int alive = 0;
    bool emitting = false;
    float cycleTime = 0;
    int emittedInCycle = 0;
};

}  // namespace Engine
