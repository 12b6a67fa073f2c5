#pragma once
// The hub of the game: a winter room wider than the screen that slides sideways, one table per
// mini-game, strolling characters, the waving teacher, and buttons for the next/previous part of
// the room, back to the intro, settings and the gift offer.
//
// When first started it creates the tables (from modeItemPb, one per table picture, inside their
// slots) and the strolling characters (one per slot of listPos, templates drawn without repeats),
// makes the gift button beckon (from 5 s on, without end) and shows the room in an opening tour:
// it slides to startTrans in 3 s and back to endTrans in 2 s, and only then can the room be
// dragged. During the tour a tap on a table starts nothing (the room is moving under the finger);
// a touch on the room ends the tour, easing the room back to its resting place (endTrans) in
// kSettleSeconds, and an arrow ends it where it is. Each time the panel is shown the teacher
// waves and the panel listens to OnWatchAds (the gift prompt's answer), until it is hidden. A tap
// on the teacher makes her laugh or wave, in turn.
//
// The arrows slide the room by one table's spacing (the distance between the first two table
// slots) with a short ease (kSlideSeconds) and a click; taps during a slide add up, and the
// limits and the arrows' hiding are those of CheckLimit.
//
// A tap on a table (OnClickModeItem) hides the banner, plays the loading panel and, when its bar
// is full, switches to an in-game music piece, creates the mode from its template on the GUI
// manager's canvas, reports its start to analytics and hides the home panel. Only the first tap
// of a visit counts: the panel is shown again (GUIManager::OpenPanel(Home)) when the mode ends.
//
// Table-to-mode rule: table 0 starts modePbs[0] or modePbs[1] with equal chance; table i > 0
// starts modePbs[i + 1]. modePbs therefore has one entry more than tableSprites.
//
// Set in the scene: modePbs, tableSprites, iconSprites, listTablePos (one slot per table),
// modeItemPb, characters (templates of the strolling characters), listPos (one slot per
// strolling character; the slot's children are that character's waypoints), guestScale (the
// strolling characters' scale), teacherCharacter, backMoveTrans (the sliding room), startTrans
// and endTrans (the limits of the room's world x; start is the smaller), nextBtn, prevBtn,
// backBtn, settingBtn, giftBtn, katBtn, giftSprite. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class Button;
}
class CharacterAnimation;
class ModeItem;
class Guest;

class HomePanel : public Engine::Component,
                  public Engine::IPointerDownHandler,
                  public Engine::IBeginDragHandler,
                  public Engine::IDragHandler,
                  public Engine::IEndDragHandler {
public:
    // The arrows' slide and the ease back to the resting place when a touch ends the tour, seconds.
    static constexpr float kSlideSeconds = 0.35f;
    static constexpr float kSettleSeconds = 0.6f;

    std::vector<Engine::TemplateRef> modePbs;
    std::vector<std::shared_ptr<Engine::Sprite>> tableSprites;
    std::vector<std::shared_ptr<Engine::Sprite>> iconSprites;
    std::vector<Engine::Ref<Engine::GameObject>> listTablePos;
    Engine::TemplateRef modeItemPb;
    std::vector<Engine::TemplateRef> characters;
    std::vector<Engine::Ref<Engine::GameObject>> listPos;
    // Local scale given to each strolling character (the walk's speed is in the slot's units).
    float guestScale = 0.2f;
    Engine::Ref<CharacterAnimation> teacherCharacter;
    Engine::Ref<Engine::GameObject> backMoveTrans;
    Engine::Ref<Engine::GameObject> startTrans;
    Engine::Ref<Engine::GameObject> endTrans;
    Engine::Ref<Engine::Button> nextBtn;
    Engine::Ref<Engine::Button> prevBtn;
    Engine::Ref<Engine::Button> backBtn;
    Engine::Ref<Engine::Button> settingBtn;
    Engine::Ref<Engine::Button> giftBtn;
    Engine::Ref<Engine::Button> katBtn;
    std::shared_ptr<Engine::Sprite> giftSprite;

    // Handler of OnClickModeItem: starts the mode of table idx, unless a mode was already
    // requested since the panel was last shown or the tap began during the opening tour.
    void GetClickModeItem(int idx);
    // Handler of OnWatchAds while the panel is shown: a random sticker into the gift panel,
    // which then opens.
    void GetWatchAds(int obj);

    // Click, then the room slides one table spacing to the left (OnNext) or right (OnPrev),
    // kept within the limits (CheckLimit on the way). Ends the opening tour where it is.
    void OnNext();
    void OnPrev();
    // Hides this panel and opens the intro panel.
    void OnBack();
    // Opens the settings panel.
    void OnSetting();
    // Click sound, then the gift offer: the ad prompt for id -1 with giftSprite in full colour.
    void OnOpenGift();
    // Pins the room's x to [startTrans x, endTrans x]: at or below the start hides nextBtn, at
    // or beyond the end hides prevBtn, in between shows both.
    void CheckLimit();

    // Pointer drags on the room (they reach the panel from whatever they began on). Only while
    // dragging is allowed: begin remembers the pointer-to-room distance, drag moves the room
    // with the pointer. Drag end does nothing.
    // A touch on the room (anything of the panel that does not take the press itself) during the
    // opening tour ends the tour; the same press starts no table.
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    bool IsSpawned() const { return isSpawned; }
    bool CanDrag() const { return canDrag; }
    // The opening tour is running.
    bool Touring() const { return touring; }
    // World units between the first two table slots (1 without two slots).
    float TableSpacing() const;
    // The tables and strolling characters created at the start, in slot order.
    const std::vector<Engine::Ref<ModeItem>>& ModeItems() const { return modeItems; }
    const std::vector<Engine::Ref<Guest>>& Guests() const { return guests; }
    // The index into modePbs that table idx starts; for table 0 it draws from the shared random
    // generator. -1 when there is no such template.
    int PickTemplate(int idx) const;

    static void Reflect(Engine::TypeBuilder<HomePanel>& b);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void WireButtons();
    void InitScreen();
    void InitTables();
    void InitGuests();
    void BeckonGift();
    // The opening slide: to startTrans's x in 3 s, then to endTrans's x in 2 s, then dragging
    // is allowed.
    void OnBackMoveTutorial();
    // Runs when the loading bar is full.
    void SpawnMode(int idx);
    void SlideBy(float dx);
    // Ends the opening tour: its tweens stop, dragging is allowed; with settle the room eases to
    // endTrans.
    void EndTour(bool settle);
    void WireTeacher();
    void OnTeacherTap();
    float PointerWorldX(const Engine::PointerEventData& eventData) const;

    bool isSpawned = false;
    bool canDrag = false;
    float offset = 0;
    // The current drag began while dragging was allowed.
    bool dragging = false;
    bool touring = false;
    // The press under way began during the tour: its click starts no table.
    bool pressedDuringTour = false;
    // Where the room is sliding to (valid while slideTween is active).
    float slideTarget = 0;
    Engine::Tween slideTween;
    int teacherTaps = 0;
    std::vector<Engine::Ref<ModeItem>> modeItems;
    std::vector<Engine::Ref<Guest>> guests;
    Engine::Subscriptions whileEnabled;
    Engine::Subscriptions forLifetime;
};
