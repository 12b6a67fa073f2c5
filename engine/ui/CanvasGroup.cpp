#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine {

ENGINE_REGISTER_TYPE(CanvasGroup)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
    b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (const auto& c : g->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->Enabled()) continue;
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace Engine
