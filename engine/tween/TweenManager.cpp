#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {

namespace {

constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;

// Serials are unique across every manager of the process, so a handle kept from an earlier
// world can never match a tween of a later one.
uint64_t nextSerial = 1;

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

}  // namespace

struct TweenManager::Chunk {
    static_assert(sizeof(State) <= 128, "a tween's state fits two cache lines");
    State states[kChunkSize];
    // Free floats call their setter every frame: kept densely, apart from the colder extras.
    std::function<void(float)> setters[kChunkSize];
    Extras extras[kChunkSize];
};

TweenManager::TweenManager(World& w) : world(w) {}

TweenManager::~TweenManager() {
    // Callbacks' captures are destroyed here and may still ask for tweens: they find none.
    closing = true;
    auto dying = std::move(chunks);
    chunks.clear();
    slotCount = 0;
}

TweenManager* TweenManager::Current() {
    World* w = World::Current();
    return w ? w->FindSystem<TweenManager>() : nullptr;
}

TweenManager::State& TweenManager::StateAt(uint32_t slot) {
    return chunks[slot >> kChunkBits]->states[slot & (kChunkSize - 1)];
}

const TweenManager::State& TweenManager::StateAt(uint32_t slot) const {
    return chunks[slot >> kChunkBits]->states[slot & (kChunkSize - 1)];
}

TweenManager::Extras& TweenManager::ExtrasAt(uint32_t slot) {
    return chunks[slot >> kChunkBits]->extras[slot & (kChunkSize - 1)];
}

const TweenManager::Extras& TweenManager::ExtrasAt(uint32_t slot) const {
    return chunks[slot >> kChunkBits]->extras[slot & (kChunkSize - 1)];
}

bool TweenManager::Gone(uint32_t slot) const {
    const State& s = StateAt(slot);
    if (s.bound && !s.target) return true;
    return s.linked && !ExtrasAt(slot).link;
}

void TweenManager::SetLink(const Tween& handle, Object* link) {
    if (!Find(handle)) return;
    StateAt(handle.slot).linked = link != nullptr;
    ExtrasAt(handle.slot).link = link;
}

std::function<void(float)>& TweenManager::SetterAt(uint32_t slot) {
    return chunks[slot >> kChunkBits]->setters[slot & (kChunkSize - 1)];
}

TweenManager::State* TweenManager::Find(const Tween& handle) {
    return const_cast<State*>(std::as_const(*this).Find(handle));
}

const TweenManager::State* TweenManager::Find(const Tween& handle) const {
    if (handle.serial == 0 || handle.slot >= slotCount) return nullptr;
    const State& s = StateAt(handle.slot);
    return s.serial == handle.serial && !s.ended && !Gone(handle.slot) ? &s : nullptr;
}

TweenManager::State* TweenManager::Lookup(const Tween& handle) {
    TweenManager* manager = Current();
    return manager ? manager->Find(handle) : nullptr;
}

