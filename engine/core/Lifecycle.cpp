/*
 * Carries a change of active state, or a teardown, down the object tree and turns it into
 * component callbacks. RefreshRecursive stores an object's new state before it calls Activate or
 * Deactivate, so callbacks already see it. The flags on each component keep Awake and OnDestroy to
 * one call and pair OnEnable with OnDisable; each is set before its callback, because callbacks
 * may re-enter this code.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

void Lifecycle::Refresh(GameObject& go) {
    // An object with neither a parent nor the scene root mark counts as below an inactive parent,
    // so a detached tree stays asleep.
    bool parentActive = go.parent ? go.parent->activeInHierarchy : false;
    if (go.isSceneRoot) parentActive = true;
    RefreshRecursive(go, parentActive);
}

void Lifecycle::RefreshRecursive(GameObject& go, bool parentActive) {
    bool now = parentActive && go.activeSelf && !go.destroyPending;
    if (go.isSceneRoot) now = go.activeSelf;
    if (now != go.activeInHierarchy) {
        go.activeInHierarchy = now;
        // Index loops: callbacks may add components or children, or switch this object off again.
        for (size_t i = 0; i < go.components.size(); ++i) {
            if (go.activeInHierarchy != now) break;
            Component& c = *go.components[i];
            if (now) Activate(c);
            else Deactivate(c);
        }
        // A callback switched the object back, so `now` is stale and must not reach the children.
        if (go.activeInHierarchy != now) return;
    } else if (!now) {
        return;  // nothing below an inactive object can change
    }
    for (size_t i = 0; i < go.children.size(); ++i) RefreshRecursive(*go.children[i], go.activeInHierarchy);
}

void Lifecycle::Activate(Component& c) {
    if (c.destroyed) return;
    World& w = *c.gameObject->world;
    if (!c.awakened) {
        c.awakened = true;
        w.RegisterUpdate(c);
        c.Awake();
    }
    // Tested again after Awake, which may have disabled the component or deactivated its object.
    if (c.gameObject->activeInHierarchy && c.enabled && !c.enabledState && !c.destroyPending) {
        c.enabledState = true;
        c.OnEnable();
        if (!c.started) w.QueueStart(c);
    }
}

void Lifecycle::Deactivate(Component& c) {
    if (c.enabledState) {
        c.enabledState = false;
        c.OnDisable();
    }
    c.gameObject->world->Routines().StopAll(&c);
}

void Lifecycle::ComponentAdded(Component& c) {
    if (c.gameObject->activeInHierarchy) Activate(c);
}

void Lifecycle::ComponentEnabledChanged(Component& c) {
    // Before Awake only the flag matters: Activate reads `enabled` later.
    if (!c.awakened || c.destroyed) return;
    if (c.enabled && c.gameObject->activeInHierarchy && !c.enabledState) {
        c.enabledState = true;
        c.OnEnable();
        if (!c.started) c.gameObject->world->QueueStart(c);
    } else if (!c.enabled && c.enabledState) {
        c.enabledState = false;
        c.OnDisable();
    }
}

void Lifecycle::TearDownComponent(Component& c) {
    if (c.destroyed) return;
    if (c.enabledState) {
        c.enabledState = false;
        c.OnDisable();
    }
    c.gameObject->world->Routines().StopAll(&c);
    c.destroyed = true;
    if (c.awakened) {
        c.OnDestroy();
        c.gameObject->world->UnregisterUpdate(c);
    }
    // Stops again what OnDestroy may have begun.
    c.gameObject->world->Routines().StopAll(&c);
}

void Lifecycle::TearDown(GameObject& go) {
    go.destroyPending = true;
    for (size_t i = go.children.size(); i-- > 0;)
        if (i < go.children.size()) TearDown(*go.children[i]);
    for (size_t i = 0; i < go.components.size(); ++i) TearDownComponent(*go.components[i]);
    go.activeInHierarchy = false;
}

}  // namespace Engine
