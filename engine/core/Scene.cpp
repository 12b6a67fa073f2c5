/*
 * Creates a scene's hidden root object, named "<Menu>" for a scene "Menu" and active only when the
 * scene is live.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

Scene::Scene(World& world, std::string n, bool live) : name(std::move(n)) {
    root = std::make_unique<GameObject>(world, "<" + name + ">");
    root->isSceneRoot = true;
    root->scene = this;
    root->activeSelf = live;
    root->activeInHierarchy = live;
}

// Defined here because destroying the unique_ptr needs the complete GameObject type.
Scene::~Scene() = default;

}  // namespace Engine
