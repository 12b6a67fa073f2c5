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
//
// Layout: what the update reads every frame (time, length, ease, the first value's ends and
// where it goes) is kept in update order, a column per field; everything else of a slot
// (serial, loops, target, link, callbacks, the other values) is on the side and read only when
// a tween starts, ends its last loop or has callbacks to call on the way. Lanes: running float
// tweens next to each other in update order are moved on as a run, up to 128 at a time: their
// times, shares and eased values a few at a time (one ease for the run, or each its own), then
// their sinks in order: floats written through their pointers, setters kept in place (small
// lambdas, see FloatSetter.h) called inline by their kind, a batch per kind, the others through
// their std::function; a bound or linked one checks its lives, and one whose loop ends takes the
// rest of its step, in its turn. A sink that kills or changes a tween has the rest of its run
// worked out again from their records, so it is followed as if each tween were moved on alone.
// A running eased tween of an object's property (position, scale, rotation, colour, alpha,
// fill) is moved on by the update's loop too, with its ends, property and the lives of its
// target and link in a cache line of its own, asked for ahead. Both do their loop ends
// (restart, yoyo) in the lane unless a step callback waits for them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/FloatSetter.h"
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

// A free value written straight through a pointer (see TweenDef::value).
enum class TweenValue : uint8_t { None, Float, Vec2, Vec3 };

// Everything a tween is made from. Checked once by TweenManager::Create.
struct TweenDef {
    TweenMotion motion = TweenMotion::Value;
    // The target property; null for a free value (setter, or `value`).
    const TweenProperty* property = nullptr;
    // The object the tween belongs to: it dies silently when this object is freed and
    // Tweens::Kill(object) kills it. Required with a property; optional otherwise.
    Object* target = nullptr;
    float end[4] = {0, 0, 0, 0};   // end value; punch direction; shake strength per axis
    float from[4] = {0, 0, 0, 0};  // start of a free value without getter
    float duration = 0;            // seconds (or a speed, see Tween::SetSpeedBased)
    int count = 0;                 // jumps of a jump; vibrato (swings per second) of a punch or shake
    float param = 0;               // jump height; punch elasticity; shake randomness in degrees
    bool realTime = false;
    std::function<float()> getter;      // free float: read when the tween starts
    std::function<void(float)> setter;  // free float: receives every new value
    InlineFloatSetter inlineSetter;     // free float: the same, kept in place (used when set)
    std::function<void()> action;       // Call: runs at the end of every loop
    // A free value written straight here (a float, Vec2 or Vec3, by `valueKind`) instead of
    // through a setter; with `readValue` its start is read from here when the tween starts.
    void* value = nullptr;
    TweenValue valueKind = TweenValue::None;
    bool readValue = false;
};

