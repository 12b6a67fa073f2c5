#pragma once
// Fades and switches input for a whole subtree: the alpha multiplies every graphic's alpha on this
// object and below; interactable false makes the selectables below not interactable; blocksRaycasts
// false lets pointers pass through the graphics below. Groups nest (their alphas multiply) unless
// one ignores its parent groups.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Reflect(TypeBuilder<CanvasGroup>& b);

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = Clamp01(a); }

    // Whether the groups on `go` and above let its selectables be used.
    static bool AllowsInteraction(const GameObject& go);

    // The groups on one object and above it, kept between asks: looked for again only when the
    // hierarchy changes or a component comes or goes anywhere (GameObject::HierarchyChanges,
    // ComponentChanges); their fields and enabled states are read at every ask, so the answer is
    // always AllowsInteraction's.
    class Chain {
    public:
        bool AllowsInteraction(const GameObject& go);

    private:
        std::vector<Ref<CanvasGroup>> groups;  // nearest object first, in component order on each
        uint64_t hierarchyAt = 0, componentsAt = 0;
    };
};

}  // namespace Engine
