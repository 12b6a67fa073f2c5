#pragma once
// Remembers one world through a weak handle. State kept "for the run" (the settings singletons)
// uses it to notice that the world it was made for has ended, so that the next world - the next
// test in the same process, say - starts afresh instead of reusing state of a world that is gone.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Brix::Common {

class WorldBinding {
public:
    void Bind(Engine::World& world) { persistentRoot = &world.PersistentScene().Root(); }
    // True when Bind was last called with this world and the world still lives.
    bool IsBoundTo(Engine::World& world) const {
        return persistentRoot && persistentRoot.Get() == &world.PersistentScene().Root();
    }

private:
    // A world's persistent root lives exactly as long as the world.
    Engine::Ref<Engine::GameObject> persistentRoot;
};

}  // namespace Brix::Common
