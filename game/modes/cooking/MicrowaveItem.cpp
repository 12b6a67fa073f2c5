/*
 * Drives one bake after another as a chain of callbacks: a tween or the tray finishes, and its
 * callback starts the next step. The chain pauses for the player until OnSubmitCaculator arrives,
 * and then for each batch until OnTurnTrayIntoMicrowave does. After a bake, countBaking decides
 * whether the tray comes back with its next batch or the oven leaves. Callbacks hold a Ref to the
 * oven and look it up again, because it may be gone by the time they run.
 */
#include "game/modes/cooking/MicrowaveItem.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(MicrowaveItem)

void MicrowaveItem::Reflect(Engine::TypeBuilder<MicrowaveItem>& b) {
    b.Field("doorImg", &MicrowaveItem::doorImg)
        .Field("trayItem", &MicrowaveItem::trayItem)
        .Field("startTrans", &MicrowaveItem::startTrans)
        .Field("screenTrans", &MicrowaveItem::screenTrans)
        .Field("caculatorPanel", &MicrowaveItem::caculatorPanel)
        .Field("caculatorItem", &MicrowaveItem::caculatorItem)
        .Field("loadingImg", &MicrowaveItem::loadingImg)
        .Field("redLightImg", &MicrowaveItem::redLightImg)
        .Field("timeBaking", &MicrowaveItem::timeBaking)
        .Field("totalBaking", &MicrowaveItem::totalBaking);
}

// The light's template scale has to be saved here, because Start shrinks the light to zero and
// OnBaking grows it back to scaleLight.
void MicrowaveItem::Awake() {
    if (Engine::Image* light = redLightImg.Get()) scaleLight = light->GetGameObject()->LocalScale();
    if (Engine::Image* frame = loadingImg.Get())
        if (Engine::GameObject* fill = frame->GetGameObject()->Child(0))
            fillLoadingImg = fill->GetComponent<Engine::Image>();
}

void MicrowaveItem::Start() {
    forLifetime.Listen(EventManager::OnSubmitCaculator, this, &MicrowaveItem::GetSubmitCaculator);
    forLifetime.Listen(EventManager::OnTurnTrayIntoMicrowave, this, &MicrowaveItem::GetCompleteTurnTrayInto);
    if (Engine::GameObject* start = startTrans.Get()) GetGameObject()->SetPosition(start->Position());
    if (Engine::Image* fill = fillLoadingImg.Get()) fill->SetFillAmount(0);
    cookingDataSO = Cooking::LoadData("MicrowaveItem");
    if (Engine::Image* light = redLightImg.Get()) light->GetGameObject()->SetLocalScale({0, 0, 0});
    if (TrayItem* tray = trayItem.Get(); tray && cookingDataSO)
        tray->AssignItem(cookingDataSO->pieSprites, cookingDataSO->pieBakingSprites);
}

// Without screenTrans the target is the oven's own x, so the tween moves nothing but still
// finishes after 1 s, and the door opens as usual.
void MicrowaveItem::OnMoveToScreen() {
    float x = screenTrans ? screenTrans->Position().x : GetGameObject()->Position().x;
    Engine::Ref<MicrowaveItem> self = this;
    Engine::Tweens::MoveX(GetGameObject(), x, 1).OnComplete([self] {
        if (MicrowaveItem* oven = self.Get())
            oven->OpenDoor([self] {
                if (MicrowaveItem* o = self.Get()) o->OpenCaculator();
            });
    });
}

void MicrowaveItem::OpenDoor(std::function<void()> onComplete) {
    if (Engine::Image* frame = loadingImg.Get()) Engine::Tweens::FillAmount(frame, 0, 1);
    Engine::Image* door = doorImg.Get();
    // With no door image the callback runs at once, so the sequence goes on instead of stalling
    // here; CloseDoor does the same.
    if (!door) {
        if (onComplete) onComplete();
        return;
    }
    Engine::Tweens::LocalRotate(door->GetGameObject(), {kDoorOpenDegrees, 0, 0}, 1).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
}

void MicrowaveItem::CloseDoor(std::function<void()> onComplete) {
    Engine::Image* door = doorImg.Get();
    if (!door) {
        if (onComplete) onComplete();
        return;
    }
    Engine::Tweens::LocalRotate(door->GetGameObject(), {0, 0, 0}, 0.75f).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
}

void MicrowaveItem::OpenCaculator() {
    if (Engine::Image* panel = caculatorPanel.Get()) {
        panel->GetGameObject()->SetAsLastSibling();
        panel->GetGameObject()->SetActive(true);
    }
}

// The dial leads only to the first batch; OnCheckEndSession brings later ones straight in.
void MicrowaveItem::GetSubmitCaculator() {
    if (Engine::Image* panel = caculatorPanel.Get()) panel->GetGameObject()->SetActive(false);
    BringTrayIn();
}

