#pragma once
// The game's event bus: one static notification per kind of event. Parts of the game add a
// handler when they start or are enabled and remove the same handler when they are destroyed or
// disabled; the fields are static, so they outlive scene loads and every subscriber must remove
// itself before it goes. Raisers call Invoke; listeners compare the ids or objects passed in the
// arguments to find the events meant for them. Scene objects are passed as pointers that are
// valid for the duration of the call; points are world units. Main thread only.
//
// In a scene the bus may appear as an empty EventManager component.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/shell/MulticastEvent.h"
#include "game/shell/PanelType.h"

class ItemDrag;
class ItemScroll;
class BakedCakeItem;
class CakeMoldItem;
class Enemy;
class SpecialEnemy;
class BossEnemy;

class EventManager : public Engine::Component {
public:
    // A mode's back button, with the mode's root object: the GUI manager closes that mode.
    static inline MulticastEvent<Engine::GameObject*> OnBackPanel;
    // A mode was won: (mode root, isDestroy - always true, finished item or null).
    static inline MulticastEvent<Engine::GameObject*, bool, Engine::GameObject*> OnEndgame;
    // A mode table on the home screen was tapped: its id.
    static inline MulticastEvent<int> OnClickModeItem;
    // The ad prompt was confirmed for item id idx (-1: the home gift).
    static inline MulticastEvent<int> OnWatchAds;
    // A panel was tapped (the lose panel).
    static inline MulticastEvent<PanelType> OnClickPanel;
    // The next-step sign was pressed.
    static inline MulticastEvent<> OnNextSession;
    // A decoration strip item was chosen: its id.
    static inline MulticastEvent<int> OnChangeItem;
    // A decoration strip item was dropped: (its object, distance from drop point to target).
    static inline MulticastEvent<Engine::GameObject*, float> OnDragSuccessItem;
    // Another strip item was chosen: its id.
    static inline MulticastEvent<int> OnChooseOtherItem;
    // A puzzle piece was dropped: (id, piece, distance to its destination).
    static inline MulticastEvent<int, ItemScroll*, float> OnEndDragPuzzleItem;
    // A puzzle piece began to be dragged: (id, piece).
    static inline MulticastEvent<int, ItemScroll*> OnBeginDragScrollItem;
    // A dragged item was dropped: (id, item, distance to its end point).
    static inline MulticastEvent<int, ItemDrag*, float> OnEndDragItem;
    // An enemy was tapped: the one of its kind is set, the other two are null.
    static inline MulticastEvent<Enemy*, SpecialEnemy*, BossEnemy*> OnEnemyClick;
    // The player's snowball landed on the enemy named as in OnEnemyClick.
    static inline MulticastEvent<Enemy*, SpecialEnemy*, BossEnemy*> OnPlayerCompleteThrow;
    // An enemy's snowball reached the player.
    static inline MulticastEvent<> OnThrowToPlayer;
    // The special enemy was knocked out.
    static inline MulticastEvent<> OnKillSpecial;
    // A cooking session is finished.
    static inline MulticastEvent<> OnEndSession;
    // The right heat was entered on the microwave's calculator.
    static inline MulticastEvent<> OnSubmitCaculator;
    // A tray has been put into the microwave.
    static inline MulticastEvent<> OnTurnTrayIntoMicrowave;
    // A cake mould began to be dragged.
    static inline MulticastEvent<CakeMoldItem*> OnCakeMoldBeginDrag;
    // A cake mould was dropped: (mould, id).
    static inline MulticastEvent<CakeMoldItem*, int> OnCakeMoldEndDrag;
    // Cream has reached its cake: its index.
    static inline MulticastEvent<int> OnCompleteCream;
    // A cake is being dragged: (id, tray or guest index).
    static inline MulticastEvent<int, int> OnDragItem;
    // A free target is within reach of the dragged item id: (id, target index, end point).
    static inline MulticastEvent<int, int, Engine::Vec2> OnVerifiedDistance;
    // A cake landed on its tray: (cake, tray index).
    static inline MulticastEvent<BakedCakeItem*, int> OnTurnPieIntoTray;
    // A guest has been served: the guest's index.
    static inline MulticastEvent<int> OnCompleteFeed;
    // A cake was dropped without a match, at this point.
    static inline MulticastEvent<Engine::Vec2> OnFeedWrong;
    // Half of a game is done.
    static inline MulticastEvent<> OnCompletedHalfGame;
    // A panel finished its opening animation.
    static inline MulticastEvent<> OnShowPanel;
    // An opened gift was closed: whether it was opened at home.
    static inline MulticastEvent<bool> OnCompleteOpenGift;
};
