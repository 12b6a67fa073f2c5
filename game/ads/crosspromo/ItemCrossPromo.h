#pragma once
// One icon of the cross-promotion row: the picture of one of our other games, whose sprite is
// named exactly after that game's package identifier ("com.pomkostudio.snowday"). A tap asks
// the parental gate to open the game's store page. Lives in the global namespace, beside
// CrossPromo, whose name would clash with the namespace Brix::Ads::CrossPromo.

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

class ItemCrossPromo : public Engine::Component {
public:
    // The store page of an app; the package identifier goes after "id=".
    static constexpr const char* PlayStoreUrl = "https://play.google.com/store/apps/details?id=";

    Engine::Ref<Engine::Button> buttonIcon;
    Engine::Ref<Engine::Image> icon;
    std::string packageName;

    static void Reflect(Engine::TypeBuilder<ItemCrossPromo>& b);

    // Shows `img`, takes the package identifier from its name (the part after the last '/') and
    // wires the button, dropping whatever this item had wired before.
    void InitItem(std::shared_ptr<Engine::Sprite> img);
    // Asks the gate to open the store page of packageName; once opened, logs the page (without
    // its query) and the identifier. An identifier that is not one (letters, digits, '_' and
    // inner dots only) opens nothing and logs an error.
    void OnIconClick();

    // The store page address of `package`, or "" when it is no package identifier.
    static std::string StoreUrl(const std::string& package);

protected:
    void OnDestroy() override { forLifetime.Clear(); }

private:
    Engine::Subscriptions forLifetime;
};
