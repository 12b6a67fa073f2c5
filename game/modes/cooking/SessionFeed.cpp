/*
 * Deals the finished cakes to the guests in random order and checks each dragged dish against what
 * the guests want. Deal prepares dishes and wishes while the row is off its place, and
 * OnRowArrived then opens the guests for feeding. A dish reports its drag to GetDragCake, which
 * answers with OnVerifiedDistance on a match; the dish later reports OnCompleteFeed, and the last
 * of these ends the session. Guest i wants the kind in entry i of the cake record, so that record
 * must stay unchanged while feeding goes on.
 */
#include "game/modes/cooking/SessionFeed.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"
#include "game/toolkit/RandomNoRepeat.h"

ENGINE_REGISTER_TYPE(SessionFeed)

void SessionFeed::Reflect(Engine::TypeBuilder<SessionFeed>& b) {
    b.Field("characterAnimations", &SessionFeed::characterAnimations)
        .Field("itemSessions", &SessionFeed::itemSessions)
        .Field("layoutItem", &SessionFeed::layoutItem)
        .Field("startlayoutTrans", &SessionFeed::startlayoutTrans);
}

CharacterAnimation* SessionFeed::Guest(int i) const {
    return i >= 0 && i < static_cast<int>(characterAnimations.size())
               ? characterAnimations[static_cast<size_t>(i)].Get()
               : nullptr;
}

// A missing guest is placed at 1e9, out of reach of a dish, so lists built from this keep their
// indices.
Engine::Vec3 SessionFeed::GuestPlace(int i) const {
    CharacterAnimation* guest = Guest(i);
    return guest ? Cooking::RectCentre(guest->GetGameObject()) : Engine::Vec3{1e9f, 1e9f, 0};
}

// The row's laid-out place must be read before the row is moved to its start; Start slides it back
// to that x.
void SessionFeed::Awake() {
    if (Engine::GameObject* row = layoutItem.Get()) {
        endLayoutPos = row->Position().XY();
        if (Engine::GameObject* start = startlayoutTrans.Get()) row->SetPosition(start->Position());
    }
}

void SessionFeed::Start() {
    forLifetime.Listen(EventManager::OnCompleteFeed, this, &SessionFeed::GetCompleteFeed);
    forLifetime.Listen(EventManager::OnDragItem, this, &SessionFeed::GetDragCake);
    forLifetime.Listen(EventManager::OnFeedWrong, this, &SessionFeed::GetFeedWrong);
    dataSO = Cooking::LoadData("SessionFeed");
    Deal();
    Engine::GameObject* row = layoutItem.Get();
    if (!row) {
        OnRowArrived();
        return;
    }
    Engine::Ref<SessionFeed> self = this;
    Engine::Tweens::MoveX(row, endLayoutPos.x, 1).OnComplete([self] {
        if (SessionFeed* session = self.Get()) session->OnRowArrived();
    });
}

void SessionFeed::Deal() {
    const std::vector<int>& cakes = Cooking::IdxCakeItems();
    // The shortest list sets the number of guests: 3 guests, 4 dishes and 3 cakes give 3, and the
    // fourth dish is hidden below.
    guestCount = static_cast<int>(std::min({characterAnimations.size(), itemSessions.size(), cakes.size()}));
    if (!dataSO || guestCount == 0) {
        Engine::Log::Error("SessionFeed: nobody to feed (no data or no cakes)");
        guestCount = 0;
        return;
    }
    std::vector<int> guests(static_cast<size_t>(guestCount));
    std::iota(guests.begin(), guests.end(), 0);
    // The deal needs each guest to be drawn once; a repeat would leave another guest's cake
    // without a dish.
    Brix::Common::RandomNoRepeat<int> picker(guests);
    for (int k = 0; k < guestCount; ++k) {
        int g = picker.Random();
        // Dish k carries the kind guest g wants. With cakes {2, 0, 1}, if dish 0 draws guest 1, it
        // carries kind 0 and that guest's bubble shows kind 0.
        int kind = cakes[static_cast<size_t>(g)];
        if (CharacterAnimation* guest = Guest(g))
            if (Engine::Image* bubble = guest->BubbleImg())
                if (Engine::GameObject* wish = bubble->GetGameObject()->Child(0))
                    if (auto* picture = wish->GetComponent<Engine::Image>()) {
                        picture->SetSprite(Cooking::SpriteAt(dataSO->pieBakingSprites, kind));
                        picture->SetNativeSize();
                    }
        idxCharacters.push_back(g);
        if (ItemSession4* dish = itemSessions[static_cast<size_t>(k)].Get())
            dish->AssignItem(k, kind, Cooking::SpriteAt(dataSO->traySprites, kind),
                             Cooking::SpriteAt(dataSO->pieBakingSprites, kind));
        endItemPoss.push_back(GuestPlace(g).XY());
        // Uses k, not g: over the loop this reaches the same guests, but their bubbles are started
        // in index order.
        if (CharacterAnimation* guest = Guest(k)) guest->TurnOnBubble(kBubbleDelay);
    }
    for (size_t k = static_cast<size_t>(guestCount); k < itemSessions.size(); ++k)
        if (itemSessions[k]) itemSessions[k]->GetGameObject()->SetActive(false);
}

