// The road of every table's game through the shell: intro -> play -> loading -> home -> a table ->
// its mode -> finish -> celebration or gift box -> home.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "game/modes/snowball/SnowingMode.h"
#include "game/modes/standin/StandInMode.h"
#include "support/DecorationPlay.h"
#include "support/SnowballFight.h"
#include "support/WholeGame.h"

namespace {

namespace fs = std::filesystem;

// Drives the game from start to home and into a table with taps, drags and waiting, then judges it
// by what the shell leaves behind. The order StartGame, PlayToHome, StartTable matters, because
// each step needs the screen the one before it reached. The mode is held in an Engine::Ref, which
// turns false once its object is destroyed, so one variable shows both that a game is still up and
// that it is gone. Started counts sounds, and GameEvents must match as a complete ordered list, so
// an extra or swapped event fails too. The fixture adds nothing to its base and only gives the
// suite its name.
class MainSceneWholeTest : public WholeGame::WholeGameTest {};

TEST_P(MainSceneWholeTest, TheSnowballTableEndsInACelebrationAndComesBackHome) {
    StartGame();
    PlayToHome();
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home"}));
    EXPECT_EQ(Started("music_home"), 1);
    EXPECT_EQ(Started("sfx_click"), 1);

    Engine::Ref<Engine::GameObject> mode = StartTable(4);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Name(), "SnowingMode(Clone)");
    EXPECT_FALSE(Shown(gui->homePanel.Get()));
    EXPECT_EQ(StartedFrom("music_ingame_"), 1);

    // Played as a child would: every thrower tapped until the scenery reaches its end.
    ASSERT_TRUE(SnowballFight::PlayToWin(
        mode->GetComponent<SnowingMode>(), [this](const Engine::GameObject* go) { Tap(go); },
        [this](double seconds) { RunSeconds(seconds); }));
    EXPECT_EQ(Started("voice_pomko_hooray"), 1);
    RunSeconds(1);
    EXPECT_TRUE(gui->blackPanel->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(gui->blackPanel->GetAlpha(), 0.3f, 1e-3f);
    // ActiveSelf adds 1 for a balloon that is switched on and 0 otherwise, so the sum is the
    // number in flight.
    int flying = 0;
    for (const auto& balloon : gui->Balloons()) flying += balloon->GetGameObject()->ActiveSelf();
    EXPECT_EQ(flying, 20);
    EXPECT_TRUE(gui->confettiFx1->IsPlaying());
    EXPECT_TRUE(gui->confettiFx2->IsPlaying());
    EXPECT_TRUE(mode);

    // Together with the second already run this is 5.2 seconds after the win: the mode must
    // outlive the first second of the celebration and be gone by the end of this wait.
    RunSeconds(4.2);
    EXPECT_FALSE(mode);
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home", "Bat_dau_choi_SnowingMode_",
                                                      "Hoan_Thanh_Mode_SnowingMode_", "Mo_Popup_Home"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);

    // Ends the world before prefs.json is read, so the check sees what the game leaves on disk.
    // Nothing below may use world or the objects it held.
    world.reset();
    std::ifstream prefsFile(dataDir / "prefs.json");
    // With exceptions off, a missing or malformed file gives a discarded value. That value
    // contains no key, so the ASSERT below fails instead of the parse throwing.
    auto prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    ASSERT_TRUE(prefs.contains("Data"));
    // Data holds the record as JSON text inside a JSON string, hence the second parse.
    auto record = nlohmann::json::parse(prefs["Data"].get<std::string>(), nullptr, false);
    EXPECT_TRUE(record.contains("unlockItems"));
    EXPECT_TRUE(record["unlockItems"].empty());
}