class TweenManager : public WorldSystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;

    // The manager of the running world, or null when no world runs.
    static TweenManager* Current();
    // The manager of `world`, made if it has none yet (world.System<TweenManager>(), without the
    // look-up when asked for the same world again).
    static TweenManager& Of(World& world);

    // Makes a tween that starts at this frame's tween update (or the next one, if made during
    // it). A def that cannot work (property without target, free value without setter) logs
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

    // How the update moves a tween on. The float and object lanes are done inside the update's
    // loop, their loop ends (restart, yoyo) too while nothing is to be called at them; a tween is
    // in one only while it has started and is a plain eased value with nothing to check or call
    // but its sink (and that its target and link are still there). See Refresh.
    enum class Lane : uint8_t { Ended, General, Object, FloatDirect, FloatSetter };
    static constexpr bool IsFloatLane(Lane lane) {
        return static_cast<uint8_t>(static_cast<uint8_t>(lane) - static_cast<uint8_t>(Lane::FloatDirect)) <= 1;
    }

    // Hot::flags
    static constexpr uint8_t kRealTime = 1;   // runs on unscaled time
    static constexpr uint8_t kBackwards = 2;  // lanes: a yoyo on its way back
    static constexpr uint8_t kYoyo = 4;       // lanes: each loop end turns the way round
    static constexpr uint8_t kChecked = 8;    // float lanes: bound or linked, see the slot's Reach

    // The part of the tweens the update reads every frame, in update order: a column per field,
    // so that a run of float tweens is moved on a few at a time (the columns grow together).
    struct Hot {
        double* elapsed = nullptr;  // seconds into the current loop
        float* duration = nullptr;
        float* from = nullptr;  // the value's ends (float lanes)
        float* to = nullptr;
        Ease* ease = nullptr;
        Lane* lane = nullptr;
        uint8_t* flags = nullptr;
        // Lanes: loop ends the lane may still do by itself before the general path takes the
        // next one (the last loop's end always goes there); see Sync.
        uint8_t* endsLeft = nullptr;
        void** sink = nullptr;              // float lanes: the float, or the setter's state; object lane: its Reach
        FloatSetterBatch* batch = nullptr;  // float lanes: what writes the sink
        size_t size = 0, capacity = 0;
        std::byte* block = nullptr;  // where the columns are

        Hot() = default;
        Hot(const Hot&) = delete;
        Hot& operator=(const Hot&) = delete;
        ~Hot() { Free(); }
        // A new record at the end, with the defaults of a tween that has not started.
        void Add(float duration, uint8_t flags);
        // Record `from` copied over record `to`.
        void Move(size_t to, size_t from);
        void Free();
    };

    // What the object lane reads besides the Hot record, one cache line per slot: a copy of the
    // property, ends and target made when the tween enters the lane (of a float lane's tween,
    // the lives only). The lives are held by the slot's target and link Refs for as long as the
    // tween is in the lane.
    struct alignas(64) Reach {
        const TweenProperty* property = nullptr;
        Object* object = nullptr;
        const ObjectLife* life = nullptr;  // null when not bound
        const ObjectLife* link = nullptr;  // null when not linked
        float from[4] = {0, 0, 0, 0};
        float to[4] = {0, 0, 0, 0};
    };

    // The rest of a slot; it stays where it is while the manager lives.
    struct Cold {
        uint64_t serial = 0;  // 0: the slot is free
        uint32_t pos = 0;     // index of the tween's Hot record
        uint32_t extras = kNoExtras;
        int loops = 1;
        int loopsDone = 0;  // without the loop ends the lane has done since the last Sync
        double delay = 0;   // seconds left to wait
        float param = 0;
        int count = 0;
        const TweenProperty* property = nullptr;
        void* value = nullptr;  // see TweenDef::value
        float from[4] = {0, 0, 0, 0};
        float to[4] = {0, 0, 0, 0};
        Ref<Object> target;
        TweenMotion motion = TweenMotion::Value;
        LoopType loopType = LoopType::Restart;
        RotateMode rotateMode = RotateMode::Shortest;
        TweenValue valueKind = TweenValue::None;
        uint8_t dims = 1;
        uint8_t endsGiven = 0;  // Hot::endsLeft as the last Sync or Refresh left it
        uint8_t present = 0;    // callbacks that are set, one bit per Callback
        uint8_t replaced = 0;   // callbacks set while one runs, one bit per Callback (see Invoke)
        bool bound = false;     // lives and dies with `target`
        bool linked = false;    // also lives and dies with Extras::link (Tween::SetLink)
        bool started = false;
        bool ended = false;  // completed or killed; the slot is freed after the update
        bool speedBased = false;
        bool relative = false;
        bool readValue = false;
    };

    // What only some tweens have; taken from a pool of its own when first needed.
    struct Extras {
        std::function<void()> callbacks[CallCount];
        std::function<float()> getter;
        std::function<void(float)> setter;  // a free float's, when not kept in place
        std::vector<float> path;            // punches and shakes: per swing its end (share of the duration) and offset
        Ref<Object> link;                   // see Tween::SetLink
    };

    static constexpr uint32_t kNoExtras = UINT32_MAX;

    // Blocks of T that never move, added one by one as they are needed.
    template <class T, uint32_t Bits>
    struct Blocks {
        std::vector<std::unique_ptr<T[]>> blocks;
        uint32_t count = 0;
        T& operator[](uint32_t i) const { return blocks[i >> Bits][i & ((1u << Bits) - 1)]; }
        uint32_t Add();
    };

    static constexpr uint8_t Bit(Callback which) { return static_cast<uint8_t>(1u << which); }

    // The slot behind a handle in this manager while the tween is active, or null.
    Cold* Find(const Tween& handle);
    const Cold* Find(const Tween& handle) const;
    // The running world's manager when the handle's tween is active in it, or null.
    static TweenManager* Live(const Tween& handle);
    Cold& ColdAt(uint32_t slot) const { return cold[slot]; }
    // The tween's record in the Hot columns. Not kept across a callback or a sink: making a
    // tween may move every column.
    uint32_t PosOf(uint32_t slot) const { return cold[slot].pos; }
    Extras& ExtrasOf(Cold& c);
    // The tween's target or its link has been freed: it ends without further callbacks.
    bool Gone(const Cold& c) const;
    void SetLink(uint32_t slot, Object* link);
    uint32_t AllocateSlot();
    void Refresh(uint32_t slot);
    Lane LaneFor(const Cold& c) const;
    uint8_t LaneEnds(const Cold& c, float duration) const;
    // Adds the loop ends the lane has done by itself to loopsDone.
    void Sync(uint32_t slot);
    // Moves on the float lanes' tweens from `start`, up to the first that is in no float lane
    // (at most kRunLength): first every value is worked out, a few at a time, then the sinks are
    // written in order, setters of one kind in one batch. Returns where it stopped.
    size_t RunFloats(size_t start, size_t n, float scaledSeconds, float realSeconds);
    // Writes a run's values; a sink that changed the manager has the rest worked out again.
    void ApplyRun(size_t start, size_t count, bool loopEnds);
    // One float lane tween, from its record (its time already moved on).
    void ApplyFloat(size_t pos);
    // The same with its loop end, if it has one, and its lives checked.
    void FinishFloat(size_t pos);
    float FloatValue(size_t pos) const;
    // Writes a float lane tween's sink.
    void CallSink(size_t pos, float value);
    // Something a float run waiting for its sinks may depend on has changed.
    void Changed() { ++changes; }
    bool EndLoopInLane(size_t pos);
    void StepObject(size_t pos, double seconds);
    static void WriteReach(const Reach& r, float eased);
    static bool Alive(const Reach& r);
    void Step(uint32_t slot, float scaledSeconds, float realSeconds);
    bool Begin(uint32_t slot);
    void Settle(uint32_t slot);
    bool EndLoop(uint32_t slot);
    void Finish(uint32_t slot);
    void KillSlot(uint32_t slot, bool complete);
    void MarkEnded(uint32_t slot);
    int KillWhere(bool complete, const Object* target);
    void Apply(uint32_t slot, int loop, float progress);
    void Write(uint32_t slot, const float* value);
    bool Invoke(uint32_t slot, Callback which);
    void SetCallback(uint32_t slot, Callback which, std::function<void()> fn);
    void BuildPath(uint32_t slot);
    void ReleaseEnded();
    void Release(uint32_t slot);
    bool BeforeStart(uint32_t slot, const char* setting);

    World& world;
    Hot hot;                       // update order
    std::vector<uint32_t> slotOf;  // the slot of each Hot record
    Blocks<Cold, 8> cold;
    Blocks<InlineFloatSetter, 8> setters;  // by slot, apart from the rest: called every frame
    Blocks<Reach, 8> reaches;              // by slot: the object lane's
    Blocks<Extras, 6> extras;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> freeExtras;
    std::vector<uint32_t> ended;  // scratch list of slots to free, kept to avoid allocation
    int activeCount = 0;
    uint32_t changes = 0;  // see Changed
    // A float run's values and sinks, kept here as the update never runs twice at once; short,
    // so that they stay in the first cache level.
    static constexpr size_t kRunLength = 128;
    struct {
        double elapsed[kRunLength];
        float values[kRunLength];
        uint64_t loopEnds[kRunLength / 64];  // a bit for each whose loop ends this frame
    } run;
    bool anyEnded = false;  // since the last ReleaseEnded
    bool updating = false;
    bool closing = false;
};

}  // namespace Engine
