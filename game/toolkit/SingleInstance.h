#pragma once
// The rule of the main scene's managers (GameManager, GUIManager, SoundManager, DataManager,
// FirebaseManager): each class has a static `Engine::Ref<Self> instance`, empty at start, and
// every manager calls Claim from its Awake. The first manager created wins; a later duplicate
// leaves `instance` alone and stays unreferenced. `instance` is never cleared by hand: once its
// manager has been destroyed and freed it reads as empty, and the next manager created (in the
// next main scene) takes its place.
//
//     static Engine::Ref<GameManager> instance;
//     void GameManager::Awake() { Brix::Common::SingleInstance::Claim(instance, this); }

#include "engine/core/Object.h"

namespace Brix::Common {

class SingleInstance {
public:
    // Stores `candidate` in `instance` when it is empty; true when it did.
    template <class T>
    static bool Claim(Engine::Ref<T>& instance, T* candidate) {
        if (instance) return false;
        instance = candidate;
        return true;
    }
};

}  // namespace Brix::Common
