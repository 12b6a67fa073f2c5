#pragma once
// The one entry point of the advertising layer. The game's screens use the single instance and
// the banner operations. The mediation and house-network sources come with their own work; until
// then there is never a banner, so the banner operations find none.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Brix::Ads {

class AdsManager : public Engine::Component {
public:
    // The single instance; the first call creates the object "AdsManager" that survives scene loads.
    static AdsManager* Instance();
    void Preload() {}
    // Makes the manager's object a child of `parent`.
    void Preload(Engine::GameObject* parent);

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    float GetBannerHeight() const;
    bool HasBanner() const { return bannerLoaded; }
    bool BannerShown() const { return bannerShown; }

    // "<color=green>Ads log [title]:</color> msg" when enableLog.
    static void Log(const std::string& title, const std::string& msg, bool enableLog);
    // "<color=red>Ads log [title]:</color> msg", always, as an error.
    static void LogError(const std::string& title, const std::string& msg);

protected:
    void OnDestroy() override;

private:
    static Engine::Ref<AdsManager> _instance;
    bool bannerLoaded = false;
    bool bannerShown = false;
    bool showWhenLoaded = false;
    float bannerHeight = 0;
};

// Placed in a scene so that the advertising layer starts with it rather than on first use.
class Bootstrap : public Engine::Component {
protected:
    void Awake() override;
};

}  // namespace Brix::Ads
