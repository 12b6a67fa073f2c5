/*
 * Builds and drives the home screen: tables, strolling guests, the teacher, the gift button and
 * the sideways sliding scenery. Start wires the buttons, fills the slots and begins an opening
 * tour that slides the scenery to one end and then the other. Tour, arrows and drags all move
 * backMoveTrans, so each one that takes over first kills the tween running on it, and CheckLimit
 * keeps arrow slides and drags between startTrans and endTrans. A table click goes through
 * GetClickModeItem and the loading screen to SpawnMode, which creates the mode and hides the
 * panel.
 */
#include "game/menus/HomePanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/characters/CharacterAnimation.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/ClickSound.h"
#include "game/menus/GiftPanel.h"
#include "game/menus/Guest.h"
#include "game/menus/ModeItem.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/toolkit/Master.h"
#include "game/toolkit/RandomNoRepeat.h"

ENGINE_REGISTER_TYPE(HomePanel)

namespace {

// The arrows' step when there are not two table slots to measure.
constexpr float kStepWorldUnits = 1;
constexpr float kSlideToStartSeconds = 3;
constexpr float kSlideToEndSeconds = 2;
constexpr float kBeckonDelay = 5;
constexpr float kBeckonSeconds = 2;
constexpr float kBeckonGrowth = 0.1f;
constexpr float kBeckonDegrees = 2;
constexpr int kBeckonVibrato = 2;
const char* const kGiftTitle = "Do you want to open a Gift?";

using Brix::Common::ObjectOf;
using Brix::Common::SetShown;

}  // namespace

void HomePanel::Reflect(Engine::TypeBuilder<HomePanel>& b) {
    b.Field("modePbs", &HomePanel::modePbs)
        .Field("tableSprites", &HomePanel::tableSprites)
        .Field("iconSprites", &HomePanel::iconSprites)
        .Field("listTablePos", &HomePanel::listTablePos)
        .Field("modeItemPb", &HomePanel::modeItemPb)
        .Field("characters", &HomePanel::characters)
        .Field("listPos", &HomePanel::listPos)
        .Field("guestScale", &HomePanel::guestScale)
        .Field("teacherCharacter", &HomePanel::teacherCharacter)
        .Field("backMoveTrans", &HomePanel::backMoveTrans)
        .Field("startTrans", &HomePanel::startTrans)
        .Field("endTrans", &HomePanel::endTrans)
        .Field("nextBtn", &HomePanel::nextBtn)
        .Field("prevBtn", &HomePanel::prevBtn)
        .Field("backBtn", &HomePanel::backBtn)
        .Field("settingBtn", &HomePanel::settingBtn)
        .Field("giftBtn", &HomePanel::giftBtn)
        .Field("katBtn", &HomePanel::katBtn)
        .Field("giftSprite", &HomePanel::giftSprite);
}

void HomePanel::Start() {
    WireButtons();
    // Held in forLifetime, so it survives the panel being hidden and shown again and is dropped in
    // OnDestroy.
    forLifetime.Listen<&HomePanel::GetClickModeItem>(EventManager::OnClickModeItem, this);
    InitScreen();
    WireTeacher();
    OnBackMoveTutorial();
}

void HomePanel::OnEnable() {
    // Every opening allows one mode to be started again; GetClickModeItem sets the flag.
    isSpawned = false;
    if (teacherCharacter) teacherCharacter->PlayWaveHand();
    // Listened to only while the panel is enabled and cleared in OnDisable, so repeated openings
    // do not pile up listeners that would each open a gift.
    whileEnabled.Listen<&HomePanel::GetWatchAds>(EventManager::OnWatchAds, this);
}

void HomePanel::OnDisable() { whileEnabled.Clear(); }

void HomePanel::OnDestroy() {
    whileEnabled.Clear();
    forLifetime.Clear();
}

void HomePanel::WireButtons() {
    auto wire = [this](const Engine::Ref<Engine::Button>& button, void (HomePanel::*action)()) {
        // A button not set in the scene is skipped, and the others still work.
        if (button) forLifetime.Listen(button->onClick, [this, action] { (this->*action)(); });
    };
    wire(nextBtn, &HomePanel::OnNext);
    wire(prevBtn, &HomePanel::OnPrev);
    wire(backBtn, &HomePanel::OnBack);
    wire(settingBtn, &HomePanel::OnSetting);
    wire(giftBtn, &HomePanel::OnOpenGift);
    wire(katBtn, &HomePanel::OnOpenGift);
}

