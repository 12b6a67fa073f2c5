#pragma once
// Shared pieces of the engine core tests: a probe component that records its lifecycle calls,
// a component with references, and a world fixture on the test clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace CoreTest {

// Every probe appends "<object>.<call>" here.
std::vector<std::string>& Calls();

class Probe : public Engine::Component {
public:
    std::string label;
    static void Reflect(Engine::TypeBuilder<Probe>& b) { b.Field("label", &Probe::label); }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* call) { Calls().push_back(GetGameObject()->Name() + "." + call); }
};

class Linker : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Probe> probe;
    std::vector<Engine::Ref<Engine::GameObject>> list;
    int count = 3;
    static void Reflect(Engine::TypeBuilder<Linker>& b) {
        b.Field("target", &Linker::target).Field("probe", &Linker::probe).Field("list", &Linker::list);
        b.Field("count", &Linker::count);
    }
};

std::string TempDir(const std::string& name);

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { world.reset(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
    }
    std::unique_ptr<Engine::World> world;
};

}  // namespace CoreTest
