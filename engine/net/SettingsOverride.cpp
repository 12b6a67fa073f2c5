/*
 * Lets a JSON file on the machine replace single fields of a loaded asset in place. The file is
 * found by the asset's name, its "fields" object is matched against the type's registered fields,
 * and fields it does not name keep their shipped values.
 */
#include "engine/net/SettingsOverride.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Engine::Net {

bool ApplySettingsOverride(Asset& asset, const std::string& dataDir) {
    if (dataDir.empty() || asset.assetName.empty()) return false;
    std::filesystem::path file = std::filesystem::path(dataDir) / "settings" / (asset.assetName + ".json");
    std::error_code ec;
    // A missing file is the normal case and ends quietly; the error_code form returns false on a
    // file system error instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file);
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the check
    // below catches.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    // typeid gives the object's real class, rather than Asset, as long as Asset has a virtual
    // function.
    const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(asset)));
    if (data.is_discarded() || !data.is_object() || !type) {
        Log::Warningf("Settings override \"{}\" could not be read; the shipped settings stay", file.string());
        return false;
    }
    LoadContext ctx;
    ctx.source = "settings override " + asset.assetName;
    if (auto f = data.find("fields"); f != data.end() && f->is_object())
        for (auto& [key, value] : f->items()) {
            if (const FieldInfo* field = type->FindField(key)) field->fromJson(&asset, value, ctx);
            else ctx.Warn("no field \"" + key + "\"");
        }
    // Work that the field readers put off runs only after every field has been read.
    ctx.RunDeferred();
    Log::Infof("Settings \"{}\" taken from the data folder", asset.assetName);
    return true;
}

}  // namespace Engine::Net