void HomePanel::InitScreen() {
    InitTables();
    InitGuests();
    BeckonGift();
}

void HomePanel::InitTables() {
    Engine::GameObject* prototype = modeItemPb.Get();
    if (!prototype) return;
    // The shorter of the two lists decides how many tables there are: 6 sprites and 5 slots give 5
    // tables.
    for (size_t i = 0; i < tableSprites.size() && i < listTablePos.size(); ++i) {
        Engine::GameObject* slot = listTablePos[i].Get();
        if (!slot) continue;
        Engine::GameObject* table = GetWorld().Instantiate(*prototype, slot);
        table->SetLocalPosition({0, 0, 0});
        ModeItem* item = table->GetComponent<ModeItem>();
        if (!item) continue;
        // The table gets its place in the lists, not a count of tables made, so a missing slot
        // does not shift the numbers of later ones. A table without an icon gets null.
        item->AssignItem(static_cast<int>(i), tableSprites[i], i < iconSprites.size() ? iconSprites[i] : nullptr);
        modeItems.emplace_back(item);
    }
}

void HomePanel::InitGuests() {
    std::vector<int> indices;
    for (size_t i = 0; i < characters.size(); ++i) indices.push_back(static_cast<int>(i));
    Brix::Common::RandomNoRepeat<int> picker(indices);
    for (size_t i = 0; i < listPos.size() && !characters.empty(); ++i) {
        Engine::GameObject* slot = listPos[i].Get();
        Engine::GameObject* prototype = characters[static_cast<size_t>(picker.Random())].Get();
        if (!slot || !prototype) continue;
        // Created inside the slot as its newest child, which Guest::AssignItem relies on when it
        // takes the other children as waypoints.
        Engine::GameObject* body = GetWorld().Instantiate(*prototype, slot);
        auto* character = body->GetComponent<CharacterAnimation>();
        if (!character) continue;
        Guest* guest = body->AddComponent<Guest>();
        // Has to be set before AssignItem, which applies the scale to the character at once.
        guest->characterScale = guestScale;
        guest->AssignItem(static_cast<int>(i), character);
        guests.emplace_back(guest);
    }
}

void HomePanel::BeckonGift() {
    if (!giftBtn) return;
    Engine::GameObject* gift = giftBtn->GetGameObject();
    Engine::Vec3 growth{kBeckonGrowth, kBeckonGrowth, kBeckonGrowth};
    // The turn is started from the punch's start callback and not beside it, so that it waits for
    // the same 5 s delay and the two begin together.
    Engine::Tweens::PunchScale(gift, growth, kBeckonSeconds, kBeckonVibrato, 1)
        .SetDelay(kBeckonDelay)
        .SetLoops(-1)
        .OnStart([gift] {
            Engine::Vec3 turn{kBeckonDegrees, kBeckonDegrees, kBeckonDegrees};
            Engine::Tweens::PunchRotation(gift, turn, kBeckonSeconds, kBeckonVibrato, 1);
        });
}

void HomePanel::WireTeacher() {
    if (!teacherCharacter) return;
    Engine::GameObject* teacher = teacherCharacter->GetGameObject();
    auto* trigger = teacher->GetComponent<Engine::EventTrigger>();
    // A trigger already on the teacher is used as it is; one is added only when there is none.
    if (!trigger) trigger = teacher->AddComponent<Engine::EventTrigger>();
    forLifetime.Listen(*trigger, Engine::EventTriggerType::PointerClick,
                       [this](Engine::PointerEventData&) { OnTeacherTap(); });
}

void HomePanel::OnTeacherTap() {
    if (!teacherCharacter) return;
    // The count before the increment decides: taps 0, 2, 4 laugh and 1, 3, 5 wave. The first tap
    // laughs because the teacher already waves when the panel opens.
    if (teacherTaps++ % 2 == 0) teacherCharacter->PlayLaugh();
    else teacherCharacter->PlayWaveHand();
}

