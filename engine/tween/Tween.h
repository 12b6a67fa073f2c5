#pragma once
// A handle to one tween of the running world's TweenManager. It is a small value: copy it freely
// and keep it as long as you like. Once the tween has ended (completed, killed, or died with its
// target) the handle reads as inactive and every call on it does nothing, so calling Kill() on an
// old handle is always safe. An empty handle (default-constructed) behaves the same.
//
// The setters return the handle, so a tween reads as one expression:
//
//     Tweens::Scale(button, 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//
// Delay, speed-based, relative and rotate mode are used when the tween starts (its first update
// after creation, normally in the frame it is made), so set them right away; set later they
// only log a warning. Ease, loops, update time and callbacks can be changed while it is active.

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace Engine {

class Object;

// What a loop does after the first: Restart jumps back to the start value, Yoyo plays the way
// back (ease mirrored in time), Incremental carries on from the end by the same change again.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Rotation tweens: Shortest turns each Euler angle the short way round (350 -> 10 is +20 degrees);
// Beyond360 takes the angles as given, so 0 -> 360 is one full turn.
enum class RotateMode : uint8_t { Shortest, Beyond360 };

class Tween {
public:
    Tween() = default;

    // True from creation until the tween completes, is killed or dies with its target.
    bool IsActive() const;
    // Stops the tween now. With complete the value jumps to where the tween would end (the
    // last loop's end; for endless loops the end of the current loop) and OnStepComplete and
    // OnComplete run; OnKill runs in both cases. Does nothing on an inactive tween.
    void Kill(bool complete = false);

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting (on the tween's own time, see SetUpdate); negative is 0.
    Tween& SetDelay(float seconds);
    // Number of plays in all; -1 loops without end; 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // realTime: runs on unscaled time (not slowed or paused by the time scale).
    Tween& SetUpdate(bool realTime);
    // The duration given at creation is a speed instead (units, or degrees, per second); the
    // duration is worked out from the distance when the tween starts. No effect on punches and
    // shakes.
    Tween& SetSpeedBased(bool speedBased = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Rotation tweens only: how to go from the start angles to the end angles.
    Tween& SetRotateMode(RotateMode mode);

    // Binds the tween to `link` as well as to its target: once `link` is freed the tween ends
    // silently (no more callbacks), as when its target goes. Set it whenever a callback touches
    // another object than the target, usually the component that made the tween (SetLink(this)).
    // Null unbinds.
    Tween& SetLink(Object* link);

    // Callbacks run on the main thread during the tween update. They may create, kill or
    // complete tweens (this one included) and destroy objects. Setting one replaces the previous.
    // OnStart: once, when the delay has passed and the start value has been read.
    Tween& OnStart(std::function<void()> fn);
    // After every change of the value (every frame while running, and at the end).
    Tween& OnUpdate(std::function<void()> fn);
    // At the end of every loop, the last one included.
    Tween& OnStepComplete(std::function<void()> fn);
    // Once, when the last loop ends or Kill(true) is called.
    Tween& OnComplete(std::function<void()> fn);
    // Once, last, when the tween ends by completing or by being killed (not when its target goes).
    Tween& OnKill(std::function<void()> fn);

    // Seconds the tween has run in its current loop, without the delay (0 once inactive).
    float Elapsed() const;
    // The length of one loop in seconds (for speed-based tweens known once started).
    float Duration() const;
    // Loops finished so far (0 once inactive).
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(uint32_t slot, uint64_t serial) : slot(slot), serial(serial) {}

    uint32_t slot = 0;
    uint64_t serial = 0;  // unique for every tween ever made; 0 is the empty handle
};

}  // namespace Engine
