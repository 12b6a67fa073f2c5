#pragma once
// The countdown before the snowball fight: shows countTime, then every 1.1 s of real time the
// next number down to 1 and "start", each popping in (scale 2, to 1 in 0.5 s, to 0 in 0.5 s);
// 1.1 s after "start" it hides itself and calls the completion. With countTime 3 the numbers show
// at 0, 1.1, 2.2 s, "start" at 3.3 s and the completion runs at 4.4 s.
//
// The repeating tick is bound to the panel and killed when the panel goes, so a countdown never
// calls back into a mode that has been left. The panel must be shown before OnCountTime (the
// mode does not show it). Main thread only.
//
// Set in the template: countText, countTime, curTutorial (optional).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Text;
}

class ReadyPanel : public Engine::Component {
public:
    // No behaviour depends on the kind.
    enum class TutorialType { Farm = 0, Capture = 1 };

    static constexpr float kTickSeconds = 1.1f;
    static constexpr float kPopSeconds = 0.5f;

    Engine::Ref<Engine::Text> countText;
    // The first number shown.
    int countTime = 3;
    Engine::Ref<Engine::GameObject> curTutorial;

    // Runs the countdown; OnComplete (may be empty) runs when it is over.
    void OnCountTime(std::function<void()> OnComplete);
    // Brings the panel to the front, shows curTutorial and the panel; the kind is ignored.
    void OpenTutorial(TutorialType type);

    int Count() const { return count; }
    Engine::Tween LoopTween() const { return loopTween; }

    static void Reflect(Engine::TypeBuilder<ReadyPanel>& b);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Tick(const std::function<void()>& onComplete);
    void ShowCount();
    // The pop of the text.
    void OnCount();

    int count = 0;
    Engine::Tween loopTween;
};