void HomePanel::OnBackMoveTutorial() {
    canDrag = false;
    // Without the scenery or one of its end markers there is no tour, and dragging is allowed from
    // the start.
    if (!backMoveTrans || !startTrans || !endTrans) {
        canDrag = true;
        return;
    }
    touring = true;
    Engine::GameObject* scenery = backMoveTrans.Get();
    // The scenery is not this panel's own object: both slides are linked to the panel too.
    Engine::Tweens::MoveX(scenery, startTrans->Position().x, kSlideToStartSeconds)
        .SetLink(this)
        .OnComplete([this, scenery] {
            // The end marker is looked up again because it may have gone during the first 3 s; the
            // scenery then stays where it is.
            float endX = endTrans ? endTrans->Position().x : scenery->Position().x;
            Engine::Tweens::MoveX(scenery, endX, kSlideToEndSeconds).SetLink(this).OnComplete([this] {
                touring = false;
                canDrag = true;
            });
        });
}

// Cuts the opening tour short and allows dragging; does nothing once the tour is over. With settle
// the scenery eases to the end marker, where the tour would have finished. SlideBy passes false
// because it starts its own slide right after.
void HomePanel::EndTour(bool settle) {
    if (!touring) return;
    touring = false;
    canDrag = true;
    if (!backMoveTrans) return;
    Engine::Tweens::Kill(backMoveTrans.Get());
    if (settle && endTrans)
        Engine::Tweens::MoveX(backMoveTrans.Get(), endTrans->Position().x, kSettleSeconds).OnUpdate([this] {
            CheckLimit();
        });
}

void HomePanel::OnPointerDown(Engine::PointerEventData&) {
    // Noted before EndTour clears touring, so that the press that interrupts the tour does not
    // also open the table under it. The next press on the panel sets the flag afresh.
    pressedDuringTour = touring;
    if (touring) EndTour(true);
}

void HomePanel::GetClickModeItem(int idx) {
    if (isSpawned || pressedDuringTour) return;
    // Set before the loading screen starts, so a second tap during loading cannot spawn another
    // mode.
    isSpawned = true;
    if (Brix::Ads::AdsManager* ads = Brix::Ads::AdsManager::Instance()) ads->HideBanner();
    PlayClickSound();
    // The loading screen calls back later; the Ref turns the call into nothing if the panel has
    // been destroyed by then.
    Engine::Ref<HomePanel> self(this);
    if (GUIManager* gui = GUIManager::instance.Get())
        gui->PlayLoading([self, idx] {
            if (HomePanel* panel = self.Get()) panel->SpawnMode(idx);
        });
}

int HomePanel::PickTemplate(int idx) const {
    if (idx < 0) return -1;
    // Table 0 has two templates, 0 and 1, and draws one of them; the later tables are shifted by
    // one, so table 1 uses template 2 and table 3 uses template 4. An index past the end of
    // modePbs gives -1, which SpawnMode reports as a missing template.
    int pick = idx == 0 ? GetWorld().GetRandom().Range(0, 2) : idx + 1;
    return pick < static_cast<int>(modePbs.size()) ? pick : -1;
}

void HomePanel::SpawnMode(int idx) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayIngame();
    int pick = PickTemplate(idx);
    Engine::GameObject* prototype = pick >= 0 ? modePbs[static_cast<size_t>(pick)].Get() : nullptr;
    GUIManager* gui = GUIManager::instance.Get();
    Engine::GameObject* canvas = gui ? ObjectOf(gui->canvas.Get()) : nullptr;
    if (!prototype) {
        // Hiding the panel now would leave the child on an empty screen.
        Engine::Log::Errorf("HomePanel: table {} has no mode template", idx);
        // Lets the child tap a table again, since the panel stays open.
        isSpawned = false;
        return;
    }
    Engine::GameObject* mode = GetWorld().Instantiate(*prototype, canvas);
    if (FirebaseManager* analytics = FirebaseManager::instance.Get()) analytics->LogBeginMode(mode->Name());
    GetGameObject()->SetActive(false);
}

// The next tables lie to the right, so the scenery moves left by one spacing to bring them in.
void HomePanel::OnNext() { SlideBy(-TableSpacing()); }

void HomePanel::OnPrev() { SlideBy(TableSpacing()); }

float HomePanel::TableSpacing() const {
    if (listTablePos.size() < 2 || !listTablePos[0] || !listTablePos[1]) return kStepWorldUnits;
    float spacing = std::abs(listTablePos[1]->Position().x - listTablePos[0]->Position().x);
    // Two slots at the same x would give a step of 0 and arrows that do nothing, so the fixed step
    // is used instead.
    return spacing > 0 ? spacing : kStepWorldUnits;
}

