#pragma once
// Typed loading from the running world's resources.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Brix::Common {

class LoadSource {
public:
    // LoadObject<Engine::GameObject>(name): the template of that name (a prototype: instantiate
    // it, do not change it), or null. LoadObject<SomeAsset>(name): the data or settings asset of
    // that name and type, shared with every other user, or null. A missing resource also logs
    // one line.
    template <class T>
    static auto LoadObject(const std::string& path) {
        Engine::World* world = Engine::World::Current();
        if constexpr (std::is_same_v<T, Engine::GameObject>) {
            return world ? world->GetResources().LoadTemplate(path) : nullptr;
        } else {
            static_assert(std::is_base_of_v<Engine::Asset, T>, "LoadObject loads templates and assets");
            return world ? world->GetResources().Load<T>(path) : std::shared_ptr<T>();
        }
    }
};

}  // namespace Brix::Common
