#pragma once
// What the cross-promotion widgets share: where the house client comes from, and opening a
// store address behind the parental gate. Main thread only.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Brix::Ads {
class TukiAdsManager;
}  // namespace Brix::Ads

namespace Brix::Ads::CrossPromo {

class CrossPromoLinks {
public:
    // `chosen` when it is set (tests and the ads demo pick their own client), otherwise the ads
    // manager's house client (creating the manager on first use); null when there is none.
    static TukiAdsManager* House(const Engine::Ref<TukiAdsManager>& chosen);

    // Asks the parental gate, under the canvas that holds `widget`, to open `url`. `onOpened`
    // runs only when the gate was passed and the address opened; it must not touch objects it
    // does not hold through a Ref, since the gate may answer long after the tap.
    static void AskToOpen(Engine::Component* widget, const std::string& url, std::function<void()> onOpened = {});
};

}  // namespace Brix::Ads::CrossPromo