TEST_P(MainSceneWholeTest, ADecorationTablePutsTheFinishedWorkIntoAGiftBoxAndComesBackHome) {
    StartGame();
    PlayToHome();
    Engine::Ref<Engine::GameObject> mode = StartTable(0);
    ASSERT_TRUE(mode);
    // Cuts the clone suffix: SockMode(Clone) has its bracket at index 8, which leaves SockMode.
    // This table may open either of two modes, and the name picks the expected events further
    // down.
    std::string name = mode->Name().substr(0, mode->Name().find('('));
    EXPECT_TRUE(name == "SockMode" || name == "GlovesMode") << name;

    // Played as a child would: the first choice of every step, the sign tapped to move on.
    auto* decoration = mode->GetComponent<DecorModeBase>();
    ASSERT_NE(decoration, nullptr);
    // The scripted play acts only through these four functions, so its moves go through the
    // fixture's own taps, drags and waits.
    DecorationPlay::Hands hands{
        [this](Engine::Vec2 p) { Tap(p); }, [this](Engine::Vec2 a, Engine::Vec2 b) { Drag(a, b); },
        [this](double s) { RunSeconds(s); }, [this](const Engine::GameObject* go) { return CentreOf(go); }};
    ASSERT_TRUE(DecorationPlay::PlayToEnd(*decoration, hands));
    EXPECT_TRUE(Shown(gui->giftPanel.Get()));
    EXPECT_EQ(Started("sfx_firework"), 1);
    // No hooray here and no balloons below tell the gift box ending apart from the celebration.
    EXPECT_EQ(Started("voice_pomko_hooray"), 0);
    RunSeconds(1);
    int flying = 0;
    for (const auto& balloon : gui->Balloons()) flying += balloon->GetGameObject()->ActiveSelf();
    EXPECT_EQ(flying, 0);

    Tap({GetParam().width * 0.8f, GetParam().height * 0.5f});
    // Mode and gift panel must both still be there after this wait and both be gone three seconds
    // later, which brackets the moment of going home.
    RunSeconds(GiftPanel::kShrinkSeconds + 1.5 + 1);
    EXPECT_TRUE(mode);
    EXPECT_TRUE(Shown(gui->giftPanel.Get()));
    RunSeconds(3);
    EXPECT_FALSE(mode);
    EXPECT_FALSE(Shown(gui->giftPanel.Get()));
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    // The mode reports its first step as it starts, before the home panel reports the start.
    std::vector<std::string> steps =
        name == "SockMode"
            ? std::vector<std::string>{"Session_tat_0", "Session_tat_1", "Session_tat_2", "Session_tat_3",
                                       "Session_tat_4"}
            : std::vector<std::string>{"Session_Bao_tay0", "Session_Bao_tay1", "Session_Bao_tay2", "Session_Bao_tay3"};
    std::vector<std::string> expected{"Mo_Popup_Home", steps.front(), "Bat_dau_choi_" + name + "_"};
    // Starts at the second step because the first already stands before the start event. For
    // SockMode that makes 3 + 4 + 3 = 10 events, for GlovesMode 3 + 3 + 3 = 9.
    expected.insert(expected.end(), steps.begin() + 1, steps.end());
    expected.insert(expected.end(), {"Hoan_Thanh_Mode_" + name + "_", "Mo_Popup_Gift", "Mo_Popup_Home"});
    EXPECT_EQ(GameEvents(), expected);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(MainSceneWholeTest, TheHomeGiftOpensAStickerAndAModesBackButtonGoesStraightHome) {
    StartGame();
    PlayToHome();
    Tap(gui->homePanel->giftBtn->GetGameObject());
    ASSERT_TRUE(Shown(gui->adsPanel.Get()));
    RunSeconds(0.6);
    Tap(gui->adsPanel->confirmBtn->GetGameObject());
    GiftPanel* gift = gui->giftPanel.Get();
    ASSERT_TRUE(Shown(gift));
    RunSeconds(0.6);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    RunSeconds(3);
    EXPECT_EQ(Started("sfx_lighting"), 1);
    EXPECT_EQ(Started("sfx_firework"), 1);
    ASSERT_NE(gift->picture->GetSprite(), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(gift->picture->GetSprite()->Name().rfind("stickers/", 0), 0u);
    // The first tap in the centre opened the gift; this one, after the reveal, closes it.
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    EXPECT_FALSE(Shown(gift));
    EXPECT_TRUE(Shown(gui->homePanel.Get()));

    Engine::Ref<Engine::GameObject> mode = StartTable(2);
    ASSERT_TRUE(mode);
    Tap(mode->GetComponent<ModeBase>()->backBtn->GetGameObject());
    RunSeconds(0.1);
    EXPECT_FALSE(mode);
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    // Leaving by the back button reports no Hoan_Thanh_Mode event and no second Mo_Popup_Gift.
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home", "Mo_Popup_AD", "Mo_Popup_Gift",
                                                      "Bat_dau_choi_BearMode_", "Mo_Popup_Home"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainSceneWholeTest, WholeGame::Screens(), WholeGame::ScreenName);

}  // namespace
