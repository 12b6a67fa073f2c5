#pragma once
// A sound resource: a WAV or Ogg Vorbis file under assets/sounds/**, loaded by name ("sfx_click",
// or "sfx/sfx_click"). A clip only knows its file and length; the audio output decodes it when
// it is first played, so clips work the same with or without an audio device. The "sounds" kind
// can be read ahead (Resources::Preload): the facts of each file are read on a worker.

#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"

namespace Engine {

class Resources;
struct AudioFileInfo;

class AudioClip {
public:
    AudioClip(std::string name, std::string file, double seconds, int frequency, int channels);

    // The clip of that name from the running world's resources (cached there); null and one log
    // line when it is missing or unreadable.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    static std::shared_ptr<AudioClip> Load(Resources& resources, const std::string& name);
    // Reads a file directly (no cache); null and one log line when it cannot be read.
    static std::shared_ptr<AudioClip> FromFile(const std::string& name, const std::string& file);
    // The clip of facts read already (a warning line when the file is cut off).
    static std::shared_ptr<AudioClip> FromInfo(const std::string& name, const std::string& file,
                                               const AudioFileInfo& info);

    const std::string& Name() const { return name; }
    const std::string& File() const { return file; }
    // Length in seconds, read from the file.
    float Length() const { return static_cast<float>(seconds); }
    double LengthSeconds() const { return seconds; }
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }

private:
    std::string name;
    std::string file;
    double seconds;
    int frequency;
    int channels;
};

// A clip field, written as the clip's name ("sfx_click") or null.
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
    static const char* TypeName() { return "audioclip"; }
    static nlohmann::json ToJson(const std::shared_ptr<AudioClip>& c, const SaveContext&) {
        return c ? nlohmann::json(c->Name()) : nlohmann::json(nullptr);
    }
    static void FromJson(std::shared_ptr<AudioClip>& c, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(std::shared_ptr<AudioClip>& d, const std::shared_ptr<AudioClip>& s, const CloneMap&) { d = s; }
};

}  // namespace Engine
