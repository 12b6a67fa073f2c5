#pragma once
// The world: every scene object, the frame loop, time, routines, resources, preferences, the
// application facts and the engine systems (tweens, events, drawing ...). One world runs at a
// time; World::Current() reaches it from anywhere on the main thread.
//
// One frame (Frame): main-thread queue -> input -> event system -> Start and Update -> tweens and
// delayed calls -> routines -> LateUpdate -> end-of-frame routines -> deferred destroys and scene
// loads. Render() is separate so that headless runs can skip it.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {

enum class FramePhase { Input, Events, Tweens, EndOfFrame, Render };

// An engine system that takes part in the frame loop (tweens, the event system, drawing ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(FramePhase) {}
    // Called once when a scene object is freed, before its memory goes.
    virtual void OnObjectFreed(GameObject&) {}
};

struct WorldOptions {
    std::string assetsDir;  // where resources are loaded from
    std::string dataDir;    // persistent data folder (preferences, log.txt, ...)
    uint64_t seed = 5489u;  // the shared random generator
    bool logToFile = true;  // append the log to dataDir/log.txt
};

class World {
public:
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The running world (the most recently created one still alive), or null.
    static World* Current();

    // Frame loop.
    void Frame(double realSeconds);
    void Render();
    Time& GetTime() { return time; }
    RoutineScheduler& Routines() { return routines; }
    Random& GetRandom() { return random; }
    Resources& GetResources() { return resources; }
    PlayerPrefs& Prefs() { return prefs; }
    Application& App() { return app; }
    const WorldOptions& Options() const { return options; }

    // Objects. A new object is last among the roots of the active scene when parent is null.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr, bool withRect = false);
    // Deep copy of any live object or loaded template, named "<original>(Clone)"; references inside
    // the copy point to the copies.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Instantiates the template of that name; null (and one log line) when there is none.
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* go);

    // Scenes. LoadScene replaces the active scene at the end of the frame.
    Scene& ActiveScene() { return *activeScene; }
    Scene& PersistentScene() { return *persistentScene; }
    bool LoadScene(const std::string& name);
    // Builds a scene right away (start-up and tests); false when it cannot be read.
    bool LoadSceneNow(const std::string& name);
    int AddSceneLoadedListener(std::function<void(Scene&)> fn);
    void RemoveSceneLoadedListener(int id);
    // The scoped form: returns the call that removes the listener (see Subscriptions).
    std::function<void()> ConnectSceneLoaded(std::function<void(Scene&)> fn);

    // Search: a path of names from a root ("Canvas/HomePanel"), active scene first.
    GameObject* FindObject(const std::string& path);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Thread-safe: runs `fn` on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);

    // Engine systems, created on first use and kept for the world's life.
    template <class T>
    T& System();
    template <class T>
    T* FindSystem();
    // Every system that also derives from `Kind` (an interface several systems share, such as the
    // display's painters), in the order they were created.
    template <class Kind>
    std::vector<Kind*> SystemsOfKind();

    // The prototype store keeps loaded templates; they never run.
    GameObject& PrototypeRoot() { return prototypeScene->Root(); }

private:
    friend class Lifecycle;
    friend class GameObject;

    void RunStarts();
    void RunUpdates(bool late);
    void ProcessDestroys();
    void ProcessSceneLoad();
    void FreeObject(std::unique_ptr<GameObject> go);
    void NotifyFreed(GameObject& go);
    void RegisterUpdate(Component& c);
    void UnregisterUpdate(Component& c);
    void QueueStart(Component& c);
    void Phase(FramePhase phase);

    WorldOptions options;
    Time time;
    RoutineScheduler routines{time};
    Random random;
    Resources resources;
    PlayerPrefs prefs;
    Application app;

    std::unique_ptr<Scene> prototypeScene;
    std::unique_ptr<Scene> persistentScene;
    std::unique_ptr<Scene> activeScene;
    std::string pendingScene;

    // The components to call in Update and in LateUpdate, in the order they woke up. Each list
    // drops a component at its first call that finds the base version (no override), so a pass
    // touches only the components that do something in it.
    struct UpdateList {
        std::vector<Component*> entries;
        bool hasHoles = false;
        int Component::*index;
        void Add(Component& c);
        void Remove(Component& c);
        void Compact();
    };
    UpdateList updates{{}, false, &Component::updateIndex};
    UpdateList lateUpdates{{}, false, &Component::lateUpdateIndex};
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> pendingObjectDestroys;
    std::vector<Ref<Component>> pendingComponentDestroys;

    std::vector<std::unique_ptr<WorldSystem>> systems;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType;

    int nextListener = 1;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
};

template <class T>
T& World::System() {
    auto it = systemsByType.find(typeid(T));
    if (it != systemsByType.end()) return *static_cast<T*>(it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systemsByType[typeid(T)] = sys.get();
    systems.push_back(std::move(sys));
    return ref;
}

template <class T>
T* World::FindSystem() {
    auto it = systemsByType.find(typeid(T));
    return it == systemsByType.end() ? nullptr : static_cast<T*>(it->second);
}

template <class Kind>
std::vector<Kind*> World::SystemsOfKind() {
    std::vector<Kind*> out;
    for (const auto& s : systems)
        if (auto* k = dynamic_cast<Kind*>(s.get())) out.push_back(k);
    return out;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : {activeScene.get(), persistentScene.get()}) {
        auto found = s->Root().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) {
    for (Scene* s : {activeScene.get(), persistentScene.get()})
        if (T* t = s->Root().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace Engine
