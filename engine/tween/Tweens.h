#pragma once
// Making tweens of scene objects, free values and delayed calls. Each call makes a tween of the
// object's world (or, for the free ones, the running world) and returns its handle; set its
// options on the handle at once (see Tween.h). Colour, alpha and fill tweens of UI graphics are
// in UiTweens.h.
//
// Common rules:
// - Durations and delays are seconds of scaled game time unless SetUpdate(true) is called;
//   delayed calls run on real time unless SetUpdate(false) is called.
// - The start value is read when the tween starts (after its delay), so a tween made while
//   another still moves the same value carries on from wherever that one left it.
// - A tween of an object holds a weak reference to it: when the object is freed the tween ends
//   silently (no more callbacks). A null object logs an error and gives an empty handle.
// - The ease is OutQuad unless set.
// - A callback that touches another object than the target is bound to that object too:
//   SetLink(this) on the tween, or the delayed call's lifetimeTarget, or it captures a Ref.
//
//     Tweens::LocalMoveY(logo, 2.5f, 1).SetEase(Ease::OutBack).SetLink(this).OnComplete([this] { Wobble(); });
//     Tweens::PunchScale(item, {0.05f, 0.05f, 0.05f}, 1, 3, 1).SetLoops(-1);
//     Tweens::DelayedCall(5, [this] { OpenHome(); }, this);

#include <functional>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/tween/FloatSetter.h"
#include "engine/tween/Tween.h"

namespace Engine::Tweens {

// World position (world units), all axes or one.
Tween Move(GameObject* go, Vec3 end, float duration);
Tween MoveX(GameObject* go, float end, float duration);
Tween MoveY(GameObject* go, float end, float duration);
// Position relative to the parent (on UI objects: the pivot's place in the parent's rect).
Tween LocalMove(GameObject* go, Vec3 end, float duration);
Tween LocalMoveX(GameObject* go, float end, float duration);
Tween LocalMoveY(GameObject* go, float end, float duration);
// Rect transform of a UI object, canvas units.
Tween AnchorPos(GameObject* go, Vec2 end, float duration);
Tween AnchorPosX(GameObject* go, float end, float duration);
Tween AnchorPosY(GameObject* go, float end, float duration);
Tween SizeDelta(GameObject* go, Vec2 end, float duration);
// Local scale; the float form scales all three axes to the same value.
Tween Scale(GameObject* go, Vec3 end, float duration);
Tween Scale(GameObject* go, float end, float duration);
// Rotation as Euler angles in degrees (z turns on the screen), world or local. Each angle takes
// the shortest way unless mode is RotateMode::Beyond360.
Tween Rotate(GameObject* go, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(GameObject* go, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Shortest);

// A damped swing of the local position, local scale or local Euler angles (degrees) around
// their start value, first along `punch`, then back and forth less and less, ending exactly on
// the start value. vibrato: swings per second (vibrato x duration swings, at least 2).
// elasticity: how far each swing to the opposite side goes, as a share of what is left
// (0 = never past the start, 1 = as far as the swing before; never more than `punch`).
// Each swing is eased with the tween's ease.
Tween PunchPosition(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(GameObject* go, Vec3 punchDegrees, float duration, int vibrato = 10, float elasticity = 1);

// Random offsets of the local position, local scale or local Euler angles of up to `strength`
// per axis, dying down to 0 and ending exactly on the start value. vibrato: swings per second;
// randomness 0..180: degrees by which each swing may turn away from the opposite direction of
// the one before. Uses the world's shared random generator.
Tween ShakePosition(GameObject* go, float duration, Vec3 strength, int vibrato = 10, float randomness = 90);
Tween ShakePosition(GameObject* go, float duration, float strength = 1, int vibrato = 10, float randomness = 90);
Tween ShakeScale(GameObject* go, float duration, Vec3 strength, int vibrato = 10, float randomness = 90);
Tween ShakeScale(GameObject* go, float duration, float strength = 1, int vibrato = 10, float randomness = 90);
Tween ShakeRotation(GameObject* go, float duration, Vec3 strengthDegrees, int vibrato = 10, float randomness = 90);
Tween ShakeRotation(GameObject* go, float duration, float strengthDegrees = 90, int vibrato = 10,
                    float randomness = 90);

// A straight move to `end` (eased) while y also rises and falls in numJumps arcs (at least 1)
// of height jumpPower above the straight line; world position, local position or anchored
// position (canvas units).
Tween Jump(GameObject* go, Vec3 end, float jumpPower, int numJumps, float duration);
Tween LocalJump(GameObject* go, Vec3 end, float jumpPower, int numJumps, float duration);
Tween AnchorJump(GameObject* go, Vec2 end, float jumpPower, int numJumps, float duration);

// A free float: getter is read once when the tween starts, setter gets every new value. With a
// lifetime target the tween ends silently when that object goes (and Kill(target) reaches it);
// whatever getter and setter refer to must otherwise outlive the tween.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
         Object* lifetimeTarget = nullptr);
// A float from `from` to `to`, handed to onValue on every change.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue, Object* lifetimeTarget = nullptr);

// The same two with a small setter that copies as plain bytes (a lambda capturing a pointer,
// `this` or a few references): it is kept in place and called without type erasure.
Tween To(std::function<float()> getter, const InlineFloatSetter& setter, float end, float duration,
         Object* lifetimeTarget = nullptr);
Tween Float(float from, float to, float duration, const InlineFloatSetter& onValue, Object* lifetimeTarget = nullptr);

template <class G, class S>
requires InlineFloatSetterFn<std::remove_cvref_t<S>> && std::is_constructible_v<std::function<float()>, G> Tween
To(G&& getter, S&& setter, float end, float duration, Object* lifetimeTarget = nullptr) {
    return To(std::function<float()>(std::forward<G>(getter)), MakeInlineFloatSetter(setter), end, duration,
              lifetimeTarget);
}

template <class S>
requires InlineFloatSetterFn<std::remove_cvref_t<S>> Tween Float(float from, float to, float duration, S&& onValue,
                                                                 Object* lifetimeTarget = nullptr) {
    return Float(from, to, duration, MakeInlineFloatSetter(onValue), lifetimeTarget);
}

// A free value written straight to *value on every change, with no call in between: the
// cheapest tween there is, for the many small values a scene animates. To reads the start from
// *value when the tween starts; Float starts at `from`. *value must outlive the tween, or
// belong to lifetimeTarget. A null pointer logs an error and gives an empty handle.
Tween To(float* value, float end, float duration, Object* lifetimeTarget = nullptr);
Tween To(Vec2* value, Vec2 end, float duration, Object* lifetimeTarget = nullptr);
Tween To(Vec3* value, Vec3 end, float duration, Object* lifetimeTarget = nullptr);
Tween Float(float from, float to, float duration, float* value, Object* lifetimeTarget = nullptr);

// Calls fn once after `seconds` of real time (unscaled) unless SetUpdate(false) is called; with
// SetLoops(n) it is called at the end of every loop. Bound to lifetimeTarget as above.
Tween DelayedCall(float seconds, std::function<void()> fn, Object* lifetimeTarget = nullptr);

// Kills every tween of that object (see Tween::Kill); returns how many. Tweens of an object's
// components (an image's fade) belong to the component, not to the object.
int Kill(const Object* target, bool complete = false);
// True while the object has an active tween.
bool IsTweening(const Object* target);

}  // namespace Engine::Tweens
