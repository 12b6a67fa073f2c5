#pragma once
// Settings of the UI layer, read from the settings asset "UI settings" when the game has one
// (assets/settings/UI settings.json: {"type": "UiSettings", "fields": {...}}), else the defaults.

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class World;

class UiSettings : public Asset {
public:
    // The font of texts that name none: the rounded Comfortaa Bold (Debian's fonts-comfortaa).
    std::string defaultFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    // How far a pressed pointer moves, in screen pixels, before a drag begins.
    float dragThreshold = 10;

    static void Reflect(TypeBuilder<UiSettings>& b);

    static constexpr const char* kAssetName = "UI settings";
    // The world's settings asset, or the defaults when it has none (never null).
    static std::shared_ptr<const UiSettings> Load(World& world);
};

}  // namespace Engine
