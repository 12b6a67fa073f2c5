/*
 * Turns mould drops into filled slots and then creamed cakes, moving on by counting. Bus events
 * from the moulds and the piping bag come in; curEmptyCake says which slots can still take a
 * mould, and the shared cake record keeps the kind put in each. countFilled reaching the slot
 * count starts the cream stage, and countEndSession2 reaching it makes everything leave. The slot
 * list, curEmptyCake and the record share one index, so they must stay the same length and order.
 */
#include "game/modes/cooking/SessionCreateCake.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(SessionCreateCake)

void SessionCreateCake::Reflect(Engine::TypeBuilder<SessionCreateCake>& b) {
    b.Field("endPosCakeImgs", &SessionCreateCake::endPosCakeImgs)
        .Field("cakeMoldPb", &SessionCreateCake::cakeMoldPb)
        .Field("cakeMoldZone", &SessionCreateCake::cakeMoldZone)
        .Field("cakeZone", &SessionCreateCake::cakeZone)
        .Field("creamItem", &SessionCreateCake::creamItem)
        .Field("flourImg", &SessionCreateCake::flourImg)
        .Field("trayImg", &SessionCreateCake::trayImg);
}

// Gives null both for an index out of range and for an empty reference. A negative int cast to
// size_t becomes huge, so it ends up as null too.
Engine::Image* SessionCreateCake::Slot(size_t i) const {
    return i < endPosCakeImgs.size() ? endPosCakeImgs[i].Get() : nullptr;
}

// Accepts null, so calls can be nested: ChildImage(ChildImage(slot)) gives the slot's cream, or
// null if any link is missing.
Engine::Image* SessionCreateCake::ChildImage(Engine::Image* image) {
    Engine::GameObject* child = image ? image->GetGameObject()->Child(0) : nullptr;
    return child ? child->GetComponent<Engine::Image>() : nullptr;
}

void SessionCreateCake::Start() {
    dataSO = Cooking::LoadData("SessionCreateCake");
    forLifetime.Listen(EventManager::OnCakeMoldBeginDrag, this, &SessionCreateCake::GetBeginDragItem);
    forLifetime.Listen(EventManager::OnCakeMoldEndDrag, this, &SessionCreateCake::GetEndDragItem);
    forLifetime.Listen(EventManager::OnCompleteCream, this, &SessionCreateCake::GetCompleteCream);

    // A chain left in the middle may have kept the record of its cakes.
    std::vector<int>& cakes = Cooking::IdxCakeItems();
    cakes.clear();
    // A slot without an image still gets its entries here, which keeps index i meaning the same
    // slot in curEmptyCake and the record.
    for (size_t i = 0; i < endPosCakeImgs.size(); ++i) {
        curEmptyCake.push_back(true);
        if (Engine::Image* slot = Slot(i)) {
            slot->SetAlpha(0.5f);
            slot->GetGameObject()->SetActive(false);
        }
        cakes.push_back(0);
    }
    CreateMolds();

    if (auto* tutorial = Cooking::Tutorial()) {
        tutorial->noReactTime = 5;
        if (cakeMoldZone && cakeZone) tutorial->StartPointer(cakeMoldZone->Position(), cakeZone->Position(), true);
    }
}

// The position in moldSprites is the cake kind: it picks the cell, the other sprites and the id
// that FillSlot later writes to the record. Reordering one sprite list alone would therefore mix
// up the kinds.
void SessionCreateCake::CreateMolds() {
    Engine::GameObject* prototype = cakeMoldPb.Get();
    if (!dataSO || !prototype || !cakeMoldZone) {
        Engine::Log::Error("SessionCreateCake: no moulds to make (data, mould template or mould row missing)");
        return;
    }
    for (size_t i = 0; i < dataSO->moldSprites.size(); ++i) {
        Engine::GameObject* cell = cakeMoldZone->Child(i);
        if (!cell) {
            Engine::Log::Errorf("SessionCreateCake: the mould row has no cell {}", i);
            break;
        }
        Engine::GameObject* made = GetWorld().Instantiate(*prototype, cell);
        auto* mold = made->GetComponent<CakeMoldItem>();
        if (!mold) continue;
        int kind = static_cast<int>(i);
        made->SetLocalPosition({0, 0, 0});
        mold->AssignItem(kind, Cooking::SpriteAt(dataSO->cakeSprite, kind), dataSO->moldSprites[i],
                         Cooking::SpriteAt(dataSO->pieBakingSprites, kind),
                         Cooking::SpriteAt(dataSO->pieSprites, kind));
        molds.emplace_back(mold);
    }
}

