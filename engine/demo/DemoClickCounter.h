#pragma once
// Demo: counts the clicks of a button and shows the count in a text ("<prefix><count>").

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Engine {

class DemoClickCounter : public Component {
public:
    Ref<Button> button;
    Ref<Text> label;
    std::string prefix = "Play x ";
    int clicks = 0;

    static void Reflect(TypeBuilder<DemoClickCounter>& b) {
        b.Field("button", &DemoClickCounter::button).Field("label", &DemoClickCounter::label);
        b.Field("prefix", &DemoClickCounter::prefix);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();
    int listener = 0;
};

}  // namespace Engine
