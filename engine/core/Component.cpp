#include "engine/core/Component.h"

#include <algorithm>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Slots of every multiple of 16 bytes up to kLargest; larger components (few, and mostly the
// game's managers) come from the heap.
class ComponentPool {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 512;
    static constexpr std::size_t kBlockBytes = 16 * 1024;

    static ComponentPool& Instance() {
        // Never destroyed: components of worlds that end at exit are freed after statics go.
        static ComponentPool* pool = new ComponentPool;
        return *pool;
    }
    static bool Takes(std::size_t size) { return kPooled && size <= kLargest; }

    void* Allocate(std::size_t size) {
        std::size_t kind = (size + kGrain - 1) / kGrain;
        // Worlds may live on several threads (tests, loading).
        std::lock_guard lock(mutex);
        if (!free[kind]) Refill(kind);
        Slot* slot = free[kind];
        free[kind] = slot->next;
        return slot;
    }
    void Release(void* p, std::size_t size) {
        std::size_t kind = (size + kGrain - 1) / kGrain;
        std::lock_guard lock(mutex);
        auto* slot = static_cast<Slot*>(p);
        slot->next = free[kind];
        free[kind] = slot;
    }

private:
    struct Slot {
        Slot* next;
    };
    void Refill(std::size_t kind) {
        std::size_t bytes = kind * kGrain;
        std::size_t count = std::max<std::size_t>(1, kBlockBytes / bytes);
        char* block = static_cast<char*>(::operator new(count* bytes));
        // Listed from the block's start, so components made one after another lie in that order.
        for (std::size_t i = count; i-- > 0;) {
            auto* slot = reinterpret_cast<Slot*>(block + i * bytes);
            slot->next = free[kind];
            free[kind] = slot;
        }
    }

    std::mutex mutex;
    Slot* free[kLargest / kGrain + 1] = {};
};

}  // namespace

void* Component::operator new(std::size_t size) {
    if (!ComponentPool::Takes(size)) return ::operator new(size);
    return ComponentPool::Instance().Allocate(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!ComponentPool::Takes(size)) ::operator delete(p, size);
    else ComponentPool::Instance().Release(p, size);
}

Component::~Component() = default;

World& Component::GetWorld() const { return gameObject->GetWorld(); }

std::string Component::TypeName() const { return type ? type->name : std::string(typeid(*this).name()); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    if (gameObject) Lifecycle::ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabledState; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject || !gameObject->ActiveInHierarchy() || destroyed) {
        // An inactive host cannot run a routine: its routines stop when it goes inactive, and one
        // started meanwhile would run on behind an object nobody sees.
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (gameObject) GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (gameObject) GetWorld().Routines().StopAll(this);
}

}  // namespace Engine
