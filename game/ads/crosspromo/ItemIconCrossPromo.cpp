/*
 * Shows one icon of the strip and opens its address through the gate. The button is wired once in
 * Awake, while the address is read at the tap, so InitializeItem can replace it without wiring
 * again.
 */
#include "game/ads/crosspromo/ItemIconCrossPromo.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/crosspromo/CrossPromoLinks.h"
#include "game/analytics/GAManager.h"

namespace Brix::Ads::CrossPromo {

ENGINE_REGISTER_TYPE(ItemIconCrossPromo)

void ItemIconCrossPromo::Reflect(Engine::TypeBuilder<ItemIconCrossPromo>& b) {
    b.Field("icon", &ItemIconCrossPromo::icon)
        .Field("btn", &ItemIconCrossPromo::btn)
        .Field("url", &ItemIconCrossPromo::url);
}

void ItemIconCrossPromo::Awake() {
    if (btn) forLifetime.Listen(btn->onClick, [this] { OnClickIcon(); });
}

void ItemIconCrossPromo::OnEnable() { FirebaseLib::FA::GAManager::Instance().TrackShowIcons(); }

void ItemIconCrossPromo::InitializeItem(std::shared_ptr<Engine::Sprite> icon_, const std::string& url_) {
    if (Engine::Image* image = icon.Get()) {
        // An icon still downloading leaves its slot's frame empty rather than a blank box.
        image->SetEnabled(icon_ != nullptr);
        // Moved only after the null test above, since the move leaves icon_ empty.
        image->SetSprite(std::move(icon_));
    }
    url = url_;
}

void ItemIconCrossPromo::OnClickIcon() {
    // The callback captures nothing of this icon, which a rebuild of the strip may destroy before
    // the gate answers.
    CrossPromoLinks::AskToOpen(this, url, [] { FirebaseLib::FA::GAManager::Instance().TrackClickIcons(); });
}

}  // namespace Brix::Ads::CrossPromo
