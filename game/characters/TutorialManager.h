#pragma once
// The one hand pointer of the game, on its own canvas above everything else ("Tutorial Canvas").
// A game asks for a hint: tap a point, tap an object (the pointer follows it), or drag from one
// point to another (the pointer glides along the way again and again). The pointer waits for a
// quiet spell of noReactTime seconds of real time without a new touch, hides at the next touch
// and comes back after the next quiet spell at the same target, until the game stops it or asks
// for another hint.
//
// A new StartPointer replaces the pending quiet-spell wait. The touch wait of a pointer already
// shown is not replaced: the next touch restarts the cycle of that earlier hint, whose wait in
// turn replaces the new one's. noReactTime and moveTime are shared settings: a change stays in
// force for every later hint until a game changes them again.
//
// Positions are world positions. The waits are routines of the manager; the tap motion runs on
// real time and the glide of the drag hint on scaled time. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"

namespace Brix::Tutorial {

class TutorialManager : public Engine::Component {
public:
    // The manager; the first call builds it (Setup). It lives for the rest of the run.
    static TutorialManager* Instance();
    // Builds the manager from the template "Tutorial Canvas", on an object that survives scene
    // loads; null (with a log line) when the template or its manager is missing.
    static TutorialManager* Setup();
    // The manager if it has been built, else null (never builds it: for code that is going away).
    static TutorialManager* Existing() { return instance.Get(); }

    // Tap hint at a fixed point.
    void StartPointer(Engine::Vec3 pos, bool isRight);
    // Tap hint that follows `target` (a scene object; the hint does not check that it lives on,
    // a pointer following a destroyed object stays where it was).
    void StartPointer(Engine::GameObject* target, bool isRight);
    // Drag hint from startPos to endPos.
    void StartPointer(Engine::Vec3 startPos, Engine::Vec3 endPos, bool isRight);
    // At the end of this frame: ends every hint and wait and hides the pointer. A hint asked for
    // later in the same frame is lost with them.
    void Stop();

    // (Re)starts the quiet-spell wait: onNoReact runs once noReactTime seconds of real time have
    // passed without a new touch; each new touch starts the wait afresh at the end of its frame.
    void WaitUserNoReact(std::function<void()> onNoReact);
    // The glide of the drag hint: from startPos to endPos at 2.7 units a second, linear, on
    // scaled time, jumping back to startPos after each pass, for ever.
    void MovePointer(Engine::Vec3 startPos, Engine::Vec3 endPos);
    // Shows the pointer at `position`, mirrored unless isRight; with isAnim the tap motion runs.
    void SetupPointer(Engine::Vec3 position, bool isRight, bool isAnim);
    // The tap motion: the hand from the offset vt to the tapped point and back, moveTime seconds
    // each way (real time), for ever.
    void AnimPointerImage();
    // Stops the pointer's and the hand's tweens and hides the pointer.
    void StopPointer();
    // True when there is a touch and some touch began this frame.
    bool CheckUserClick() const;
    // Gives the canvas the main camera (again after every scene load).
    void AttachCamera();

    Engine::GameObject* PointerTrans() const { return pointerTrans.Get(); }
    Engine::GameObject* ImageTrans() const { return imageTrans.Get(); }

    // Length of each half of the tap motion, seconds of real time.
    float moveTime = 0.1f;
    // Length of the quiet spell, seconds of real time.
    float noReactTime = 2;

    static void Reflect(Engine::TypeBuilder<TutorialManager>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine WaitNoReactRoutine(std::function<void()> onNoReact);
    Engine::Routine WaitTouchRoutine(std::function<void()> onTouch);
    Engine::Routine FollowRoutine(Engine::Ref<Engine::GameObject> target);
    Engine::Routine StopAtEndOfFrameRoutine();
    void KillPointerTweens();
    void ApplyCanvasOrder();

    static Engine::Ref<TutorialManager> instance;

    Engine::Ref<Engine::GameObject> pointerTrans;
    Engine::Ref<Engine::GameObject> imageTrans;
    Engine::Vec2 vt{100, -100};
    // The canvas's sorting layer and order (our canvases number their layers).
    int sortingLayer = 0;
    int orderInLayer = 0;
    Engine::RoutineHandle waitUserNoReactCorou;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Tutorial
