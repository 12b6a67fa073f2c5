#pragma once
// The short transition between screens: the backdrop fades in, a loading bar fills while a small
// picture of the hero travels along it, and then the panel hides itself. It covers every other
// panel while it runs, because it is brought to the front when it opens. The panel hides itself
// when it is created and is ready for the next pass as soon as it has hidden itself again.
//
// Set in the scene: loadingImg (a filled image, the bar), pomkoImg (the travelling picture),
// backgroundImg (the backdrop), destination (where the picture travels to, world x) and
// timeLoading (seconds the bar takes to fill). Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
class Image;
}

class LoadingPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Image> loadingImg;
    Engine::Ref<Engine::GameObject> pomkoImg;
    Engine::Ref<Engine::Image> backgroundImg;
    Engine::Ref<Engine::GameObject> destination;
    float timeLoading = 2;

    // Runs one loading pass: brings the panel to the front and shows it, fades the backdrop in
    // (0.5 s), calls action1, fills the bar over timeLoading seconds, calls action2, and then
    // empties the bar, clears the backdrop, hides the panel and puts the hero picture back.
    // Either action may be empty. Action2 runs before the panel hides, so whatever it opens is
    // in place when the backdrop vanishes.
    void Open(std::function<void()> action1, std::function<void()> action2);

    // The hero picture's world position when the panel was created.
    Engine::Vec2 StartPos() const { return startPos; }

    static void Reflect(Engine::TypeBuilder<LoadingPanel>& b);

protected:
    void Awake() override;

private:
    void Fill(std::function<void()> action2);
    void Finish();

    Engine::Vec2 startPos;
    bool opening = false;
};
