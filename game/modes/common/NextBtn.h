#pragma once
// The swinging next-step sign of the decoration and puzzle modes. It hangs from a pivot: in its
// down pose it is turned out of the player's reach, and StandUp swings it into view after a
// delay; a tap on it raises OnNextSession once, swings it out again, and only then makes the
// button interactable again, so taps during the swing-out do nothing.
//
// Set in the template: btn (the sign's button), lightingFx (sparkles played every second while it
// stands; may be absent). The template's pose is the down pose for isUpper; the standing pose is
// that turned by 180 degrees about z. Every tween and delayed call belongs to the sign's own
// object, so nothing of it runs once the sign (with its mode) is gone.

#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Button;
class ParticleSystem;
}  // namespace Engine

class NextBtn : public Engine::Component {
public:
    Engine::Ref<Engine::Button> btn;
    Engine::Ref<Engine::ParticleSystem> lightingFx;
    Engine::Tween scaleTween;   // the idle punch while standing
    Engine::Tween delayTween2;  // the delayed swing-in
    Engine::Tween delayTween;   // the sparkle every second
    bool isUpper = true;
    float timeDelay = 1;  // seconds of real time before the swing-in
    bool isStandup = false;

    // Turns the sign by 0 degrees about z (isUpper) or 180 (hanging from below), relative to its
    // template pose, and keeps the swing-in delay in seconds.
    void Init(bool _isUpper, float _timeDelay);
    // Swings the sign in after timeDelay seconds (1 s turn) and starts its idle punch (from 2 s)
    // and sparkle; does nothing while it already stands.
    void StandUp();
    // Swings the sign out (1 s turn) and stops the idle animations; the button is not interactable
    // until the turn ends. Does nothing while it is down.
    void Down();
    // The button's click: Click sound, OnNextSession, Down, and no pending swing-in or sparkle.
    void OnComplete();

    static void Reflect(Engine::TypeBuilder<NextBtn>& b);

    static constexpr float kSwingSeconds = 1;
    static constexpr float kPunchDelay = 2;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float StandAngle() const { return isUpper ? 180.0f : 0.0f; }
    float DownAngle() const { return isUpper ? 0.0f : -180.0f; }
    void KillAll();

    Engine::Subscriptions forLifetime;
};
