#pragma once
// The tween system of a world: world.System<TweenManager>(), updated once a frame in the tween
// phase (after the components' Update, before routines). Game code makes tweens through the
// calls in Tweens.h and UiTweens.h and holds them through Tween handles.
//
// Tweens live in a pool of slots that is reused, so a running tween costs no allocation per
// frame; its callbacks are stored once, when it is made. Update order is creation order.
// Tweens made before the tween phase of a frame (in Update, in input handlers) take their first
// step in that same phase; tweens made during the tween update (in callbacks) take their first
// step in the next frame. Killing during the update only marks a tween; its slot is reused
// after the update has finished.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

// How a tween reads and writes its value on a target object: `dims` floats (1 to 4).
struct TweenProperty {
    int dims = 1;
    void (*read)(Object& target, float* value) = nullptr;
    void (*write)(Object& target, const float* value) = nullptr;
    bool angles = false;  // Euler angles in degrees: the rotate mode applies
};

// What the value does between start and end.
enum class TweenMotion : uint8_t {
    Value,  // from the start value to `end`, eased
    Punch,  // swings around the start value along `end` and comes back to it
    Shake,  // random offsets of up to `end` per axis around the start value, dying down to 0
    Jump,   // like Value, with `count` arcs of height `param` added to the second float (y)
    Call,   // no value: `action` runs at the end of every loop (delayed calls)
};

// Everything a tween is made from. Checked once by TweenManager::Create.
struct TweenDef {
    TweenMotion motion = TweenMotion::Value;
    // The target property; null for a free float (getter/setter, or `from` when there is no getter).
    const TweenProperty* property = nullptr;
    // The object the tween belongs to: it dies silently when this object is freed and
    // Tweens::Kill(object) kills it. Required with a property; optional otherwise.
    Object* target = nullptr;
    float end[4] = {0, 0, 0, 0};   // end value; punch direction; shake strength per axis
    float from[4] = {0, 0, 0, 0};  // start of a free float without getter
    float duration = 0;            // seconds (or a speed, see Tween::SetSpeedBased)
    int count = 0;                 // jumps of a jump; vibrato (swings per second) of a punch or shake
    float param = 0;               // jump height; punch elasticity; shake randomness in degrees
    bool realTime = false;
    std::function<float()> getter;      // free float: read when the tween starts
    std::function<void(float)> setter;  // free float: receives every new value
    std::function<void()> action;       // Call: runs at the end of every loop
};

class TweenManager : public WorldSystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;

    // The manager of the running world, or null when no world runs.
    static TweenManager* Current();

    // Makes a tween that starts at this frame's tween update (or the next one, if made during
    // it). A def that cannot work (property without target, free float without setter) logs
    // an error and gives an empty handle; a negative or non-finite duration counts as 0.
    Tween Create(TweenDef def);

    // Kills every active tween bound to `target` (see Tween::Kill); returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    // Active tweens, including those waiting for their delay.
    int ActiveCount() const;
    bool IsTweening(const Object* target) const;

    // Advances every tween by one frame; the world calls it in the tween phase.
    void Update(float scaledSeconds, float realSeconds);
    void OnPhase(FramePhase phase) override;

private:
    friend class Tween;

    enum Callback : uint8_t {
        OnStartCall,
        OnUpdateCall,
        OnStepCall,
        OnCompleteCall,
        OnKillCall,
        ActionCall,
        CallCount
    };

    // What the update reads every frame comes first, so that a free float touches one cache line.
    struct alignas(64) State {
        double elapsed = 0;  // seconds into the current loop
        float duration = 0;
        int loops = 1;
        int loopsDone = 0;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        TweenMotion motion = TweenMotion::Value;
        uint8_t dims = 1;
        bool bound = false;  // lives and dies with `target`
        bool started = false;
        bool ended = false;  // completed or killed; the slot is freed after the update
        bool realTime = false;
        uint8_t present = 0;  // callbacks that are set, one bit per Callback
        const TweenProperty* property = nullptr;
        float from[4] = {0, 0, 0, 0};
        float to[4] = {0, 0, 0, 0};
        Ref<Object> target;
        uint64_t serial = 0;  // 0: the slot is free
        double delay = 0;     // seconds left to wait
        float param = 0;
        int count = 0;
        RotateMode rotateMode = RotateMode::Shortest;
        uint8_t replaced = 0;  // callbacks set while one runs, one bit per Callback (see Invoke)
        bool speedBased = false;
        bool relative = false;
        bool linked = false;  // also lives and dies with Extras::link (Tween::SetLink)
    };

    // The cold part of a slot, touched only when a callback runs or a tween starts.
    struct Extras {
        std::function<void()> callbacks[CallCount];
        std::function<float()> getter;
        std::vector<float> path;  // punches and shakes: per swing its end (share of the duration) and offset
        Ref<Object> link;         // see Tween::SetLink
    };

    struct Chunk;

    static constexpr uint8_t Bit(Callback which) { return static_cast<uint8_t>(1u << which); }

    State* Find(const Tween& handle);
    // The live state behind a handle in the running world's manager, or null.
    static State* Lookup(const Tween& handle);
    const State* Find(const Tween& handle) const;
    State& StateAt(uint32_t slot);
    const State& StateAt(uint32_t slot) const;
    Extras& ExtrasAt(uint32_t slot);
    const Extras& ExtrasAt(uint32_t slot) const;
    // The tween's target or its link has been freed: it ends without further callbacks.
    bool Gone(uint32_t slot) const;
    void SetLink(const Tween& handle, Object* link);
    std::function<void(float)>& SetterAt(uint32_t slot);
    uint32_t AllocateSlot();
    void Step(uint32_t slot, float scaledSeconds, float realSeconds);
    bool Begin(uint32_t slot);
    void Advance(uint32_t slot, double seconds);
    bool EndLoop(uint32_t slot);
    void Finish(uint32_t slot);
    void KillSlot(uint32_t slot, bool complete);
    void MarkEnded(State& s);
    int KillWhere(bool complete, const std::function<bool(const State&)>& match);
    void Apply(uint32_t slot, int loop, float progress);
    bool Invoke(uint32_t slot, Callback which);
    void SetCallback(const Tween& handle, Callback which, std::function<void()> fn);
    void BuildPath(uint32_t slot);
    void ReleaseEnded();
    static bool BeforeStart(const State* s, const char* setting);

    World& world;
    std::vector<std::unique_ptr<Chunk>> chunks;  // fixed-size blocks: slots never move
    uint32_t slotCount = 0;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> running;   // update order
    std::vector<uint32_t> incoming;  // made since the last update began
    std::vector<uint32_t> ended;     // scratch list of slots to free, kept to avoid allocation
    int activeCount = 0;
    bool anyEnded = false;  // since the last ReleaseEnded
    bool updating = false;
    bool closing = false;
};

}  // namespace Engine
