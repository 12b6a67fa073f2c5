/*
 * Turns short calls on scene objects, plain values and delays into TweenDef records and hands them
 * to a TweenManager, which checks them and runs them. Object calls pair a constant TweenProperty,
 * which holds the read and write functions, with end values and pass through Make, which picks the
 * manager of the object's own world. Free values and delayed calls go through MakeFree and use the
 * running world instead. Nothing is animated here: a call only fills in a def, and the value moves
 * later, in the manager's update.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace Engine::Tweens {

namespace {

// The cast is unchecked. It holds because these properties reach a def only through Make, which
// takes a GameObject and stores that same object as the target.
GameObject& Go(Object& o) { return static_cast<GameObject&>(o); }

// Writes three floats, so the property using it must declare 3 dims; the Vec2 form below goes with
// 2.
void Put(float* v, Vec3 p) {
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
}

void Put(float* v, Vec2 p) {
    v[0] = p.x;
    v[1] = p.y;
}

Vec3 V3(const float* v) { return {v[0], v[1], v[2]}; }
Vec2 V2(const float* v) { return {v[0], v[1]}; }

// Each property is a count of floats, a reader and a writer. The lambdas capture nothing, so they
// convert to the plain function pointers of TweenProperty. Defs keep the address of these
// constants, which therefore have to live as long as the program.
const TweenProperty kPosition{3, [](Object& o, float* v) { Put(v, Go(o).Position()); },
                              [](Object& o, const float* v) { Go(o).SetPosition(V3(v)); }};
// The single-axis writers fetch the current position on every write and replace one component.
// That lets MoveX and MoveY run on the same object together: with the object at (1, 2, 0), writing
// x = 5 gives (5, 2, 0) and keeps whatever y the other tween has set.
const TweenProperty kPositionX{1, [](Object& o, float* v) { v[0] = Go(o).Position().x; },
                               [](Object& o, const float* v) {
                                   Vec3 p = Go(o).Position();
                                   Go(o).SetPosition({v[0], p.y, p.z});
                               }};
const TweenProperty kPositionY{1, [](Object& o, float* v) { v[0] = Go(o).Position().y; },
                               [](Object& o, const float* v) {
                                   Vec3 p = Go(o).Position();
                                   Go(o).SetPosition({p.x, v[0], p.z});
                               }};
const TweenProperty kLocalPosition{3, [](Object& o, float* v) { Put(v, Go(o).LocalPosition()); },
                                   [](Object& o, const float* v) { Go(o).SetLocalPosition(V3(v)); }};
const TweenProperty kLocalPositionX{1, [](Object& o, float* v) { v[0] = Go(o).LocalPosition().x; },
                                    [](Object& o, const float* v) {
                                        Vec3 p = Go(o).LocalPosition();
                                        Go(o).SetLocalPosition({v[0], p.y, p.z});
                                    }};
const TweenProperty kLocalPositionY{1, [](Object& o, float* v) { v[0] = Go(o).LocalPosition().y; },
                                    [](Object& o, const float* v) {
                                        Vec3 p = Go(o).LocalPosition();
                                        Go(o).SetLocalPosition({p.x, v[0], p.z});
                                    }};
const TweenProperty kAnchoredPosition{2, [](Object& o, float* v) { Put(v, Go(o).AnchoredPosition()); },
                                      [](Object& o, const float* v) { Go(o).SetAnchoredPosition(V2(v)); }};
const TweenProperty kAnchoredPositionX{1, [](Object& o, float* v) { v[0] = Go(o).AnchoredPosition().x; },
                                       [](Object& o, const float* v) {
                                           // The other axis is read back at each write here too,
                                           // so tweens of x and y can overlap.
                                           Go(o).SetAnchoredPosition({v[0], Go(o).AnchoredPosition().y});
                                       }};
const TweenProperty kAnchoredPositionY{1, [](Object& o, float* v) { v[0] = Go(o).AnchoredPosition().y; },
                                       [](Object& o, const float* v) {
                                           Go(o).SetAnchoredPosition({Go(o).AnchoredPosition().x, v[0]});
                                       }};
const TweenProperty kSizeDelta{2, [](Object& o, float* v) { Put(v, Go(o).SizeDelta()); },
                               [](Object& o, const float* v) { Go(o).SetSizeDelta(V2(v)); }};
const TweenProperty kScale{3, [](Object& o, float* v) { Put(v, Go(o).LocalScale()); },
                           [](Object& o, const float* v) { Go(o).SetLocalScale(V3(v)); }};
// The trailing true marks the floats as Euler angles, which makes the rotate mode apply to them.
// Without it the values would be eased as plain numbers, so going from 350 to 10 degrees would
// turn back through 340 instead of forward through 20.
const TweenProperty kRotation{3, [](Object& o, float* v) { Put(v, Go(o).EulerAngles()); },
                              [](Object& o, const float* v) { Go(o).SetEulerAngles(V3(v)); }, true};
const TweenProperty kLocalRotation{3, [](Object& o, float* v) { Put(v, Go(o).LocalEulerAngles()); },
                                   [](Object& o, const float* v) { Go(o).SetLocalEulerAngles(V3(v)); }, true};

// Fills in what object tweens have in common and leaves the target to Make. `end` may hold at most
// the 4 floats of TweenDef::end, as the copy does not check; floats not given stay 0. The property
// is kept by address, so a temporary must not be passed.
TweenDef Def(const TweenProperty& property, std::initializer_list<float> end, float duration,
             TweenMotion motion = TweenMotion::Value) {
    TweenDef def;
    def.motion = motion;
    def.property = &property;
    std::copy(end.begin(), end.end(), def.end);
    def.duration = duration;
    return def;
}

// The null check has to come first, since the world is taken from the object. `call` is only the
// name shown in the log.
Tween Make(const char* call, GameObject* go, TweenDef def) {
    if (!go) {
        Log::Errorf("Tweens::{}: there is no object to tween", call);
        return {};
    }
    def.target = go;
    return TweenManager::Of(go->GetWorld()).Create(std::move(def));
}

// A lifetime target in the def does not choose the world: the tween goes to the running one, even
// if that object belongs to another.
Tween MakeFree(const char* call, TweenDef def) {
    World* world = World::Current();
    if (!world) {
        Log::Errorf("Tweens::{}: no world is running", call);
        return {};
    }
    return TweenManager::Of(*world).Create(std::move(def));
}

// `size` lands in the def's end values, which the motion reads as the punch direction or as the
// shake strength per axis. `param` likewise means elasticity for a punch and randomness in degrees
// for a shake.
Tween Swing(const char* call, GameObject* go, const TweenProperty& property, TweenMotion motion, Vec3 size,
            float duration, int vibrato, float param) {
    TweenDef def = Def(property, {size.x, size.y, size.z}, duration, motion);
    def.count = vibrato;
    def.param = param;
    return Make(call, go, std::move(def));
}

// The arcs are added to the second float, so the property needs at least 2 dims with y in second
// place; a single-axis property would not do.
Tween Hop(const char* call, GameObject* go, const TweenProperty& property, std::initializer_list<float> end,
          float jumpPower, int numJumps, float duration) {
    TweenDef def = Def(property, end, duration, TweenMotion::Jump);
    def.count = numJumps;
    def.param = jumpPower;
    return Make(call, go, std::move(def));
}

Tween NoValue(const char* call) {
    Log::Errorf("Tweens::{}: there is no value to tween", call);
    return {};
}

// The pointer loses its type here, so `kind` and the number of end values must match what it
// points to; nothing later can tell. Having readValue on means the start comes from the value
// itself when the tween starts, not when it is made.
TweenDef StraightDef(void* value, TweenValue kind, std::initializer_list<float> end, float duration,
                     Object* lifetimeTarget) {
    TweenDef def;
    def.value = value;
    def.valueKind = kind;
    def.readValue = true;
    std::copy(end.begin(), end.end(), def.end);
    def.duration = duration;
    def.target = lifetimeTarget;
    return def;
}

Tween Straight(const char* call, void* value, TweenValue kind, std::initializer_list<float> end, float duration,
               Object* lifetimeTarget) {
    if (!value) return NoValue(call);
    return MakeFree(call, StraightDef(value, kind, end, duration, lifetimeTarget));
}

}  // namespace

// No start value is passed in any of these calls. The property's reader supplies it when the tween
// starts, so a delayed Move sets off from where the object is by then.
Tween Move(GameObject* go, Vec3 e, float d) { return Make("Move", go, Def(kPosition, {e.x, e.y, e.z}, d)); }
Tween MoveX(GameObject* go, float e, float d) { return Make("MoveX", go, Def(kPositionX, {e}, d)); }
Tween MoveY(GameObject* go, float e, float d) { return Make("MoveY", go, Def(kPositionY, {e}, d)); }
Tween LocalMove(GameObject* go, Vec3 e, float d) {
    return Make("LocalMove", go, Def(kLocalPosition, {e.x, e.y, e.z}, d));
}
Tween LocalMoveX(GameObject* go, float e, float d) { return Make("LocalMoveX", go, Def(kLocalPositionX, {e}, d)); }
Tween LocalMoveY(GameObject* go, float e, float d) { return Make("LocalMoveY", go, Def(kLocalPositionY, {e}, d)); }
Tween AnchorPos(GameObject* go, Vec2 e, float d) {
    return Make("AnchorPos", go, Def(kAnchoredPosition, {e.x, e.y}, d));
}
Tween AnchorPosX(GameObject* go, float e, float d) { return Make("AnchorPosX", go, Def(kAnchoredPositionX, {e}, d)); }
Tween AnchorPosY(GameObject* go, float e, float d) { return Make("AnchorPosY", go, Def(kAnchoredPositionY, {e}, d)); }
Tween SizeDelta(GameObject* go, Vec2 e, float d) { return Make("SizeDelta", go, Def(kSizeDelta, {e.x, e.y}, d)); }
Tween Scale(GameObject* go, Vec3 e, float d) { return Make("Scale", go, Def(kScale, {e.x, e.y, e.z}, d)); }
// One end value for three axes, but each axis keeps its own start: from a scale of (1, 2, 1) to 3,
// x and z grow by 2 while y grows by 1.
Tween Scale(GameObject* go, float e, float d) { return Make("Scale", go, Def(kScale, {e, e, e}, d)); }

// The mode can be set after the tween is made because its first step comes only in a tween update,
// so it is in place before the start and end angles are used.
Tween Rotate(GameObject* go, Vec3 e, float d, RotateMode mode) {
    return Make("Rotate", go, Def(kRotation, {e.x, e.y, e.z}, d)).SetRotateMode(mode);
}
Tween LocalRotate(GameObject* go, Vec3 e, float d, RotateMode mode) {
    return Make("LocalRotate", go, Def(kLocalRotation, {e.x, e.y, e.z}, d)).SetRotateMode(mode);
}

Tween PunchPosition(GameObject* go, Vec3 punch, float d, int vibrato, float elasticity) {
    return Swing("PunchPosition", go, kLocalPosition, TweenMotion::Punch, punch, d, vibrato, elasticity);
}
// The punch is an offset from the starting scale, not a scale to reach: 0.05 on an object at scale
// 1 swings first towards 1.05.
Tween PunchScale(GameObject* go, Vec3 punch, float d, int vibrato, float elasticity) {
    return Swing("PunchScale", go, kScale, TweenMotion::Punch, punch, d, vibrato, elasticity);
}
Tween PunchRotation(GameObject* go, Vec3 punch, float d, int vibrato, float elasticity) {
    return Swing("PunchRotation", go, kLocalRotation, TweenMotion::Punch, punch, d, vibrato, elasticity);
}

// The public calls take the duration before the strength, while Swing wants the size first; both
// orders matter when adding a shake.
Tween ShakePosition(GameObject* go, float d, Vec3 strength, int vibrato, float randomness) {
    return Swing("ShakePosition", go, kLocalPosition, TweenMotion::Shake, strength, d, vibrato, randomness);
}
// The single strength also applies to z. Forwarding to the Vec3 form keeps one place that builds
// the def.
Tween ShakePosition(GameObject* go, float d, float strength, int vibrato, float randomness) {
    return ShakePosition(go, d, Vec3{strength, strength, strength}, vibrato, randomness);
}
Tween ShakeScale(GameObject* go, float d, Vec3 strength, int vibrato, float randomness) {
    return Swing("ShakeScale", go, kScale, TweenMotion::Shake, strength, d, vibrato, randomness);
}
Tween ShakeScale(GameObject* go, float d, float strength, int vibrato, float randomness) {
    return ShakeScale(go, d, Vec3{strength, strength, strength}, vibrato, randomness);
}
Tween ShakeRotation(GameObject* go, float d, Vec3 strength, int vibrato, float randomness) {
    return Swing("ShakeRotation", go, kLocalRotation, TweenMotion::Shake, strength, d, vibrato, randomness);
}
Tween ShakeRotation(GameObject* go, float d, float strength, int vibrato, float randomness) {
    return ShakeRotation(go, d, Vec3{strength, strength, strength}, vibrato, randomness);
}

Tween Jump(GameObject* go, Vec3 e, float power, int jumps, float d) {
    return Hop("Jump", go, kPosition, {e.x, e.y, e.z}, power, jumps, d);
}
Tween LocalJump(GameObject* go, Vec3 e, float power, int jumps, float d) {
    return Hop("LocalJump", go, kLocalPosition, {e.x, e.y, e.z}, power, jumps, d);
}
// An anchored position has just two floats, and its second is y, so the arcs work as they do for
// the 3D jumps.
Tween AnchorJump(GameObject* go, Vec2 e, float power, int jumps, float d) {
    return Hop("AnchorJump", go, kAnchoredPosition, {e.x, e.y}, power, jumps, d);
}

// The `from` field stays unset because the getter is read when the tween starts.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
         Object* lifetimeTarget) {
    TweenDef def;
    def.getter = std::move(getter);
    def.setter = std::move(setter);
    def.end[0] = end;
    def.duration = duration;
    def.target = lifetimeTarget;
    return MakeFree("To", std::move(def));
}

// There is no getter, so the manager starts from from[0].
Tween Float(float from, float to, float duration, std::function<void(float)> onValue, Object* lifetimeTarget) {
    TweenDef def;
    def.setter = std::move(onValue);
    def.from[0] = from;
    def.end[0] = to;
    def.duration = duration;
    def.target = lifetimeTarget;
    return MakeFree("Float", std::move(def));
}

// Only inlineSetter is filled and the std::function setter stays empty; the manager uses the
// inline one when it is set.
Tween To(std::function<float()> getter, const InlineFloatSetter& setter, float end, float duration,
         Object* lifetimeTarget) {
    TweenDef def;
    def.getter = std::move(getter);
    def.inlineSetter = setter;
    def.end[0] = end;
    def.duration = duration;
    def.target = lifetimeTarget;
    return MakeFree("To", std::move(def));
}

Tween Float(float from, float to, float duration, const InlineFloatSetter& onValue, Object* lifetimeTarget) {
    TweenDef def;
    def.inlineSetter = onValue;
    def.from[0] = from;
    def.end[0] = to;
    def.duration = duration;
    def.target = lifetimeTarget;
    return MakeFree("Float", std::move(def));
}

// These overloads are where the value kind is tied to the pointer's real type, before Straight
// reduces it to void*.
Tween To(float* value, float end, float duration, Object* lifetimeTarget) {
    return Straight("To", value, TweenValue::Float, {end}, duration, lifetimeTarget);
}
Tween To(Vec2* value, Vec2 end, float duration, Object* lifetimeTarget) {
    return Straight("To", value, TweenValue::Vec2, {end.x, end.y}, duration, lifetimeTarget);
}
Tween To(Vec3* value, Vec3 end, float duration, Object* lifetimeTarget) {
    return Straight("To", value, TweenValue::Vec3, {end.x, end.y, end.z}, duration, lifetimeTarget);
}

// StraightDef asks for the start to be read from *value, so that is switched off again; otherwise
// `from` would be ignored. Building the def before the null check is fine, as it stores the
// pointer without reading through it.
Tween Float(float from, float to, float duration, float* value, Object* lifetimeTarget) {
    TweenDef def = StraightDef(value, TweenValue::Float, {to}, duration, lifetimeTarget);
    def.from[0] = from;
    def.readValue = false;
    return value ? MakeFree("Float", std::move(def)) : NoValue("Float");
}

// The wait is the tween's duration rather than its delay, so with loops the action runs after each
// one: 3 loops of 2 seconds call it at about 2, 4 and 6 seconds. Real time is the default here, so
// 5 seconds stay 5 seconds when the game runs at half speed.
Tween DelayedCall(float seconds, std::function<void()> fn, Object* lifetimeTarget) {
    TweenDef def;
    def.motion = TweenMotion::Call;
    def.action = std::move(fn);
    def.duration = seconds;
    def.realTime = true;
    def.target = lifetimeTarget;
    return MakeFree("DelayedCall", std::move(def));
}

// Looks in the running world's manager only, and having no running world simply counts as nothing
// killed.
int Kill(const Object* target, bool complete) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->Kill(target, complete) : 0;
}

bool IsTweening(const Object* target) {
    TweenManager* manager = TweenManager::Current();
    return manager && manager->IsTweening(target);
}

}  // namespace Engine::Tweens
