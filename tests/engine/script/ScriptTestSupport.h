#pragma once
// The pieces of the scripted-play tests: a knob that counts presses and releases on it and
// follows a drag that began on it (seen through Input, as a game object would), a panel with
// reference fields, and a world on the fixture scene "ScriptScene".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ScriptTest {

class ScriptTestKnob : public Engine::Component {
public:
    int downs = 0;
    int ups = 0;
    static void Reflect(Engine::TypeBuilder<ScriptTestKnob>& b) {
        b.Field("downs", &ScriptTestKnob::downs).Field("ups", &ScriptTestKnob::ups);
    }

protected:
    void Update() override;

private:
    bool held = false;
};

class ScriptTestPanel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> playBtn;
    std::vector<Engine::Ref<Engine::GameObject>> buttons;
    static void Reflect(Engine::TypeBuilder<ScriptTestPanel>& b) {
        b.Field("playBtn", &ScriptTestPanel::playBtn).Field("buttons", &ScriptTestPanel::buttons);
    }
};

// A fresh world on the test clock with "ScriptScene" loaded.
std::unique_ptr<Engine::World> MakeWorld();
std::string TempDir(const std::string& name);
std::string ReadFile(const std::string& path);

}  // namespace ScriptTest
