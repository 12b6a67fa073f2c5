// The two puzzles played from the home table to the gift box, and left with the back button in
// the middle of a drag, of the strips' drift and slides and of a piece's arrival.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/ui/Image.h"
#include "game/modes/common/NextBtn.h"
#include "game/modes/puzzle/BearMode.h"
#include "game/modes/puzzle/ItemDrag.h"
#include "game/modes/puzzle/ItemScroll.h"
#include "game/modes/puzzle/WreathMode.h"
#include "game/save/DataManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"
#include "game/toolkit/ui/ScrollItemBase.h"
#include "support/WholeGame.h"

namespace {

constexpr int kBearTable = 2;
constexpr int kWreathTable = 3;

class PuzzleWholeTest : public WholeGame::WholeGameTest {
protected:
    // One pointer sample of finger `id` and a frame.
    void Finger(int id, Engine::Vec2 screen, Engine::PointerPhase phase) {
        world->System<Engine::Input>().Push({id, phase, screen});
        world->Frame(kFrame);
    }
    Engine::Vec2 ScreenOfWorld(Engine::Vec2 w) const {
        return Engine::ScreenMapping::Of(*world).WorldToScreen(Engine::Vec3(w, 0));
    }
    // Pulls the piece sideways out of its strip and lets it go at world point `to`.
    void PullPiece(ItemScroll* piece, Engine::Vec2 to) {
        ASSERT_NE(piece, nullptr);
        Engine::Vec2 from = CentreOf(piece->GetGameObject());
        Engine::Vec2 side = from + Engine::Vec2{-80, 0};
        Press(from, Engine::PointerPhase::Down);
        for (int i = 1; i <= 4; ++i) Press(from + (side - from) * (i / 4.0f), Engine::PointerPhase::Move);
        Engine::Vec2 end = ScreenOfWorld(to);
        for (int i = 1; i <= 10; ++i) Press(side + (end - side) * (i / 10.0f), Engine::PointerPhase::Move);
        Press(end, Engine::PointerPhase::Up);
    }
    void TapSign(StripPuzzleMode* mode) {
        ASSERT_TRUE(mode->nextBtn);
        RunSeconds(2.7);  // its delay and swing-in
        ASSERT_TRUE(mode->nextBtn->isStandup);
        Tap(mode->nextBtn->GetGameObject());
        RunSeconds(StripPuzzleMode::kSlideOutSeconds + StripPuzzleMode::kSlideInSeconds + 0.2);
    }
    ItemScroll* Piece(StripPuzzleMode* mode, int id) {
        for (ItemScroll* p : mode->CurrentPieces())
            if (p->id == id) return p;
        ADD_FAILURE() << "no piece " << id;
        return nullptr;
    }
    static std::string SpriteOf(const Engine::Image* image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }
    // Puts the finished work into the gift box and waits for home.
    void PutIntoGiftBoxAndGoHome(Engine::Ref<Engine::GameObject>& mode) {
        ASSERT_TRUE(Shown(gui->giftPanel.Get()));
        RunSeconds(1);
        Tap({GetParam().width * 0.8f, GetParam().height * 0.5f});
        RunSeconds(GiftPanel::kShrinkSeconds + 1.5 + 4);
        EXPECT_FALSE(mode);
        EXPECT_TRUE(Shown(gui->homePanel.Get()));
    }
    // The first-run save record.
    static nlohmann::json DefaultRecord() {
        nlohmann::json record = {{"unlockItems", nlohmann::json::array()},
                                 {"hangMockData", {{"decorItems", std::vector<bool>(6, true)}}},
                                 {"sockData", {{"decorItems", std::vector<bool>(8, true)}}},
                                 {"glovesData", {{"decorItems", std::vector<bool>(8, true)}}},
                                 {"wreathData", {{"items", nlohmann::json::array()}}}};
        for (int n : {4, 2, 12, 16, 6})
            record["wreathData"]["items"].push_back({{"decorItems", std::vector<bool>(static_cast<size_t>(n), true)}});
        return record;
    }
    // Written before the game starts, as a save of an earlier run.
    void WriteSave(const nlohmann::json& record) const {
        std::ofstream(dataDir / "prefs.json") << nlohmann::json{{"Data", record.dump()}}.dump();
    }
    nlohmann::json SavedRecord() const {
        std::ifstream in(dataDir / "prefs.json");
        auto prefs = nlohmann::json::parse(in, nullptr, false);
        if (!prefs.contains("Data")) return {};
        return nlohmann::json::parse(prefs["Data"].get<std::string>(), nullptr, false);
    }
};

TEST_P(PuzzleWholeTest, TheBearIsDressedStepByStepAndGoesIntoTheGiftBox) {
    StartGame();
    PlayToHome();
    Engine::Ref<Engine::GameObject> mode = StartTable(kBearTable);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Name(), "BearMode(Clone)");
    auto* bear = mode->GetComponent<BearMode>();
    ASSERT_NE(bear, nullptr);
    ASSERT_EQ(bear->StepCount(), 3);
    Engine::Vec2 centre = bear->destination->Position().XY();

