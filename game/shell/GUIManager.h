#pragma once
// The owner of the main scene's screen: the UI canvas on which every mode is created, the
// pop-up panels, the dimming black panel and the celebration props (confetti, balloons, and the
// hero with his friends who run onto the screen). It opens panels by type and reports each
// opening to analytics, returns to the home panel when a mode's back button is pressed, runs the
// end of a game when a mode raises OnEndgame, and throws a small burst of confetti under the
// finger every time the primary pointer goes down, anywhere in the game.
//
// When it starts it raises the frame rate to 120, keeps the screen awake, subscribes to
// OnEndgame and OnBackPanel (until destroyed) and creates the balloons and the characters once;
// every celebration reuses them. Single instance (see SingleInstance). Main thread only.
//
// Set in the scene: canvas, blackPanel, confettiFx1, confettiFx2, touchConfettiFx, balloonPb
// (a template with a Balloon), balloonZone, pomkoZone (child 0: the off-screen start mark; child
// 1: one mark per character, their end places), characterPbs (templates with a
// CharacterAnimation), the panels adsPanel, settingPanel, loadingPanel, introPanel, giftPanel,
// homePanel, losePanel, and totalBalloon.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/shell/PanelType.h"

class AdsPanel;
class Balloon;
class CharacterAnimation;
class GiftPanel;
class HomePanel;
class IntroPanel;
class LoadingPanel;
class LosePanel;
class SettingPanel;

class GUIManager : public Engine::Component {
public:
    static Engine::Ref<GUIManager> instance;

    static constexpr int kFrameRate = 120;
    // The celebration: the dimming's alpha and fade time, the characters' run and how long it
    // all lasts before the mode goes (real time).
    static constexpr float kDimAlpha = 0.3f;
    static constexpr float kDimSeconds = 0.5f;
    static constexpr float kRunSeconds = 2;
    static constexpr float kCelebrationSeconds = 5;
    // At the celebration's end the home panel opens under it and the balloons, still rising, and
    // the characters fade out in front of it (real time).
    static constexpr float kBlendHomeSeconds = 0.6f;

    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::Image> blackPanel;
    Engine::Ref<Engine::ParticleSystem> confettiFx1;
    Engine::Ref<Engine::ParticleSystem> confettiFx2;
    Engine::Ref<Engine::ParticleSystem> touchConfettiFx;
    Engine::TemplateRef balloonPb;
    Engine::Ref<Engine::GameObject> balloonZone;
    Engine::Ref<Engine::GameObject> pomkoZone;
    std::vector<Engine::TemplateRef> characterPbs;
    Engine::Ref<AdsPanel> adsPanel;
    Engine::Ref<SettingPanel> settingPanel;
    Engine::Ref<LoadingPanel> loadingPanel;
    Engine::Ref<IntroPanel> introPanel;
    Engine::Ref<GiftPanel> giftPanel;
    Engine::Ref<HomePanel> homePanel;
    Engine::Ref<LosePanel> losePanel;
    int totalBalloon = 20;
    // Longer side over shorter side of the last picture given to ScaleImage.
    float ratio = 0;

    // Lose: brings the lose panel to the front and shows it, reporting nothing. Ads, Gift,
    // Setting, Intro and Home: reports "Mo_Popup_" + "AD", "Gift", "Cai_dat", "Intro" or "Home"
    // to analytics, then brings that panel to the front and shows it. Other values do nothing.
    void OpenPanel(PanelType panelType);
    // Runs one pass of the loading panel; onComplete (may be empty) runs when its bar is full.
    void PlayLoading(std::function<void()> onComplete);
    // Fits the image's picture into width x height canvas units keeping its aspect, as
    // GameManager::ScaleImage does; sets `ratio`.
    void ScaleImage(Engine::Image* item, float width, float height);

    // Handler of OnBackPanel: click sound, destroys the mode (a scene object) and opens home.
    void Onback(Engine::GameObject* mode);
    // Handler of OnEndgame. Shows the black panel in front, remembers mode in CurMode, stops the
    // tutorial pointer and reports "Hoan_Thanh_Mode_" + the mode's name. With an item (decoration
    // and puzzle modes) it plays the firework, sets the black panel to its authored dimming
    // (FinishedDimAlpha; a celebration before may have left it at kDimAlpha), moves the item
    // under it, pulses its scale without end (PunchTween) and hands it to the gift panel, which
    // finishes the game. Without one it plays the celebration, then destroys the mode and opens
    // home under it, the celebration fading away over kBlendHomeSeconds. isDestroy is not used.
    void PlayEndgame(Engine::GameObject* mode, bool isDestroy, Engine::GameObject* item);
    // The celebration: the hero's hooray, the black panel fading to kDimAlpha, the balloons
    // rising, the characters appearing at their start mark and running in, both confetti bursts;
    // kCelebrationSeconds of real time later onComplete (may be empty) runs. The characters are
    // hidden at their start mark again once the celebration has faded away (BlendIntoHome).
    void OnEndgame(std::function<void()> onComplete);

    // The mode whose end is being played; kept until the next end of a game. Null once freed.
    Engine::GameObject* CurMode() const { return curMode.Get(); }
    // The pulse of the finished item during the end of a decoration or puzzle mode.
    Engine::Tween PunchTween() const { return punchTween; }
    const std::vector<Engine::Ref<Balloon>>& Balloons() const { return balloons; }
    const std::vector<Engine::Ref<CharacterAnimation>>& CurCharacters() const { return curCharacters; }
    // The black panel's alpha as authored, used at the end of a decoration or puzzle mode.
    float FinishedDimAlpha() const { return finishedDimAlpha; }

    // effect->PlayWithChildren(), for a null effect too.
    static void PlayEffect(Engine::ParticleSystem* effect);

    static void Reflect(Engine::TypeBuilder<GUIManager>& b);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitBalloon();
    void InitPomkoAndFriends();
    void PlayBalloon();
    void PomkoRunToScreen();
    void ReusePomko();
    void PlayConfetti(Engine::ParticleSystem* effect);
    void PlayTouchConfetti();
    // The scene object of the panel of a type, or null.
    Engine::GameObject* PanelObject(PanelType panelType) const;
    Engine::GameObject* EndMarks() const;
    // Shows the home panel under the balloons and the characters, which fade out in front of it
    // (kBlendHomeSeconds, real time); then ClearCelebration.
    void BlendIntoHome();
    // The characters hidden at their start mark, the balloons put away, and both stages back
    // behind the home panel.
    void ClearCelebration();

    std::vector<Engine::Ref<Balloon>> balloons;
    std::vector<Engine::Ref<CharacterAnimation>> curCharacters;
    Engine::Ref<Engine::GameObject> curMode;
    Engine::Tween punchTween;
    float finishedDimAlpha = 0.7f;
    float balloonZoneY = 0;  // as authored, canvas units
    Engine::Subscriptions forLifetime;
};
