/*
 * Returns the settings asset if its file is found and loads; otherwise every caller shares one
 * default object, created on first need.
 */
#include "engine/ui/UiSettings.h"

#include "engine/core/World.h"

namespace Engine {

ENGINE_REGISTER_TYPE(UiSettings)

void UiSettings::Reflect(TypeBuilder<UiSettings>& b) {
    b.Field("defaultFont", &UiSettings::defaultFont).Field("dragThreshold", &UiSettings::dragThreshold);
}

std::shared_ptr<const UiSettings> UiSettings::Load(World& world) {
    Resources& resources = world.GetResources();
    if (!resources.FindFile("settings", kAssetName).empty())
        if (auto asset = resources.Load<UiSettings>(kAssetName)) return asset;
    static const auto defaults = std::make_shared<const UiSettings>();
    return defaults;
}

}  // namespace Engine
