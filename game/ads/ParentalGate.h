#pragma once
// The adult check in front of every store page or web address the game opens (a store rule for
// children's apps). It asks for the product of two digits from 3 to 9, answered on a keypad of
// the digits 0 to 9: nothing to read beyond the digits, and a child pressing keys at random
// passes with a chance of about 1 in 30 over its three tries. Passed: the address opens through
// StoreLinks (https store hosts only). Failed three times or closed: nothing opens.
//
// The gate is created from the template "Parental gate" under a parent object (the screen that
// asks) and reused. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Brix::Ads {

class ParentalGate : public Engine::Component {
public:
    static constexpr const char* TemplateName = "Parental gate";
    static constexpr int kTries = 3;

    Engine::Ref<Engine::Text> question;
    Engine::Ref<Engine::Text> answerText;
    std::vector<Engine::Ref<Engine::Button>> keys;  // keys[d] enters digit d
    Engine::Ref<Engine::Button> closeBtn;

    // Shows the gate (created under `parent` on first use) for `url`. `onClosed(opened)` runs
    // when the gate goes.
    static ParentalGate* Ask(Engine::GameObject* parent, const std::string& url,
                             std::function<void(bool)> onClosed = {});

    void Open(const std::string& url, std::function<void(bool)> onClosed);
    void EnterDigit(int digit);
    void Close(bool opened);

    int Answer() const { return first * second; }
    int TriesLeft() const { return triesLeft; }
    const std::string& Entered() const { return entered; }

    static void Reflect(Engine::TypeBuilder<ParentalGate>& b);

protected:
    void Awake() override;

private:
    void NewQuestion();

    std::string url;
    std::function<void(bool)> onClosed;
    int first = 3;
    int second = 3;
    int triesLeft = kTries;
    std::string entered;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Ads
