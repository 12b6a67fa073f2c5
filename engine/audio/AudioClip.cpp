/*
 * Makes clips from the facts of a sound file, either read on the spot or taken from an earlier
 * read-ahead, and restores clip fields from JSON. Both sources end in FromInfo, so a file that is
 * cut off gives the same warning whichever way it came.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Engine {

AudioClip::AudioClip(std::string name, std::string file, double seconds, int frequency, int channels)
    : name(std::move(name)), file(std::move(file)), seconds(seconds), frequency(frequency), channels(channels) {}

namespace {

// A file whose facts cannot be read ahead is left to its load, which says why.
[[maybe_unused]] const bool kReadAhead =
    Resources::RegisterFileReader<AudioFileInfo>("sounds", [](const std::string& file) {
        auto info = std::make_shared<AudioFileInfo>();
        std::string error;
        return AudioFileInfo::Read(file, *info, error) ? info : nullptr;
    });

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& name, const std::string& file) {
    AudioFileInfo info;
    std::string error;
    if (!AudioFileInfo::Read(file, info, error)) {
        Log::Errorf("Audio clip \"{}\" cannot be read: {}", name, error);
        return nullptr;
    }
    return FromInfo(name, file, info);
}

std::shared_ptr<AudioClip> AudioClip::FromInfo(const std::string& name, const std::string& file,
                                               const AudioFileInfo& info) {
    if (info.cutOff)
        Log::Warningf("Audio clip \"{}\" is cut off ({:.2f} s of whole pages are played): {}", name, info.Seconds(),
                      file);
    return std::make_shared<AudioClip>(name, file, info.Seconds(), info.frequency, info.channels);
}

std::shared_ptr<AudioClip> AudioClip::Load(Resources& resources, const std::string& name) {
    return resources.LoadCustom<AudioClip>("sounds", name, [&](const std::string& file) {
        // Facts at hand spare a second look at the file. When there are none, FromFile reads it
        // now and logs a failure.
        if (auto ahead = resources.TakeReadAhead<AudioFileInfo>(file)) return FromInfo(name, file, *ahead);
        return FromFile(name, file);
    });
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    Resources* resources = CurrentResources();
    // Without current resources the result is null and nothing is logged.
    return resources ? Load(*resources, name) : nullptr;
}

void FieldTraits<std::shared_ptr<AudioClip>>::FromJson(std::shared_ptr<AudioClip>& c, const nlohmann::json& j,
                                                       LoadContext& ctx) {
    if (j.is_null()) {
        c.reset();
        return;
    }
    if (!j.is_string()) {
        // A value of the wrong type leaves the field as it was, unlike null, which clears it.
        ctx.Warn("an audio clip is written as its name");
        return;
    }
    // The world being loaded comes first, so the clip is looked up in that world's resources even
    // if another one is current.
    Resources* resources = ctx.world ? &ctx.world->GetResources() : CurrentResources();
    c = resources ? AudioClip::Load(*resources, j.get<std::string>()) : nullptr;
}

}  // namespace Engine
