#pragma once
// What both full-screen house ad screens share: the advertised game's icon and name, pausing the
// game around the screen (time scale 0, playing sounds paused), show and click tracking
// (analytics and the house server), and the store page, which opens only through the parental
// gate. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Button;
class Graphic;
class Image;
class Text;
class AudioSource;
}  // namespace Engine

namespace Brix::Ads::Format {

class AdsFormatBase : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> inforBtn;
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Engine::Text> nameText;

    // Tracks the click, then asks the parental gate to open the store page; the screen stays.
    virtual void Callback_OpenStore();
    void TrackingShowAds(bool isInterAds, const std::string& showPos);
    void TrackingClickAds(bool isInterAds);
    void PauseGame();
    void ResumeGame();
    // Sets the graphic's alpha to `start` and fades it to `to` over `duration` seconds.
    static Engine::Tween TweenChangeAlphaImage(Engine::Graphic* image, float start, float to, float duration,
                                               bool isUsingUnscaleTime);

    const std::string& UrlGame() const { return urlGame; }
    float SavedTimeScale() const { return currentTimeScale; }

    static void Reflect(Engine::TypeBuilder<AdsFormatBase>& b);

protected:
    virtual bool IsInterAds() const { return true; }

    float currentTimeScale = 1;
    std::string urlGame;
    bool paused = false;
};

}  // namespace Brix::Ads::Format