    // Step 0: the body lands on the bear's centre wherever it is let go; another press swaps it.
    ASSERT_EQ(bear->CurrentPieces().size(), 4u);
    EXPECT_FLOAT_EQ(Piece(bear, 0)->GetGameObject()->LocalScale().x, 0.3f);
    EXPECT_FALSE(bear->nextBtn->isStandup);
    PullPiece(Piece(bear, 1), centre + Engine::Vec2{1.5f, 2});
    ASSERT_EQ(bear->PlacedPieces().size(), 1u);
    ItemDrag* body = bear->PlacedPieces()[0];
    EXPECT_EQ(SpriteOf(body->image.Get()), "puzzle/bear_body_honey");
    EXPECT_NEAR(Engine::Vec2::Distance(body->GetGameObject()->Position().XY(), centre), 0, 1e-3f);
    EXPECT_TRUE(bear->nextBtn->isStandup);
    Tap(Piece(bear, 3)->GetGameObject());
    EXPECT_EQ(SpriteOf(body->image.Get()), "puzzle/bear_body_pink");
    EXPECT_EQ(bear->PlacedPieces().size(), 1u);
    RunSeconds(1.2);
    Drag(CentreOf(body->GetGameObject()), CentreOf(body->GetGameObject()) + Engine::Vec2{200, 0});
    EXPECT_NEAR(Engine::Vec2::Distance(body->GetGameObject()->Position().XY(), centre), 0, 1e-3f);  // fixed

    // Step 1: clothes at 0.5; a later release moves the piece, which can also be dragged.
    TapSign(bear);
    ASSERT_EQ(bear->CurrentPieces().size(), 4u);
    EXPECT_FLOAT_EQ(Piece(bear, 0)->GetGameObject()->LocalScale().x, 0.5f);
    EXPECT_TRUE(bear->nextBtn->isStandup);
    PullPiece(Piece(bear, 0), centre);
    ASSERT_EQ(bear->PlacedPieces().size(), 2u);
    ItemDrag* sweater = bear->PlacedPieces()[1];
    EXPECT_EQ(SpriteOf(sweater->image.Get()), "puzzle/bear_sweater_red");
    PullPiece(Piece(bear, 0), centre + Engine::Vec2{0.5f, -1});
    EXPECT_NEAR(sweater->GetGameObject()->Position().x, centre.x + 0.5f, 0.05f);
    EXPECT_EQ(bear->PlacedPieces().size(), 2u);
    RunSeconds(1.2);
    Drag(CentreOf(sweater->GetGameObject()), ScreenOfWorld(centre + Engine::Vec2{0, -0.9f}));
    EXPECT_NEAR(sweater->GetGameObject()->Position().y, centre.y - 0.9f, 0.05f);

    // Step 2: hats and accessories at 1.
    TapSign(bear);
    ASSERT_EQ(bear->CurrentPieces().size(), 6u);
    EXPECT_FLOAT_EQ(Piece(bear, 0)->GetGameObject()->LocalScale().x, 1.0f);
    PullPiece(Piece(bear, 0), centre + Engine::Vec2{0, 2});
    ASSERT_EQ(bear->PlacedPieces().size(), 3u);
    ItemDrag* hat = bear->PlacedPieces()[2];
    RunSeconds(1.2);
    Drag(CentreOf(hat->GetGameObject()), ScreenOfWorld(centre + Engine::Vec2{0.2f, 2.9f}));
    EXPECT_NEAR(hat->GetGameObject()->Position().y, centre.y + 2.9f, 0.05f);

