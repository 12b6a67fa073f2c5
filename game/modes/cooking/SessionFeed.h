#pragma once
// The last session of the cooking chain: guests stand in the room and, 2 s in, each shows in
// its bubble the cake it wants (guest g wants the cake of tray slot g); a row of dishes slides
// in below. A dragged dish that comes within 2 world units of unfed guests who want its cake is
// taken at once by the nearest of them (the earlier on a tie); the guest eats. A dish released
// anywhere else makes the nearest guest shake its head, and goes back. When every guest has
// eaten, the session raises OnEndSession once. Guests, dishes and tray slots agree in number.
//
// A guest's place is the centre of its figure. Dishes dragged on the GUI canvas come back under
// the session; when the session goes, it takes any dish still held elsewhere with it.
//
// Set in the template: characterAnimations (the guests), itemSessions (the dishes), layoutItem
// (the row), startlayoutTrans.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "game/characters/CharacterAnimation.h"
#include "game/modes/cooking/ItemSession4.h"
#include "game/shell/CookingDataSO.h"

class SessionFeed : public Engine::Component {
public:
    static constexpr float kReach = 2;
    static constexpr float kBubbleDelay = 2;

    std::vector<Engine::Ref<CharacterAnimation>> characterAnimations;
    std::vector<Engine::Ref<ItemSession4>> itemSessions;
    Engine::Ref<Engine::GameObject> layoutItem;
    Engine::Ref<Engine::GameObject> startlayoutTrans;
    std::shared_ptr<CookingDataSO> dataSO;
    // Guests fed.
    int countEndSession = 0;
    Engine::Vec2 endLayoutPos;
    float distance = 0;
    float curDistance = 0;
    // The guest nearest to the last refused release.
    int curIdx = 0;
    // Per guest: not yet fed.
    std::vector<bool> curEmptyIdx;
    // Per dish: the place of the guest it was dealt to.
    std::vector<Engine::Vec2> endItemPoss;
    // Per dish: the index of that guest.
    std::vector<int> idxCharacters;

    // Bus handlers.
    void GetCompleteFeed(int idxCharacter);
    void GetDragCake(int idx, int endIdx);
    void GetFeedWrong(Engine::Vec2 endPos);

    // The place of guest i (world): the centre of its figure.
    Engine::Vec3 GuestPlace(int i) const;
    int GuestCount() const { return guestCount; }
    bool EndRaised() const { return endRaised; }

    static void Reflect(Engine::TypeBuilder<SessionFeed>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Deal();
    void OnRowArrived();
    void HintMiddleGuest();
    CharacterAnimation* Guest(int i) const;

    int guestCount = 0;
    bool endRaised = false;
    Engine::Subscriptions forLifetime;
};
