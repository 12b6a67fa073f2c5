// The three decoration games played from their home table to the gift box as a child would:
// shapes tapped or dragged, colour rubbed on with slow and fast strokes, cuffs and slings
// dragged into place, lights stamped along a drag, stickers stuck, a locked sticker unlocked
// through the prompt, and the back button pressed in the middle of slides, drops and swings.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/ui/ScratchLayer.h"
#include "engine/ui/ScratchMask.h"
#include "game/modes/decoration/BallDecor.h"
#include "game/modes/decoration/GlovesMode.h"
#include "game/modes/decoration/HangMockMode.h"
#include "game/modes/decoration/SockDecor.h"
#include "game/modes/decoration/SockMode.h"
#include "support/DecorationPlay.h"
#include "support/WholeGame.h"

namespace {

constexpr int kDecorationTable = 0;  // the sock or the gloves, drawn at random
constexpr int kOrnamentTable = 1;

class DecorationWholeTest : public WholeGame::WholeGameTest {
protected:
    // The table's mode, with `name` on the decoration table: another draw goes back home and taps
    // the table again.
    Engine::GameObject* StartDecoration(const std::string& name) {
        int table = name == "HangMockMode" ? kOrnamentTable : kDecorationTable;
        for (int attempt = 0; attempt < 12; ++attempt) {
            eventsBeforeMode = Events().size();
            Engine::GameObject* mode = StartTable(table);
            if (!mode) return nullptr;
            if (mode->Name().rfind(name, 0) == 0) return mode;
            Tap(mode->GetComponent<ModeBase>()->backBtn->GetGameObject());
            RunSeconds(0.5);
        }
        ADD_FAILURE() << "the decoration table never gave " << name;
        return nullptr;
    }
    DecorationPlay::Hands Hands() {
        return {[this](Engine::Vec2 p) { Tap(p); }, [this](Engine::Vec2 a, Engine::Vec2 b) { Drag(a, b); },
                [this](double s) { RunSeconds(s); }, [this](const Engine::GameObject* go) { return CentreOf(go); }};
    }
    Engine::Vec2 Screen(Engine::Vec3 world) const {
        return Engine::ScreenMapping::Of(*this->world).WorldToScreen(world);
    }
    Engine::Vec2 Screen(const Engine::GameObject* go, Engine::Vec2 offsetWorld) const {
        return Screen(go->Position() + Engine::Vec3{offsetWorld.x, offsetWorld.y, 0});
    }
    // One finger stroke through the points, one sample a frame.
    void Stroke(const std::vector<Engine::Vec2>& points) {
        Press(points.front(), Engine::PointerPhase::Down);
        for (size_t i = 1; i < points.size(); ++i) Press(points[i], Engine::PointerPhase::Move);
        Press(points.back(), Engine::PointerPhase::Up);
    }
    void TapSign(DecorModeBase* mode) { ASSERT_TRUE(DecorationPlay::TapSignWhenUp(*mode, Hands())); }
    // After the sign: the strip slides out and the next one in.
    void NextStep(DecorModeBase* mode) {
        int before = mode->countSession;
        TapSign(mode);
        RunSeconds(2 * DecorModeBase::kSlideSeconds + 0.2);
        ASSERT_EQ(mode->countSession, before + 1);
    }
    ItemDecorScroll* Cell(DecorModeBase* mode, int id) {
        ItemDecorScroll* cell = mode->CellWithId(id);
        EXPECT_NE(cell, nullptr) << "no cell " << id;
        return cell;
    }
    static std::string SpriteOf(const Engine::Image* image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }
    static int LayerCount(const DecorModeBase* mode) {
        int n = 0;
        for (const auto& child : mode->parent->Children()) n += child->GetComponent<Engine::ScratchLayer>() != nullptr;
        return n;
    }
    // Plain pictures of stickers on the object: placed copies without cell behaviour or hit target.
    static int StuckCopies(DecorObject* decor) {
        int n = 0;
        for (const auto& child : decor->GetGameObject()->Children()) {
            auto* image = child->GetComponent<Engine::Image>();
            if (child->Name() == "Sticker" && image && !image->raycastTarget && !child->GetComponent<ItemDecorScroll>())
                ++n;
        }
        return n;
    }
    // Alpha of the drawn colour layer at a screen point (0 outside the layer).
    static int ShownAlphaAt(Engine::ScratchMask* card, Engine::Vec2 screen) {
        Engine::ScratchMaterial* m = card->Current();
        Engine::Vec2 p = card->MaskPoint(screen);
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (!m || x < 0 || y < 0 || x >= m->Width() || y >= m->Height()) return 0;
        return m->Texture().Pixels()[(static_cast<size_t>(y) * m->Width() + x) * 4 + 3];
    }
    // Every point of the straight way from a to b (screen) is coloured at least a little.
    static bool NoGapsAlong(Engine::ScratchMask* card, Engine::Vec2 a, Engine::Vec2 b) {
        Engine::ScratchMaterial* m = card->Current();
        Engine::Vec2 pa = card->MaskPoint(a), pb = card->MaskPoint(b);
        int steps = static_cast<int>(Engine::Vec2::Distance(pa, pb)) + 1;
        for (int i = 0; i <= steps; ++i) {
            Engine::Vec2 p = pa + (pb - pa) * (static_cast<float>(i) / static_cast<float>(steps));
            if (m->MaskAt(static_cast<int>(p.x), static_cast<int>(p.y)) <= 0) return false;
        }
        return true;
    }
    // fireworks: how many the run has heard by now (one per gift panel opened).
    void PutIntoGiftBoxAndGoHome(Engine::Ref<Engine::GameObject>& mode, int fireworks = 1) {
        ASSERT_TRUE(Shown(gui->giftPanel.Get()));
        EXPECT_EQ(Started("sfx_firework"), fireworks);
        RunSeconds(1);
        Tap({GetParam().width * 0.8f, GetParam().height * 0.5f});
        RunSeconds(GiftPanel::kShrinkSeconds + 1.5 + 4);
        EXPECT_FALSE(mode);
        EXPECT_TRUE(Shown(gui->homePanel.Get()));
    }
    nlohmann::json SavedRecord() const {
        std::ifstream in(dataDir / "prefs.json");
        auto prefs = nlohmann::json::parse(in, nullptr, false);
        if (!prefs.contains("Data")) return {};
        return nlohmann::json::parse(prefs["Data"].get<std::string>(), nullptr, false);
    }
    // The events since the last StartDecoration tapped its table, without the screens opened.
    std::vector<std::string> ModeEvents() const {
        std::vector<std::string> out, all = Events();
        for (size_t i = eventsBeforeMode; i < all.size(); ++i)
            if (all[i].rfind("Mo_Popup_", 0) != 0 && all[i] != "level_start") out.push_back(all[i]);
        return out;
    }
    size_t eventsBeforeMode = 0;
};

TEST_P(DecorationWholeTest, TheSockIsShapedColouredCuffedStuckAndHungThenGoesIntoTheGiftBox) {
    StartGame();
    PlayToHome();
    Engine::Ref<Engine::GameObject> root = StartDecoration("SockMode");
    ASSERT_TRUE(root);
    auto* sock = root->GetComponent<SockMode>();
    SockDecor* decor = sock->ballDecor.Get();
    ASSERT_NE(decor, nullptr);

    // Step 0: the first shape is on at once; a tap on another changes it.
    RunSeconds(DecorModeBase::kSlideSeconds + 0.2);
    EXPECT_EQ(SpriteOf(decor->MainImg()), "decoration/sock/sock_shape_0");
    Tap(Cell(sock, 2)->GetGameObject());
    EXPECT_EQ(SpriteOf(decor->MainImg()), "decoration/sock/sock_shape_2");
    EXPECT_EQ(sock->curIdxSockType, 2);

    // Step 1: crayon 0 is on at once; a slow and a fast stroke colour without gaps, inside the sock.
    NextStep(sock);
    Engine::ScratchMask* card = sock->cardManager.Get();
    ASSERT_TRUE(card->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(LayerCount(sock), 1);
    EXPECT_EQ(card->RevealedFraction(), 0);
    Engine::GameObject* body = decor->MainImg()->GetGameObject();
    Engine::Vec2 a = Screen(body, {-1.0f, 1.5f}), b = Screen(body, {1.0f, -1.0f});
    Drag(a, b);
    EXPECT_TRUE(NoGapsAlong(card, a, b));
    Engine::Vec2 c = Screen(body, {-1.1f, -1.0f}), d = Screen(body, {0.9f, 1.6f});
    Stroke({c, d});  // one jump across the whole sock
    EXPECT_TRUE(NoGapsAlong(card, c, d));
    float coloured = card->RevealedFraction();
    EXPECT_GT(coloured, 0.05f);
    // Outside the outline the rubbed mask shows nothing.
    Engine::Vec2 outside = Screen(body, {-1.8f, 2.0f});  // beside the sock's top, inside its picture
    Stroke({outside, Screen(body, {-1.5f, 2.0f})});
    EXPECT_GT(card->Current()->MaskAt(static_cast<int>(card->MaskPoint(outside).x),
                                      static_cast<int>(card->MaskPoint(outside).y)),
              0);
    EXPECT_EQ(ShownAlphaAt(card, outside), 0);
    EXPECT_GT(ShownAlphaAt(card, Screen(body, {0, 0.25f})), 0);
    // Another crayon lays a new layer; the strokes of the first stay.
    Engine::ScratchMaterial* first = card->Current();
    Tap(Cell(sock, 4)->GetGameObject());
    RunSeconds(0.2);
    EXPECT_EQ(LayerCount(sock), 2);
    EXPECT_NE(card->Current(), first);
    EXPECT_EQ(card->RevealedFraction(), 0);
    EXPECT_GE(first->RevealedFraction(), coloured);

    // Step 2: the cuff shows from its drop on; the cell comes back last with the Correct sound.
    NextStep(sock);
    EXPECT_FALSE(card->GetGameObject()->ActiveInHierarchy());
    Engine::Image* cuff = decor->WristImg();
    EXPECT_EQ(cuff->GetAlpha(), 0);
    int correct = Started("sfx_correct");
    ASSERT_TRUE(DecorationPlay::DropCellOn(*sock, Hands(), 1, cuff->GetGameObject()));
    EXPECT_EQ(SpriteOf(cuff), "decoration/sock/cuff_1");
    EXPECT_NEAR(cuff->GetAlpha(), 1, 1e-3f);
    EXPECT_EQ(Started("sfx_correct"), correct + 1);
    EXPECT_EQ(sock->Content()->Children().back().get(), Cell(sock, 1)->GetGameObject());

    // Step 3: stickers dropped on the sock stick as plain pictures; far drops and taps in the
    // sticker zone place nothing; taps on the sock stamp the last sticker.
    NextStep(sock);
    ASSERT_TRUE(DecorationPlay::DropCellOn(*sock, Hands(), 3, body));
    EXPECT_EQ(StuckCopies(decor), 1);
    Drag(CentreOf(Cell(sock, 5)->GetGameObject()), Screen(body, {-4.5f, 2}));
    RunSeconds(0.6);
    EXPECT_EQ(StuckCopies(decor), 1);
    size_t zoneChildren = sock->itemZone->ChildCount();
    Tap(Screen(body, {0.2f, 0.3f}));
    EXPECT_EQ(sock->itemZone->ChildCount(), zoneChildren + 1);
    Tap(Screen({-1.5f, -1.0f, 0}));
    EXPECT_EQ(sock->itemZone->ChildCount(), zoneChildren + 1);

    // Step 4: the sling, then the end.
    NextStep(sock);
    ASSERT_TRUE(DecorationPlay::DropCellOn(*sock, Hands(), 2, decor->SlingImg()->GetGameObject()));
    EXPECT_EQ(SpriteOf(decor->SlingImg()), "decoration/sock/sling_2");
    TapSign(sock);
    RunSeconds(DecorModeBase::kSlideSeconds + 0.2);
    PutIntoGiftBoxAndGoHome(root);
    EXPECT_EQ(ModeEvents(),
              (std::vector<std::string>{"Session_tat_0", "Bat_dau_choi_SockMode_", "Session_tat_1", "Session_tat_2",
                                        "Session_tat_3", "Session_tat_4", "Hoan_Thanh_Mode_SockMode_"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(DecorationWholeTest, TheGloveGetsItsShapeByADragAndALockedStickerIsUnlockedThroughThePrompt) {
    // A save in which sticker 2 of the gloves is still locked.
    nlohmann::json record = {{"unlockItems", nlohmann::json::array()},
                             {"hangMockData", {{"decorItems", std::vector<bool>(6, true)}}},
                             {"sockData", {{"decorItems", std::vector<bool>(8, true)}}},
                             {"glovesData", {{"decorItems", std::vector<bool>(8, true)}}},
                             {"wreathData", {{"items", nlohmann::json::array()}}}};
    for (int n : {4, 2, 12, 16, 6})
        record["wreathData"]["items"].push_back({{"decorItems", std::vector<bool>(n, true)}});
    record["glovesData"]["decorItems"][2] = false;
    std::ofstream(dataDir / "prefs.json") << nlohmann::json{{"Data", record.dump()}}.dump();

    StartGame();
    PlayToHome();
    Engine::Ref<Engine::GameObject> root = StartDecoration("GlovesMode");
    ASSERT_TRUE(root);
    auto* gloves = root->GetComponent<GlovesMode>();
    BallDecor* glove = gloves->ballDecor.Get();
    Engine::GameObject* body = glove->MainImg()->GetGameObject();

    // Step 0: a tap on a shape does nothing; dragging it anywhere applies it.
    RunSeconds(DecorModeBase::kSlideSeconds + 0.2);
    EXPECT_EQ(SpriteOf(glove->MainImg()), "decoration/gloves/glove_shape_0");
    Tap(Cell(gloves, 1)->GetGameObject());
    EXPECT_EQ(SpriteOf(glove->MainImg()), "decoration/gloves/glove_shape_0");
    ASSERT_TRUE(DecorationPlay::DropCellOn(*gloves, Hands(), 1, body));
    EXPECT_EQ(SpriteOf(glove->MainImg()), "decoration/gloves/glove_shape_1");

    // Step 1: rubbing colours the glove.
    NextStep(gloves);
    Drag(Screen(body, {-1.2f, 0}), Screen(body, {1.2f, 0.5f}));
    EXPECT_GT(gloves->cardManager->RevealedFraction(), 0.02f);

    // Step 2: a cuff.
    NextStep(gloves);
    ASSERT_TRUE(DecorationPlay::DropCellOn(*gloves, Hands(), 0, glove->WristImg()->GetGameObject()));
    EXPECT_EQ(SpriteOf(glove->WristImg()), "decoration/gloves/cuff_0");

    // Step 3: sticker 2 is locked and cannot be picked up; its lock opens the prompt, and the
    // confirmation unlocks it, shows it as a present and saves it.
    NextStep(gloves);
    ItemDecorScroll* locked = Cell(gloves, 2);
    ASSERT_TRUE(locked->Locked());
    EXPECT_FALSE(Cell(gloves, 1)->Locked());
    Drag(CentreOf(locked->GetGameObject()), CentreOf(body));
    RunSeconds(0.6);
    EXPECT_EQ(StuckCopies(glove), 0);
    Tap(locked->lockBtn->GetGameObject());
    ASSERT_TRUE(Shown(gui->adsPanel.Get()));
    RunSeconds(0.6);
    Tap(gui->adsPanel->confirmBtn->GetGameObject());
    ASSERT_TRUE(Shown(gui->giftPanel.Get()));
    EXPECT_FALSE(locked->Locked());
    EXPECT_EQ(SavedRecord()["glovesData"]["decorItems"][2], true);
    RunSeconds(0.6);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    RunSeconds(3);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    RunSeconds(0.5);
    ASSERT_FALSE(Shown(gui->giftPanel.Get()));
    ASSERT_TRUE(DecorationPlay::DropCellOn(*gloves, Hands(), 2, body));
    EXPECT_EQ(StuckCopies(glove), 1);
    Tap(Screen(body, {0.3f, -0.5f}));
    EXPECT_GE(Started("sfx_tick"), 1);

    TapSign(gloves);
    RunSeconds(DecorModeBase::kSlideSeconds + 0.2);
    PutIntoGiftBoxAndGoHome(root, 2);
    std::vector<std::string> events = ModeEvents();
    EXPECT_EQ(events,
              (std::vector<std::string>{"Session_Bao_tay0", "Bat_dau_choi_GlovesMode_", "Session_Bao_tay1",
                                        "Session_Bao_tay2", "Session_Bao_tay3", "Hoan_Thanh_Mode_GlovesMode_"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(DecorationWholeTest, TheOrnamentIsColouredWithPencilsStampedWithLightsAndStuck) {
    StartGame();
    PlayToHome();
    Engine::Ref<Engine::GameObject> root = StartDecoration("HangMockMode");
    ASSERT_TRUE(root);
    auto* hang = root->GetComponent<HangMockMode>();
    BallDecor* ball = hang->ballDecor.Get();
    Engine::GameObject* body = ball->MainImg()->GetGameObject();

    // Step 0: nothing is applied by itself; a tap chooses the shape.
    RunSeconds(DecorModeBase::kSlideSeconds + 0.2);
    EXPECT_EQ(hang->curIdxBallType, 3);
    Tap(Cell(hang, 1)->GetGameObject());
    EXPECT_EQ(SpriteOf(ball->MainImg()), "decoration/ornament/ball_shape_1");

    // Step 1: no colour before a pencil is tapped; then the layer of that shape and pencil.
    NextStep(hang);
    Drag(Screen(body, {-1, 0}), Screen(body, {1, 0}));
    EXPECT_EQ(LayerCount(hang), 0);
    Tap(Cell(hang, 2)->GetGameObject());
    RunSeconds(0.2);
    ASSERT_EQ(LayerCount(hang), 1);
    Drag(Screen(body, {-1.2f, -0.5f}), Screen(body, {1.2f, 0}));
    EXPECT_GT(hang->cardManager->RevealedFraction(), 0.02f);
    Tap(Cell(hang, 2)->GetGameObject());
    RunSeconds(0.2);
    EXPECT_EQ(LayerCount(hang), 1);

    // Step 2: a light stamped along a drag, one every world unit or more.
    NextStep(hang);
    Tap(Cell(hang, 0)->GetGameObject());
    size_t before = body->Parent()->ChildCount();
    (void)before;
    int stampsBefore = ball->countInit;
    Drag(Screen(body, {-2, -1}), Screen(body, {2, 1}));
    EXPECT_GE(ball->countInit - stampsBefore, 3);
    EXPECT_LE(ball->countInit - stampsBefore, 5);
    EXPECT_GE(Started("sfx_draw"), 1);

    // Step 3: decorations at 0.7.
    NextStep(hang);
    Tap(Cell(hang, 1)->GetGameObject());
    Drag(Screen(body, {-2, 1}), Screen(body, {2, -1}));
    EXPECT_GE(ball->countInit, 3);
    EXPECT_NEAR(ball->lightingImg->GetGameObject()->LocalScale().x, BallDecor::kDecorStampScale, 1e-4f);

    // Step 4: a sticker dropped on the ornament sticks and can then be tapped on.
    NextStep(hang);
    ASSERT_TRUE(DecorationPlay::DropCellOn(*hang, Hands(), 0, body));
    EXPECT_EQ(StuckCopies(ball), 1);
    EXPECT_FALSE(ball->canDrag);
    size_t zone = hang->itemZone->ChildCount();
    int ticks = Started("sfx_tick");
    Tap(Screen(body, {0.4f, 0.4f}));
    EXPECT_EQ(hang->itemZone->ChildCount(), zone + 1);
    EXPECT_EQ(Started("sfx_tick"), ticks + 1);

    TapSign(hang);
    RunSeconds(DecorModeBase::kSlideSeconds + 0.2);
    // Once the game has ended the ornament takes no more stickers.
    EXPECT_FALSE(ball->isStickerMode);
    PutIntoGiftBoxAndGoHome(root);
    EXPECT_EQ(ModeEvents(), (std::vector<std::string>{"Session_Moc_treo0", "Bat_dau_choi_HangMockMode_",
                                                      "Session_Moc_treo1", "Session_Moc_treo2", "Session_Moc_treo3",
                                                      "Session_Moc_treo4", "Hoan_Thanh_Mode_HangMockMode_"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(DecorationWholeTest, EachDecorationCanBeLeftDuringSlidesLayersDropsAndSwingsAndIsThenPlayedToTheGiftBox) {
    StartGame();
    PlayToHome();
    for (const std::string name : {"SockMode", "GlovesMode", "HangMockMode"}) {
        SCOPED_TRACE(name);
        // In the first slide, before the step is built.
        Engine::GameObject* mode = StartDecoration(name);
        ASSERT_NE(mode, nullptr);
        PressBackAndExpectHome(mode);
        // Right after a colour choice (layer delay) with a stroke on the card.
        mode = StartDecoration(name);
        auto* deco = mode->GetComponent<DecorModeBase>();
        RunSeconds(DecorModeBase::kSlideSeconds + 0.2);
        if (name != "HangMockMode") Tap(Cell(deco, 0)->GetGameObject());
        TapSign(deco);
        RunSeconds(2 * DecorModeBase::kSlideSeconds + 0.2);
        Tap(Cell(deco, 3)->GetGameObject());
        Drag(CentreOf(deco->Decor()->GetGameObject()), CentreOf(deco->nextBtn->GetGameObject()));
        PressBackAndExpectHome(mode);
        // In the 0.5 s of a drop, while its cell is away from the strip, and in the sign's swing.
        mode = StartDecoration(name);
        deco = mode->GetComponent<DecorModeBase>();
        RunSeconds(DecorModeBase::kSlideSeconds + 0.2);
        DecorObject* decor = deco->Decor();
        Drag(CentreOf(Cell(deco, 1)->GetGameObject()), CentreOf(decor->MainImg()->GetGameObject()));
        RunSeconds(0.1);
        TapSign(deco);
        RunSeconds(0.3);
        PressBackAndExpectHome(mode);
    }
    // Played on: every decoration still ends in the gift box.
    int fireworks = 0;
    for (const std::string name : {"SockMode", "GlovesMode", "HangMockMode"}) {
        SCOPED_TRACE(name);
        Engine::Ref<Engine::GameObject> mode = StartDecoration(name);
        ASSERT_TRUE(mode);
        auto* deco = mode->GetComponent<DecorModeBase>();
        ASSERT_TRUE(DecorationPlay::PlayToEnd(*deco, Hands())) << "stuck in step " << deco->countSession;
        PutIntoGiftBoxAndGoHome(mode, ++fireworks);
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, DecorationWholeTest, WholeGame::Screens(), WholeGame::ScreenName);

}  // namespace
