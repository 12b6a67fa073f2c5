/*
 * Simulates particles in a fixed pool and draws each as a turned, tinted quad. Live particles fill
 * the first `alive` slots; Spawn appends one and Simulate closes gaps by moving the last one in.
 * Each frame Update calls Simulate, which ages and moves the live particles first and then emits
 * what the cycle owes through EmitCycle and Emit. Draw only reads this state and works out size
 * and colour from each particle's age.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"

namespace Engine {

ENGINE_REGISTER_TYPE(ParticleSystem)

void FieldTraits<ParticleBurst>::FromJson(ParticleBurst& b, const nlohmann::json& j, LoadContext& ctx) {
    // A value of the wrong shape leaves the burst as it was; below, a missing key likewise keeps
    // the present value.
    if (!j.is_object()) {
        ctx.Warn("a burst is written as {\"time\": seconds, \"count\": n}");
        return;
    }
    b.time = j.value("time", b.time);
    b.count = j.value("count", b.count);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& b) {
    b.Inherit<Graphic>();
    b.Field("duration", &ParticleSystem::duration).Field("looping", &ParticleSystem::looping);
    b.Field("playOnAwake", &ParticleSystem::playOnAwake).Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    b.Field("worldSpace", &ParticleSystem::worldSpace).Field("maxParticles", &ParticleSystem::maxParticles);
    b.Field("emissionRate", &ParticleSystem::emissionRate).Field("bursts", &ParticleSystem::bursts);
    b.Field("lifetime", &ParticleSystem::lifetime).Field("startSpeed", &ParticleSystem::startSpeed);
    b.Field("direction", &ParticleSystem::direction).Field("spreadAngle", &ParticleSystem::spreadAngle);
    b.Field("shapeRadius", &ParticleSystem::shapeRadius).Field("gravity", &ParticleSystem::gravity);
    b.Field("startSize", &ParticleSystem::startSize).Field("sizeOverLife", &ParticleSystem::sizeOverLife);
    b.Field("startRotation", &ParticleSystem::startRotation).Field("rotationSpeed", &ParticleSystem::rotationSpeed);
    b.Field("startColor", &ParticleSystem::startColor).Field("endColor", &ParticleSystem::endColor);
    b.Field("palette", &ParticleSystem::palette).Field("sprite", &ParticleSystem::sprite);
    b.Field("scale", &ParticleSystem::scale);
}

void ParticleSystem::Awake() {
    EnsurePool();
    if (playOnAwake) Play();
}

// Resizes only when maxParticles has changed, so playing does not allocate. Shrinking drops the
// particles past the new end: with 150 alive, a new maximum of 100 leaves 100.
void ParticleSystem::EnsurePool() {
    size_t wanted = static_cast<size_t>(std::max(0, maxParticles));
    if (pool.size() != wanted) {
        pool.resize(wanted);
        alive = std::min(alive, maxParticles);
    }
}

// Bursts are taken from a window that leaves out its start, so -1 is passed to include time 0. The
// next Simulate starts its window at 0 and does not emit them again.
void ParticleSystem::Play() {
    EnsurePool();
    emitting = true;
    cycleTime = 0;
    emittedInCycle = 0;
    EmitCycle(-1, 0);  // bursts at time zero come out at once
}

void ParticleSystem::PlayWithChildren() {
    GameObject* go = GetGameObject();
    if (!go) {
        Play();
        return;
    }
    for (ParticleSystem* part : go->GetComponentsInChildren<ParticleSystem>(true)) part->Play();
}

void ParticleSystem::Stop() { emitting = false; }

void ParticleSystem::Clear() { alive = 0; }

// Births stop quietly when the pool is full, which also keeps Spawn's index in range.
void ParticleSystem::Emit(int count) {
    EnsurePool();
    for (int i = 0; i < count && alive < static_cast<int>(pool.size()); ++i) Spawn();
}

// Needs a free slot, a game object and a world. The generator is shared, so changing the number or
// order of draws here changes what every later user of it gets.
void ParticleSystem::Spawn() {
    Random& random = GetWorld().GetRandom();
    Particle& p = pool[static_cast<size_t>(alive++)];
    GameObject& go = *GetGameObject();
    p.origin = worldSpace ? go.Position().XY() : Vec2{};
    // The square root spreads births evenly over the disc. A draw of 0.25 gives half the radius,
    // and the inner circle of that radius holds a quarter of the area.
    float place = random.Range(0.0f, 2 * kPi), radius = shapeRadius * std::sqrt(random.Value());
    p.offset = Vec2{std::cos(place), std::sin(place)} * radius;
    // The cone is centred on `direction`: 90 with a spread of 60 gives angles from 60 to 120
    // degrees.
    float angle = (direction + random.Range(-0.5f, 0.5f) * spreadAngle) * kDeg2Rad;
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * random.Range(startSpeed.x, startSpeed.y);
    p.age = 0;
    // The lower limit keeps Draw from dividing an age by zero.
    p.lifetime = std::max(0.01f, random.Range(lifetime.x, lifetime.y));
    p.size = random.Range(startSize.x, startSize.y);
    p.rotation = random.Range(startRotation.x, startRotation.y);
    p.rotationSpeed = random.Range(rotationSpeed.x, rotationSpeed.y);
    // The whole-number Range must leave out its upper bound, as the palette's size is one past its
    // last index.
    p.tint = palette.empty() ? Color::White()
                             : palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
}

// The window leaves out `from` and includes `to`, so steps that meet end to end emit each burst
// once.
void ParticleSystem::EmitCycle(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (int i = 0; i < alive;) {
        Particle& p = pool[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, so the particle moved in is aged in this step too. The order of
            // particles, and so the order of drawing, can change.
            p = pool[static_cast<size_t>(--alive)];  // swap the last one in
            continue;
        }
        // Velocity changes before position: from rest, gravity 100 and a step of 0.1 give a speed
        // of -10 and a move of -1.
        p.velocity.y -= gravity * dt;
        p.offset += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        ++i;
    }
    if (!emitting) return;
    float end = cycleTime + dt;
    // The lower limit makes sure each pass of the loop below uses up some time. Bursts timed after
    // the end of the cycle do not come out.
    float cycle = std::max(duration, 1e-3f);
    // Walks through each cycle the step touches. With duration 1, rate 10, looping, cycleTime 0.9
    // and 9 emitted, a step of 0.3 first runs to 1.0 and emits 1; the remaining 0.2 goes to a new
    // cycle, which emits 2.
    while (emitting) {
        float stop = std::min(end, cycle);
        EmitCycle(cycleTime, stop);
        // Counted from the cycle's start, so that rounding never loses a particle over a cycle.
        int due = static_cast<int>(emissionRate * stop + 1e-4f);
        Emit(due - emittedInCycle);
        // Set to what was due, not to what fitted in the pool, so dropped births are not made up
        // later.
        emittedInCycle = due;
        cycleTime = stop;
        if (end < cycle) break;
        if (!looping) {
            emitting = false;
            break;
        }
        end -= cycle;
        cycleTime = 0;
        emittedInCycle = 0;
        // The new cycle's window will start at 0 and leave it out, so bursts at time zero are
        // emitted here, as in Play.
        EmitCycle(-1, 0);
    }
}

void ParticleSystem::Update() {
    const Time& t = GetWorld().GetTime();
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

Vec3 ParticleSystem::ParticleWorldPosition(int index) const {
    return WorldPosition(GetParticle(index), GetGameObject()->WorldMatrix());
}

// The offset goes through the object's current matrix in both modes. With worldSpace only the
// origin is fixed at birth, so turning or resizing the object still moves live particles.
Vec3 ParticleSystem::WorldPosition(const Particle& p, const Mat4& m) const {
    Vec3 offset = m.MultiplyVector({p.offset.x * scale, p.offset.y * scale, 0});
    if (worldSpace) return Vec3{p.origin.x, p.origin.y, 0} + offset;
    return m.Translation() + offset;
}

void ParticleSystem::Draw(DrawContext& context) {
    if (alive == 0) return;
    const Mat4& m = context.ObjectMatrix();
    const ScreenMapping& mapping = context.Mapping();
    // Pixels per effect unit, through the object's scale and `scale`.
    float unitPixels = m.MultiplyVector({1, 0, 0}).Length() * mapping.PixelsPerWorldUnit() * scale;
    SDL_Texture* texture = nullptr;
    if (sprite) {
        // One texture serves all particles, so it is asked for at the largest size they can reach:
        // start sizes 20 to 40, life factors 1 to 0.5 and 2 pixels per unit give 80.
        float largest = std::max(startSize.x, startSize.y) * std::max(sizeOverLife.x, sizeOverLife.y) * unitPixels;
        texture = context.SpriteTexture(*sprite, {largest, largest});
    }
    static const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Color base = DrawColor(context.GroupAlpha());
    for (int i = 0; i < alive; ++i) {
        const Particle& p = pool[static_cast<size_t>(i)];
        // Stays below 1, because Simulate removes a particle once its age reaches its lifetime.
        float life = p.age / p.lifetime;
        Color c = base * p.tint * Color::Lerp(startColor, endColor, life);
        if (c.a <= 0) continue;
        Vec2 centre = mapping.WorldToScreen(WorldPosition(p, m));
        float size = p.size * Lerp(sizeOverLife.x, sizeOverLife.y, life) * unitPixels;
        // Screen y points down: a turn to the left in the world is clockwise on screen.
        float a = -p.rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        SDL_Vertex* v = context.AddScreenQuad(texture);
        SDL_Color sc = DrawContext::ToSdl(c);
        for (int k = 0; k < 4; ++k) {
            // Corners are listed with y up, so y is negated for the screen. At size 10 the first
            // corner becomes (-5, 5), the lower left, which matches its texture point (0, 1).
            Vec2 q{corners[k].x * size, -corners[k].y * size};
            v[k] = {{centre.x + q.x * cs - q.y * sn, centre.y + q.x * sn + q.y * cs}, sc, {uvs[k].x, uvs[k].y}};
        }
    }
}

}  // namespace Engine
