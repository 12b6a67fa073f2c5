#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {

namespace {

// Serials are unique across every manager of the process, so a handle kept from an earlier
// world can never match a tween of a later one.
uint64_t nextSerial = 1;

constexpr size_t kSinkAhead = 16;

// The pointer sink as a setter kind of its own, so that a run writes its floats in one go.
size_t StoreFloats(void* const* states, const float* values, size_t n, const uint32_t&) {
    for (size_t k = 0; k < n; ++k) *static_cast<float*>(states[k]) = values[k];
    return n;
}

// A setter that is not kept in place: its state is the std::function.
size_t CallErased(void* const* states, const float* values, size_t n, const uint32_t& changes) {
    const uint32_t seen = changes;
    for (size_t k = 0; k < n; ++k) {
        (*static_cast<std::function<void(float)>*>(states[k]))(values[k]);
        if (changes != seen) return k + 1;
    }
    return n;
}

void CallSetter(InlineFloatSetter& setter, float value, const uint32_t& changes) {
    void* state = setter.State();
    setter.batch(&state, &value, 1, changes);
}

// The manager last looked up and its world, so that making tweens and calling on handles does
// not look the system up every time. Cleared when that manager goes.
World* cachedWorld = nullptr;
TweenManager* cachedManager = nullptr;

// Height share of a jump at x jumps done: one parabola per whole number, 1 at its top.
float Arc(float x) {
    float p = x - std::floor(x);
    return 4 * p * (1 - p);
}

// Offset of a punch or shake at linear progress u. The path holds per swing its end (share of
// the duration) and its offset (x, y, z); each swing is eased on its own.
void PathOffset(const std::vector<float>& path, Ease ease, float u, float* out) {
    size_t n = path.size() / 4;
    float prevEnd = 0;
    float prev[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        const float* p = &path[i * 4];
        if (u <= p[0] || i + 1 == n) {
            float span = p[0] - prevEnd;
            float e = EvaluateEase(ease, span > 0 ? (u - prevEnd) / span : 1);
            for (int k = 0; k < 3; ++k) out[k] = prev[k] + (p[k + 1] - prev[k]) * e;
            return;
        }
        prevEnd = p[0];
        for (int k = 0; k < 3; ++k) prev[k] = p[k + 1];
    }
    out[0] = out[1] = out[2] = 0;
}

int ValueDims(TweenValue kind) {
    switch (kind) {
        case TweenValue::Float: return 1;
        case TweenValue::Vec2: return 2;
        case TweenValue::Vec3: return 3;
        case TweenValue::None: break;
    }
    return 0;
}

void ReadValue(TweenValue kind, const void* at, float* v) {
    switch (kind) {
        case TweenValue::Float: v[0] = *static_cast<const float*>(at); break;
        case TweenValue::Vec2: {
            const Vec2& p = *static_cast<const Vec2*>(at);
            v[0] = p.x;
            v[1] = p.y;
            break;
        }
        case TweenValue::Vec3: {
            const Vec3& p = *static_cast<const Vec3*>(at);
            v[0] = p.x;
            v[1] = p.y;
            v[2] = p.z;
            break;
        }
        case TweenValue::None: break;
    }
}

void WriteValue(TweenValue kind, void* at, const float* v) {
    switch (kind) {
        case TweenValue::Float: *static_cast<float*>(at) = v[0]; break;
        case TweenValue::Vec2: *static_cast<Vec2*>(at) = {v[0], v[1]}; break;
        case TweenValue::Vec3: *static_cast<Vec3*>(at) = {v[0], v[1], v[2]}; break;
        case TweenValue::None: break;
    }
}

}  // namespace

template <class T, uint32_t Bits>
uint32_t TweenManager::Blocks<T, Bits>::Add() {
    if (count == blocks.size() << Bits) blocks.push_back(std::make_unique<T[]>(size_t{1} << Bits));
    return count++;
}

namespace {

// Places a column of `capacity` T at `at` in a block, copying the first `size` of `column`.
template <class T>
void Place(std::byte*& at, T*& column, size_t size, size_t capacity) {
    T* placed = reinterpret_cast<T*>(at);
    if (size) std::memcpy(placed, column, size * sizeof(T));
    column = placed;
    at += capacity * sizeof(T);
}

}  // namespace