uint32_t TweenManager::AllocateSlot() {
    if (!freeSlots.empty()) {
        uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    if (slotCount == chunks.size() * kChunkSize) chunks.push_back(std::make_unique<Chunk>());
    return slotCount++;
}

Tween TweenManager::Create(TweenDef def) {
    if (closing) return {};
    if (def.property && (!def.target || def.property->dims < 1 || def.property->dims > 4)) {
        Log::Error("A tween of a property needs a target and 1 to 4 values; no tween made");
        return {};
    }
    if (!def.property && def.motion != TweenMotion::Call && !def.setter) {
        Log::Error("A tween of a free value needs a setter; no tween made");
        return {};
    }
    if (!std::isfinite(def.duration) || def.duration < 0) {
        Log::Warningf("A tween was given a duration of {}; it runs for 0 seconds", def.duration);
        def.duration = 0;
    }
    uint32_t slot = AllocateSlot();
    State& s = StateAt(slot);
    Extras& x = ExtrasAt(slot);
    s.serial = nextSerial++;
    s.property = def.property;
    s.target = def.target;
    s.bound = def.target != nullptr;
    s.dims = static_cast<uint8_t>(def.property ? def.property->dims : 1);
    std::copy(std::begin(def.end), std::end(def.end), s.to);
    std::copy(std::begin(def.from), std::end(def.from), s.from);
    s.duration = def.duration;
    s.motion = def.motion;
    s.realTime = def.realTime;
    s.count = std::max(0, def.count);
    s.param = std::isfinite(def.param) ? def.param : 0;
    if (def.motion == TweenMotion::Jump) s.count = std::max(1, s.count);
    if (def.motion == TweenMotion::Punch) s.param = std::max(0.0f, s.param);
    if (def.motion == TweenMotion::Shake) s.param = Clamp(s.param, 0, 180);
    x.getter = std::move(def.getter);
    SetterAt(slot) = std::move(def.setter);
    if (def.action) s.present = Bit(ActionCall);
    x.callbacks[ActionCall] = std::move(def.action);
    incoming.push_back(slot);
    ++activeCount;
    return Tween(slot, s.serial);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere(complete, [target](const State& s) { return s.bound && s.target.Get() == target; });
}

int TweenManager::KillAll(bool complete) {
    return KillWhere(complete, [](const State&) { return true; });
}

int TweenManager::KillWhere(bool complete, const std::function<bool(const State&)>& match) {
    // Only the tweens that exist now: a completion that starts a new tween on the same target
    // must not be caught by this kill (it would go on for ever).
    int killed = 0;
    for (std::vector<uint32_t>* list : {&running, &incoming}) {
        size_t n = list->size();
        for (size_t i = 0; i < n; ++i) {
            uint32_t slot = (*list)[i];
            const State& s = StateAt(slot);
            if (s.ended || !match(s)) continue;
            KillSlot(slot, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::ActiveCount() const { return activeCount; }

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const std::vector<uint32_t>* list : {&running, &incoming})
        for (uint32_t slot : *list) {
            const State& s = StateAt(slot);
            if (!s.ended && s.bound && s.target.Get() == target) return true;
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
    for (uint32_t slot : incoming) anyEnded = anyEnded || StateAt(slot).ended;
    running.insert(running.end(), incoming.begin(), incoming.end());
    incoming.clear();
    updating = true;
    // Tweens made from here on wait in `incoming` until the next update.
    for (size_t i = 0, n = running.size(); i < n; ++i) Step(running[i], scaledSeconds, realSeconds);
    updating = false;
    ReleaseEnded();
}

void TweenManager::Step(uint32_t slot, float scaledSeconds, float realSeconds) {
    State& s = StateAt(slot);
    if (s.ended) return;
    if (Gone(slot)) {
        MarkEnded(s);
        return;
    }
    double dt = s.realTime ? realSeconds : scaledSeconds;
    if (!s.started) {
        if (s.delay > dt) {
            s.delay -= dt;
            return;
        }
        dt -= s.delay;
        s.delay = 0;
        if (!Begin(slot)) return;
    }
    Advance(slot, dt);
}

bool TweenManager::Begin(uint32_t slot) {
    State& s = StateAt(slot);
    Extras& x = ExtrasAt(slot);
    if (s.property) s.property->read(*s.target.Get(), s.from);
    else if (x.getter) s.from[0] = x.getter();
    if (s.motion == TweenMotion::Value || s.motion == TweenMotion::Jump) {
        bool shortest = s.property && s.property->angles && s.rotateMode == RotateMode::Shortest;
        for (int k = 0; k < s.dims; ++k) {
            if (s.relative) s.to[k] += s.from[k];
            else if (shortest) s.to[k] = s.from[k] + DeltaAngle(s.from[k], s.to[k]);
        }
        if (s.speedBased) {
            float d2 = 0;
            for (int k = 0; k < s.dims; ++k) d2 += (s.to[k] - s.from[k]) * (s.to[k] - s.from[k]);
            s.duration = s.duration > 0 ? std::sqrt(d2) / s.duration : 0;
        }
    }
    if (s.motion == TweenMotion::Punch || s.motion == TweenMotion::Shake) BuildPath(slot);
    s.started = true;
    if (s.present & Bit(OnStartCall)) return Invoke(slot, OnStartCall) && !s.ended;
    return true;
}

void TweenManager::Advance(uint32_t slot, double seconds) {
    State& s = StateAt(slot);
    s.elapsed += seconds;
    while (s.elapsed >= s.duration) {
        if (s.loops >= 0 && s.loopsDone + 1 >= s.loops) {
            Finish(slot);
            return;
        }
        // A loop of no length takes one frame, so endless ones cannot hang the update.
        s.elapsed = s.duration > 0 ? s.elapsed - s.duration : 0;
        ++s.loopsDone;
        if (!EndLoop(slot)) return;
        if (s.duration <= 0) break;
    }
    Apply(slot, s.loopsDone, s.duration > 0 ? static_cast<float>(s.elapsed) / s.duration : 1.0f);
    if (s.present & Bit(OnUpdateCall)) Invoke(slot, OnUpdateCall);
}

bool TweenManager::EndLoop(uint32_t slot) {
    State& s = StateAt(slot);
    Apply(slot, s.loopsDone - 1, 1.0f);
    for (Callback which : {ActionCall, OnStepCall}) {
        if (!(s.present & Bit(which))) continue;
        if (!Invoke(slot, which) || s.ended) return false;
    }
    return true;
}

void TweenManager::Finish(uint32_t slot) {
    State& s = StateAt(slot);
    // Marked ended first, so a callback that kills or completes this tween does nothing.
    MarkEnded(s);
    int last = s.loops >= 0 ? s.loops - 1 : s.loopsDone;
    s.loopsDone = last + 1;
    s.elapsed = s.duration;
    Apply(slot, last, 1.0f);
    for (Callback which : {OnUpdateCall, ActionCall, OnStepCall, OnCompleteCall, OnKillCall}) {
        if (Gone(slot)) return;
        if (s.present & Bit(which)) Invoke(slot, which);
    }
}

void TweenManager::MarkEnded(State& s) {
    s.ended = true;
    --activeCount;
    anyEnded = true;
}

void TweenManager::KillSlot(uint32_t slot, bool complete) {
    State& s = StateAt(slot);
    if (s.ended) return;
    if (Gone(slot)) {
        MarkEnded(s);
        return;
    }
    if (complete) {
        if (s.started || Begin(slot)) Finish(slot);
        return;
    }
    MarkEnded(s);
    if (s.present & Bit(OnKillCall)) Invoke(slot, OnKillCall);
}

void TweenManager::Apply(uint32_t slot, int loop, float progress) {
    State& s = StateAt(slot);
    if (s.motion == TweenMotion::Call || Gone(slot)) return;
    float linear = (s.loopType == LoopType::Yoyo && (loop & 1)) ? 1 - progress : progress;
    float value[4];
    if (s.motion == TweenMotion::Punch || s.motion == TweenMotion::Shake) {
        PathOffset(ExtrasAt(slot).path, s.ease, linear, value);
        value[3] = 0;
        for (int k = 0; k < s.dims; ++k) value[k] += s.from[k];
    } else {
        float e = EvaluateEase(s.ease, linear);
        if (s.loopType == LoopType::Incremental) e += static_cast<float>(loop);
        for (int k = 0; k < s.dims; ++k) value[k] = s.from[k] + (s.to[k] - s.from[k]) * e;
        if (s.motion == TweenMotion::Jump && s.dims > 1)
            value[1] += s.param * Arc(linear * static_cast<float>(s.count));
    }
    if (s.property) s.property->write(*s.target.Get(), value);
    else SetterAt(slot)(value[0]);
}

bool TweenManager::Invoke(uint32_t slot, Callback which) {
    State& s = StateAt(slot);
    std::function<void()>& stored = ExtrasAt(slot).callbacks[which];
    // Moved out while it runs: the callback may set a new one (or clear it) without destroying
    // the function that is running.
    std::function<void()> fn;
    fn.swap(stored);
    uint8_t bit = Bit(which);
    s.replaced &= static_cast<uint8_t>(~bit);
    fn();
    if (!(s.replaced & bit)) stored.swap(fn);
    return !Gone(slot);
}

void TweenManager::SetCallback(const Tween& handle, Callback which, std::function<void()> fn) {
    State* s = Find(handle);
    if (!s) return;
    s->replaced |= Bit(which);
    s->present = static_cast<uint8_t>(fn ? (s->present | Bit(which)) : (s->present & ~Bit(which)));
    ExtrasAt(handle.slot).callbacks[which] = std::move(fn);
}

void TweenManager::BuildPath(uint32_t slot) {
    State& s = StateAt(slot);
    std::vector<float>& path = ExtrasAt(slot).path;
    int n = std::max(2, static_cast<int>(static_cast<float>(s.count) * s.duration));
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
        } else if (s.motion == TweenMotion::Punch) {
            // Odd swings go the other way, by at most the elasticity share of what is left.
            float size = i == 0 ? 1 : (i % 2 ? -std::min(1.0f, fade * s.param) : fade);
            for (int k = 0; k < 3; ++k) p[k + 1] = s.to[k] * size;
        } else {
            if (i > 0) {
                a += -180 + random.Range(-s.param, s.param);
                b += -180 + random.Range(-s.param, s.param);
            }
            p[1] = std::cos(a * kDeg2Rad) * s.to[0] * fade;
            p[2] = std::sin(a * kDeg2Rad) * s.to[1] * fade;
            p[3] = std::cos(b * kDeg2Rad) * s.to[2] * fade;
        }
    }
}

void TweenManager::ReleaseEnded() {
    if (!anyEnded) return;
    anyEnded = false;
    ended.clear();
    size_t kept = 0;
    for (uint32_t slot : running) {
        if (StateAt(slot).ended) ended.push_back(slot);
        else running[kept++] = slot;
    }
    running.resize(kept);
    for (uint32_t slot : ended) {
        State& s = StateAt(slot);
        Extras& x = ExtrasAt(slot);
        s = State{};
        // Clearing keeps the path's capacity for the next tween of this slot.
        x.path.clear();
        for (auto& fn : x.callbacks) fn = nullptr;
        x.getter = nullptr;
        x.link.Reset();
        SetterAt(slot) = nullptr;
        freeSlots.push_back(slot);
    }
}

bool TweenManager::BeforeStart(const State* s, const char* setting) {
    if (!s) return false;
    if (!s->started) return true;
    Log::Warningf("Tween: {} has no effect once the tween has started; set it right after making the tween", setting);
    return false;
}

}  // namespace Engine
