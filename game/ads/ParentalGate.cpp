/*
 * Puts a multiplication question in front of a web address and opens it only once the right
 * product is typed. Ask finds or creates the gate, and Open arms it with the address, the callback
 * and fresh tries. EnterDigit judges the typed digits; success, failure and the close button all
 * leave through Close, where the callback runs.
 */
#include "game/ads/ParentalGate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/StoreLinks.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(ParentalGate)

void ParentalGate::Reflect(Engine::TypeBuilder<ParentalGate>& b) {
    b.Field("question", &ParentalGate::question)
        .Field("answerText", &ParentalGate::answerText)
        .Field("keys", &ParentalGate::keys)
        .Field("closeBtn", &ParentalGate::closeBtn);
}

ParentalGate* ParentalGate::Ask(Engine::GameObject* parent, const std::string& url,
                                std::function<void(bool)> onClosed) {
    if (!parent) return nullptr;
    ParentalGate* gate = parent->GetComponentInChildren<ParentalGate>(true);
    if (!gate) {
        Engine::GameObject* go = parent->GetWorld().Instantiate(TemplateName, parent);
        gate = go ? go->GetComponentInChildren<ParentalGate>(true) : nullptr;
    }
    if (!gate) {
        // Without the gate nothing opens: the store is never reached by a child's tap alone.
        Engine::Log::Error("Parental gate missing: the store page stays closed");
        if (onClosed) onClosed(false);
        return nullptr;
    }
    gate->Open(url, std::move(onClosed));
    return gate;
}

void ParentalGate::Awake() {
    for (size_t d = 0; d < keys.size(); ++d)
        if (Engine::Button* key = keys[d].Get())
            forLifetime.Listen(key->onClick, [this, d] { EnterDigit(static_cast<int>(d)); });
    if (closeBtn) forLifetime.Listen(closeBtn->onClick, [this] { Close(false); });
}

void ParentalGate::Open(const std::string& u, std::function<void(bool)> closed) {
    url = u;
    onClosed = std::move(closed);
    triesLeft = kTries;
    GetGameObject()->SetActive(true);
    GetGameObject()->SetAsLastSibling();
    NewQuestion();
}

void ParentalGate::NewQuestion() {
    Engine::Random& random = GetWorld().GetRandom();
    // The upper bound is excluded, so each factor is 3 to 9 and the product 9 to 81, one or two
    // digits.
    first = random.Range(3, 10);
    second = random.Range(3, 10);
    entered.clear();
    if (question) question->SetText(std::to_string(first) + " \u00d7 " + std::to_string(second) + " = ?");
    if (answerText) answerText->SetText("");
}

void ParentalGate::EnterDigit(int digit) {
    if (digit < 0 || digit > 9 || triesLeft <= 0) return;
    entered += static_cast<char>('0' + digit);
    if (answerText) answerText->SetText(entered);
    std::string wanted = std::to_string(Answer());
    // There is no confirm key: the entry is judged once it is as long as the answer. For 7 x 8, a
    // 5 waits for another digit, 56 passes and 57 costs a try.
    if (entered.size() < wanted.size()) return;
    if (entered == wanted) {
        std::string target = url;
        // The address is opened before the gate closes, because the callback receives the result
        // and can hear false even after a right answer.
        Close(StoreLinks::Open(target));
        return;
    }
    if (--triesLeft <= 0) {
        Engine::Log::Info("Parental gate not passed: the store page stays closed");
        Close(false);
        return;
    }
    NewQuestion();
}

void ParentalGate::Close(bool opened) {
    GetGameObject()->SetActive(false);
    url.clear();
    // Moved out and cleared before the call, so the callback can open this gate again without its
    // new callback being wiped afterwards.
    auto done = std::move(onClosed);
    onClosed = nullptr;
    if (done) done(opened);
}

}  // namespace Brix::Ads
