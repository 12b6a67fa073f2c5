#pragma once
// The "stop watching?" popup of the rewarded house video: resume or stop (no reward).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include "engine/ui/Button.h"

namespace Brix::Ads::Format {

class StopRewardAdsPopup : public Engine::Component {
public:
    Engine::Ref<Engine::Button> resumeBtn;
    Engine::Ref<Engine::Button> stopBtn;

    Engine::Button* ResumeBtn() const { return resumeBtn.Get(); }
    Engine::Button* StopBtn() const { return stopBtn.Get(); }
    void OpenPopup();
    void ClosePopUp();

    static void Reflect(Engine::TypeBuilder<StopRewardAdsPopup>& b);
};

}  // namespace Brix::Ads::Format
