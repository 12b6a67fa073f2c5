/*
 * Keeps a click total and redraws it after each click; the listener captures this, so OnDestroy
 * has to remove it before the component goes.
 */
#include "engine/demo/DemoClickCounter.h"

namespace Engine {

ENGINE_REGISTER_TYPE(DemoClickCounter)

void DemoClickCounter::Start() {
    Show();
    if (Button* b = button.Get())
        listener = b->onClick.AddListener([this] {
            ++clicks;
            Show();
        });
}

void DemoClickCounter::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.RemoveListener(listener);
}

void DemoClickCounter::Show() {
    if (Text* t = label.Get()) t->SetText(prefix + std::to_string(clicks));
}

}  // namespace Engine
