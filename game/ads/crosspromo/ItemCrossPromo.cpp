/*
 * Turns a sprite's name into a store address. InitItem cuts the identifier out of the name, and a
 * tap passes it to StoreUrl, which answers with an empty string if the identifier is malformed.
 * The check comes at the tap, so a badly named sprite still shows its picture.
 */
#include "game/ads/crosspromo/ItemCrossPromo.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/ads/crosspromo/CrossPromoLinks.h"

ENGINE_REGISTER_TYPE(ItemCrossPromo)

namespace {

constexpr const char* kLogTitle = "CrossPromo";

// Authored names go into an address: only what a package identifier may hold gets through.
bool IsPackageName(const std::string& name) {
    // Refusing a leading dot here also keeps name[i - 1] below in range.
    if (name.empty() || name.front() == '.' || name.back() == '.') return false;
    bool dot = false;
    for (size_t i = 0; i < name.size(); ++i) {
        // std::isalnum is undefined for negative values, which a plain char may hold.
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '.') {
            if (name[i - 1] == '.') return false;
            dot = true;
        } else if (!std::isalnum(c) && c != '_') {
            return false;
        }
    }
    // At least one dot is required: "com.example.game" passes, "game" does not.
    return dot;
}

}  // namespace

void ItemCrossPromo::Reflect(Engine::TypeBuilder<ItemCrossPromo>& b) {
    b.Field("buttonIcon", &ItemCrossPromo::buttonIcon)
        .Field("icon", &ItemCrossPromo::icon)
        .Field("packageName", &ItemCrossPromo::packageName);
}

std::string ItemCrossPromo::StoreUrl(const std::string& package) {
    return IsPackageName(package) ? PlayStoreUrl + package : std::string();
}

void ItemCrossPromo::InitItem(std::shared_ptr<Engine::Sprite> img) {
    packageName.clear();
    if (img) {
        const std::string& name = img->Name();
        size_t slash = name.rfind('/');
        // "icons/com.example.game" becomes "com.example.game"; a name without a slash is taken
        // whole.
        packageName = slash == std::string::npos ? name : name.substr(slash + 1);
    }
    if (icon) icon->SetSprite(std::move(img));
    // Without this, a second InitItem would make one tap ask the gate twice.
    forLifetime.Clear();
    if (buttonIcon) forLifetime.Listen(buttonIcon->onClick, [this] { OnIconClick(); });
}

void ItemCrossPromo::OnIconClick() {
    std::string url = StoreUrl(packageName);
    if (url.empty()) {
        Brix::Ads::AdsManager::LogError(kLogTitle,
                                        "not a package identifier: " + Engine::Log::Excerpt(packageName, 80));
        return;
    }
    // Both strings are captured by value, so the answer does not depend on this item still
    // existing.
    Brix::Ads::CrossPromo::CrossPromoLinks::AskToOpen(this, url, [url, package = packageName] {
        Brix::Ads::AdsManager::Log(kLogTitle, "Open store page " + Engine::Net::StripQuery(url) + " of " + package,
                                   true);
    });
}