// Filled slots are skipped, otherwise the preview would replace the cake already lying there. The
// half alpha comes from Start, so only the picture and visibility change here.
void SessionCreateCake::GetBeginDragItem(CakeMoldItem* mold) {
    if (!mold) return;
    for (size_t i = 0; i < curEmptyCake.size(); ++i) {
        Engine::Image* slot = Slot(i);
        if (!curEmptyCake[i] || !slot) continue;
        slot->SetSprite(mold->CakeSprite());
        slot->SetNativeSize();
        slot->GetGameObject()->SetActive(true);
    }
}

// Missing slots get a place at 1e9, far beyond kReach, so they are not chosen and the indices
// still match curEmptyCake. With empty slots 0.6 and 0.8 away, the first is returned and
// curDistance becomes 0.6; with none within 1, both the result and curDistance are -1.
int SessionCreateCake::FindSlot(Engine::Vec3 at) {
    std::vector<Engine::Vec3> places;
    for (size_t i = 0; i < endPosCakeImgs.size(); ++i)
        places.push_back(Slot(i) ? Slot(i)->GetGameObject()->Position() : Engine::Vec3{1e9f, 1e9f, 0});
    int found = Cooking::NearestOpenTarget(at, places, curEmptyCake, kReach);
    curDistance = found >= 0 ? Cooking::PlanarDistance(at, places[static_cast<size_t>(found)]) : -1;
    return found;
}

void SessionCreateCake::GetEndDragItem(CakeMoldItem* mold, int) {
    if (!mold) return;
    int found = FindSlot(mold->GetGameObject()->Position());
    // Hides the previews while the chosen slot still counts as empty, so its preview goes too;
    // FillSlot shows it again when the mould has finished.
    for (size_t i = 0; i < curEmptyCake.size(); ++i)
        if (curEmptyCake[i] && Slot(i)) Slot(i)->GetGameObject()->SetActive(false);
    if (found < 0) {
        mold->OnTurnBack(nullptr);
        return;
    }
    // The slot is taken now, not when the mould's animation ends, so a second mould dropped
    // meanwhile cannot land on it and a new drag does not preview over it.
    curEmptyCake[static_cast<size_t>(found)] = false;
    countEndSession1 += 1;
    Engine::Ref<SessionCreateCake> self = this;
    Engine::Ref<CakeMoldItem> held = mold;
    mold->OnSuccess(Slot(static_cast<size_t>(found))->GetGameObject()->Position().XY(), [self, held, found] {
        if (SessionCreateCake* session = self.Get()) session->FillSlot(found, held.Get());
    });
}

void SessionCreateCake::FillSlot(int slotIndex, CakeMoldItem* mold) {
    Engine::Image* slot = Slot(static_cast<size_t>(slotIndex));
    if (!slot || !mold) return;
    slot->SetSprite(mold->CakeSprite());
    slot->SetNativeSize();
    // Brings the slot from the preview's half alpha to full.
    Engine::Tweens::Fade(slot, 1, 0.5f);
    slot->GetGameObject()->SetActive(true);
    if (Engine::Image* top = ChildImage(slot)) {
        top->SetSprite(mold->PieSprite());
        top->SetNativeSize();
        // The top gets its picture now but is not faded in yet; StartCreamStage does that for the
        // whole list.
        pieCakes.emplace_back(top);
        if (Engine::Image* cream = ChildImage(top)) {
            cream->SetSprite(mold->PieBakedSprite());
            cream->SetNativeSize();
        }
    }
    std::vector<int>& cakes = Cooking::IdxCakeItems();
    if (slotIndex < static_cast<int>(cakes.size())) cakes[static_cast<size_t>(slotIndex)] = mold->id;
    // Count the fills that ran, not the drops: a drop's fill comes a second later, and the cream
    // stage must not start before the last cake top is there.
    countFilled += 1;
    if (countFilled == static_cast<int>(endPosCakeImgs.size())) StartCreamStage();
}

