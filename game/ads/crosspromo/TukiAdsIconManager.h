#pragma once
// The house icon strip: up to three icons of the house inventory's first entries, in inventory
// order, or, while no entry is complete, every icon of the built-in default set. Rebuilt when
// first started and each time the house client raises UpdateAdsAssets (the default icons go at
// once, the house icons come 0.1 s of real time later). Placed by the scene or template author.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/tween/Tween.h"

namespace Brix::Ads {
class TukiAdsManager;
}  // namespace Brix::Ads

namespace Brix::Ads::CrossPromo {

class ItemIconCrossPromo;

class TukiAdsIconManager : public Engine::Component {
public:
    static constexpr size_t kMaxHouseIcons = 3;
    static constexpr float kFillDelay = 0.1f;

    Engine::TemplateRef itemPre;  // an ItemIconCrossPromo template
    Engine::Ref<Engine::GameObject> contentIcons;
    std::vector<std::shared_ptr<Engine::Sprite>> defaultIcons;
    // Store address of each default icon, in the same order.
    std::vector<std::string> defaultLink;
    std::vector<Engine::Ref<ItemIconCrossPromo>> itemIcons;

    static void Reflect(Engine::TypeBuilder<TukiAdsIconManager>& b);

    // The house client to follow instead of the ads manager's; set before the first frame.
    void SetHouse(TukiAdsManager* client);

    // Clear(), then the default set when the house client has no complete entry, otherwise the
    // house icons after kFillDelay.
    void InitListIcons();
    // One icon per default icon that has an address. Lists of different lengths are an
    // authoring error (one error line): only the pairs both lists hold are shown.
    void LoadDefault();
    // Destroys every created icon and empties the list; a house fill still waiting is dropped.
    void Clear();

protected:
    void Start() override;
    void OnDestroy() override { forLifetime.Clear(); }

private:
    void FillFromHouse();
    ItemIconCrossPromo* AddIcon(std::shared_ptr<Engine::Sprite> sprite, const std::string& url);

    Engine::Ref<TukiAdsManager> chosenHouse;
    Engine::Ref<TukiAdsManager> house;
    Engine::Tween pendingFill;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Ads::CrossPromo
