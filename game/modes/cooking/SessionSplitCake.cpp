/*
 * Hands each baked cake a plate and a kind, matches dragged cakes to free plates, counts landings
 * and then clears the table. Start deals once and listens on the bus. A drag report goes through
 * GetDragCake, which reserves a plate in curEmptyIdx and announces it with OnVerifiedDistance; a
 * landing comes back as OnTurnPieIntoTray to GetComplete. The last landing leads to Leave, which
 * raises OnEndSession. The handlers work within cakeCount, so Deal has to run before they can
 * match anything.
 */
#include "game/modes/cooking/SessionSplitCake.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"
#include "game/toolkit/RandomNoRepeat.h"

ENGINE_REGISTER_TYPE(SessionSplitCake)

void SessionSplitCake::Reflect(Engine::TypeBuilder<SessionSplitCake>& b) {
    b.Field("listTrayEndPos", &SessionSplitCake::listTrayEndPos)
        .Field("items", &SessionSplitCake::items)
        .Field("mainTrayImg", &SessionSplitCake::mainTrayImg)
        .Field("subOutTrans", &SessionSplitCake::subOutTrans)
        .Field("mainOutTrans", &SessionSplitCake::mainOutTrans);
}

// Null for an index past the end or an empty entry. A negative int cast to size_t becomes huge and
// gives null too, so GetComplete can pass idxTray unchecked.
Engine::GameObject* SessionSplitCake::Plate(size_t i) const {
    return i < listTrayEndPos.size() && listTrayEndPos[i] ? listTrayEndPos[i]->GetGameObject() : nullptr;
}

void SessionSplitCake::Awake() {
    // The scale must be read before the loop zeroes the plates; Start grows every plate to this
    // one value, taken from plate 0.
    if (Engine::GameObject* first = Plate(0)) startScale = first->LocalScale();
    for (size_t i = 0; i < listTrayEndPos.size(); ++i)
        if (Engine::GameObject* plate = Plate(i)) plate->SetLocalScale({0, 0, 0});
}

void SessionSplitCake::Start() {
    whileShown.Listen(EventManager::OnTurnPieIntoTray, this, &SessionSplitCake::GetComplete);
    whileShown.Listen(EventManager::OnDragItem, this, &SessionSplitCake::GetDragCake);
    dataSO = Cooking::LoadData("SessionSplitCake");
    Deal();
    for (size_t i = 0; i < listTrayEndPos.size(); ++i) {
        if (Engine::GameObject* plate = Plate(i))
            Engine::Tweens::Scale(plate, startScale, 1).SetEase(Engine::Ease::Linear);
        curEmptyIdx.push_back(true);
    }
    if (auto* tutorial = Cooking::Tutorial()) {
        tutorial->noReactTime = 3;
        if (mainTrayImg && Plate(0))
            tutorial->StartPointer(mainTrayImg->GetGameObject()->Position(), Plate(0)->Position(), true);
    }
}

void SessionSplitCake::Deal() {
    const std::vector<int>& cakes = Cooking::IdxCakeItems();
    // The shortest list decides: 4 cakes, 5 plates and 3 tray slots deal 3, so indexes 0 to 2 are
    // valid in all three lists.
    cakeCount = static_cast<int>(std::min({items.size(), listTrayEndPos.size(), cakes.size()}));
    if (!dataSO || cakeCount == 0) {
        Engine::Log::Error("SessionSplitCake: nothing to split (no data or no cakes)");
        cakeCount = 0;
        return;
    }
    std::vector<int> plates(static_cast<size_t>(cakeCount));
    std::iota(plates.begin(), plates.end(), 0);
    Brix::Common::RandomNoRepeat<int> picker(plates);
    for (int k = 0; k < cakeCount; ++k) {
        // p picks plate and kind together, k only the cake: if cake 0 draws p = 2, it is given
        // plate 2's position and both show the sprite of kind cakes[2].
        int p = picker.Random();
        int kind = cakes[static_cast<size_t>(p)];
        BakedCakeItem* cake = items[static_cast<size_t>(k)].Get();
        Engine::Image* plate = listTrayEndPos[static_cast<size_t>(p)].Get();
        if (!cake || !plate) continue;
        cake->AssignItem(k, plate->GetGameObject()->Position().XY(), Cooking::SpriteAt(dataSO->pieBakingSprites, kind));
        plate->SetSprite(Cooking::SpriteAt(dataSO->traySprites, kind));
        plate->SetNativeSize();
        cake->idxTray = kind;
    }
    // Cakes beyond the tray's slots have nothing to show.
    for (size_t k = static_cast<size_t>(cakeCount); k < items.size(); ++k)
        if (items[k]) items[k]->GetGameObject()->SetActive(false);
}

void SessionSplitCake::GetDragCake(int idx, int) {
    if (idx < 0 || idx >= cakeCount) return;
    BakedCakeItem* cake = items[static_cast<size_t>(idx)].Get();
    // A cake already given a plate must not take a second one.
    if (!cake || cake->Placed()) return;
    std::vector<Engine::Vec3> places;
    for (int i = 0; i < cakeCount; ++i) {
        Engine::GameObject* plate = Plate(static_cast<size_t>(i));
        // A missing plate gets a place far out of reach instead of being skipped, so that indexes
        // in places still match curEmptyIdx.
        places.push_back(plate ? plate->Position() : Engine::Vec3{1e9f, 1e9f, 0});
    }
    int plate = Cooking::NearestOpenTarget(cake->GetGameObject()->Position(), places, curEmptyIdx, kReach);
    if (plate < 0) return;
    distance = Cooking::PlanarDistance(cake->GetGameObject()->Position(), places[static_cast<size_t>(plate)]);
    // The plate is closed before the event goes out, so a second cake dragged near it cannot claim
    // it while the first is still on its way.
    curEmptyIdx[static_cast<size_t>(plate)] = false;
    EventManager::OnVerifiedDistance.Invoke(idx, plate, places[static_cast<size_t>(plate)].XY());
}

void SessionSplitCake::GetComplete(BakedCakeItem* bakedCake, int idxTray) {
    if (!bakedCake) return;
    countEndSession += 1;
    if (Engine::GameObject* plate = Plate(static_cast<size_t>(idxTray))) bakedCake->GetGameObject()->SetParent(plate);
    if (countEndSession != cakeCount) return;
    Engine::Ref<SessionSplitCake> self = this;
    Engine::Tweens::DelayedCall(
        0.5f,
        [self] {
            if (SessionSplitCake* session = self.Get()) session->Leave();
        },
        this);
}

void SessionSplitCake::Leave() {
    for (size_t i = 0; i < listTrayEndPos.size() && i < subOutTrans.size(); ++i)
        if (Engine::GameObject* plate = Plate(i); plate && subOutTrans[i])
            Engine::Tweens::Move(plate, subOutTrans[i]->Position(), 1);
    Engine::Ref<SessionSplitCake> self = this;
    // The end hangs on the big tray's move, at 1.1 s the longest, so the plates' 1 s moves are
    // over by then. Without a tray or a target it runs at once.
    auto end = [self] {
        SessionSplitCake* session = self.Get();
        if (!session || session->endRaised) return;
        session->endRaised = true;
        EventManager::OnEndSession.Invoke();
    };
    Engine::Image* tray = mainTrayImg.Get();
    if (tray && mainOutTrans)
        Engine::Tweens::Move(tray->GetGameObject(), mainOutTrans->Position(), 1.1f).OnComplete(end);
    else end();
}

void SessionSplitCake::OnDisable() { whileShown.Clear(); }