// With flour, the tops fade in as the flour starts to fade, and the bag comes once it is gone.
// Without flour both steps run at once, in the same order.
void SessionCreateCake::StartCreamStage() {
    Engine::Ref<SessionCreateCake> self = this;
    auto showTops = [self] {
        if (SessionCreateCake* session = self.Get())
            for (const auto& top : session->pieCakes)
                if (top) Engine::Tweens::Fade(top.Get(), 1, 1);
    };
    auto bringBag = [self] {
        SessionCreateCake* session = self.Get();
        // isEndSession1 lets the bag be brought in only once.
        if (!session || session->isEndSession1) return;
        session->isEndSession1 = true;
        CreamItem* bag = session->creamItem.Get();
        if (!bag) return;
        bag->MoveToScreen([self] {
            SessionCreateCake* s = self.Get();
            CreamItem* b = s ? s->creamItem.Get() : nullptr;
            if (!b) return;
            // The bag learns the cake positions only after it has arrived.
            for (size_t i = 0; i < s->endPosCakeImgs.size(); ++i)
                if (Engine::Image* slot = s->Slot(i)) b->AssignItem(slot->GetGameObject()->Position().XY());
            auto* tutorial = Cooking::Tutorial();
            if (tutorial && s->Slot(0))
                tutorial->StartPointer(b->GetGameObject()->Position() + Engine::Vec3{0, 3, 0},
                                       s->Slot(0)->GetGameObject()->Position(), true);
        });
    };
    if (Engine::Image* flour = flourImg.Get()) {
        Engine::Tweens::Fade(flour, 0, 1).OnStart(showTops).OnComplete(bringBag);
    } else {
        showTops();
        bringBag();
    }
}

void SessionCreateCake::GetCompleteCream(int idx) {
    Engine::Image* slot = Slot(static_cast<size_t>(idx));
    Engine::Image* cream = ChildImage(ChildImage(slot));
    Engine::Ref<SessionCreateCake> self = this;
    auto creamed = [self] {
        SessionCreateCake* session = self.Get();
        if (!session) return;
        session->countEndSession2 += 1;
        if (session->countEndSession2 == static_cast<int>(session->endPosCakeImgs.size())) session->Leave();
    };
    // A slot without a cream image counts as creamed at once; if it were left out, the count could
    // not reach the number of slots and Leave would not run.
    if (!cream) {
        creamed();
        return;
    }
    Engine::Tweens::Scale(cream->GetGameObject(), 1, 0.5f);
    Engine::Tweens::Fade(cream, 1, 0.5f).OnComplete(creamed);
}

// The mould row rises by a hundredth of its height, so a height of 250 moves it 2.5 units up.
// Without a bag or its start place outX is -20, and the tray then goes to -30. The tray's 2 s move
// raises the end because the bag needs only 1 s; without a tray the end is raised immediately.
void SessionCreateCake::Leave() {
    Cooking::StopTutorial();
    if (Engine::GameObject* row = cakeMoldZone.Get()) {
        float height = row->Size().y;
        Engine::Tweens::MoveY(row, row->Position().y + height / 100, 2);
    }
    CreamItem* bag = creamItem.Get();
    float outX = bag && bag->StartTrans() ? bag->StartTrans()->Position().x : -20;
    if (bag) Engine::Tweens::MoveX(bag->GetGameObject(), outX, 1);
    Engine::Ref<SessionCreateCake> self = this;
    auto end = [self] {
        SessionCreateCake* session = self.Get();
        if (!session || session->endRaised) return;
        session->endRaised = true;
        EventManager::OnEndSession.Invoke();
    };
    if (Engine::Image* tray = trayImg.Get()) Engine::Tweens::MoveX(tray->GetGameObject(), outX - 10, 2).OnComplete(end);
    else end();
}

// SessionFeed deals from this same record, so if this session is destroyed before that, there are
// no cakes to deal.
void SessionCreateCake::OnDestroy() {
    forLifetime.Clear();
    Cooking::IdxCakeItems().clear();
}
