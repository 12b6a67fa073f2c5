#pragma once
// Base of every behaviour attached to a scene object. The engine calls, in this order:
//   Awake      once, when the object is first active in the hierarchy;
//   OnEnable   after Awake and at every later activation (object active and component enabled);
//   Start      once, before the first Update, after every Awake of the same frame;
//   Update / LateUpdate every frame while active and enabled;
//   OnDisable  at every deactivation and before destruction;
//   OnDestroy  once, if Awake ran.
// Routines started by a component stop silently when its object is deactivated or destroyed.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class World;
class TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Components of one size are made in blocks of their own, next to each other in the order
    // they are made, instead of among their objects, meshes and strings: a pass over the update
    // list or a walk of the UI then reads dense memory instead of a new page for each component.
    // A freed slot goes back to its size's list. (Sanitizer builds use the plain heap, so that a
    // use after free is still caught.)
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

    GameObject* GetGameObject() const { return gameObject; }
    World& GetWorld() const;
    // The registered type, or null for a component type that was never registered.
    const TypeInfo* Type() const { return type; }
    std::string TypeName() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return destroyPending; }

    // Runs the routine at once up to its first wait; it then resumes in the routine phase.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // What the component is to a system outside the core that sorts components into kinds (the
    // UI: graphics, canvas groups, pointer handlers ...), kept here by the first asker so that a
    // pointer event or a walk of the UI reads one field instead of casting; 0 until then. A
    // component's kinds never change: they follow from its class alone.
    uint16_t CachedKinds() const { return kinds; }
    void SetCachedKinds(uint16_t k) const { kinds = k; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the component as having none, so the world stops calling them: most
    // components (pictures, texts, buttons) have neither, and a frame then costs nothing for them.
    // An override must not call them.
    virtual void Update() { noUpdate = true; }
    virtual void LateUpdate() { noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend class ObjectData;

    GameObject* gameObject = nullptr;
    const TypeInfo* type = nullptr;
    bool enabled = true;
    bool awakened = false;
    bool started = false;
    bool enabledState = false;  // OnEnable has run without a matching OnDisable
    bool queuedForStart = false;
    bool destroyPending = false;
    bool destroyed = false;
    int routineCount = 0;
    int updateIndex = -1;      // place in the world's update list
    int lateUpdateIndex = -1;  // place in its late-update list
    mutable uint16_t kinds = 0;
    bool noUpdate = false;      // found at the first call: the type has no Update of its own
    bool noLateUpdate = false;  // the same for LateUpdate
};

}  // namespace Engine
