/*
 * Drives the advertising layer by hand from one scene and reports results on a status line. Awake
 * starts the services, keeps references to the two ad clients and wires the buttons in three
 * groups. A click then goes to a client directly, to the manager's rotation, or through a pre-roll
 * dialog that ends in the manager. Callbacks that may come back late hold a Ref to the demo and do
 * nothing once it is gone. Until the first message is written, Update shows the loading state of
 * the house ads instead.
 */
#include "game/ads/house/AdsDemo.h"

#include <services/App.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsAdmob.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ParentalGate.h"
#include "game/ads/crosspromo/NativeCrossPromo.h"
#include "game/ads/crosspromo/TukiAdsIconManager.h"
#include "game/ads/dialogs/RewardInterstitialPopup.h"
#include "game/ads/dialogs/RewardedAdsDialog.h"
#include "game/ads/house/TukiAdsManager.h"
#include "game/startup/PlatformServices.h"

namespace Brix::Ads {

namespace {

// The reward pictures of the dialog templates, by child index and by name.
constexpr const char* kPictureNames[] = {"Gift", "Stickers", "Star"};
// Must match the length of kPictureNames, because it bounds the index into that array as well as
// the child index given to the dialog.
constexpr int kPictureCount = 3;

}  // namespace

ENGINE_REGISTER_TYPE(AdsDemo)

void AdsDemo::Reflect(Engine::TypeBuilder<AdsDemo>& b) {
    b.Field("bannerTopBtn", &AdsDemo::bannerTopBtn)
        .Field("bannerBottomBtn", &AdsDemo::bannerBottomBtn)
        .Field("hideBannerBtn", &AdsDemo::hideBannerBtn)
        .Field("appOpenBtn", &AdsDemo::appOpenBtn)
        .Field("admobInterBtn", &AdsDemo::admobInterBtn)
        .Field("admobRewardBtn", &AdsDemo::admobRewardBtn)
        .Field("interstitialBtn", &AdsDemo::interstitialBtn)
        .Field("rewardedBtn", &AdsDemo::rewardedBtn)
        .Field("managerInterBtn", &AdsDemo::managerInterBtn)
        .Field("managerRewardBtn", &AdsDemo::managerRewardBtn)
        .Field("rewardDialogBtn", &AdsDemo::rewardDialogBtn)
        .Field("rewardPopupBtn", &AdsDemo::rewardPopupBtn)
        .Field("gateBtn", &AdsDemo::gateBtn)
        .Field("iconStrip", &AdsDemo::iconStrip)
        .Field("nativeCard", &AdsDemo::nativeCard)
        .Field("status", &AdsDemo::status);
}

// The services come first, then the manager, then the wiring. If there is no manager, admob and
// house stay empty and the handlers that use them skip their calls.
void AdsDemo::Awake() {
    // Started here, as the first scene would, since this scene is opened on its own.
    Common::StartPlatformServices(GetWorld());
    Services::App::GetInstance();
    if (AdsManager* ads = AdsManager::Instance()) {
        admob = ads->AdmobControl();
        house = ads->TukiAdsControl();
    }
    WireBanners();
    WireFullScreen();
    WireDialogs();
}

// An unassigned button is skipped, so a scene may leave some out. Many handlers capture a bare
// this and must not outlive the demo, which is why they are registered through forLifetime.
void AdsDemo::Wire(const Engine::Ref<Engine::Button>& button, std::function<void()> onClick) {
    if (Engine::Button* b = button.Get()) forLifetime.Listen(b->onClick, std::move(onClick));
}

// Builds the callback for shows that report one result. With "House interstitial", true gives
// "House interstitial: shown and closed" and false gives "House interstitial: nothing to show".
// The text is copied into the callback, since the show ends long after this method has returned.
std::function<void(bool)> AdsDemo::SayShown(const std::string& what) {
    return [self = Engine::Ref<AdsDemo>(this), what](bool shown) {
        if (self) self->Say(what + (shown ? ": shown and closed" : ": nothing to show"));
    };
}

// The counterpart for callbacks without an argument, where the whole message is fixed in advance.
std::function<void()> AdsDemo::SayLater(const std::string& what) {
    return [self = Engine::Ref<AdsDemo>(this), what] {
        if (self) self->Say(what);
    };
}

// The messages say "once loaded" because they are written right after the request, whether or not
// a banner is visible yet.
void AdsDemo::WireBanners() {
    Wire(bannerTopBtn, [this] {
        if (AdsAdmob* a = admob.Get()) a->ShowBannerAt(false);
        Say("Banner at the top (once loaded)");
    });
    Wire(bannerBottomBtn, [this] {
        if (AdsAdmob* a = admob.Get()) a->ShowBannerAt(true);
        Say("Banner at the bottom (once loaded)");
    });
    Wire(hideBannerBtn, [this] {
        // Hiding goes through the manager, while the two show buttons call the mediation client
        // directly.
        if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
        Say("Banner hidden");
    });
}

// Unlike the banner buttons, these write nothing at the click itself; the status changes when a
// callback arrives. If the client or manager is missing, the click has no effect.
void AdsDemo::WireFullScreen() {
    Wire(appOpenBtn, [this] {
        if (AdsAdmob* a = admob.Get())
            a->ShowAppOpenAd(SayLater("App open: shown"), SayLater("App open: nothing to show"));
    });
    Wire(admobInterBtn, [this] {
        if (AdsAdmob* a = admob.Get()) a->ShowInterstitial(SayShown("Mediation interstitial"));
    });
    Wire(admobRewardBtn, [this] {
        if (AdsAdmob* a = admob.Get())
            a->ShowRewardVideo(SayLater("Mediation rewarded: reward earned"), SayLater("Mediation rewarded: closed"));
    });
    Wire(interstitialBtn, [this] {
        if (TukiAdsManager* h = house.Get()) h->ShowInterstitial(SayShown("House interstitial"));
    });
    Wire(rewardedBtn, [this] {
        if (TukiAdsManager* h = house.Get())
            h->ShowRewardVideo(SayLater("House rewarded: reward earned"), SayLater("House rewarded: closed"));
    });
    Wire(managerInterBtn, [this] {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(SayShown("Rotation interstitial"));
    });
    Wire(managerRewardBtn, [this] {
        if (AdsManager* ads = AdsManager::Instance())
            ads->ShowRewardVideo(SayLater("Rotation rewarded: reward earned"), SayLater("Rotation rewarded: closed"));
    });
}

void AdsDemo::WireDialogs() {
    // The dialogs end in the game's own rewarded request: the manager's, with its rotation.
    auto rewarded = [self = Engine::Ref<AdsDemo>(this)](const std::string& from) {
        // The returned function is what the dialog keeps until its countdown ends. Both the demo
        // and the manager are looked up again at that point, since either may have gone in the
        // meantime. The label in from tells the two dialogs' messages apart.
        return [self, from] {
            if (!self) return;
            if (AdsManager* ads = AdsManager::Instance())
                ads->ShowRewardVideo(self->SayLater(from + ": reward earned"), self->SayLater(from + ": closed"));
        };
    };
    Wire(rewardDialogBtn, [this, rewarded] {
        if (RewardedAdsDialog* dialog = RewardedAdsDialog::Instance()) {
            // Both dialog buttons advance the same counter, so alternating clicks walk through the
            // pictures: the dialog shows index 0, the popup "Stickers" (1), the dialog index 2,
            // and then it wraps to 0. The counter moves only if the dialog exists.
            dialog->OpenDialog(rewarded("Reward dialog"), nextPicture++ % kPictureCount);
            Say("Reward dialog: the video starts in 5 s");
        }
    });
    Wire(rewardPopupBtn, [this, rewarded] {
        if (RewardInterstitialPopup* popup = RewardInterstitialPopup::Instance()) {
            // The same counter is turned into a name here, because the popup finds its picture by
            // name.
            const char* picture = kPictureNames[nextPicture++ % kPictureCount];
            popup->OpenDialog(rewarded("Reward popup"), picture);
            Say(std::string("Reward popup (") + picture + "): the video starts in 5 s");
        }
    });
    Wire(gateBtn, [this] {
        ParentalGate::Ask(GetGameObject(), "https://play.google.com/store/apps/details?id=com.pomkostudio.snowday",
                          [self = Engine::Ref<AdsDemo>(this)](bool opened) {
                              if (self) self->Say(opened ? "Store page opened" : "Store page stays closed");
                          });
    });
}

// Remembering the message also ends the loading display, because Update stops writing once last is
// not empty. This holds even when no status text is assigned.
void AdsDemo::Say(const std::string& what) {
    last = what;
    if (status) status->SetText(what);
}

void AdsDemo::Update() {
    TukiAdsManager* h = house.Get();
    if (!h || !status || !last.empty()) return;
    // Ads from the server take precedence over the saved one, so the line can move from waiting to
    // saved to ready as they come in.
    status->SetText(h->HasAdsFromServer()      ? "House ads ready"
                    : h->IsDefaultAssetsAble() ? "Saved house ad ready"
                                               : "Waiting for house ads...");
}

}  // namespace Brix::Ads
