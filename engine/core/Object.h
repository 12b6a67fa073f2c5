#pragma once
// Base of everything that can be destroyed while others still refer to it (scene objects and
// components). Others hold a Ref<T>, which reads as empty once the target has been freed.

#include <cstdint>
#include <memory>

namespace Engine {

class Object;

// Shared between an object and every Ref to it; the object clears `target` when it is freed.
struct ObjectLife {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t InstanceId() const { return instanceId; }
    const std::shared_ptr<ObjectLife>& Life() const { return life; }

private:
    std::shared_ptr<ObjectLife> life;
    uint64_t instanceId;
};

// A weak handle: Get() returns the target while it exists, nullptr after it has been freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) life = static_cast<const Object*>(target)->Life();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life && life->target ? static_cast<T*>(life->target) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { life.reset(); }

private:
    std::shared_ptr<ObjectLife> life;
};

}  // namespace Engine
