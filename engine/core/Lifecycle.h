#pragma once
// The engine's calls on components (Awake, OnEnable, Start queueing, OnDisable, OnDestroy) as
// objects are activated, deactivated and destroyed. Only the core calls it: GameObject, Component
// and World are its friends.

namespace Engine {

class Component;
class GameObject;

class Lifecycle {
public:
    // Recomputes active-in-hierarchy below `go` and runs Awake/OnEnable or OnDisable as it changes.
    static void Refresh(GameObject& go);
    static void ComponentAdded(Component& c);
    static void ComponentEnabledChanged(Component& c);
    // Disables and destroys the calls of the whole subtree, children first (does not free).
    static void TearDown(GameObject& go);
    static void TearDownComponent(Component& c);

private:
    static void RefreshRecursive(GameObject& go, bool parentActive);
    static void Activate(Component& c);
    static void Deactivate(Component& c);
};

}  // namespace Engine
