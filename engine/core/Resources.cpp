/*
 * Indexes the files under an assets folder by kind (the first folder below it) and name, then
 * turns them on request into parsed JSON, assets and template objects. SetRoot() fills the index
 * that every lookup and Preload() depend on, so it comes first. Loads go through caches that
 * remember failures as null. Preload() reads files on a worker thread and posts each result back
 * to the main thread, where it waits in readAhead until a load takes it. The caches are touched
 * only on the main thread, so they need no lock; a generation number tells late results from
 * current ones.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/HeapPolicy.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectData.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

#ifdef __linux__
// Below the main thread: on a busy or single-core device the frames keep their time and the
// reading takes what is left (the main thread mostly waits for its next frame).
constexpr int kReaderNice = 5;
#endif

// Reads files on its own threads, one per Preload; joined when the world's systems go, before the
// world's post queue does, so a result is always posted to a live world.
class FileReadAhead : public WorldSystem {
public:
    explicit FileReadAhead(World& world) : world(world) {}
    // The flag is looked at between jobs, so joining waits at most for the job each thread is in.
    // The token goes after this body, which turns results still queued into no-ops.
    ~FileReadAhead() override {
        stop = true;
        for (auto& t : threads) t.join();
    }
    // Each job runs on the worker and gives what `deliver` then receives on the main thread.
    template <class Job, class Deliver>
    void Start(std::vector<Job> jobs, Deliver deliver) {
        // The worker holds only a weak reference to the token; a strong one would keep late
        // results deliverable after this object is gone.
        threads.emplace_back(
            [this, jobs = std::move(jobs), deliver = std::move(deliver), alive = std::weak_ptr(token)] {
#ifdef __linux__
                // On Linux a thread id given here changes the priority of that one thread, not of
                // the whole process.
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kReaderNice);
#endif
                for (const Job& job : jobs) {
                    if (stop) return;
                    auto made = job();
                    // The closure is mutable so that the result can be moved on into `deliver`,
                    // not copied.
                    world.Post([alive, deliver, made = std::move(made)]() mutable {
                        if (alive.lock()) deliver(std::move(made));
                    });
                }
            });
    }

private:
    World& world;
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

// The name must be longer than the ending: "a.json" passes, a bare ".json" does not.
bool IsJsonFile(const std::string& file) { return file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0; }

// Null for a file that cannot be read or is not valid JSON: the load that needs it says so.
std::shared_ptr<nlohmann::json> ReadJsonAhead(const std::string& file) {
    std::string text;
    if (!Resources::ReadWholeFile(file, text)) return nullptr;
    // The last two arguments turn off exceptions, so that bad input gives a discarded value, and
    // allow comments in the file.
    auto parsed = nlohmann::json::parse(text, nullptr, false, true);
    if (parsed.is_discarded()) return nullptr;
    return std::make_shared<nlohmann::json>(std::move(parsed));
}

}  // namespace

// Opening at the end makes the first position the file's size. `out` stays untouched when the file
// cannot be opened, but is already resized when the read itself fails. An empty file succeeds.
bool Resources::ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size));
}

// A local static is made on the first call, so the map is ready even for a caller that runs during
// static initialisation.
std::unordered_map<std::string, Resources::AnyReader>& Resources::FileReaders() {
    static std::unordered_map<std::string, AnyReader> readers;
    return readers;
}

void Resources::Preload(const std::vector<std::string>& kinds) {
    // Holds its own copies of the path and the reader, so the worker never looks into the index or
    // the reader map.
    struct Job {
        std::string file;
        AnyReader read;
        std::pair<std::string, ReadAheadFile> operator()() const { return {file, read(file)}; }
    };
    static const AnyReader kJson = [](const std::string& file) {
        return ReadAheadFile{typeid(nlohmann::json), ReadJsonAhead(file)};
    };
    std::vector<Job> jobs;
    for (const std::string& kind : kinds) {
        auto k = index.find(kind);
        if (k == index.end()) continue;
        auto reader = FileReaders().find(kind);
        for (const auto& [name, file] : k->second) {
            // A kind with a registered reader has all its files read by it; for other kinds only
            // JSON files are read ahead.
            bool readable = reader != FileReaders().end() || IsJsonFile(file);
            // The index lists a nested file under two names, and the set lets only the first of
            // them make a job. The test for readability comes first, so skipped files are not
            // marked as asked for.
            if (readable && preloadAsked.insert(file).second)
                jobs.push_back({file, reader != FileReaders().end() ? reader->second : kJson});
        }
    }
    if (jobs.empty()) return;
    world.System<FileReadAhead>().Start(
        std::move(jobs), [this, generation = cacheGeneration](std::pair<std::string, ReadAheadFile> made) {
            // Files read before the caches were cleared may be out of date; a file loaded already
            // keeps what its load made.
            if (generation != cacheGeneration || !made.second.value || loadedFiles.count(made.first)) return;
            readAhead.emplace(std::move(made.first), std::move(made.second));
        });
}

// An entry can be taken once. It is erased even when the type differs, and the null sends the
// caller to read the file itself. The value is an untyped pointer, so the type stored beside it
// decides whether it may be handed out.
std::shared_ptr<void> Resources::TakeReadAhead(const std::string& file, std::type_index type) {
    auto it = readAhead.find(file);
    if (it == readAhead.end()) return nullptr;
    std::shared_ptr<void> value = it->second.type == type ? std::move(it->second.value) : nullptr;
    readAhead.erase(it);
    return value;
}

Resources* CurrentResources() {
    World* w = World::Current();
    return w ? &w->GetResources() : nullptr;
}

// An empty name means no template and gives null without a "not found" line.
GameObject* TemplateRef::Get() const {
    Resources* r = CurrentResources();
    return r && !name.empty() ? r->LoadTemplate(name) : nullptr;
}

Resources::Resources(World& w) : world(w) { HeapPolicy::KeepLargeBlocksMapped(); }

// Replaces the index only; what is already loaded stays in the caches until ClearCaches().
void Resources::SetRoot(const std::string& assetsDir) {
    root = assetsDir;
    index.clear();
    // An empty path is accepted silently, a missing folder is logged; both leave the index empty,
    // so every lookup then fails.
    if (root.empty() || !fs::is_directory(root)) {
        if (!root.empty()) Log::Error("The assets folder " + root + " does not exist");
        return;
    }
    std::vector<fs::path> files;
    // The entry's own type (no stat per file), and paths below the root cut off as text: resolving
    // each path (fs::relative) reads every link on the way and was most of the indexing.
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());  // the same winner for duplicate names on every machine
    const std::string prefix = fs::path(root).lexically_normal().string();
    for (const auto& file : files) {
        std::string full = file.lexically_normal().string();
        // Normalising can remove the prefix: with root "." the file "./data/a.json" becomes
        // "data/a.json", which no longer starts with ".", and the slower call takes over.
        fs::path rel = full.compare(0, prefix.size(), prefix) == 0
                           ? fs::path(full.substr(prefix.size())).relative_path()
                           : fs::relative(file, root);
        auto it = rel.begin();
        if (it == rel.end()) continue;
        std::string kind = it->string();
        fs::path inside;
        for (++it; it != rel.end(); ++it) inside /= *it;
        // A file directly in the root has a kind but no name inside it, and is left out.
        if (inside.empty()) continue;
        // For "data/ui/Shop.json" below the root the kind is "data", this is "ui/Shop" and the
        // short name is "Shop".
        std::string byPath = (inside.parent_path() / inside.stem()).generic_string();
        std::string byName = inside.stem().string();
        auto& names = index[kind];
        // emplace() keeps an existing entry, so the first file in sorted order owns a name.
        // Extensions are not part of it: "Icon.json" wins over "Icon.png" in the same folder.
        names.emplace(byPath, file.string());
        names.emplace(byName, file.string());
    }
}

std::string Resources::FindFile(const std::string& kind, const std::string& name) const {
    auto k = index.find(kind);
    if (k == index.end()) return "";
    auto n = k->second.find(name);
    return n == k->second.end() ? "" : n->second;
}

std::vector<std::string> Resources::Names(const std::string& kind) const {
    std::vector<std::string> out;
    auto k = index.find(kind);
    if (k == index.end()) return out;
    // Names with a slash are the path forms. A file whose short name went to an earlier one is
    // therefore not listed.
    for (auto& [name, file] : k->second)
        if (name.find('/') == std::string::npos) out.push_back(name);
    return out;
}

// Logs each kind and name once until ClearCaches() empties the set.
void Resources::ReportMissing(const std::string& kind, const std::string& name) {
    if (reported.insert(kind + "\n" + name).second) Log::Errorf("Resource not found: {} \"{}\"", kind, name);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(const std::string& kind, const std::string& name) {
    std::string key = kind + "\n" + name;
    if (auto it = jsonCache.find(key); it != jsonCache.end()) return it->second;
    std::string file = FindFile(kind, name);
    std::shared_ptr<const nlohmann::json> result;
    if (file.empty()) {
        ReportMissing(kind, name);
    } else {
        // Marked before the read-ahead is asked: if the worker is still reading this file, its
        // later result is dropped on delivery instead of staying in readAhead unused.
        loadedFiles.insert(file);
        if (auto ahead = TakeReadAhead<nlohmann::json>(file)) {
            result = std::move(ahead);
        } else {
            std::string text;
            ReadWholeFile(file, text);  // an unreadable file parses as invalid, with that line
            auto parsed = nlohmann::json::parse(text, nullptr, false, true);
            if (parsed.is_discarded()) Log::Errorf("Resource {} \"{}\" is not valid JSON: {}", kind, name, file);
            else result = std::make_shared<const nlohmann::json>(std::move(parsed));
        }
    }
    // Null is stored too, so a missing or invalid file is not read or logged again until
    // ClearCaches().
    jsonCache[key] = result;
    return result;
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& name, std::type_index expected) {
    if (auto it = assetCache.find(name); it != assetCache.end()) return it->second;
    std::shared_ptr<const nlohmann::json> data;
    // "data" is searched before "settings", and the first kind that has the name is used even if
    // its file turns out invalid.
    for (const char* kind : {"data", "settings"})
        if (!FindFile(kind, name).empty()) {
            data = LoadJson(kind, name);
            break;
        }
    std::shared_ptr<Asset> asset;
    if (!data) {
        // A file that exists but did not parse was already logged by LoadJson().
        if (FindFile("data", name).empty() && FindFile("settings", name).empty()) ReportMissing("asset", name);
    } else {
        std::string typeName = data->value("type", "");
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type || !type->createAsset) {
            Log::Errorf("Asset \"{}\" has an unknown type \"{}\"", name, typeName);
        } else {
            asset = type->createAsset();
            asset->assetName = name;
            LoadContext ctx;
            ctx.source = "asset " + name;
            ctx.world = &world;
            if (auto f = data->find("fields"); f != data->end() && f->is_object())
                for (auto& [key, value] : f->items()) {
                    if (const FieldInfo* field = type->FindField(key)) field->fromJson(asset.get(), value, ctx);
                    else ctx.Warn("type " + typeName + " has no field \"" + key + "\"");
                }
            // Runs after the loop, so deferred work sees all the fields set.
            ctx.RunDeferred();
        }
    }
    assetCache[name] = asset;
    if (asset && std::type_index(typeid(*asset)) != expected) {
        // A derived type is fine; the caller's cast decides.
        (void)0;
    }
    return asset;
}

GameObject* Resources::LoadTemplate(const std::string& name) {
    if (auto it = templateCache.find(name); it != templateCache.end()) return it->second;
    templateCache[name] = nullptr;  // a template that includes itself stops here
    auto data = LoadJson("templates", name);
    if (!data) return nullptr;
    LoadContext ctx;
    ctx.source = "template " + name;
    ctx.world = &world;
    GameObject* rootObject = nullptr;
    // Captures the variable by reference because the root does not exist yet; paths resolve only
    // once it is assigned after Build().
    ctx.findObject = [&rootObject](const std::string& path) {
        return rootObject ? rootObject->FindPath(path) : nullptr;
    };
    auto built = ObjectData::Build(world, *data, ctx);
    if (!built) return nullptr;
    rootObject = built.get();
    if (!data->contains("name")) built->SetName(name);
    ctx.RunDeferred();
    // The prototype tree takes ownership and the cache keeps a plain pointer, which stays valid
    // because moving the unique_ptr does not move the object.
    world.PrototypeRoot().AttachChild(std::move(built));
    templateCache[name] = rootObject;
    return rootObject;
}

void Resources::ClearCaches() {
    jsonCache.clear();
    readAhead.clear();
    loadedFiles.clear();
    preloadAsked.clear();
    // Makes results of preloads still under way count as outdated when they arrive. Clearing
    // preloadAsked lets the same files be read ahead again. Templates are not dropped here, since
    // their objects live on under the prototype root.
    ++cacheGeneration;
    assetCache.clear();
    customCache.clear();
    reported.clear();
}

}  // namespace Engine
