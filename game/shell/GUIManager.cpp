/*
 * Runs what surrounds the modes: the panels, the touch confetti and the celebration after a win.
 * Start subscribes to the end and back events and creates the balloons and characters that later
 * celebrations reuse. On a win PlayEndgame hands a finished item to the gift panel; without one it
 * plays the celebration, destroys the mode and calls BlendIntoHome, which fades the props out and
 * has ClearCelebration reset them. What covers what depends on sibling order, so the order of the
 * SetAsLastSibling and Show calls matters.
 */
#include "game/shell/GUIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/analytics/FirebaseManager.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/TutorialManager.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/GiftPanel.h"
#include "game/menus/HomePanel.h"
#include "game/menus/IntroPanel.h"
#include "game/menus/LoadingPanel.h"
#include "game/menus/LosePanel.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Balloon.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundManager.h"
#include "game/toolkit/Master.h"
#include "game/toolkit/RandomNoRepeat.h"
#include "game/toolkit/SingleInstance.h"

ENGINE_REGISTER_TYPE(GUIManager)

Engine::Ref<GUIManager> GUIManager::instance;

namespace {

// The finished item's pulse: scale punch, seconds, swings per second, elasticity.
constexpr float kPunchScale = 0.05f;
constexpr float kPunchSeconds = 1;
constexpr int kPunchVibrato = 3;
constexpr float kPunchElasticity = 1;

using Brix::Common::ObjectOf;

// The name a panel is reported under, or null for a panel that is not reported.
const char* AnalyticsName(PanelType panelType) {
    switch (panelType) {
        case PanelType::Ads: return "AD";
        case PanelType::Gift: return "Gift";
        case PanelType::Setting: return "Cai_dat";
        case PanelType::Intro: return "Intro";
        case PanelType::Home: return "Home";
        default: return nullptr;
    }
}

// Ignores null, so callers can pass the result of PanelObject or ObjectOf untested.
void Show(Engine::GameObject* go) {
    if (!go) return;
    go->SetAsLastSibling();
    go->SetActive(true);
}

// A mouse press and a new touch in the same frame count as one press, so they give one burst. The
// touch count is tested before touch 0 is read.
bool PrimaryPointerWentDown(const Engine::Input& input) {
    if (input.GetMouseButtonDown(0)) return true;
    return input.TouchCount() > 0 && input.GetTouch(0).phase == Engine::TouchPhase::Began;
}

}  // namespace

void GUIManager::Reflect(Engine::TypeBuilder<GUIManager>& b) {
    b.Field("canvas", &GUIManager::canvas).Field("blackPanel", &GUIManager::blackPanel);
    b.Field("confettiFx1", &GUIManager::confettiFx1).Field("confettiFx2", &GUIManager::confettiFx2);
    b.Field("touchConfettiFx", &GUIManager::touchConfettiFx).Field("balloonPb", &GUIManager::balloonPb);
    b.Field("balloonZone", &GUIManager::balloonZone).Field("pomkoZone", &GUIManager::pomkoZone);
    b.Field("characterPbs", &GUIManager::characterPbs);
    b.Field("adsPanel", &GUIManager::adsPanel).Field("settingPanel", &GUIManager::settingPanel);
    b.Field("loadingPanel", &GUIManager::loadingPanel).Field("introPanel", &GUIManager::introPanel);
    b.Field("giftPanel", &GUIManager::giftPanel).Field("homePanel", &GUIManager::homePanel);
    b.Field("losePanel", &GUIManager::losePanel).Field("totalBalloon", &GUIManager::totalBalloon);
}

void GUIManager::Awake() {
    Brix::Common::SingleInstance::Claim(instance, this);
    // Read before any celebration fades the panel; PlayEndgame puts this value back for a finished
    // item.
    if (blackPanel) finishedDimAlpha = blackPanel->GetAlpha();
    // PlayBalloon lowers the zone from this height each time, so that the offsets of repeated
    // celebrations do not add up.
    if (balloonZone) balloonZoneY = balloonZone->AnchoredPosition().y;
}

void GUIManager::Start() {
    Engine::Application& app = GetWorld().App();
    app.targetFrameRate = kFrameRate;
    app.sleepTimeout = Engine::SleepTimeout::NeverSleep;
    forLifetime.Listen<&GUIManager::PlayEndgame>(EventManager::OnEndgame, this);
    forLifetime.Listen<&GUIManager::Onback>(EventManager::OnBackPanel, this);
    InitBalloon();
    InitPomkoAndFriends();
}

