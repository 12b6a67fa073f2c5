#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/tween/TweenManager.h"

namespace Engine {

bool Tween::IsActive() const { return TweenManager::Lookup(*this) != nullptr; }

void Tween::Kill(bool complete) {
    TweenManager* m = TweenManager::Current();
    if (m && m->Find(*this)) m->KillSlot(slot, complete);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = TweenManager::Lookup(*this)) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto* s = TweenManager::Lookup(*this);
    if (TweenManager::BeforeStart(s, "SetDelay")) s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* s = TweenManager::Lookup(*this)) {
        s->loops = count == 0 ? 1 : (count < -1 ? -1 : count);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (auto* s = TweenManager::Lookup(*this)) s->realTime = realTime;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    auto* s = TweenManager::Lookup(*this);
    if (TweenManager::BeforeStart(s, "SetSpeedBased")) s->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    auto* s = TweenManager::Lookup(*this);
    if (TweenManager::BeforeStart(s, "SetRelative")) s->relative = relative;
    return *this;
}

Tween& Tween::SetRotateMode(RotateMode mode) {
    auto* s = TweenManager::Lookup(*this);
    if (TweenManager::BeforeStart(s, "SetRotateMode")) s->rotateMode = mode;
    return *this;
}

Tween& Tween::SetLink(Object* link) {
    if (TweenManager* m = TweenManager::Current()) m->SetLink(*this, link);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Current()) m->SetCallback(*this, TweenManager::OnStartCall, std::move(fn));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Current()) m->SetCallback(*this, TweenManager::OnUpdateCall, std::move(fn));
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Current()) m->SetCallback(*this, TweenManager::OnStepCall, std::move(fn));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Current()) m->SetCallback(*this, TweenManager::OnCompleteCall, std::move(fn));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Current()) m->SetCallback(*this, TweenManager::OnKillCall, std::move(fn));
    return *this;
}

float Tween::Elapsed() const {
    auto* s = TweenManager::Lookup(*this);
    return s ? static_cast<float>(s->elapsed) : 0;
}

float Tween::Duration() const {
    auto* s = TweenManager::Lookup(*this);
    return s ? s->duration : 0;
}

int Tween::CompletedLoops() const {
    auto* s = TweenManager::Lookup(*this);
    return s ? s->loopsDone : 0;
}

}  // namespace Engine
