#pragma once
// Resources loaded by name and kind from the assets folder:
//   assets/templates/**/<name>.json   templates (object trees, instantiated with World::Instantiate)
//   assets/scenes/**/<name>.json      scenes
//   assets/data/**, assets/settings/** data and settings assets: {"type": "<registered type>", "fields": {...}}
//   assets/<kind>/**                  other kinds (sprites, sounds, skeletons ...) by file
// A name is the file name without extension, or the path below the kind folder without extension
// ("ui/button_play"). A missing resource gives an empty result and one log line, never a crash.
// Files are read whole, then parsed from the buffer. Preload reads whole kinds on a worker thread
// ahead of their use (start-up: the scenes and templates, the skeletons and the sounds while the
// first scene waits): JSON files are parsed, kinds with a registered reader go through it. What
// it made reaches the resources through World::Post, and a load that comes first simply reads
// the file itself, with the same result and log lines: a run gives the same whether or not the
// worker was quicker.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class World;

// Base of data and settings assets.
class Asset : public Object {
public:
    std::string assetName;
};

class Resources {
public:
    // Also sets the process's heap policy for large blocks (HeapPolicy), once.
    explicit Resources(World& world);
    // Indexes the assets folder; call again after files were added.
    void SetRoot(const std::string& assetsDir);
    const std::string& Root() const { return root; }

    // The file of a resource, or "" when there is none (no log line).
    std::string FindFile(const std::string& kind, const std::string& name) const;
    // Names of every resource of a kind, sorted.
    std::vector<std::string> Names(const std::string& kind) const;

    // Parsed JSON of a resource, cached; null and one log line when missing or unreadable.
    std::shared_ptr<const nlohmann::json> LoadJson(const std::string& kind, const std::string& name);
    // Starts reading every file of these kinds on a worker thread (once per file, below the main
    // thread's priority): through the kind's registered reader, else the JSON of its .json files.
    void Preload(const std::vector<std::string>& kinds);
    // Files read ahead and waiting for their first load (tests).
    size_t PreloadedCount() const { return readAhead.size(); }

    // How a kind's files are read ahead: a function of the file alone, run on a worker thread (no
    // log line, no world, no other resource); null when the file cannot be read, which the load
    // that needs it then reads itself and reports. Register once per kind, at static
    // initialisation (returns true so that it can initialise a constant).
    template <class T>
    static bool RegisterFileReader(const std::string& kind,
                                   std::function<std::shared_ptr<T>(const std::string& file)> reader);
    // What the kind's reader made of the file ahead of its load, handed over once (the next call
    // gives null); null when it was not read ahead, not yet, or as another type.
    template <class T>
    std::shared_ptr<T> TakeReadAhead(const std::string& file);

    // The whole file in `out`; false when it cannot be read.
    static bool ReadWholeFile(const std::string& path, std::string& out);

    // A data or settings asset of type T (or derived); null and one log line when missing.
    template <class T>
    std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, typeid(T)));
    }
    std::shared_ptr<Asset> LoadAsset(const std::string& name, std::type_index expected);

    // The prototype of a template (never active; instantiate it, do not change it), or null.
    GameObject* LoadTemplate(const std::string& name);

    // A cache for resources of other kinds that other parts of the engine load (sprites, clips).
    // The loader runs on the main thread; it may start from TakeReadAhead(file).
    template <class T>
    std::shared_ptr<T> LoadCustom(const std::string& kind, const std::string& name,
                                  const std::function<std::shared_ptr<T>(const std::string& file)>& loader);

    // Writes "<what> not found" once per name and kind.
    void ReportMissing(const std::string& kind, const std::string& name);
    void ClearCaches();

private:
    struct ReadAheadFile {
        std::type_index type = typeid(void);
        std::shared_ptr<void> value;
    };
    using AnyReader = std::function<ReadAheadFile(const std::string& file)>;
    static std::unordered_map<std::string, AnyReader>& FileReaders();
    std::shared_ptr<void> TakeReadAhead(const std::string& file, std::type_index type);

    World& world;
    std::string root;
    std::map<std::string, std::map<std::string, std::string>> index;  // kind -> name -> file
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> jsonCache;
    // By file: made ahead by Preload, taken by the first load of the file.
    std::unordered_map<std::string, ReadAheadFile> readAhead;
    std::set<std::string> preloadAsked;
    std::set<std::string> loadedFiles;  // loaded once already: a late preload is not kept
    int cacheGeneration = 0;
    std::unordered_map<std::string, std::shared_ptr<Asset>> assetCache;
    std::unordered_map<std::string, GameObject*> templateCache;
    std::unordered_map<std::string, std::shared_ptr<void>> customCache;
    std::set<std::string> reported;
};

template <class T>
std::shared_ptr<T> Resources::LoadCustom(const std::string& kind, const std::string& name,
                                         const std::function<std::shared_ptr<T>(const std::string& file)>& loader) {
    std::string key = kind + "\n" + name;
    if (auto it = customCache.find(key); it != customCache.end()) return std::static_pointer_cast<T>(it->second);
    std::string file = FindFile(kind, name);
    std::shared_ptr<T> value;
    if (file.empty()) {
        ReportMissing(kind, name);
    } else {
        value = loader(file);
        loadedFiles.insert(file);
        readAhead.erase(file);  // read under another name of the same file, or not taken
    }
    customCache[key] = value;
    return value;
}

template <class T>
bool Resources::RegisterFileReader(const std::string& kind,
                                   std::function<std::shared_ptr<T>(const std::string& file)> reader) {
    FileReaders()[kind] = [reader = std::move(reader)](const std::string& file) {
        return ReadAheadFile{typeid(T), std::static_pointer_cast<void>(reader(file))};
    };
    return true;
}

template <class T>
std::shared_ptr<T> Resources::TakeReadAhead(const std::string& file) {
    return std::static_pointer_cast<T>(TakeReadAhead(file, typeid(T)));
}

// A field that names a template; Get() loads it on first use.
struct TemplateRef {
    std::string name;
    GameObject* Get() const;
    bool Empty() const { return name.empty(); }
};

template <>
struct FieldTraits<TemplateRef> {
    static const char* TypeName() { return "template"; }
    static nlohmann::json ToJson(const TemplateRef& t, const SaveContext&) { return t.name; }
    static void FromJson(TemplateRef& t, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) t.name = j.get<std::string>();
        else ctx.Warn("a template is written as its name");
    }
    static void Copy(TemplateRef& d, const TemplateRef& s, const CloneMap&) { d = s; }
};

// A field that holds a data or settings asset, written as the asset's name.
template <class T>
requires std::is_base_of_v<Asset, T>
struct FieldTraits<std::shared_ptr<T>> {
    static const char* TypeName() { return "asset"; }
    static nlohmann::json ToJson(const std::shared_ptr<T>& a, const SaveContext&) {
        return a ? nlohmann::json(a->assetName) : nlohmann::json(nullptr);
    }
    static void FromJson(std::shared_ptr<T>& a, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, const CloneMap&) { d = s; }
};

Resources* CurrentResources();

template <class T>
requires std::is_base_of_v<Asset, T>
void FieldTraits<std::shared_ptr<T>>::FromJson(std::shared_ptr<T>& a, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        a.reset();
        return;
    }
    if (!j.is_string()) {
        ctx.Warn("an asset is written as its name");
        return;
    }
    if (Resources* r = CurrentResources()) a = r->Load<T>(j.get<std::string>());
}

}  // namespace Engine