// The events are static and outlive this component; without the clear they would go on calling a
// destroyed manager.
void GUIManager::OnDestroy() { forLifetime.Clear(); }

void GUIManager::Update() {
    if (PrimaryPointerWentDown(GetWorld().System<Engine::Input>())) PlayTouchConfetti();
}

void GUIManager::PlayTouchConfetti() {
    Engine::GameObject* fx = ObjectOf(touchConfettiFx);
    if (!fx) return;
    if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(fx);
    // Show keeps moving panels to the front, so the effect has to be moved there again at each
    // press.
    fx->SetAsLastSibling();
    PlayEffect(touchConfettiFx.Get());
}

Engine::GameObject* GUIManager::PanelObject(PanelType panelType) const {
    switch (panelType) {
        case PanelType::Ads: return ObjectOf(adsPanel);
        case PanelType::Gift: return ObjectOf(giftPanel);
        case PanelType::Setting: return ObjectOf(settingPanel);
        case PanelType::Intro: return ObjectOf(introPanel);
        case PanelType::Home: return ObjectOf(homePanel);
        case PanelType::Lose: return ObjectOf(losePanel);
        default: return nullptr;
    }
}

void GUIManager::OpenPanel(PanelType panelType) {
    // Handled first because the lose panel has no report name, and the name test below would
    // return without showing it.
    if (panelType == PanelType::Lose) {
        Show(PanelObject(panelType));
        return;
    }
    const char* name = AnalyticsName(panelType);
    // A type without a report name is not shown at all, so a new panel opened this way needs a
    // case in both AnalyticsName and PanelObject.
    if (!name) return;
    if (FirebaseManager* analytics = FirebaseManager::instance.Get()) analytics->LogOpenPanel(name);
    Show(PanelObject(panelType));
}

void GUIManager::PlayLoading(std::function<void()> onComplete) {
    // Without a loading panel only the error is logged and onComplete does not run.
    if (LoadingPanel* loading = loadingPanel.Get()) loading->Open(nullptr, std::move(onComplete));
    else Engine::Log::Error("GUIManager: there is no loading panel to play");
}

void GUIManager::ScaleImage(Engine::Image* item, float width, float height) {
    // A result of zero or less leaves ratio at its last positive value.
    if (float fitted = Brix::Common::Master::FitImage(item, width, height); fitted > 0) ratio = fitted;
}

void GUIManager::Onback(Engine::GameObject* mode) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::Click);
    // The home panel opens below even when there is no mode to destroy.
    if (mode) GetWorld().Destroy(mode);
    OpenPanel(PanelType::Home);
}

void GUIManager::PlayEndgame(Engine::GameObject* mode, bool, Engine::GameObject* item) {
    Engine::GameObject* dim = ObjectOf(blackPanel);
    Show(dim);
    curMode = mode;
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Instance()) tutorial->Stop();
    if (FirebaseManager* analytics = FirebaseManager::instance.Get())
        analytics->LogEndMode(mode ? mode->Name() : std::string());
    // A finished item skips the celebration here: it goes to the gift panel, and the mode is left
    // alive.
    if (item) {
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::Firework);
        if (blackPanel) {
            // The celebration fades the panel to kDimAlpha and nothing fades it back.
            Engine::Tweens::Kill(blackPanel.Get());
            blackPanel->SetAlpha(finishedDimAlpha);
        }
        // Under its new parent the item no longer belongs to the mode, so destroying the mode does
        // not take it along.
        if (dim) item->SetParent(dim, true);
        // With -1 loops the pulse repeats until it is killed; punchTween holds the handle to it.
        punchTween = Engine::Tweens::PunchScale(item, {kPunchScale, kPunchScale, kPunchScale}, kPunchSeconds,
                                                kPunchVibrato, kPunchElasticity)
                         .SetLoops(-1);
        if (GiftPanel* gift = giftPanel.Get()) gift->AssignToPutGift(item);
        return;
    }
    // The mode can be destroyed during the celebration, for instance by Onback, so the callback
    // holds a Ref and tests it instead of keeping a raw pointer.
    Engine::Ref<Engine::GameObject> ended = mode;
    // This is the manager's own celebration method, not the event of the same name in
    // EventManager.
    OnEndgame([this, ended] {
        if (ended) GetWorld().Destroy(ended.Get());
        BlendIntoHome();
    });
}