void TweenManager::Hot::Add(float length, uint8_t flagsGiven) {
    if (size == capacity) {
        // One block for all the columns, the widest first so that each stays aligned (the
        // capacity is a multiple of 64).
        const size_t grown = std::max<size_t>(64, capacity * 2);
        constexpr size_t kRecord = sizeof(double) + 2 * sizeof(void*) + 3 * sizeof(float) + 4;
        auto* fresh = static_cast<std::byte*>(::operator new (grown* kRecord, std::align_val_t{64}));
        std::byte* at = fresh;
        Place(at, elapsed, size, grown);
        Place(at, sink, size, grown);
        Place(at, batch, size, grown);
        Place(at, duration, size, grown);
        Place(at, from, size, grown);
        Place(at, to, size, grown);
        Place(at, ease, size, grown);
        Place(at, lane, size, grown);
        Place(at, flags, size, grown);
        Place(at, endsLeft, size, grown);
        if (block) ::operator delete (block, std::align_val_t{64});
        block = fresh;
        capacity = grown;
    }
    const size_t i = size++;
    elapsed[i] = 0;
    duration[i] = length;
    from[i] = to[i] = 0;
    ease[i] = kDefaultEase;
    lane[i] = Lane::General;
    flags[i] = flagsGiven;
    endsLeft[i] = 0;
    sink[i] = nullptr;
    batch[i] = nullptr;
}

void TweenManager::Hot::Move(size_t at, size_t i) {
    elapsed[at] = elapsed[i];
    duration[at] = duration[i];
    from[at] = from[i];
    to[at] = to[i];
    ease[at] = ease[i];
    lane[at] = lane[i];
    flags[at] = flags[i];
    endsLeft[at] = endsLeft[i];
    sink[at] = sink[i];
    batch[at] = batch[i];
}

void TweenManager::Hot::Free() {
    if (block) ::operator delete (block, std::align_val_t{64});
    block = nullptr;
    elapsed = nullptr;
    duration = from = to = nullptr;
    ease = nullptr;
    lane = nullptr;
    flags = endsLeft = nullptr;
    sink = nullptr;
    batch = nullptr;
    size = capacity = 0;
}

TweenManager::TweenManager(World& w) : world(w) {}

TweenManager::~TweenManager() {
    if (cachedManager == this) cachedManager = nullptr, cachedWorld = nullptr;
    // Callbacks' captures are destroyed here and may still ask for tweens: they find none.
    closing = true;
    auto dyingCold = std::move(cold.blocks);
    auto dyingExtras = std::move(extras.blocks);
    cold = {};
    setters = {};
    reaches = {};
    extras = {};
    hot.Free();
    slotOf.clear();
    freeSlots.clear();
    freeExtras.clear();
}

TweenManager* TweenManager::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (w == cachedWorld) return cachedManager;
    TweenManager* m = w->FindSystem<TweenManager>();
    if (m && !m->closing) cachedWorld = w, cachedManager = m;
    return m;
}

TweenManager& TweenManager::Of(World& w) {
    if (&w == cachedWorld) return *cachedManager;
    TweenManager& m = w.System<TweenManager>();
    if (!m.closing) cachedWorld = &w, cachedManager = &m;
    return m;
}

TweenManager::Extras& TweenManager::ExtrasOf(Cold& c) {
    if (c.extras == kNoExtras) {
        if (!freeExtras.empty()) {
            c.extras = freeExtras.back();
            freeExtras.pop_back();
        } else {
            c.extras = extras.Add();
        }
    }
    return extras[c.extras];
}

bool TweenManager::Gone(const Cold& c) const {
    if (c.bound && !c.target) return true;
    return c.linked && !extras[c.extras].link;
}

void TweenManager::SetLink(uint32_t slot, Object* link) {
    Cold& c = ColdAt(slot);
    if (link || c.extras != kNoExtras) ExtrasOf(c).link = link;
    c.linked = link != nullptr;
    Refresh(slot);
}

TweenManager::Cold* TweenManager::Find(const Tween& handle) {
    return const_cast<Cold*>(std::as_const(*this).Find(handle));
}

const TweenManager::Cold* TweenManager::Find(const Tween& handle) const {
    if (handle.serial == 0 || handle.slot >= cold.count) return nullptr;
    const Cold& c = ColdAt(handle.slot);
    return c.serial == handle.serial && !c.ended && !Gone(c) ? &c : nullptr;
}

TweenManager* TweenManager::Live(const Tween& handle) {
    TweenManager* manager = Current();
    return manager && manager->Find(handle) ? manager : nullptr;
}

