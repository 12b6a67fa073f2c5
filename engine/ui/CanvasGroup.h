#pragma once
// Fades and switches input for a whole subtree: the alpha multiplies every graphic's alpha on this
// object and below; interactable false makes the selectables below not interactable; blocksRaycasts
// false lets pointers pass through the graphics below. Groups nest (their alphas multiply) unless
// one ignores its parent groups.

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
};

}  // namespace Engine
