/*
 * Carries out the calls on a tween handle by finding the live tween afresh through
 * TweenManager::Live, which gives null for an empty, ended or outdated handle. Settings are split
 * between the hot columns, reached through PosOf because records move, and the cold record,
 * reached by slot. A setter that alters what a running tween's lane was built from must have the
 * manager refresh it.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/tween/TweenManager.h"

namespace Engine {

bool Tween::IsActive() const { return TweenManager::Live(*this) != nullptr; }

// KillSlot marks the tween ended before running callbacks, so a second Kill from inside one finds
// no live tween.
void Tween::Kill(bool complete) {
    if (TweenManager* m = TweenManager::Live(*this)) m->KillSlot(slot, complete);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = TweenManager::Live(*this)) {
        m->hot.ease[m->PosOf(slot)] = ease;
        // Stops a float run that is under way, so the tweens still waiting for their value are
        // worked out again with the new ease.
        m->Changed();
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenManager* m = TweenManager::Live(*this);
    // Negative, infinite and NaN delays all become 0; an infinite one would keep the tween from
    // ever starting.
    if (m && m->BeforeStart(slot, "SetDelay"))
        m->ColdAt(slot).delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenManager* m = TweenManager::Live(*this)) {
        auto& c = m->ColdAt(slot);
        // 0 becomes 1 and anything below -1 becomes -1, so -5 also loops without end.
        c.loops = count == 0 ? 1 : (count < -1 ? -1 : count);
        c.loopType = type;
        // The lane, the yoyo flags and the budget of loop ends are derived from these two values
        // and must be rebuilt.
        m->Refresh(slot);
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (TweenManager* m = TweenManager::Live(*this)) {
        uint8_t& flags = m->hot.flags[m->PosOf(slot)];
        // Changes only the clock bit; the other bits hold the yoyo direction and the life check of
        // a running tween.
        flags = static_cast<uint8_t>(realTime ? flags | TweenManager::kRealTime : flags & ~TweenManager::kRealTime);
        m->Changed();
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    TweenManager* m = TweenManager::Live(*this);
    // Begin reads this once to turn the speed into a duration, so a later change is refused.
    if (m && m->BeforeStart(slot, "SetSpeedBased")) m->ColdAt(slot).speedBased = speedBased;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenManager* m = TweenManager::Live(*this);
    if (m && m->BeforeStart(slot, "SetRelative")) m->ColdAt(slot).relative = relative;
    return *this;
}

Tween& Tween::SetRotateMode(RotateMode mode) {
    TweenManager* m = TweenManager::Live(*this);
    if (m && m->BeforeStart(slot, "SetRotateMode")) m->ColdAt(slot).rotateMode = mode;
    return *this;
}

Tween& Tween::SetLink(Object* link) {
    if (TweenManager* m = TweenManager::Live(*this)) m->SetLink(slot, link);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Live(*this)) m->SetCallback(slot, TweenManager::OnStartCall, std::move(fn));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    // While an update callback is set the tween takes the general path, since the faster lanes do
    // not call it.
    if (TweenManager* m = TweenManager::Live(*this)) m->SetCallback(slot, TweenManager::OnUpdateCall, std::move(fn));
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Live(*this)) m->SetCallback(slot, TweenManager::OnStepCall, std::move(fn));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Live(*this)) m->SetCallback(slot, TweenManager::OnCompleteCall, std::move(fn));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Live(*this)) m->SetCallback(slot, TweenManager::OnKillCall, std::move(fn));
    return *this;
}

float Tween::Elapsed() const {
    TweenManager* m = TweenManager::Live(*this);
    return m ? static_cast<float>(m->hot.elapsed[m->PosOf(slot)]) : 0;
}

float Tween::Duration() const {
    TweenManager* m = TweenManager::Live(*this);
    return m ? m->hot.duration[m->PosOf(slot)] : 0;
}

int Tween::CompletedLoops() const {
    TweenManager* m = TweenManager::Live(*this);
    if (!m) return 0;
    // The faster lanes count loop ends only by lowering endsLeft. Sync first adds them to
    // loopsDone: 255 given and 250 left means 5 more loops.
    m->Sync(slot);
    return m->ColdAt(slot).loopsDone;
}

}  // namespace Engine