    TapSign(bear);
    EXPECT_FALSE(hat->canDrag);
    PutIntoGiftBoxAndGoHome(mode);
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home", "Bat_dau_choi_BearMode_", "Session_Gau_bong0",
                                                      "Session_Gau_bong1", "Session_Gau_bong2",
                                                      "Hoan_Thanh_Mode_BearMode_", "Mo_Popup_Gift", "Mo_Popup_Home"}));
    EXPECT_EQ(Started("sfx_correct"), 5);  // every release of a strip piece, taps included
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(PuzzleWholeTest, TheWreathIsChosenDecoratedOnItsRingAndALockedPieceIsUnlocked) {
    // A save in which piece 5 of step 3 is still locked.
    nlohmann::json record = DefaultRecord();
    record["wreathData"]["items"][3]["decorItems"][5] = false;
    WriteSave(record);

    StartGame();
    PlayToHome();
    Engine::Ref<Engine::GameObject> mode = StartTable(kWreathTable);
    ASSERT_TRUE(mode);
    auto* wreath = mode->GetComponent<WreathMode>();
    ASSERT_NE(wreath, nullptr);
    ASSERT_EQ(wreath->StepCount(), 5);
    EXPECT_EQ(GameManager::instance->curIdxSession, 0);
    Engine::Vec2 centre = wreath->destination->Position().XY();

    // Step 0: any release places the wreath at the centre; the next one swaps its picture.
    PullPiece(Piece(wreath, 2), centre + Engine::Vec2{2, 3});
    ASSERT_TRUE(wreath->curItem);
    EXPECT_EQ(SpriteOf(wreath->curItem.Get()), "puzzle/wreath_golden");
    EXPECT_NEAR(Engine::Vec2::Distance(wreath->curItem->GetGameObject()->Position().XY(), centre), 0, 1e-3f);
    EXPECT_FALSE(wreath->curItem->raycastTarget);
    Tap(Piece(wreath, 0)->GetGameObject());
    EXPECT_EQ(SpriteOf(wreath->curItem.Get()), "puzzle/wreath_fir");
    EXPECT_EQ(wreath->DecorationCount(), 0);

    // Step 1: only releases on the ring stick; the sign waits for the first of them.
    TapSign(wreath);
    EXPECT_EQ(GameManager::instance->curIdxSession, 1);
    EXPECT_FALSE(wreath->nextBtn->isStandup);
    PullPiece(Piece(wreath, 0), centre + Engine::Vec2{0.3f, 0.2f});
    PullPiece(Piece(wreath, 0), centre + Engine::Vec2{4.4f, 0});
    EXPECT_EQ(wreath->DecorationCount(), 0);
    EXPECT_FALSE(wreath->nextBtn->isStandup);
    PullPiece(Piece(wreath, 0), centre + Engine::Vec2{0, 2.7f});
    EXPECT_EQ(wreath->DecorationCount(), 1);
    EXPECT_TRUE(wreath->nextBtn->isStandup);

    // Step 2: the same decoration piles up.
    TapSign(wreath);
    PullPiece(Piece(wreath, 4), centre + Engine::Vec2{-2.6f, 0.4f});
    PullPiece(Piece(wreath, 4), centre + Engine::Vec2{2.6f, 0.4f});
    EXPECT_EQ(wreath->DecorationCount(), 3);

    // Step 3: piece 5 is locked; its lock opens the prompt, confirming unlocks it and saves it.
    TapSign(wreath);
    ItemScroll* locked = Piece(wreath, 5);
    ASSERT_TRUE(locked->IsLocked());
    EXPECT_FALSE(Piece(wreath, 4)->IsLocked());
    PullPiece(locked, centre + Engine::Vec2{0, -2.6f});
    EXPECT_EQ(wreath->DecorationCount(), 3);
    Tap(locked->lockBtn->GetGameObject());
    ASSERT_TRUE(Shown(gui->adsPanel.Get()));
    RunSeconds(0.6);
    Tap(gui->adsPanel->confirmBtn->GetGameObject());
    EXPECT_FALSE(locked->IsLocked());
    ASSERT_TRUE(Shown(gui->giftPanel.Get()));
    EXPECT_EQ(SpriteOf(gui->giftPanel->picture.Get()), "puzzle/decor_cane_green");
    RunSeconds(0.6);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    RunSeconds(3);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    ASSERT_FALSE(Shown(gui->giftPanel.Get()));
    auto saved = SavedRecord();
    ASSERT_TRUE(saved.contains("wreathData"));
    EXPECT_EQ(saved["wreathData"]["items"][3]["decorItems"][5], true);
    EXPECT_EQ(saved["wreathData"]["items"][0]["decorItems"].size(), 4u);
    PullPiece(Piece(wreath, 5), centre + Engine::Vec2{0, -2.6f});
    EXPECT_EQ(wreath->DecorationCount(), 4);

    // Step 4, then the end.
    TapSign(wreath);
    PullPiece(Piece(wreath, 1), centre + Engine::Vec2{1.9f, -1.9f});
    EXPECT_EQ(wreath->DecorationCount(), 5);
    TapSign(wreath);
    PutIntoGiftBoxAndGoHome(mode);
    // The parked strip of step 2 has a piece 5 too, and it hears the unlock as well: the gift
    // panel is opened twice (the current step's piece, opened last, decides the picture).
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{
                                "Mo_Popup_Home", "Bat_dau_choi_WreathMode_", "Session_Vong_nguyet_que0",
                                "Session_Vong_nguyet_que1", "Session_Vong_nguyet_que2", "Mo_Popup_AD", "Mo_Popup_Gift",
                                "Mo_Popup_Gift", "Session_Vong_nguyet_que3", "Session_Vong_nguyet_que4",
                                "Hoan_Thanh_Mode_WreathMode_", "Mo_Popup_Gift", "Mo_Popup_Home"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(PuzzleWholeTest, TheWreathRingTakesDecorationsFromOneSeventyFiveToThreeSeventyFive) {
    StartGame();
    PlayToHome();
    Engine::Ref<Engine::GameObject> mode = StartTable(kWreathTable);
    auto* wreath = mode->GetComponent<WreathMode>();
    PullPiece(Piece(wreath, 0), wreath->destination->Position().XY());
    // The record's list for step 1 one entry short (as a record of another version could be):
    // piece 0 locked, piece 1 counted as free with a warning.
    DataManager::instance->DataStoragee.wreathData.items[1].decorItems = {false};
    int warnings = log.Count(Engine::LogLevel::Warning);
    TapSign(wreath);
    EXPECT_TRUE(Piece(wreath, 0)->IsLocked());
    EXPECT_FALSE(Piece(wreath, 1)->IsLocked());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), warnings + 1);
    struct Case {
        float distance;
        bool sticks;
    };
    for (Case c : {Case{1.74f, false}, Case{3.76f, false}, Case{1.75f, true}, Case{3.75f, true}}) {
        SCOPED_TRACE(c.distance);
        int before = wreath->DecorationCount();
        ItemScroll* piece = Piece(wreath, 1);
        EventManager::OnEndDragPuzzleItem.Invoke(piece->id, piece, c.distance);
        EXPECT_EQ(wreath->DecorationCount() - before, c.sticks ? 1 : 0);
        EXPECT_EQ(wreath->nextBtn->isStandup, wreath->DecorationCount() > 0);
    }
    // Left in step 1: the next wreath game starts saving its unlocks in step 0 again.
    EXPECT_EQ(GameManager::instance->curIdxSession, 1);
    PressBackAndExpectHome(mode.Get());
    mode = StartTable(kWreathTable);
    ASSERT_TRUE(mode);
    EXPECT_EQ(GameManager::instance->curIdxSession, 0);
}

