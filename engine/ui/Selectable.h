#pragma once
// Base of the UI controls that can be used and selected (buttons). A pressed selectable becomes
// the event system's selected object. It is interactable when its own flag is set and no
// enclosing canvas group forbids it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

class Selectable : public Component {
public:
    bool interactable = true;

    static void Reflect(TypeBuilder<Selectable>& b);

    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }

protected:
    // A selectable that goes away is no longer the selected object.
    void OnDisable() override;

private:
    mutable CanvasGroup::Chain groups;
};

}  // namespace Engine
