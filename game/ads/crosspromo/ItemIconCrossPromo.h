#pragma once
// One icon of the house icon strip: a house ad's (or a built-in) icon whose tap asks the
// parental gate to open the game's store address. Reports "icons_display" each time it is
// enabled and "icons_click" when the gate has opened the address. Main thread only.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Brix::Ads::CrossPromo {

class ItemIconCrossPromo : public Engine::Component {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Button> btn;
    std::string url;

    static void Reflect(Engine::TypeBuilder<ItemIconCrossPromo>& b);

    // Shows `icon_` (an empty image for null) and keeps `url_`.
    void InitializeItem(std::shared_ptr<Engine::Sprite> icon_, const std::string& url_);
    void OnClickIcon();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override { forLifetime.Clear(); }

private:
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Ads::CrossPromo
