/*
 * Loads skeleton files through the resource cache and answers lookups by name on the parsed data.
 * A file is parsed by ReadFile, either ahead of time through the registered reader or on demand
 * inside Load, and SkeletonJson builds the data from the JSON. Load prefers a result read ahead
 * and does the error reporting. Skeleton fields in saved data end in the same Load, so they share
 * the cached object.
 */
#include "engine/anim/SkeletonData.h"

#include <filesystem>

#include "engine/anim/SkeletonJson.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Engine {

int SlotData::FindAttachmentName(const std::string& attachmentName) const {
    for (size_t i = 0; i < attachmentNames.size(); ++i)
        if (attachmentNames[i] == attachmentName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& name) {
    Resources* resources = CurrentResources();
    // The cache belongs to a world's resources, so without them there is nowhere to load from or
    // keep the result.
    if (!resources) {
        Log::Errorf("Skeleton \"{}\" cannot be loaded without a world", name);
        return nullptr;
    }
    return Load(*resources, name);
}

namespace {

// The skeleton in a file, named `name`; null with `error` set (invalidJson for a file that is no
// JSON at all).
std::shared_ptr<SkeletonData> ReadFile(const std::string& file, const std::string& name, std::string& error,
                                       bool& invalidJson) {
    std::string text;
    Resources::ReadWholeFile(file, text);  // an unreadable file parses as invalid, with that line
    // The last two arguments turn exceptions off and allow comments in the file. A syntax error
    // then gives a discarded value, which the next line tests.
    auto root = nlohmann::json::parse(text, nullptr, false, true);
    invalidJson = root.is_discarded();
    return invalidJson ? nullptr : SkeletonJson::Read(root, name, error);
}

// Read ahead under the file's own name, which is the name the characters load it by.
[[maybe_unused]] const bool kReadAhead =
    Resources::RegisterFileReader<SkeletonData>("skeletons", [](const std::string& file) {
        // Both error results are dropped here. A failed read yields null, so Load parses the file
        // again and logs the reason then.
        std::string error;
        bool invalidJson = false;
        // The stem drops folder and extension: "skeletons/Pomko.json" is read as "Pomko".
        return ReadFile(file, std::filesystem::path(file).stem().string(), error, invalidJson);
    });

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Load(Resources& resources, const std::string& name) {
    // The cache keeps a failed load too, so a bad file is reported once.
    return resources.LoadCustom<SkeletonData>("skeletons", name, [&](const std::string& file) {
        // Data carries the name it was parsed under, so a result read ahead is used only if that
        // matches the requested name. Otherwise the file is parsed again under the right one.
        if (auto ahead = resources.TakeReadAhead<SkeletonData>(file); ahead && ahead->Name() == name) return ahead;
        std::string error;
        bool invalidJson = false;
        auto data = ReadFile(file, name, error, invalidJson);
        // Broken JSON never reaches SkeletonJson, so there is no error text to show and it gets
        // its own message.
        if (invalidJson) Log::Errorf("Skeleton \"{}\" is not valid JSON: {}", name, file);
        else if (!data) Log::Errorf("Skeleton \"{}\" cannot be read: {} ({})", name, error, file);
        return data;
    });
}

// Linear search; if a name occurs twice, the first one wins.
int SkeletonData::FindBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

const Skin* SkeletonData::FindSkin(const std::string& skinName) const {
    for (const auto& skin : skins)
        if (skin.Name() == skinName) return &skin;
    return nullptr;
}

// The result points into the animations array, so whoever keeps it must keep this data alive too,
// as AnimationState does.
const Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (const auto& anim : animations)
        if (anim.Name() == animationName) return &anim;
    return nullptr;
}

void FieldTraits<std::shared_ptr<SkeletonData>>::FromJson(std::shared_ptr<SkeletonData>& d, const nlohmann::json& j,
                                                          LoadContext& ctx) {
    // Null and the empty string both mean no skeleton and clear the field without a warning.
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        d.reset();
        return;
    }
    if (!j.is_string()) {
        // A value of the wrong type leaves the field's previous skeleton in place, unlike a name
        // that fails to load, which sets it to null.
        ctx.Warn("a skeleton is written as its name");
        return;
    }
    // The world being loaded comes first, as it need not be the current one.
    Resources* resources = ctx.world ? &ctx.world->GetResources() : CurrentResources();
    d = resources ? SkeletonData::Load(*resources, j.get<std::string>()) : nullptr;
}

}  // namespace Engine
