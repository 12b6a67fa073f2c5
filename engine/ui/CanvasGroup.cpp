/*
 * Decides whether the canvas groups on an object and its ancestors let it be used. The static walk
 * and Chain both put each group to Answer, nearest first, and take the first definite reply; if no
 * group gives one, interaction is allowed.
 */
#include "engine/ui/CanvasGroup.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/UiKinds.h"

namespace Engine {

ENGINE_REGISTER_TYPE(CanvasGroup)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
    b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

// Asked of each group from the object outwards: false forbids, true stops the asking (the group
// ignores the ones above it), no answer asks the next.
std::optional<bool> Answer(const CanvasGroup& group) {
    if (!group.Enabled()) return std::nullopt;
    // Tested before ignoreParentGroups, so a group with both settings still forbids. An
    // interactable group that ignores its parents allows use even under a parent group that is not
    // interactable.
    if (!group.interactable) return false;
    if (group.ignoreParentGroups) return true;
    return std::nullopt;
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent())
        for (const auto& c : g->Components())
            if (UiKinds::Of(*c) & UiKinds::kGroup)
                if (auto answer = Answer(static_cast<const CanvasGroup&>(*c))) return *answer;
    return true;
}

bool CanvasGroup::Chain::AllowsInteraction(const GameObject& go) {
    // The two counters are the whole cache key and go is not part of it, so a Chain must be asked
    // about the same object each time.
    if (hierarchyAt != GameObject::HierarchyChanges() || componentsAt != GameObject::ComponentChanges()) {
        groups.clear();
        for (const GameObject* g = &go; g; g = g->Parent())
            for (const auto& c : g->Components())
                if (UiKinds::Of(*c) & UiKinds::kGroup) groups.emplace_back(static_cast<CanvasGroup*>(c.get()));
        hierarchyAt = GameObject::HierarchyChanges();
        componentsAt = GameObject::ComponentChanges();
    }
    for (const Ref<CanvasGroup>& ref : groups)
        if (const CanvasGroup* group = ref.Get())
            if (auto answer = Answer(*group)) return *answer;
    return true;
}

}  // namespace Engine