TEST_P(PuzzleWholeTest, BothPuzzlesCanBeLeftInTheMiddleOfDragsDriftsSlidesAndArrivals) {
    StartGame();
    PlayToHome();
    for (int table : {kBearTable, kWreathTable}) {
        SCOPED_TRACE("table " + std::to_string(table));
        // While the strip drifts.
        Engine::GameObject* mode = StartTable(table);
        RunSeconds(0.3);
        PressBackAndExpectHome(mode);

        // With a piece pulled out and held by a second finger.
        mode = StartTable(table);
        auto* puzzle = mode->GetComponent<StripPuzzleMode>();
        ASSERT_NE(puzzle, nullptr);
        ItemScroll* held = Piece(puzzle, 1);
        Engine::Vec2 from = CentreOf(held->GetGameObject());
        Finger(1, from, Engine::PointerPhase::Down);
        for (int i = 1; i <= 6; ++i) Finger(1, from + Engine::Vec2{-40.0f * i, 0}, Engine::PointerPhase::Move);
        ASSERT_NE(held->GetGameObject()->Parent(),
                  held->GetComponent<Brix::UIExtend::ScrollItemBase>()->scrollInfinity->MaskTrans());
        PressBackAndExpectHome(mode, 0.2);
        Finger(1, from + Engine::Vec2{-300, 0}, Engine::PointerPhase::Move);
        Finger(1, from + Engine::Vec2{-300, 0}, Engine::PointerPhase::Up);
        RunSeconds(0.5);

        // During the arrival of a piece and the slide of the strips.
        mode = StartTable(table);
        puzzle = mode->GetComponent<StripPuzzleMode>();
        PullPiece(Piece(puzzle, 0), puzzle->destination->Position().XY());
        RunSeconds(0.4);
        if (table == kBearTable) {
            PressBackAndExpectHome(mode);
            mode = StartTable(table);
            puzzle = mode->GetComponent<StripPuzzleMode>();
            PullPiece(Piece(puzzle, 0), puzzle->destination->Position().XY());
        }
        RunSeconds(2.7);
        Tap(puzzle->nextBtn->GetGameObject());
        RunSeconds(0.3);
        PressBackAndExpectHome(mode);
    }
    // Played on: the bear still reaches the gift box.
    Engine::Ref<Engine::GameObject> mode = StartTable(kBearTable);
    auto* bear = mode->GetComponent<BearMode>();
    for (int step = 0; step < bear->StepCount(); ++step) {
        PullPiece(Piece(bear, 0), bear->destination->Position().XY());
        TapSign(bear);
    }
    PutIntoGiftBoxAndGoHome(mode);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PuzzleWholeTest, WholeGame::Screens(), WholeGame::ScreenName);

}  // namespace
