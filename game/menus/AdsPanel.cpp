/*
 * Dresses a yes-or-no prompt for one item and reduces its four buttons to two outcomes. AssignItem
 * stores the id along with the look, and confirming passes that stored id to
 * EventManager::OnWatchAds. It must therefore run before each opening, or the previous item's id
 * is reported.
 */
#include "game/menus/AdsPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ClickSound.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(AdsPanel)

namespace {

constexpr Engine::Vec2 kPictureBox{500, 390};
constexpr Engine::Vec2 kCardSize{1378, 940};
constexpr int kTitleFontSize = 120;

}  // namespace

void AdsPanel::Reflect(Engine::TypeBuilder<AdsPanel>& b) {
    b.Field("cancelBtn", &AdsPanel::cancelBtn)
        .Field("backBtn", &AdsPanel::backBtn)
        .Field("confirmBtn", &AdsPanel::confirmBtn)
        .Field("pictureBtn", &AdsPanel::pictureBtn)
        .Field("title", &AdsPanel::title)
        .Field("picture", &AdsPanel::picture)
        .Field("background", &AdsPanel::background);
}

void AdsPanel::Awake() {
    if (cancelBtn) forLifetime.Listen(cancelBtn->onClick, [this] { OnCancelClick(); });
    if (backBtn) forLifetime.Listen(backBtn->onClick, [this] { OnCancelClick(); });
    if (confirmBtn) forLifetime.Listen(confirmBtn->onClick, [this] { OnConfirmClick(); });
    if (pictureBtn) forLifetime.Listen(pictureBtn->onClick, [this] { OnConfirmClick(); });
}

void AdsPanel::OnDestroy() { forLifetime.Clear(); }

void AdsPanel::AssignItem(int _idx, std::shared_ptr<Engine::Sprite> sprite, const std::string& _title,
                          bool isHideItem) {
    curIdx = _idx;
    if (title && !_title.empty()) title->SetText(_title);
    if (picture) {
        picture->SetSprite(std::move(sprite));
        // GameManager does the fitting; without one the picture keeps the sprite's own size, which
        // may exceed the box.
        if (GameManager* game = GameManager::instance.Get())
            game->ScaleImage(picture.Get(), kPictureBox.x, kPictureBox.y);
        else picture->SetNativeSize();
        // A black tint leaves just the outline visible. White must be set explicitly, since the
        // same image may still be black from the item before.
        picture->SetColor(isHideItem ? Engine::Color::Black() : Engine::Color::White());
        picture->GetGameObject()->SetActive(true);
    }
    if (background) background->GetGameObject()->SetSizeDelta(kCardSize);
    if (title) title->fontSize = kTitleFontSize;
}

void AdsPanel::OnCancelClick() {
    PlayClickSound();
    GetGameObject()->SetActive(false);
}

void AdsPanel::OnConfirmClick() {
    PlayClickSound();
    // Closed before the event goes out, so a listener that reopens the prompt for another item is
    // not undone by this line.
    GetGameObject()->SetActive(false);
    EventManager::OnWatchAds.Invoke(curIdx);
}
