/*
 * Runs each hint as a cycle of two waits. A quiet-spell routine ends by showing the pointer and
 * starting a touch routine, and the touch routine ends by hiding the pointer and calling
 * StartPointer again with the same arguments. The quiet-spell wait is kept in a handle so that a
 * new request can replace it. Stop breaks the cycle by ending the manager's routines together.
 */
#include "game/characters/TutorialManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/toolkit/LoadSource.h"

namespace Brix::Tutorial {

ENGINE_REGISTER_TYPE(TutorialManager)

namespace {
constexpr float kGlideSpeed = 2.7f;  // world units per second
}

Engine::Ref<TutorialManager> TutorialManager::instance;

// pointerTrans and imageTrans are assigned nowhere else in the class, so they arrive through these
// names. Either may be null, which is why the methods check them before use.
void TutorialManager::Reflect(Engine::TypeBuilder<TutorialManager>& b) {
    b.Field("pointerTrans", &TutorialManager::pointerTrans).Field("imageTrans", &TutorialManager::imageTrans);
    b.Field("vt", &TutorialManager::vt).Field("moveTime", &TutorialManager::moveTime);
    b.Field("sortingLayer", &TutorialManager::sortingLayer).Field("orderInLayer", &TutorialManager::orderInLayer);
    b.Field("noReactTime", &TutorialManager::noReactTime);
}

// While instance is empty, each call tries Setup again, so callers must be ready for null and a
// failed build is logged every time.
TutorialManager* TutorialManager::Instance() {
    if (!instance) Setup();
    return instance.Get();
}

TutorialManager* TutorialManager::Setup() {
    Engine::World* world = Engine::World::Current();
    Engine::GameObject* prototype = Common::LoadSource::LoadObject<Engine::GameObject>("Tutorial Canvas");
    if (!world || !prototype) {
        Engine::Log::Error("TutorialManager: the template \"Tutorial Canvas\" is missing");
        return nullptr;
    }
    Engine::GameObject* canvasObject = world->Instantiate(*prototype);
    world->DontDestroyOnLoad(canvasObject);
    auto* manager = canvasObject->GetComponent<TutorialManager>();
    if (!manager) {
        Engine::Log::Error("TutorialManager: \"Tutorial Canvas\" has no TutorialManager");
        return nullptr;
    }
    instance = manager;
    manager->AttachCamera();
    manager->ApplyCanvasOrder();
    // Keeps the hand out of sight until a quiet spell has passed and SetupPointer activates it.
    if (manager->pointerTrans) manager->pointerTrans->SetActive(false);
    return manager;
}

void TutorialManager::Awake() {
    // The callback holds a Ref instead of a bare this, so a scene load reported after the manager
    // is gone does nothing.
    Engine::Ref<TutorialManager> self(this);
    forLifetime.Add(GetWorld().ConnectSceneLoaded([self](Engine::Scene&) {
        if (self) self->AttachCamera();
    }));
}

void TutorialManager::Start() { AttachCamera(); }

void TutorialManager::OnDestroy() { forLifetime.Clear(); }

void TutorialManager::AttachCamera() {
    // Our root canvases are always seen by the main camera; giving the canvas the camera means
    // fitting it in front of that camera for the current screen.
    if (auto* canvas = GetComponent<Engine::Canvas>())
        canvas->FitToScreen(GetWorld().App().screenWidth, GetWorld().App().screenHeight);
}

// Called from Setup alone, so a later change to sortingLayer or orderInLayer does not reach the
// canvas by itself.
void TutorialManager::ApplyCanvasOrder() {
    if (auto* canvas = GetComponent<Engine::Canvas>()) {
        canvas->sortingLayer = sortingLayer;
        canvas->sortingOrder = orderInLayer;
    }
}

void TutorialManager::StartPointer(Engine::Vec3 pos, bool isRight) {
    WaitUserNoReact([this, pos, isRight] {
        SetupPointer(pos, isRight, true);
        if (pointerTrans) pointerTrans->SetPosition(pos);
        StartRoutine(WaitTouchRoutine([this, pos, isRight] {
            StopPointer();
            StartPointer(pos, isRight);
        }));
    });
}

void TutorialManager::StartPointer(Engine::GameObject* target, bool isRight) {
    Engine::Ref<Engine::GameObject> followed(target);
    WaitUserNoReact([this, followed, isRight] {
        // The position is read when the quiet spell ends, not when the hint was requested, so a
        // target that moved meanwhile is still met. Without a target the pointer starts at the
        // origin.
        SetupPointer(followed ? followed->Position() : Engine::Vec3{}, isRight, true);
        Engine::RoutineHandle follow = StartRoutine(FollowRoutine(followed));
        StartRoutine(WaitTouchRoutine([this, followed, isRight, follow] {
            // FollowRoutine has no exit of its own and each cycle starts another, so this cycle's
            // one must end here or the old ones would go on moving the pointer.
            StopRoutine(follow);
            StopPointer();
            StartPointer(followed.Get(), isRight);
        }));
    });
}

void TutorialManager::StartPointer(Engine::Vec3 startPos, Engine::Vec3 endPos, bool isRight) {
    WaitUserNoReact([this, startPos, endPos, isRight] {
        // The manager's own position is a placeholder, as MovePointer puts the pointer at startPos
        // straight away. The tap motion stays off so that only the glide moves the hand.
        SetupPointer(GetGameObject()->Position(), isRight, false);
        MovePointer(startPos, endPos);
        StartRoutine(WaitTouchRoutine([this, startPos, endPos, isRight] {
            StopPointer();
            StartPointer(startPos, endPos, isRight);
        }));
    });
}

void TutorialManager::Stop() { StartRoutine(StopAtEndOfFrameRoutine()); }

Engine::Routine TutorialManager::StopAtEndOfFrameRoutine() {
    co_await Engine::EndOfFrame();
    if (pointerTrans) pointerTrans->SetActive(false);
    KillPointerTweens();
    // Ends this routine too; it only returns from here.
    StopAllRoutines();
    // The wait this handle named has just been stopped, so the next WaitUserNoReact finds nothing
    // to replace.
    waitUserNoReactCorou = {};
}

void TutorialManager::WaitUserNoReact(std::function<void()> onNoReact) {
    if (waitUserNoReactCorou.Valid()) StopRoutine(waitUserNoReactCorou);
    waitUserNoReactCorou = StartRoutine(WaitNoReactRoutine(std::move(onNoReact)));
}

Engine::Routine TutorialManager::WaitNoReactRoutine(std::function<void()> onNoReact) {
    float timer = 0;
    while (true) {
        if (CheckUserClick()) {
            // The touch stays in its Began phase for the rest of this frame, and a wait started
            // right now could count it a second time.
            co_await Engine::EndOfFrame();
            // Starting afresh stops this routine; it only returns from here.
            WaitUserNoReact(onNoReact);
            co_return;
        }
        timer += GetWorld().GetTime().unscaledDeltaTime;
        // The time must exceed the limit, not just reach it: with noReactTime 2 and frames of 0.5
        // s, the fourth pass gives 2.0 and waits on, and the fifth gives 2.5 and fires. The limit
        // is read on every pass, so a change affects a running wait.
        if (timer > noReactTime) {
            // Emptied before the callback, because a WaitUserNoReact called from inside onNoReact
            // would otherwise stop the very routine that is running it.
            waitUserNoReactCorou = {};
            onNoReact();
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

// Fires once and ends; the callback itself starts the next cycle, so no second touch is handled
// here.
Engine::Routine TutorialManager::WaitTouchRoutine(std::function<void()> onTouch) {
    while (true) {
        if (CheckUserClick()) {
            onTouch();
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

Engine::Routine TutorialManager::FollowRoutine(Engine::Ref<Engine::GameObject> target) {
    while (true) {
        if (target && pointerTrans) pointerTrans->SetPosition(target->Position());
        co_await Engine::NextFrame();
    }
}

bool TutorialManager::CheckUserClick() const {
    const Engine::Input& input = GetWorld().System<Engine::Input>();
    // A finger that is merely held or dragged does not count, only one whose touch has just begun.
    for (int i = 0; i < input.TouchCount(); ++i)
        if (input.GetTouch(i).phase == Engine::TouchPhase::Began) return true;
    return false;
}

void TutorialManager::MovePointer(Engine::Vec3 startPos, Engine::Vec3 endPos) {
    if (!pointerTrans) return;
    pointerTrans->SetPosition(startPos);
    // Dividing by the speed keeps the pace equal for short and long drags: 5.4 units take 2
    // seconds.
    float duration = Engine::Vec3::Distance(startPos, endPos) / kGlideSpeed;
    Engine::Tweens::Move(pointerTrans.Get(), endPos, duration)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(false)
        .SetLoops(-1, Engine::LoopType::Restart);
}

void TutorialManager::SetupPointer(Engine::Vec3 position, bool isRight, bool isAnim) {
    if (!pointerTrans) return;
    pointerTrans->SetActive(true);
    pointerTrans->SetPosition(position);
    pointerTrans->SetLocalScale(isRight ? Engine::Vec3{1, 1, 1} : Engine::Vec3{-1, 1, 1});
    // The tap motion loops for ever, so an earlier one has to be killed before another starts on
    // the same hand, or before a drag hint that wants the hand still.
    if (imageTrans) Engine::Tweens::Kill(imageTrans.Get());
    if (isAnim) AnimPointerImage();
}

void TutorialManager::AnimPointerImage() {
    if (!imageTrans) return;
    // With the default vt of (100, -100) and moveTime 0.1, the hand reaches the tapped point at
    // 0.1 s and is back at the offset at 0.2 s.
    imageTrans->SetAnchoredPosition(vt);
    Engine::Tweens::AnchorPos(imageTrans.Get(), {0, 0}, moveTime)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

void TutorialManager::StopPointer() {
    KillPointerTweens();
    if (pointerTrans) pointerTrans->SetActive(false);
}

// The tap motion runs on the hand image and the glide on the pointer object. Both loop without
// end, so each target needs its own kill.
void TutorialManager::KillPointerTweens() {
    if (imageTrans) Engine::Tweens::Kill(imageTrans.Get());
    if (pointerTrans) Engine::Tweens::Kill(pointerTrans.Get());
}

}  // namespace Brix::Tutorial
