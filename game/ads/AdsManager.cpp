#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ads/ConstValue.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(AdsManager)
ENGINE_REGISTER_TYPE(Bootstrap)

Engine::Ref<AdsManager> AdsManager::_instance;

AdsManager* AdsManager::Instance() {
    if (AdsManager* existing = _instance.Get()) return existing;
    Engine::World* world = Engine::World::Current();
    if (!world) return nullptr;
    Engine::GameObject* go = world->CreateObject("AdsManager");
    world->DontDestroyOnLoad(go);
    _instance = go->AddComponent<AdsManager>();
    return _instance.Get();
}

void AdsManager::Preload(Engine::GameObject* parent) {
    if (parent) GetGameObject()->SetParent(parent);
}

void AdsManager::ShowBanner() {
    if (bannerLoaded) {
        bannerShown = true;
        return;
    }
    // No ad source is set up yet: a banner would be shown once one has loaded.
    showWhenLoaded = true;
    Log(ConstValue::Banner, "no banner loaded yet", false);
}

void AdsManager::HideBanner() {
    if (!bannerLoaded) return;
    bannerShown = false;
    showWhenLoaded = false;
}

void AdsManager::DestroyBanner() {
    bannerLoaded = bannerShown = showWhenLoaded = false;
    bannerHeight = 0;
}

float AdsManager::GetBannerHeight() const { return bannerLoaded ? bannerHeight : 0.0f; }

void AdsManager::Log(const std::string& title, const std::string& msg, bool enableLog) {
    if (enableLog) Engine::Log::Info("<color=green>Ads log [" + title + "]:</color> " + msg);
}

void AdsManager::LogError(const std::string& title, const std::string& msg) {
    Engine::Log::Error("<color=red>Ads log [" + title + "]:</color> " + msg);
}

void AdsManager::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

void Bootstrap::Awake() {
    GetWorld().DontDestroyOnLoad(GetGameObject());
    if (AdsManager* manager = AdsManager::Instance()) manager->Preload(GetGameObject());
}

}  // namespace Brix::Ads