void GUIManager::BlendIntoHome() {
    OpenPanel(PanelType::Home);
    // The home opens under the celebration, which fades away in front of it: the room's tiles
    // overlap a little, and a fade of the room itself would show those overlaps as seams.
    std::vector<Engine::Ref<Engine::CanvasGroup>> props;
    // OpenPanel has just put the home in front, so the zones are raised above it again. A zone
    // without a CanvasGroup cannot be faded and stays behind the home.
    for (Engine::GameObject* zone : {balloonZone.Get(), pomkoZone.Get()}) {
        auto* group = zone ? zone->GetComponent<Engine::CanvasGroup>() : nullptr;
        if (!group) continue;
        zone->SetAsLastSibling();
        props.emplace_back(group);
    }
    Engine::Ref<GUIManager> self = this;
    Engine::Tweens::Float(
        1, 0, kBlendHomeSeconds,
        [props](float alpha) {
            for (const auto& group : props)
                if (group) group->SetAlpha(alpha);
        },
        this)
        .SetUpdate(true)
        .OnComplete([self, props] {
            // The manager may be gone by the time the fade ends, hence the test of the Ref.
            if (!self) return;
            // The props are made inactive before the groups return to full alpha. A group left at
            // 0 would make the next celebration invisible.
            self->ClearCelebration();
            for (const auto& group : props)
                if (group) group->SetAlpha(1);
        });
}

void GUIManager::ClearCelebration() {
    ReusePomko();
    for (const auto& balloon : balloons) {
        if (!balloon) continue;
        Engine::Tweens::Kill(balloon->GetGameObject());
        balloon->GetGameObject()->SetActive(false);
    }
    // Back behind the home panel, which keeps its place in front of what was opened since.
    Engine::GameObject* home = ObjectOf(homePanel);
    // If the home has been closed during the fade, the sibling order is left as it is.
    if (!home || !home->ActiveSelf()) return;
    // Indices compare only under the same parent. With the home at 5 and a zone at 7, the zone
    // takes 5 and the home moves to 6, in front of it. A zone already behind is skipped: taking it
    // out from 3 would shift the home to 4, and putting it in at 5 would land it in front.
    for (Engine::GameObject* zone : {balloonZone.Get(), pomkoZone.Get()})
        if (zone && zone->Parent() == home->Parent() && zone->SiblingIndex() > home->SiblingIndex())
            zone->SetSiblingIndex(home->SiblingIndex());
}

void GUIManager::OnEndgame(std::function<void()> onComplete) {
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlayPomkoSfx(SfxPomkoType::Hooray, CharacterAnimation::SexType::Boy);
    if (blackPanel) Engine::Tweens::Fade(blackPanel.Get(), kDimAlpha, kDimSeconds);
    // The order of these calls sets the layers: the balloon zone is raised first, the characters
    // over it, and the confetti last, where they share a parent.
    PlayBalloon();
    PomkoRunToScreen();
    PlayConfetti(confettiFx1.Get());
    PlayConfetti(confettiFx2.Get());
    // The celebration ends by this timer alone; nothing waits for the balloons, runners or
    // confetti to finish.
    Engine::Tweens::DelayedCall(
        kCelebrationSeconds,
        [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        },
        this);
}

void GUIManager::PlayConfetti(Engine::ParticleSystem* effect) {
    if (!effect) return;
    Show(effect->GetGameObject());
    PlayEffect(effect);
}

void GUIManager::PlayEffect(Engine::ParticleSystem* effect) {
    if (effect) effect->PlayWithChildren();
}

void GUIManager::InitBalloon() {
    Engine::GameObject* prototype = balloonPb.Get();
    Engine::GameObject* zone = balloonZone.Get();
    // On this return the balloons list stays empty, and PlayBalloon has nothing to launch.
    if (!prototype || !zone) {
        Engine::Log::Warning("GUIManager: the balloons need balloonPb and balloonZone");
        return;
    }
    Engine::Rect area = zone->LocalRect();
    // Half the width the balloon leaves free: a zone 1000 wide and a balloon 200 wide give 400, so
    // x is drawn from -400 to 400. A zone narrower than the balloon gives 0.
    float half = std::max(0.0f, (area.width - prototype->Size().x) / 2);
    Engine::Random& random = GetWorld().GetRandom();
    for (int i = 0; i < totalBalloon; ++i) {
        Engine::GameObject* copy = GetWorld().Instantiate(*prototype, zone);
        // Holds only until the first celebration, when PlayBalloon and OnAnimation place the
        // balloon anew.
        copy->SetLocalPosition({random.Range(-half, half), area.y, 0});
        // A copy without a Balloon component leaves a null entry, which the loops over balloons
        // skip.
        balloons.emplace_back(copy->GetComponent<Balloon>());
    }
}

