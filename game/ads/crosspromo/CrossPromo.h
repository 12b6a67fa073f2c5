#pragma once
// A fixed row of icons of our other games. When first started it gives every child of
// `content`, in child order, the next picture of a shuffle over `icons`, so every icon is shown
// once before any comes again. The row is filled once. In the global namespace, as its item.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"

class CrossPromo : public Engine::Component {
public:
    // The template of one icon; the row uses the children already under `content` instead.
    Engine::TemplateRef itemPre;
    Engine::Ref<Engine::GameObject> content;
    // The built-in icons, each named after the package identifier of its game.
    std::vector<std::shared_ptr<Engine::Sprite>> icons;

    static void Reflect(Engine::TypeBuilder<CrossPromo>& b);

protected:
    void Start() override;
};
