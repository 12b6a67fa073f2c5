#pragma once
// One balloon of the celebration, created by the GUI manager inside its balloon zone and reused
// by every celebration. OnAnimation launches it from the zone's floor; a finger pressed on it
// pops it. A balloon that was popped or has finished its rise is simply inactive until it is
// launched again.
//
// Set in the template: imageBall (the balloon picture), effectPop (the burst of the pop),
// soundPop (the pop sound, its own source), ballSprites (the balloon colours; each balloon shows
// one of them, drawn when it is created; empty keeps the picture's own). Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class AudioSource;
class Image;
class ParticleSystem;
}  // namespace Engine

class Balloon : public Engine::Component, public Engine::IPointerDownHandler {
public:
    // Local x of the launch, drawn in [-kSpreadX, kSpreadX]; the rise's local y and seconds.
    static constexpr float kSpreadX = 800;
    static constexpr float kRiseMinY = 2000, kRiseMaxY = 2500;
    static constexpr float kRiseMinSeconds = 5, kRiseMaxSeconds = 8;
    // Seconds between a pop and the balloon's deactivation.
    static constexpr float kPopSeconds = 1;

    std::vector<std::shared_ptr<Engine::Sprite>> ballSprites;
    // Canvas units added to every rise, at the same speed (the GUI manager sets it on screens
    // that show more than the canvas's height); 0 by default.
    float extraRise = 0;

    // (Re)launches the balloon: stops the rise under way, shows the picture, puts the balloon at
    // local (x, 0, 0) with x drawn in [-kSpreadX, kSpreadX], and rises linearly to a local y
    // drawn in [kRiseMinY, kRiseMaxY] (plus extraRise) over a time drawn in [kRiseMinSeconds,
    // kRiseMaxSeconds] (lengthened alike); at the top it deactivates. Does not activate the balloon.
    void OnAnimation();
    // The pop: stops the rise, hides the picture, plays the burst and the pop sound (at the
    // effects channel's volume, so the sound switch silences it too), and deactivates
    // the balloon kPopSeconds later (real time).
    void OnPointerDown(Engine::PointerEventData& data) override;

    Engine::Image* ImageBall() const { return imageBall.Get(); }
    void SetImageBall(Engine::Image* image) { imageBall = image; }
    Engine::Tween TweenMove() const { return tweenMove; }

    static void Reflect(Engine::TypeBuilder<Balloon>& b);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Image> imageBall;
    Engine::Ref<Engine::ParticleSystem> effectPop;
    Engine::Ref<Engine::AudioSource> soundPop;
    Engine::Tween tweenMove;
};