void MicrowaveItem::BringTrayIn() {
    TrayItem* tray = trayItem.Get();
    if (!tray) return;
    Engine::Ref<MicrowaveItem> self = this;
    tray->OnMoveToScreen([self] {
        MicrowaveItem* oven = self.Get();
        TrayItem* t = oven ? oven->trayItem.Get() : nullptr;
        if (!t) return;
        if (auto* tutorial = Cooking::Tutorial())
            tutorial->StartPointer(t->GetGameObject()->Position(), oven->GetGameObject()->Position(), true);
    });
}

// Baking waits for the door's callback, so the light and the bar do not start while the door is
// still turning.
void MicrowaveItem::GetCompleteTurnTrayInto() {
    Cooking::StopTutorial();
    Engine::Ref<MicrowaveItem> self = this;
    CloseDoor([self] {
        if (MicrowaveItem* oven = self.Get()) oven->OnBaking();
    });
}

// The tray, the bar and the light run side by side over timeBaking, but only the light's tween, or
// the delayed call used when there is no light, leads on to OnBakeDone.
void MicrowaveItem::OnBaking() {
    Cooking::PlaySfx(SfxOtherType::Lighting);
    if (TrayItem* tray = trayItem.Get()) tray->OnBaking(timeBaking);
    if (Engine::Image* fill = fillLoadingImg.Get()) Engine::Tweens::FillAmount(fill, 1, timeBaking);
    Engine::Image* light = redLightImg.Get();
    if (!light) {
        Engine::Ref<MicrowaveItem> self = this;
        Engine::Tweens::DelayedCall(
            timeBaking,
            [self] {
                if (MicrowaveItem* o = self.Get()) o->OnBakeDone();
            },
            this)
            .SetUpdate(false);
        return;
    }
    Engine::GameObject* lightObject = light->GetGameObject();
    // The light is laid out with its glow pieces as children; this index puts it just above the
    // oven's body and below the door, whatever the layer order of the rest.
    lightObject->SetSiblingIndex(std::max(0, static_cast<int>(lightObject->ChildCount()) - 2));
    // Restart loops begin again from the scale the tween started with, so zero here makes each
    // pulse grow from nothing.
    lightObject->SetLocalScale({0, 0, 0});
    Engine::Ref<MicrowaveItem> self = this;
    // Three loops of a third each add up to the whole bake: with timeBaking 2 a pulse lasts about
    // 0.67 s and OnBakeDone runs at 2 s.
    Engine::Tweens::Scale(lightObject, scaleLight, timeBaking / 3)
        .SetLoops(3, Engine::LoopType::Restart)
        .OnComplete([self] {
            if (MicrowaveItem* oven = self.Get()) oven->OnBakeDone();
        });
}

void MicrowaveItem::OnBakeDone() {
    if (Engine::Image* light = redLightImg.Get()) light->GetGameObject()->SetLocalScale({0, 0, 0});
    Engine::Ref<MicrowaveItem> self = this;
    OpenDoor([self] {
        MicrowaveItem* oven = self.Get();
        TrayItem* tray = oven ? oven->trayItem.Get() : nullptr;
        if (!tray) return;
        tray->OnMoveOutScreen([self] {
            MicrowaveItem* o = self.Get();
            if (!o) return;
            // Counted only once the tray is out, so OnCheckEndSession compares finished bakes.
            o->countBaking += 1;
            if (Engine::Image* fill = o->fillLoadingImg.Get()) Engine::Tweens::FillAmount(fill, 0, 1);
            o->OnCheckEndSession();
        });
    });
}

// With totalBaking 2, the first bake leaves countBaking at 1, and 1 < 2 brings the next batch;
// after the second, 2 < 2 fails and the oven leaves. The door is still open from OnBakeDone, so
// the tray can come in without another OpenDoor.
void MicrowaveItem::OnCheckEndSession() {
    if (countBaking < totalBaking) {
        // Switch batches before BringTrayIn sets the tray moving.
        if (TrayItem* tray = trayItem.Get()) tray->GetNextItem();
        BringTrayIn();
        return;
    }
    TrayItem* tray = trayItem.Get();
    float outX = tray && tray->OutTrans() ? tray->OutTrans()->Position().x : GetGameObject()->Position().x;
    Engine::Ref<MicrowaveItem> self = this;
    Engine::Tweens::MoveX(GetGameObject(), outX, 1).OnComplete([self] {
        MicrowaveItem* oven = self.Get();
        if (!oven || oven->endRaised) return;
        oven->endRaised = true;
        EventManager::OnEndSession.Invoke();
    });
}