void HomePanel::SlideBy(float dx) {
    PlayClickSound();
    EndTour(false);
    if (!backMoveTrans) return;
    Engine::GameObject* scenery = backMoveTrans.Get();
    // While a slide is running the step is added to its target, not to the current place, so quick
    // taps add up: with a spacing of 4 two taps on next from 0 lead to -8, even if the scenery has
    // only reached -1 at the second.
    float from = slideTween.IsActive() ? slideTarget : scenery->Position().x;
    slideTarget = from + dx;
    // The last step may be shorter: with the start marker at -10, a step of -4 from -8 ends at
    // -10. The start marker has to lie left of the end marker, as std::clamp needs ordered bounds.
    if (startTrans && endTrans) slideTarget = std::clamp(slideTarget, startTrans->Position().x, endTrans->Position().x);
    Engine::Tweens::Kill(scenery);
    slideTween = Engine::Tweens::MoveX(scenery, slideTarget, kSlideSeconds).OnUpdate([this] { CheckLimit(); });
}

void HomePanel::CheckLimit() {
    if (!backMoveTrans || !startTrans || !endTrans) return;
    Engine::Vec3 p = backMoveTrans->Position();
    float startX = startTrans->Position().x;
    float endX = endTrans->Position().x;
    // The start marker is the leftmost place of the scenery, where no further table follows, so
    // next is hidden there; prev is hidden at the end marker. Between the two both arrows come
    // back.
    if (p.x <= startX) {
        SetShown(nextBtn, false);
        backMoveTrans->SetPosition({startX, p.y, p.z});
    } else if (p.x >= endX) {
        SetShown(prevBtn, false);
        backMoveTrans->SetPosition({endX, p.y, p.z});
    } else {
        SetShown(nextBtn, true);
        SetShown(prevBtn, true);
    }
}

float HomePanel::PointerWorldX(const Engine::PointerEventData& eventData) const {
    // Converted to world units because the scenery is moved by its world position, not in screen
    // pixels.
    return Engine::ScreenMapping::Of(GetWorld()).ScreenToWorld(eventData.position).x;
}

void HomePanel::OnBeginDrag(Engine::PointerEventData& eventData) {
    // A drag that began during the opening slide has no offset of its own: following it once
    // dragging is allowed would make the room jump under the finger.
    dragging = canDrag && backMoveTrans;
    if (!dragging) return;
    // The finger takes over from an arrow's slide or the ease back after the tour.
    Engine::Tweens::Kill(backMoveTrans.Get());
    // The distance between finger and scenery is kept for the whole drag: a finger at 5 with the
    // scenery at 2 gives 3, and moving the finger to 6 puts the scenery at 3.
    offset = PointerWorldX(eventData) - backMoveTrans->Position().x;
}

void HomePanel::OnDrag(Engine::PointerEventData& eventData) {
    if (!canDrag || !dragging || !backMoveTrans) return;
    Engine::Vec3 p = backMoveTrans->Position();
    backMoveTrans->SetPosition({PointerWorldX(eventData) - offset, p.y, p.z});
    // Pulls the scenery back to the marker in the same event if the finger went past it. The
    // offset stays, so the scenery moves again only once the finger has come back as far.
    CheckLimit();
}

void HomePanel::OnEndDrag(Engine::PointerEventData&) {}

void HomePanel::OnBack() {
    GetGameObject()->SetActive(false);
    if (GUIManager* gui = GUIManager::instance.Get()) gui->OpenPanel(PanelType::Intro);
}

void HomePanel::OnSetting() {
    if (GUIManager* gui = GUIManager::instance.Get()) gui->OpenPanel(PanelType::Setting);
}

void HomePanel::OnOpenGift() {
    PlayClickSound();
    GUIManager* gui = GUIManager::instance.Get();
    if (!gui) return;
    // The prompt gets its picture and title before the panel is opened. The gift itself comes
    // later, through OnWatchAds and GetWatchAds.
    if (AdsPanel* prompt = gui->adsPanel.Get()) prompt->AssignItem(-1, giftSprite, kGiftTitle, false);
    gui->OpenPanel(PanelType::Ads);
}

void HomePanel::GetWatchAds(int) {
    GUIManager* gui = GUIManager::instance.Get();
    if (!gui) return;
    // The sticker is drawn and the box made ready before the gift panel opens.
    if (GiftPanel* gift = gui->giftPanel.Get()) gift->AssignItem();
    gui->OpenPanel(PanelType::Gift);
}