// The order of the zone's children matters: child 0 is the start mark and child 1 the group of end
// marks. The characters are added to the same zone, so they must come after these two.
Engine::GameObject* GUIManager::EndMarks() const { return pomkoZone ? pomkoZone->Child(1) : nullptr; }

void GUIManager::InitPomkoAndFriends() {
    Engine::GameObject* marks = EndMarks();
    if (!marks) {
        Engine::Log::Warning("GUIManager: pomkoZone needs a start mark and a group of end marks");
        return;
    }
    std::vector<Engine::GameObject*> prototypes;
    for (const auto& pb : characterPbs)
        if (Engine::GameObject* prototype = pb.Get()) prototypes.push_back(prototype);
    if (prototypes.empty()) return;
    Brix::Common::RandomNoRepeat<Engine::GameObject*> picker(prototypes);
    Engine::Vec3 start = pomkoZone->Child(0)->Position();
    // One character is made per end mark, so character i and mark i belong together when
    // PomkoRunToScreen pairs them by index.
    for (size_t i = 0; i < marks->ChildCount(); ++i) {
        Engine::GameObject* character = GetWorld().Instantiate(*picker.Random(), pomkoZone.Get());
        character->SetPosition(start);
        curCharacters.emplace_back(character->GetComponent<CharacterAnimation>());
        // Hidden until called: however wide the screen, nobody waits in sight of the title.
        character->SetActive(false);
    }
}

void GUIManager::PlayBalloon() {
    // A screen narrower than 4:3 shows margins above and below the canvas: the balloons start
    // below the screen's bottom rather than the canvas's, and rise past the screen's top.
    float margin =
        std::max(0.0f, Engine::ScreenMapping::Of(GetWorld()).VisibleSize().y - Engine::ScreenMapping::kCanvasHeight) /
        2;
    if (balloonZone) {
        balloonZone->SetAsLastSibling();
        // Counted from the stored height, not the current one, so a second celebration does not
        // sink the zone further.
        balloonZone->SetAnchoredPosition({balloonZone->AnchoredPosition().x, balloonZoneY - margin});
    }
    for (const auto& balloon : balloons) {
        if (!balloon) continue;
        // One margin makes up for the lowered start and the other carries the balloon past the
        // canvas's top: with 200 units of extra height the margin is 100, the zone drops by 100
        // and the rise grows by 200.
        balloon->extraRise = 2 * margin;
        Engine::GameObject* go = balloon->GetGameObject();
        go->SetLocalPosition({0, 0, 0});
        balloon->OnAnimation();
        // A balloon that was popped or reached its top is inactive, and OnAnimation does not
        // change that.
        go->SetActive(true);
    }
}

void GUIManager::PomkoRunToScreen() {
    Engine::GameObject* marks = EndMarks();
    if (!marks) return;
    pomkoZone->SetAsLastSibling();
    for (size_t i = 0; i < curCharacters.size(); ++i) {
        CharacterAnimation* character = curCharacters[i].Get();
        Engine::GameObject* mark = marks->Child(i);
        if (!character || !mark) continue;
        Engine::GameObject* go = character->GetGameObject();
        go->SetActive(true);
        go->SetEulerAngles({0, 180, 0});
        character->PlayMove();
        // The character can be destroyed while it runs, so the callback tests a Ref before it
        // starts the special animation.
        Engine::Ref<CharacterAnimation> runner = character;
        // Only x is animated, so a runner keeps the height of the start mark whatever the height
        // of its end mark.
        Engine::Tweens::MoveX(go, mark->Position().x, kRunSeconds).OnComplete([runner] {
            if (runner) runner->PlaySpecial();
        });
    }
}

void GUIManager::ReusePomko() {
    // Child 0 is read next, so a zone without children has to be turned away first.
    if (!pomkoZone || pomkoZone->ChildCount() == 0) return;
    Engine::Vec3 start = pomkoZone->Child(0)->Position();
    for (const auto& character : curCharacters) {
        if (!character) continue;
        // Back at the start mark, the character has the whole way to run in the next celebration;
        // PomkoRunToScreen does not set a starting position itself.
        character->GetGameObject()->SetPosition(start);
        character->GetGameObject()->SetActive(false);
    }
}
