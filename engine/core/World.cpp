/*
 * Runs the frame loop and owns the scenes, the systems and the services they share. Work asked for
 * during a frame is parked in lists (posted functions, starts, destroys, the next scene name), and
 * Frame drains each at a fixed point. Destroy therefore only marks and queues; ProcessDestroys
 * does the teardown and frees the memory after the update passes. Components sit in two update
 * lists whose slots become holes on removal and are closed up later, so a running pass keeps its
 * indices. Parents own their children through unique_ptr, so the raw pointers handed out do not
 * keep an object alive.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectData.h"

namespace Engine {

namespace {

// Live worlds, newest last; worlds need not end in the order they were made.
std::vector<World*>& LiveWorlds() {
    // Built at the first call, so it exists however early the first world is made.
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

// With worlds A and B made in that order this gives B, and A again once B is gone.
World* World::Current() { return LiveWorlds().empty() ? nullptr : LiveWorlds().back(); }

// opts has been moved from by the time random is built, so the seed is read from the options
// member, which is declared, and so initialised, first.
World::World(WorldOptions opts) : options(std::move(opts)), random(options.seed), resources(*this) {
    // Listed before the rest of the set-up, so code called from here on already finds this world
    // through Current().
    LiveWorlds().push_back(this);
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (options.logToFile) Log::SetFile((std::filesystem::path(options.dataDir) / "log.txt").string());
    }
    resources.SetRoot(options.assetsDir);
    app.Setup(options.dataDir, options.assetsDir);
    prefs.Open(options.dataDir.empty() ? "" : (std::filesystem::path(options.dataDir) / "prefs.json").string());
    app.AddPauseListener([this](bool paused) {
        if (!paused) return;
        // A suspended process may never run again: the store is on disk before it goes.
        if (prefs.Dirty()) prefs.Save();
        prefs.Flush();
    });
    prototypeScene = std::make_unique<Scene>(*this, "Prototypes", false);
    persistentScene = std::make_unique<Scene>(*this, "DontDestroyOnLoad", true);
    activeScene = std::make_unique<Scene>(*this, "Untitled", true);
}

// The order matters: components get their last calls while routines, scenes and systems still
// exist, and the systems go after the scenes so that they outlive the objects.
World::~World() {
    app.Quit();
    // Everything is torn down with its calls, the active scene first, then what survives loads.
    for (Scene* s : {activeScene.get(), persistentScene.get()}) {
        Lifecycle::TearDown(s->Root());
        s->Root().destroyPending = false;
    }
    routines.Clear();
    activeScene.reset();
    persistentScene.reset();
    prototypeScene.reset();
    systems.clear();
    // Saved after the teardown, so preferences changed by a component's last calls are stored too.
    if (prefs.Dirty()) prefs.Save();
    prefs.Flush();  // on disk, and a failed write in the log, before the log file closes
    if (options.logToFile && !options.dataDir.empty()) Log::SetFile("");
    // Erased by value because this world may stand anywhere in the list; until here Current() can
    // still return it.
    std::erase(LiveWorlds(), this);
}

void World::Phase(FramePhase phase) {
    // Indexed, with the size read again each time: OnPhase may create a system, which can
    // reallocate the vector. A system added this way still gets the current phase.
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnPhase(phase);
}

void World::Frame(double realSeconds) {
    time.BeginFrame(realSeconds);
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postMutex);
        // Taken out under the lock but run outside it, because a posted function may call Post
        // itself and the mutex is not recursive. What it posts waits for the next frame.
        work.swap(posted);
    }
    for (auto& fn : work) fn();
    Phase(FramePhase::Input);
    Phase(FramePhase::Events);
    RunStarts();
    RunUpdates(false);
    Phase(FramePhase::Tweens);
    routines.Tick();
    RunUpdates(true);
    routines.TickEndOfFrame();
    Phase(FramePhase::EndOfFrame);
    // Destroys are finished before a scene load, so the load does not meet objects queued earlier
    // in the frame.
    ProcessDestroys();
    ProcessSceneLoad();
}

void World::Render() { Phase(FramePhase::Render); }

void World::QueueStart(Component& c) {
    // The flag keeps a component in the list once, however often it is queued before RunStarts.
    if (c.queuedForStart) return;
    c.queuedForStart = true;
    pendingStarts.emplace_back(&c);
}

void World::RunStarts() {
    // Starts run until none are left, so objects created in a Start are started this frame too.
    while (!pendingStarts.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapped out because a Start may queue more components, which would disturb a loop over
        // the live list.
        batch.swap(pendingStarts);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks below, so a component skipped for being disabled can be
            // queued again.
            c->queuedForStart = false;
            if (c->started || c->destroyed) continue;
            if (!c->enabledState) continue;  // queued again at its next OnEnable
            // Set before the call: if Start causes this component to be queued again, the next
            // round sees the flag and skips it.
            c->started = true;
            c->Start();
        }
    }
}

// The slot number is kept in the component itself, through a member pointer that differs between
// the two lists, so Remove needs no search.
void World::UpdateList::Add(Component& c) {
    c.*index = static_cast<int>(entries.size());
    entries.push_back(&c);
}

// Leaves a hole instead of erasing, since RunUpdates may be walking the list. Removing twice is
// harmless: the first call sets the index to -1.
void World::UpdateList::Remove(Component& c) {
    int& at = c.*index;
    if (at >= 0 && at < static_cast<int>(entries.size()) && entries[static_cast<size_t>(at)] == &c) {
        entries[static_cast<size_t>(at)] = nullptr;
        hasHoles = true;
    }
    at = -1;
}

// Keeps the order and renumbers what is left: [A, hole, C] becomes [A, C] and C's index goes from
// 2 to 1. It must not run inside an update pass, which relies on fixed slots.
void World::UpdateList::Compact() {
    if (!hasHoles) return;
    std::erase(entries, nullptr);
    for (size_t i = 0; i < entries.size(); ++i) entries[i]->*index = static_cast<int>(i);
    hasHoles = false;
}

void World::RegisterUpdate(Component& c) {
    updates.Add(c);
    lateUpdates.Add(c);
}

// A component that has already left one list has index -1 there, so that removal does nothing.
void World::UnregisterUpdate(Component& c) {
    updates.Remove(c);
    lateUpdates.Remove(c);
}

void World::RunUpdates(bool late) {
    UpdateList& list = late ? lateUpdates : updates;
    // Components added during the loop wait for their Start, which comes next frame.
    size_t n = list.entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index each time, as an Add during the loop can reallocate entries.
        Component* c = list.entries[i];
        // destroyPending here is the component's own flag; Destroy on an object marks only the
        // object, so its components are still called until the end of the frame.
        if (!c || !c->started || !c->enabledState || c->destroyPending) continue;
        if (late ? c->noLateUpdate : c->noUpdate) continue;
        if (late) c->LateUpdate();
        else c->Update();
        // One without this call of its own leaves this pass (order kept); the slot is already a
        // hole when the call tore the component down.
        if (list.entries[i] == c && (late ? c->noLateUpdate : c->noUpdate)) list.Remove(*c);
    }
}

GameObject* World::CreateObject(const std::string& name, GameObject* parent, bool withRect) {
    auto go = std::make_unique<GameObject>(*this, name);
    if (withRect) go->EnsureRect();
    GameObject* raw = go.get();
    GameObject& p = parent ? *parent : activeScene->Root();
    p.AttachChild(std::move(go));
    // Refreshed after the attach, once the object has its place in the tree. The parent owns it by
    // then, so only the raw pointer is left to return.
    Lifecycle::Refresh(*raw);
    return raw;
}

// The suffix is added to the current name, so copying "Coin(Clone)" gives "Coin(Clone)(Clone)". A
// null parent puts the copy under the active scene's root.
GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    auto copy = ObjectData::Clone(*this, original);
    // A copy made at run time is named after its original + "(Clone)", so logs, scene dumps and play
    // scripts tell it from the template it came from.
    copy->SetName(original.Name() + "(Clone)");
    GameObject* raw = copy.get();
    GameObject& p = parent ? *parent : activeScene->Root();
    p.AttachChild(std::move(copy));
    Lifecycle::Refresh(*raw);
    return raw;
}

GameObject* World::Instantiate(const std::string& templateName, GameObject* parent) {
    GameObject* proto = resources.LoadTemplate(templateName);
    return proto ? Instantiate(*proto, parent) : nullptr;
}

// Repeated calls are ignored through the flag, which ProcessDestroys also reads to find ancestors
// on their way out. Scene roots are refused because they belong to their scene.
void World::Destroy(GameObject* go) {
    if (!go || go->destroyPending || go->isSceneRoot) return;
    go->destroyPending = true;
    pendingObjectDestroys.emplace_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending) return;
    c->destroyPending = true;
    pendingComponentDestroys.emplace_back(c);
}

// Goes depth first, children before their parent, while the whole subtree is still in memory.
void World::NotifyFreed(GameObject& go) {
    for (auto& child : go.children) NotifyFreed(*child);
    for (auto& sys : systems) sys->OnObjectFreed(go);
}

void World::FreeObject(std::unique_ptr<GameObject> go) {
    if (!go) return;
    NotifyFreed(*go);
    go.reset();
}

// Each round handles components first, then objects. Objects take two passes, so every teardown
// call of the batch is made before the batch's first object is freed.
void World::ProcessDestroys() {
    // Callbacks may destroy more; keep going until nothing is pending.
    while (!pendingObjectDestroys.empty() || !pendingComponentDestroys.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(pendingComponentDestroys);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject* owner = c->gameObject;
            Lifecycle::TearDownComponent(*c);
            auto& list = owner->components;
            // Looked up after the teardown, whose callbacks may have changed the owner's list.
            // Erasing the entry frees the component.
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                list.erase(it);
                GameObject::NoteComponentChange();
            }
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(pendingObjectDestroys);
        for (auto& ref : objs) {
            GameObject* go = ref.Get();
            if (!go) continue;
            Lifecycle::TearDown(*go);
        }
        for (auto& ref : objs) {
            // Resolved again, because freeing an earlier entry may have taken this one along. If A
            // and its child B are both queued, B is skipped when it comes first, and is already
            // gone when A does.
            GameObject* go = ref.Get();
            if (!go) continue;
            // A child whose parent is also going is freed with it.
            bool ancestorGoing = false;
            for (GameObject* p = go->parent; p && !p->isSceneRoot; p = p->parent)
                if (p->destroyPending) ancestorGoing = true;
            if (!ancestorGoing) FreeObject(go->DetachFromParent());
        }
    }
    // Closed up here, when the update passes are over and the teardowns have left their holes.
    updates.Compact();
    lateUpdates.Compact();
}

// Climbs to the topmost object below the scene root, so the whole tree moves: for the Button in
// Canvas/Panel/Button it is Canvas that is kept.
void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    while (go->parent && !go->parent->isSceneRoot) go = go->parent;
    if (go->scene == persistentScene.get()) return;
    auto self = go->DetachFromParent();
    if (!self) return;
    persistentScene->Root().AttachChild(std::move(self));
}

bool World::LoadScene(const std::string& name) {
    if (resources.FindFile("scenes", name).empty()) {
        resources.ReportMissing("scenes", name);
        return false;
    }
    // A second request in the same frame replaces the first, so the last name wins.
    pendingScene = name;
    return true;
}

void World::ProcessSceneLoad() {
    if (pendingScene.empty()) return;
    std::string name;
    // Emptied before loading, so a LoadScene made by a callback during the load is kept for the
    // end of the next frame.
    name.swap(pendingScene);
    LoadSceneNow(name);
    // Finishes the destroys asked for while the scene was being loaded.
    ProcessDestroys();
}

bool World::LoadSceneNow(const std::string& name) {
    // Read before anything is torn down: when it fails, the current scene keeps running.
    auto data = resources.LoadJson("scenes", name);
    if (!data) return false;
    // The old scene goes first, with all its calls.
    Lifecycle::TearDown(activeScene->Root());
    routines.Tick();  // lets stopped routines be collected
    // The old tree is freed by the assignment below and not through FreeObject, so the systems
    // have to be told here.
    NotifyFreed(activeScene->Root());
    activeScene = std::make_unique<Scene>(*this, name, true);
    LoadContext ctx;
    ctx.source = "scene " + name;
    ctx.world = this;
    GameObject& root = activeScene->Root();
    ctx.findObject = [&root](const std::string& path) { return root.FindPath(path); };
    std::vector<GameObject*> roots;
    if (auto it = data->find("objects"); it != data->end() && it->is_array())
        for (const auto& entry : *it)
            if (auto built = ObjectData::Build(*this, entry, ctx)) {
                roots.push_back(built.get());
                root.AttachChild(std::move(built));
            }
    // Run when all the objects hang under the root, so a path can also reach one built later than
    // the object that names it.
    ctx.RunDeferred();
    // Kept for last, so objects come to life in a scene that is complete.
    for (GameObject* r : roots) Lifecycle::Refresh(*r);
    // A copy, so listeners may add or remove listeners while it is walked. One removed during the
    // loop is still called this time.
    auto listeners = sceneLoaded;
    for (auto& [id, fn] : listeners) fn(*activeScene);
    return true;
}

// Ids count up from 1, so 0 is not handed out.
int World::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
    sceneLoaded.emplace_back(nextListener, std::move(fn));
    return nextListener++;
}

void World::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneLoaded, [id](auto& p) { return p.first == id; });
}

std::function<void()> World::ConnectSceneLoaded(std::function<void(Scene&)> fn) {
    int id = AddSceneLoadedListener(std::move(fn));
    // The returned call holds a plain pointer to this world and must not be run after the world is
    // gone.
    return [this, id] { RemoveSceneLoadedListener(id); };
}

GameObject* World::FindObject(const std::string& path) {
    for (Scene* s : {activeScene.get(), persistentScene.get()}) {
        GameObject* found = s->Root().FindPath(path);
        // A path that resolves to the scene root itself does not count as found, and the search
        // moves on to the persistent scene.
        if (found && found != &s->Root()) return found;
    }
    return nullptr;
}

void World::Post(std::function<void()> fn) {
    std::lock_guard lock(postMutex);
    posted.push_back(std::move(fn));
}

}  // namespace Engine
