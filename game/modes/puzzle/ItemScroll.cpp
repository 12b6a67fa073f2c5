/*
 * Reports the press and release of a strip piece on the event bus and runs its lock. The lock has
 * no flag of its own: the active state of the lock button's object is the state, written by
 * AssignItem, LockItem and UnlockItem and read by IsLocked. A tap on the lock sends the id to the
 * ad prompt, and OnWatchAds brings an id back to GetWatchAds, which unlocks the piece if it
 * matches.
 */
#include "game/modes/puzzle/ItemScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/GiftPanel.h"
#include "game/save/DataManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(ItemScroll)

void ItemScroll::Reflect(Engine::TypeBuilder<ItemScroll>& b) {
    b.Field("lockBtn", &ItemScroll::lockBtn)
        .Field("id", &ItemScroll::id)
        .Field("image", &ItemScroll::image)
        .Field("destination", &ItemScroll::destination)
        .Field("distance", &ItemScroll::distance);
}

namespace {
void PlaySfx(SfxOtherType type) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(type);
}
}  // namespace

void ItemScroll::Awake() {
    Engine::Button* lock = lockBtn.Get();
    if (!lock) return;
    forLifetime.Listen(lock->onClick, [this] { OnOpenAdPanel(); });
    // A drag that begins on the lock would otherwise go up to the item, which never had the
    // press; the lock keeps its drags to itself.
    Engine::GameObject* lockObject = lock->GetGameObject();
    auto* trigger = lockObject->GetComponent<Engine::EventTrigger>();
    // The template's own trigger is reused if there is one; otherwise one is added here.
    if (!trigger) trigger = lockObject->AddComponent<Engine::EventTrigger>();
    for (auto kind :
         {Engine::EventTriggerType::BeginDrag, Engine::EventTriggerType::Drag, Engine::EventTriggerType::EndDrag})
        forLifetime.Listen(*trigger, kind, [](Engine::PointerEventData&) {});
}

// Paired with OnDisable, so a disabled piece does not answer OnWatchAds. The lock's listeners sit
// in forLifetime instead, because Awake sets them up just once.
void ItemScroll::OnEnable() { whileEnabled.Listen(EventManager::OnWatchAds, this, &ItemScroll::GetWatchAds); }

void ItemScroll::OnDisable() { whileEnabled.Clear(); }

void ItemScroll::OnDestroy() {
    whileEnabled.Clear();
    forLifetime.Clear();
}

// Call this before LockItem: it hides the lock, so a lock set earlier would be lost.
void ItemScroll::AssignItem(int _id, std::shared_ptr<Engine::Sprite> sprite, Engine::Vec2 _destination, float scale) {
    id = _id;
    destination = _destination;
    image = GetComponent<Engine::Image>();
    if (Engine::Image* img = image.Get()) {
        img->SetSprite(std::move(sprite));
        img->SetNativeSize();
    }
    GetGameObject()->SetLocalScale({scale, scale, scale});
    if (Engine::Button* lock = lockBtn.Get()) lock->GetGameObject()->SetActive(false);
}

void ItemScroll::OnBeginDrag() {
    PlaySfx(SfxOtherType::Click);
    EventManager::OnBeginDragScrollItem.Invoke(id, this);
}

void ItemScroll::OnEndDrag() {
    // Depth is ignored: a release at (3, 4) with the destination at (0, 0) gives 5. The value is
    // stored before the event, so handlers that read the field see this release and not the one
    // before.
    distance = Engine::Vec2::Distance(GetGameObject()->Position().XY(), destination);
    EventManager::OnEndDragPuzzleItem.Invoke(id, this, distance);
    // Plays after the handlers have run, whether or not a mode placed anything.
    PlaySfx(SfxOtherType::Correct);
}

void ItemScroll::LockItem() {
    if (Engine::Button* lock = lockBtn.Get()) lock->GetGameObject()->SetActive(true);
}

void ItemScroll::UnlockItem() {
    if (Engine::Image* img = image.Get()) img->SetColor(Engine::Color::White());
    if (Engine::Button* lock = lockBtn.Get()) lock->GetGameObject()->SetActive(false);
}

bool ItemScroll::IsLocked() const {
    Engine::Button* lock = lockBtn.Get();
    // ActiveSelf reads the button's own flag, so a locked piece still counts as locked while its
    // strip is hidden. A piece without a lock button counts as unlocked.
    return lock && lock->GetGameObject()->ActiveSelf();
}

void ItemScroll::OnOpenAdPanel() {
    GUIManager* gui = GUIManager::instance.Get();
    if (!gui) return;
    // The prompt is filled before the panel opens. The id given here is what GetWatchAds later
    // compares.
    if (AdsPanel* prompt = gui->adsPanel.Get())
        prompt->AssignItem(id, image ? image->GetSprite() : nullptr, kPromptTitle, true);
    gui->OpenPanel(PanelType::Ads);
}

void ItemScroll::GetWatchAds(int idx) {
    // Each enabled piece hears the event, so those with another id must ignore it.
    if (idx != id) return;
    if (GUIManager* gui = GUIManager::instance.Get()) {
        if (GiftPanel* gift = gui->giftPanel.Get()) gift->AssignItem(image ? image->GetSprite() : nullptr, false, -1);
        gui->OpenPanel(PanelType::Gift);
    }
    // Saving and unlocking stand outside the GUI block, so the piece is unlocked even when no gift
    // panel can be shown.
    if (DataManager* data = DataManager::instance.Get()) data->UpdateData(idx);
    UnlockItem();
}