uint32_t TweenManager::AllocateSlot() {
    if (!freeSlots.empty()) {
        uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    setters.Add();
    reaches.Add();
    return cold.Add();
}

Tween TweenManager::Create(TweenDef def) {
    if (closing) return {};
    if (def.property && (!def.target || def.property->dims < 1 || def.property->dims > 4)) {
        Log::Error("A tween of a property needs a target and 1 to 4 values; no tween made");
        return {};
    }
    if (def.value && ValueDims(def.valueKind) == 0) {
        Log::Error("A tween of a value through a pointer needs to know what it points to; no tween made");
        return {};
    }
    if (!def.property && def.motion != TweenMotion::Call && !def.setter && !def.inlineSetter.batch && !def.value) {
        Log::Error("A tween of a free value needs a setter; no tween made");
        return {};
    }
    if (!std::isfinite(def.duration) || def.duration < 0) {
        Log::Warningf("A tween was given a duration of {}; it runs for 0 seconds", def.duration);
        def.duration = 0;
    }
    uint32_t slot = AllocateSlot();
    Cold& c = ColdAt(slot);
    c.serial = nextSerial++;
    c.property = def.property;
    c.target = def.target;
    c.bound = def.target != nullptr;
    if (!def.property && def.value) {
        c.value = def.value;
        c.valueKind = def.valueKind;
        c.readValue = def.readValue;
    }
    c.dims = static_cast<uint8_t>(def.property ? def.property->dims : std::max(1, ValueDims(c.valueKind)));
    std::copy(std::begin(def.end), std::end(def.end), c.to);
    std::copy(std::begin(def.from), std::end(def.from), c.from);
    c.motion = def.motion;
    c.count = std::max(0, def.count);
    c.param = std::isfinite(def.param) ? def.param : 0;
    if (def.motion == TweenMotion::Jump) c.count = std::max(1, c.count);
    if (def.motion == TweenMotion::Punch) c.param = std::max(0.0f, c.param);
    if (def.motion == TweenMotion::Shake) c.param = Clamp(c.param, 0, 180);
    if (def.getter) ExtrasOf(c).getter = std::move(def.getter);
    if (!c.value && def.inlineSetter.batch) setters[slot] = def.inlineSetter;
    else if (!c.value && def.setter) ExtrasOf(c).setter = std::move(def.setter);
    if (def.action) {
        c.present = Bit(ActionCall);
        ExtrasOf(c).callbacks[ActionCall] = std::move(def.action);
    }
    // Growing moves the columns, which a float run's setters may be reading.
    if (hot.size == hot.capacity) Changed();
    c.pos = static_cast<uint32_t>(hot.size);
    hot.Add(def.duration, def.realTime ? kRealTime : 0);
    slotOf.push_back(slot);
    ++activeCount;
    return Tween(slot, c.serial);
}

int TweenManager::Kill(const Object* target, bool complete) { return target ? KillWhere(complete, target) : 0; }

int TweenManager::KillAll(bool complete) { return KillWhere(complete, nullptr); }

int TweenManager::KillWhere(bool complete, const Object* target) {
    // Only the tweens that exist now: a completion that starts a new tween on the same target
    // must not be caught by this kill (it would go on for ever).
    int killed = 0;
    for (size_t i = 0, n = hot.size; i < n; ++i) {
        uint32_t slot = slotOf[i];
        const Cold& c = ColdAt(slot);
        if (c.ended || (target && !(c.bound && c.target.Get() == target))) continue;
        KillSlot(slot, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::ActiveCount() const { return activeCount; }

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (uint32_t slot : slotOf) {
        const Cold& c = ColdAt(slot);
        if (!c.ended && c.bound && c.target.Get() == target) return true;
    }
    return false;
}

void TweenManager::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    const Time& t = world.GetTime();
    Update(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Update(float scaledSeconds, float realSeconds) {
    if (updating) {
        Log::Error("TweenManager::Update was called from a tween callback; the world updates tweens once a frame");
        return;
    }
    updating = true;
    // Tweens made from here on are appended after `n` and take their first step next update.
    // Records are read by index: a setter or callback that makes a tween may move them all.
    for (size_t i = 0, n = hot.size; i < n;) {
        switch (hot.lane[i]) {
            case Lane::Ended: ++i; continue;
            case Lane::General:
                Step(slotOf[i], scaledSeconds, realSeconds);
                ++i;
                continue;
            case Lane::Object:
                // Its Reach, then the lives and the object the Reach points to, each asked for ahead
                // of the tween that reads them.
                if (i + kSinkAhead < n) __builtin_prefetch(hot.sink[i + kSinkAhead]);
                if (i + kSinkAhead / 2 < n && hot.lane[i + kSinkAhead / 2] == Lane::Object) {
                    const Reach& ahead = *static_cast<const Reach*>(hot.sink[i + kSinkAhead / 2]);
                    __builtin_prefetch(ahead.life);
                    __builtin_prefetch(ahead.object);
                }
                StepObject(i, (hot.flags[i] & kRealTime) ? realSeconds : scaledSeconds);
                ++i;
                continue;
            case Lane::FloatDirect:
            case Lane::FloatSetter: i = RunFloats(i, n, scaledSeconds, realSeconds); continue;
        }
    }
    updating = false;
    ReleaseEnded();
}

namespace {

// The eased share of the way of `count` linear progresses, each strictly inside 0..1 or on its
// ends, one curve for all: what EvaluateEase gives for each, worked out a few at a time for the
// power curves.
void EaseAll(Ease ease, float* t, size_t count) {
    using namespace EaseDetail;
    switch (ease) {
        case Ease::Linear: return;
#define POMKO_EASE_ALL(name, curve, power)                            \
    case Ease::name:                                                  \
        for (size_t k = 0; k < count; ++k) t[k] = curve(t[k], power); \
        return;
            POMKO_EASE_ALL(InQuad, InPower, 2)
            POMKO_EASE_ALL(OutQuad, OutPower, 2)
            POMKO_EASE_ALL(InOutQuad, InOutPower, 2)
            POMKO_EASE_ALL(InCubic, InPower, 3)
            POMKO_EASE_ALL(OutCubic, OutPower, 3)
            POMKO_EASE_ALL(InOutCubic, InOutPower, 3)
            POMKO_EASE_ALL(InQuart, InPower, 4)
            POMKO_EASE_ALL(OutQuart, OutPower, 4)
            POMKO_EASE_ALL(InOutQuart, InOutPower, 4)
            POMKO_EASE_ALL(InQuint, InPower, 5)
            POMKO_EASE_ALL(OutQuint, OutPower, 5)
            POMKO_EASE_ALL(InOutQuint, InOutPower, 5)
#undef POMKO_EASE_ALL
        default:
            for (size_t k = 0; k < count; ++k) t[k] = EvaluateEase(ease, t[k]);
            return;
    }
}

// A run's time moved on by dt.
void Advance(const double* __restrict elapsed, double dt, double* __restrict next, size_t count) {
    for (size_t k = 0; k < count; ++k) next[k] = elapsed[k] + dt;
}

// Linear progress of each, from its time in the loop; false when none has reached its loop's
// end (true does not say one has: the share may round up to 1 just short of it).
bool Progress(const double* __restrict next, const float* __restrict duration, float* __restrict t, size_t count) {
    int ends = 0;
    for (size_t k = 0; k < count; ++k) {
        t[k] = static_cast<float>(next[k]) / duration[k];
        ends |= t[k] >= 1.0f;
    }
    return ends != 0;
}

// Yoyos on their way back go from the end: 1 - t, picked by bits so that it is done a few at a time.
void TurnBack(const uint8_t* __restrict flags, uint8_t backwards, float* __restrict t, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        const float back = 1 - t[k];
        uint32_t forth, turned;
        std::memcpy(&forth, &t[k], sizeof forth);
        std::memcpy(&turned, &back, sizeof turned);
        const uint32_t pick = 0u - static_cast<uint32_t>((flags[k] & backwards) != 0);
        const uint32_t bits = (turned & pick) | (forth & ~pick);
        std::memcpy(&t[k], &bits, sizeof bits);
    }
}

void Lerp(const float* __restrict from, const float* __restrict to, float* __restrict t, size_t count) {
    for (size_t k = 0; k < count; ++k) t[k] = from[k] + (to[k] - from[k]) * t[k];
}

}  // namespace

size_t TweenManager::RunFloats(size_t start, size_t n, float scaledSeconds, float realSeconds) {
    const size_t limit = std::min(n, start + kRunLength);
    // The run, with what its tweens have in common: their flags, their ease.
    const Lane* lane = hot.lane + start;
    const uint8_t* flags = hot.flags + start;
    const Ease* ease = hot.ease + start;
    uint8_t anyFlags = flags[0], allFlags = flags[0];
    bool oneEase = true;
    size_t m = 1;  // the first is in a float lane
    for (; start + m < limit && IsFloatLane(lane[m]); ++m) {
        anyFlags |= flags[m];
        allFlags &= flags[m];
        oneEase &= ease[m] == ease[0];
    }
    // Time moved on, each tween on its own clock; the first whose loop ends this frame ends the
    // run, and takes its own step after the run's sinks.
    double* elapsed = hot.elapsed + start;
    const float* duration = hot.duration + start;
    double* next = run.elapsed;
    if (!(anyFlags & kRealTime) || (allFlags & kRealTime)) {
        Advance(elapsed, (allFlags & kRealTime) ? realSeconds : scaledSeconds, next, m);
    } else {
        for (size_t k = 0; k < m; ++k) next[k] = elapsed[k] + ((flags[k] & kRealTime) ? realSeconds : scaledSeconds);
    }
    float* values = run.values;
    // Those whose loop ends this frame take the rest of their step in turn, when the sinks of
    // those before them have been written.
    const bool loopEnds = Progress(next, duration, values, m);
    if (loopEnds) {
        std::fill(std::begin(run.loopEnds), std::end(run.loopEnds), 0);
        for (size_t k = 0; k < m; ++k)
            if (next[k] >= duration[k]) run.loopEnds[k >> 6] |= uint64_t{1} << (k & 63);
    }
    std::copy(next, next + m, elapsed);
    if (allFlags & kBackwards) {
        for (size_t k = 0; k < m; ++k) values[k] = 1 - values[k];
    } else if (anyFlags & kBackwards) {
        TurnBack(flags, kBackwards, values, m);
    }
    if (oneEase) {
        EaseAll(ease[0], values, m);
    } else {
        for (size_t k = 0; k < m; ++k) values[k] = EvaluateEase(ease[k], values[k]);
    }
    Lerp(hot.from + start, hot.to + start, values, m);
    ApplyRun(start, m, loopEnds);
    return start + m;
}

void TweenManager::ApplyRun(size_t start, size_t count, bool loopEnds) {
    const uint32_t seen = changes;
    const float* values = run.values;
    const uint64_t* ends = run.loopEnds;
    auto alone = [&](size_t k) {
        return (hot.flags[start + k] & kChecked) || (loopEnds && ((ends[k >> 6] >> (k & 63)) & 1));
    };
    size_t k = 0;
    // The columns are read again after every batch: a setter that makes a tween may move them
    // (and a batch stops when one does).
    while (k < count && changes == seen) {
        const size_t i = start + k;
        if (alone(k)) {
            // Bound or linked (its lives are looked at right before its sink is written), or at
            // the end of a loop.
            FinishFloat(i);
            ++k;
            continue;
        }
        // Sinks of one kind, one after the other, are written in one batch.
        const FloatSetterBatch batch = hot.batch[i];
        size_t e = k + 1;
        while (e < count && hot.batch[start + e] == batch && !alone(e)) ++e;
        k += batch(hot.sink + i, values + k, e - k, changes);
    }
    // A sink killed or changed tweens: the rest are worked out from their records again.
    for (; k < count; ++k) FinishFloat(start + k);
}

void TweenManager::ApplyFloat(size_t pos) {
    const uint32_t slot = slotOf[pos];
    switch (hot.lane[pos]) {
        case Lane::FloatDirect:
        case Lane::FloatSetter: break;
        case Lane::General:
            // Left the lane after its time was moved on: the rest of what Step does.
            if (Gone(ColdAt(slot))) MarkEnded(slot);
            else Settle(slot);
            return;
        default: return;
    }
    if ((hot.flags[pos] & kChecked) && !Alive(reaches[slot])) {
        MarkEnded(slot);
        return;
    }
    CallSink(pos, FloatValue(pos));
}

void TweenManager::FinishFloat(size_t pos) {
    if (IsFloatLane(hot.lane[pos])) {
        if ((hot.flags[pos] & kChecked) && !Alive(reaches[slotOf[pos]])) {
            MarkEnded(slotOf[pos]);
            return;
        }
        if (hot.elapsed[pos] >= hot.duration[pos] && !EndLoopInLane(pos)) return;
    }
    // A loop end above may have called the setter, which may have moved the records.
    ApplyFloat(pos);
}

// What Apply does for a plain float, without the side record.
float TweenManager::FloatValue(size_t pos) const {
    float linear = static_cast<float>(hot.elapsed[pos]) / hot.duration[pos];
    if (hot.flags[pos] & kBackwards) linear = 1 - linear;
    return hot.from[pos] + (hot.to[pos] - hot.from[pos]) * EvaluateEase(hot.ease[pos], linear);
}

void TweenManager::CallSink(size_t pos, float value) {
    void* state = hot.sink[pos];
    hot.batch[pos](&state, &value, 1, changes);
}

// A tween in a lane has its loop ends done there, so that an endless yoyo never leaves it; only
// the last loop's end, a loop end with OnStepComplete to call, several loop ends in one frame or
// a lane's own budget of ends running out take the general path (Settle).
bool TweenManager::EndLoopInLane(size_t pos) {
    const Lane lane = hot.lane[pos];
    double& elapsed = hot.elapsed[pos];
    const float duration = hot.duration[pos];
    if (hot.endsLeft[pos] == 0 || elapsed - duration >= duration) {
        Settle(slotOf[pos]);
        return false;
    }
    elapsed -= duration;
    --hot.endsLeft[pos];
    // The loop's own end value is written first, as the general path does (EndLoop).
    uint8_t& flags = hot.flags[pos];
    const float eased = (flags & kBackwards) ? 0.0f : 1.0f;
    if (flags & kYoyo) flags ^= kBackwards;
    switch (lane) {
        case Lane::FloatDirect: return true;  // written over below, before anyone can read it
        case Lane::FloatSetter: CallSink(pos, hot.from[pos] + (hot.to[pos] - hot.from[pos]) * eased); break;
        case Lane::Object: WriteReach(*static_cast<const Reach*>(hot.sink[pos]), eased); return true;
        default: return false;
    }
    // The setter may have killed or changed the tween (and moved the records).
    const Lane now = hot.lane[pos];
    if (now == lane) return true;
    if (now != Lane::Ended) Settle(slotOf[pos]);
    return false;
}

void TweenManager::StepObject(size_t pos, double seconds) {
    const Reach& r = *static_cast<const Reach*>(hot.sink[pos]);
    if (!Alive(r)) {
        MarkEnded(slotOf[pos]);
        return;
    }
    hot.elapsed[pos] += seconds;
    if (hot.elapsed[pos] >= hot.duration[pos] && !EndLoopInLane(pos)) return;
    float linear = static_cast<float>(hot.elapsed[pos]) / hot.duration[pos];
    if (hot.flags[pos] & kBackwards) linear = 1 - linear;
    WriteReach(r, EvaluateEase(hot.ease[pos], linear));
}

// What Step's Gone does: the tween ends silently once its target or link is freed.
bool TweenManager::Alive(const Reach& r) { return (!r.life || r.life->target) && (!r.link || r.link->target); }

// What Apply and Write do for a plain eased value of a property.
void TweenManager::WriteReach(const Reach& r, float eased) {
    float value[4];
    for (int k = 0; k < r.property->dims; ++k) value[k] = r.from[k] + (r.to[k] - r.from[k]) * eased;
    r.property->write(*r.object, value);
}

TweenManager::Lane TweenManager::LaneFor(const Cold& c) const {
    if (c.ended) return Lane::Ended;
    if (!c.started || c.motion != TweenMotion::Value || c.loopType == LoopType::Incremental ||
        (c.present & Bit(OnUpdateCall)) || Gone(c))
        return Lane::General;
    if (c.property) return c.bound ? Lane::Object : Lane::General;
    if (c.dims != 1) return Lane::General;
    return c.value ? Lane::FloatDirect : Lane::FloatSetter;
}

uint8_t TweenManager::LaneEnds(const Cold& c, float duration) const {
    if ((c.present & Bit(OnStepCall)) || !(duration > 0)) return 0;
    // Ends short of the last; an endless tween comes back to the general path now and then
    // for a fresh budget, which costs nothing that matters.
    int left = c.loops < 0 ? UINT8_MAX : c.loops - 1 - c.loopsDone;
    return static_cast<uint8_t>(std::clamp(left, 0, static_cast<int>(UINT8_MAX)));
}

void TweenManager::Sync(uint32_t slot) {
    Cold& c = ColdAt(slot);
    if (c.endsGiven == 0) return;
    const uint8_t left = hot.endsLeft[PosOf(slot)];
    c.loopsDone += c.endsGiven - left;
    c.endsGiven = left;
}

void TweenManager::Refresh(uint32_t slot) {
    Changed();
    Sync(slot);
    Cold& c = ColdAt(slot);
    const uint32_t pos = PosOf(slot);
    const Lane lane = hot.lane[pos] = LaneFor(c);
    hot.endsLeft[pos] = c.endsGiven = 0;
    if (lane == Lane::Ended || lane == Lane::General) return;
    const bool yoyo = c.loopType == LoopType::Yoyo;
    uint8_t& flags = hot.flags[pos];
    flags =
        static_cast<uint8_t>((flags & kRealTime) | (yoyo ? kYoyo : 0) | (yoyo && (c.loopsDone & 1) ? kBackwards : 0));
    hot.endsLeft[pos] = c.endsGiven = LaneEnds(c, hot.duration[pos]);
    if (c.bound || c.linked) {
        // Written only for the tweens that need it: every short tween would pay for the line.
        Reach& r = reaches[slot];
        r.object = c.bound ? c.target.Get() : nullptr;
        r.life = r.object ? r.object->Life().get() : nullptr;
        r.link = c.linked ? extras[c.extras].link.Get()->Life().get() : nullptr;
        if (lane == Lane::Object) {
            r.property = c.property;
            std::copy(std::begin(c.from), std::end(c.from), r.from);
            std::copy(std::begin(c.to), std::end(c.to), r.to);
            hot.sink[pos] = &r;
            return;
        }
        flags |= kChecked;
    }
    hot.from[pos] = c.from[0];
    hot.to[pos] = c.to[0];
    if (c.value) {
        hot.sink[pos] = c.value;
        hot.batch[pos] = &StoreFloats;
    } else if (setters[slot].batch) {
        hot.sink[pos] = setters[slot].State();
        hot.batch[pos] = setters[slot].batch;
    } else {
        hot.sink[pos] = &extras[c.extras].setter;
        hot.batch[pos] = &CallErased;
    }
}

void TweenManager::Step(uint32_t slot, float scaledSeconds, float realSeconds) {
    Cold& c = ColdAt(slot);
    if (c.ended) return;
    if (Gone(c)) {
        MarkEnded(slot);
        return;
    }
    double dt = (hot.flags[PosOf(slot)] & kRealTime) ? realSeconds : scaledSeconds;
    if (!c.started) {
        if (c.delay > dt) {
            c.delay -= dt;
            return;
        }
        dt -= c.delay;
        c.delay = 0;
        if (!Begin(slot)) return;
    }
    hot.elapsed[PosOf(slot)] += dt;
    Settle(slot);
}

bool TweenManager::Begin(uint32_t slot) {
    Cold& c = ColdAt(slot);
    if (c.property) c.property->read(*c.target.Get(), c.from);
    else if (c.readValue) ReadValue(c.valueKind, c.value, c.from);
    else if (c.extras != kNoExtras && extras[c.extras].getter) c.from[0] = extras[c.extras].getter();
    if (c.motion == TweenMotion::Value || c.motion == TweenMotion::Jump) {
        bool shortest = c.property && c.property->angles && c.rotateMode == RotateMode::Shortest;
        for (int k = 0; k < c.dims; ++k) {
            if (c.relative) c.to[k] += c.from[k];
            else if (shortest) c.to[k] = c.from[k] + DeltaAngle(c.from[k], c.to[k]);
        }
        if (c.speedBased) {
            float d2 = 0;
            for (int k = 0; k < c.dims; ++k) d2 += (c.to[k] - c.from[k]) * (c.to[k] - c.from[k]);
            float& duration = hot.duration[PosOf(slot)];
            duration = duration > 0 ? std::sqrt(d2) / duration : 0;
        }
    }
    if (c.motion == TweenMotion::Punch || c.motion == TweenMotion::Shake) BuildPath(slot);
    c.started = true;
    Refresh(slot);
    if (c.present & Bit(OnStartCall)) return Invoke(slot, OnStartCall) && !c.ended;
    return true;
}

void TweenManager::Settle(uint32_t slot) {
    Sync(slot);
    Cold& c = ColdAt(slot);
    while (hot.elapsed[PosOf(slot)] >= hot.duration[PosOf(slot)]) {
        if (c.loops >= 0 && c.loopsDone + 1 >= c.loops) {
            Finish(slot);
            return;
        }
        // A loop of no length takes one frame, so endless ones cannot hang the update.
        const uint32_t pos = PosOf(slot);
        hot.elapsed[pos] = hot.duration[pos] > 0 ? hot.elapsed[pos] - hot.duration[pos] : 0;
        ++c.loopsDone;
        Refresh(slot);
        if (!EndLoop(slot)) return;
        if (hot.duration[PosOf(slot)] <= 0) break;
    }
    const uint32_t pos = PosOf(slot);
    const float duration = hot.duration[pos];
    Apply(slot, c.loopsDone, duration > 0 ? static_cast<float>(hot.elapsed[pos]) / duration : 1.0f);
    if (c.present & Bit(OnUpdateCall)) Invoke(slot, OnUpdateCall);
}

bool TweenManager::EndLoop(uint32_t slot) {
    Cold& c = ColdAt(slot);
    Apply(slot, c.loopsDone - 1, 1.0f);
    for (Callback which : {ActionCall, OnStepCall}) {
        if (!(c.present & Bit(which))) continue;
        if (!Invoke(slot, which) || c.ended) return false;
    }
    return true;
}

void TweenManager::Finish(uint32_t slot) {
    Cold& c = ColdAt(slot);
    // Marked ended first, so a callback that kills or completes this tween does nothing.
    MarkEnded(slot);
    int last = c.loops >= 0 ? c.loops - 1 : c.loopsDone;
    c.loopsDone = last + 1;
    hot.elapsed[PosOf(slot)] = hot.duration[PosOf(slot)];
    Apply(slot, last, 1.0f);
    for (Callback which : {OnUpdateCall, ActionCall, OnStepCall, OnCompleteCall, OnKillCall}) {
        if (Gone(c)) return;
        if (c.present & Bit(which)) Invoke(slot, which);
    }
}

void TweenManager::MarkEnded(uint32_t slot) {
    Changed();
    Sync(slot);
    ColdAt(slot).ended = true;
    hot.lane[PosOf(slot)] = Lane::Ended;
    --activeCount;
    anyEnded = true;
}

void TweenManager::KillSlot(uint32_t slot, bool complete) {
    Cold& c = ColdAt(slot);
    if (c.ended) return;
    if (Gone(c)) {
        MarkEnded(slot);
        return;
    }
    if (complete) {
        if (c.started || Begin(slot)) Finish(slot);
        return;
    }
    MarkEnded(slot);
    if (c.present & Bit(OnKillCall)) Invoke(slot, OnKillCall);
}

void TweenManager::Apply(uint32_t slot, int loop, float progress) {
    const Cold& c = ColdAt(slot);
    if (c.motion == TweenMotion::Call || Gone(c)) return;
    Ease ease = hot.ease[PosOf(slot)];
    float linear = (c.loopType == LoopType::Yoyo && (loop & 1)) ? 1 - progress : progress;
    float value[4];
    if (c.motion == TweenMotion::Punch || c.motion == TweenMotion::Shake) {
        PathOffset(extras[c.extras].path, ease, linear, value);
        value[3] = 0;
        for (int k = 0; k < c.dims; ++k) value[k] += c.from[k];
    } else {
        float e = EvaluateEase(ease, linear);
        if (c.loopType == LoopType::Incremental) e += static_cast<float>(loop);
        for (int k = 0; k < c.dims; ++k) value[k] = c.from[k] + (c.to[k] - c.from[k]) * e;
        if (c.motion == TweenMotion::Jump && c.dims > 1)
            value[1] += c.param * Arc(linear * static_cast<float>(c.count));
    }
    Write(slot, value);
}

void TweenManager::Write(uint32_t slot, const float* value) {
    const Cold& c = ColdAt(slot);
    if (c.property) c.property->write(*c.target.Get(), value);
    else if (c.value) WriteValue(c.valueKind, c.value, value);
    else if (setters[slot].batch) CallSetter(setters[slot], value[0], changes);
    else extras[c.extras].setter(value[0]);
}

bool TweenManager::Invoke(uint32_t slot, Callback which) {
    Cold& c = ColdAt(slot);
    // Moved out while it runs: the callback may set a new one (or clear it) without destroying
    // the function that is running.
    std::function<void()> fn;
    fn.swap(extras[c.extras].callbacks[which]);
    uint8_t bit = Bit(which);
    c.replaced &= static_cast<uint8_t>(~bit);
    fn();
    if (!(c.replaced & bit)) extras[c.extras].callbacks[which].swap(fn);
    return !Gone(c);
}

void TweenManager::SetCallback(uint32_t slot, Callback which, std::function<void()> fn) {
    Cold& c = ColdAt(slot);
    if (!fn && !(c.present & Bit(which))) return;
    c.replaced |= Bit(which);
    c.present = static_cast<uint8_t>(fn ? (c.present | Bit(which)) : (c.present & ~Bit(which)));
    ExtrasOf(c).callbacks[which] = std::move(fn);
    if (which == OnUpdateCall || which == OnStepCall) Refresh(slot);
}

void TweenManager::BuildPath(uint32_t slot) {
    Cold& c = ColdAt(slot);
    std::vector<float>& path = ExtrasOf(c).path;
    int n = std::max(2, static_cast<int>(static_cast<float>(c.count) * hot.duration[PosOf(slot)]));
    path.resize(static_cast<size_t>(n) * 4);
    // Swings grow longer as they die down: swing i lasts i + 1 shares of the duration.
    float shares = static_cast<float>(n) * static_cast<float>(n + 1) / 2, sum = 0;
    Random& random = world.GetRandom();
    float a = random.Range(0.0f, 360.0f), b = random.Range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        float* p = &path[static_cast<size_t>(i) * 4];
        sum += static_cast<float>(i + 1);
        p[0] = i + 1 == n ? 1 : sum / shares;
        float fade = 1 - static_cast<float>(i) / static_cast<float>(n);
        if (i + 1 == n) {
            p[1] = p[2] = p[3] = 0;
        } else if (c.motion == TweenMotion::Punch) {
            // Odd swings go the other way, by at most the elasticity share of what is left.
            float size = i == 0 ? 1 : (i % 2 ? -std::min(1.0f, fade * c.param) : fade);
            for (int k = 0; k < 3; ++k) p[k + 1] = c.to[k] * size;
        } else {
            if (i > 0) {
                a += -180 + random.Range(-c.param, c.param);
                b += -180 + random.Range(-c.param, c.param);
            }
            p[1] = std::cos(a * kDeg2Rad) * c.to[0] * fade;
            p[2] = std::sin(a * kDeg2Rad) * c.to[1] * fade;
            p[3] = std::cos(b * kDeg2Rad) * c.to[2] * fade;
        }
    }
}

void TweenManager::ReleaseEnded() {
    if (!anyEnded) return;
    anyEnded = false;
    ended.clear();
    // The records that stay close up in their order.
    size_t kept = 0;
    for (size_t i = 0, n = hot.size; i < n; ++i) {
        uint32_t slot = slotOf[i];
        if (hot.lane[i] == Lane::Ended) {
            ended.push_back(slot);
            continue;
        }
        if (kept != i) {
            hot.Move(kept, i);
            slotOf[kept] = slot;
            ColdAt(slot).pos = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    hot.size = kept;
    slotOf.resize(kept);
    for (uint32_t slot : ended) Release(slot);
}

void TweenManager::Release(uint32_t slot) {
    Cold& c = ColdAt(slot);
    // The slot is cleared before the captures die, as their destructors may ask for tweens.
    Ref<Object> target = std::move(c.target);
    setters[slot] = {};
    uint32_t extra = c.extras;
    c = Cold{};
    target.Reset();
    if (extra != kNoExtras) {
        Extras& x = extras[extra];
        // Clearing keeps the path's capacity for the next tween that takes these extras.
        x.path.clear();
        for (auto& fn : x.callbacks) fn = nullptr;
        x.getter = nullptr;
        x.setter = nullptr;
        x.link.Reset();
        freeExtras.push_back(extra);
    }
    freeSlots.push_back(slot);
}

bool TweenManager::BeforeStart(uint32_t slot, const char* setting) {
    if (!ColdAt(slot).started) return true;
    Log::Warningf("Tween: {} has no effect once the tween has started; set it right after making the tween", setting);
    return false;
}

}  // namespace Engine
