#pragma once
// A scene: a named set of root objects, held under a hidden root object.

#include <memory>
#include <string>

namespace Engine {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    // The hidden root; the scene's root objects are its children, in order.
    GameObject& Root() { return *root; }
    const GameObject& Root() const { return *root; }

private:
    std::string name;
    std::unique_ptr<GameObject> root;
};

}  // namespace Engine