// The dishes take their rest places from the row, so this must wait until the row has stopped.
// curEmptyIdx is empty until now, which makes GetDragCake treat the guests as not hungry during
// the slide.
void SessionFeed::OnRowArrived() {
    for (int k = 0; k < guestCount; ++k) {
        if (ItemSession4* dish = itemSessions[static_cast<size_t>(k)].Get())
            dish->AssignItem(endItemPoss[static_cast<size_t>(k)]);
        curEmptyIdx.push_back(true);
    }
    HintMiddleGuest();
}

void SessionFeed::HintMiddleGuest() {
    auto* tutorial = Cooking::Tutorial();
    if (!tutorial || !layoutItem || guestCount == 0) return;
    // Integer division picks the middle: 3 guests give index 1, and so do 2.
    tutorial->StartPointer(layoutItem->Position(), GuestPlace(guestCount / 2), true);
}

// endIdx is the kind the dish carries. Only guests who are still hungry and want that kind are
// open, so a dish held over the wrong guest gets no answer. If two guests want the same kind, the
// nearer one within kReach gets it, whichever of them the dish was dealt to.
void SessionFeed::GetDragCake(int idx, int endIdx) {
    if (idx < 0 || idx >= guestCount) return;
    ItemSession4* dish = itemSessions[static_cast<size_t>(idx)].Get();
    // A dish already given to a guest must not feed a second one.
    if (!dish || dish->Served()) return;
    const std::vector<int>& cakes = Cooking::IdxCakeItems();
    std::vector<Engine::Vec3> places;
    std::vector<bool> open;
    for (int i = 0; i < guestCount; ++i) {
        places.push_back(GuestPlace(i));
        bool hungry = i < static_cast<int>(curEmptyIdx.size()) && curEmptyIdx[static_cast<size_t>(i)];
        open.push_back(hungry && i < static_cast<int>(cakes.size()) && cakes[static_cast<size_t>(i)] == endIdx);
    }
    Engine::Vec3 at = dish->GetGameObject()->Position();
    int guest = Cooking::NearestOpenTarget(at, places, open, kReach);
    if (guest < 0) return;
    distance = Cooking::PlanarDistance(at, places[static_cast<size_t>(guest)]);
    // Closed before the event goes out, so no other dish can be matched to this guest while the
    // first is still shrinking.
    curEmptyIdx[static_cast<size_t>(guest)] = false;
    EventManager::OnVerifiedDistance.Invoke(idx, guest, places[static_cast<size_t>(guest)].XY());
}

// Looks at all guests, fed or not and at any distance, so the nearest one shakes off the wrong
// dish. The first guest found overwrites curDistance, so a value left from an earlier call has no
// effect; on a tie the earlier guest stays.
void SessionFeed::GetFeedWrong(Engine::Vec2 endPos) {
    int nearest = -1;
    for (int i = 0; i < static_cast<int>(characterAnimations.size()); ++i) {
        if (!Guest(i)) continue;
        float d = Engine::Vec2::Distance(endPos, GuestPlace(i).XY());
        if (nearest < 0 || d < curDistance) {
            nearest = i;
            curDistance = d;
        }
    }
    if (nearest < 0) return;
    curIdx = nearest;
    Guest(nearest)->PlayDisagree();
    HintMiddleGuest();
}

void SessionFeed::GetCompleteFeed(int idxCharacter) {
    countEndSession += 1;
    if (CharacterAnimation* guest = Guest(idxCharacter)) {
        guest->TurnOffBubble();
        if (Engine::Image* bubble = guest->BubbleImg()) bubble->GetGameObject()->SetActive(false);
        guest->PlayEat();
    }
    // Counts finished meals rather than matches, so the session ends only after the last dish has
    // reported its meal.
    if (countEndSession != guestCount || endRaised) return;
    endRaised = true;
    Cooking::StopTutorial();
    EventManager::OnEndSession.Invoke();
}

void SessionFeed::OnDestroy() {
    // Stop listening first, so no bus event reaches the session while its dishes are being
    // removed.
    forLifetime.Clear();
    // A dish held on the GUI canvas when the mode goes would otherwise stay on the home screen.
    for (const auto& dish : itemSessions)
        if (ItemSession4* d = dish.Get(); d && !d->GetGameObject()->IsChildOf(GetGameObject()))
            GetWorld().Destroy(d->GetGameObject());
}
